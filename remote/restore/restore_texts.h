/*
 * Fixed French log lines of the restore, kept apart from the translated catalogue; FormatLine
 * reads them as UTF-8 and fills each "%s" and "%d" in order.
 */
#pragma once
// The restore's log lines that are never translated.

namespace talvo {

inline constexpr char kTextRestoringSelected[] = "Récupération de (%s)...";
inline constexpr char kTextWalking[] = "Parcours de (%s)";
// FetchReferent logs this when the referent is not on disk and the folder listing has no base file
// for the delta.
inline constexpr char kTextReferentMissing[] =
    "Le fichier référent (%s) est introuvable en local et sur le serveur !";
inline constexpr char kTextReferentFailed[] =
    "Une erreur s'est produite lors de la restauration du référent (%s, code=%d)";
inline constexpr char kTextCannotSetDate[] = "Impossible de modifier la date de (%s) (l'archive zip contient "
                                             "un fichier avec un nom ayant un caractère "
                                             "interdit ?)";
inline constexpr char kTextException[] = " Exception=%s";
inline constexpr char kTextUnzipCode[] = " Code UnzipOneFile=%d";
inline constexpr char kTextInvalidPassword[] = "Invalid password : file '%s'";

} // namespace talvo
