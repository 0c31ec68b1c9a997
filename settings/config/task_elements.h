/*
 * Binds each value of a backup task to its XML name and default as constexpr descriptors.
 * TXMLTacheType and the child wrappers in task_records.h pass these to Read and Write. nom,
 * dossier and include are bound as attributes, the rest as elements. The groups after the task's
 * own values belong to the planification, repertoire and filtre wrappers.
 */
#pragma once
// The values of a backup task ("tache") in "config.cfg", with their exact
// names and defaults. The explorer reads only the name; it carries the rest.

#include "xml/typed_node.h"

namespace talvo::task_elements {

inline constexpr TextAttribute nom{"nom"};
inline constexpr BoolElement backuponstartup{"backuponstartup", false};
inline constexpr BoolElement modebloc{"modebloc", false};
inline constexpr BoolElement nettoyer{"nettoyer", false};
inline constexpr BoolElement bitarchive{"bitarchive", false};
inline constexpr IntElement NbBitBackup{"NbBitBackup", 15};
inline constexpr IntElement CurrentBitBackup{"CurrentBitBackup", 0};
inline constexpr IntElement JSemSavNormale{"JSemSavNormale", 0};
inline constexpr BoolElement EteindreALaFin{"EteindreALaFin", false};
inline constexpr BoolElement Ancienne{"Ancienne", false};
inline constexpr BoolElement RunInTime{"RunInTime", false};
inline constexpr BoolElement LocalBackup{"LocalBackup", false};
inline constexpr BoolElement cryptLocalBackup{"cryptLocalBackup", true};
inline constexpr TextElement LocDir{"LocDir", ""};
inline constexpr BoolElement AppliBefore{"AppliBefore", false};
inline constexpr TextElement AppliBeforeCmd{"AppliBeforeCmd", ""};
inline constexpr IntElement AppliBeforeWait{"AppliBeforeWait", 10};
inline constexpr BoolElement AppliAfter{"AppliAfter", false};
inline constexpr TextElement AppliAfterCmd{"AppliAfterCmd", ""};
inline constexpr IntElement nversions{"nversions", 1};
// NbFichTotal defaults to -2 and the other three counts to -1; TFichTotal and its three sizes
// below follow the same pattern.
inline constexpr IntElement NbFichTotal{"NbFichTotal", -2};
inline constexpr IntElement NbFichAnal{"NbFichAnal", -1};
inline constexpr IntElement NbFichASauv{"NbFichASauv", -1};
inline constexpr IntElement NbFichSauv{"NbFichSauv", -1};
// The sizes are Int64Element and read as qint64 by TXMLTacheType, while the counts above are plain
// int.
inline constexpr Int64Element TFichTotal{"TFichTotal", -2};
inline constexpr Int64Element TFichAnal{"TFichAnal", -1};
inline constexpr Int64Element TFichASauv{"TFichASauv", -1};
inline constexpr Int64Element TFichSauv{"TFichSauv", -1};
inline constexpr RealElement duree{"duree", -1};
inline constexpr TextElement motif{"motif", ""};
inline constexpr IntElement SeuilDAge{"SeuilDAge", 30};
inline constexpr IntElement etat{"etat", 0};
// Run dates later than now are clamped when read (see TXMLTacheType).
inline constexpr DateElement derniereexecution{"derniereexecution", DateDefault::Now};
// Also read through ReadClamped, even though its default is Zero rather than Now.
inline constexpr DateElement dernieresynchro{"dernieresynchro", DateDefault::Zero};
// Clamped as well; heurestop below is read without clamping.
inline constexpr DateElement derniereexecutionsuccess{"derniereexecutionsuccess", DateDefault::Now};
inline constexpr DateElement heurestop{"heurestop", DateDefault::Zero};
inline constexpr BoolElement HeureStopAsk{"HeureStopAsk", false};
inline constexpr IntElement reussite{"reussite", 0};

// typedate and heure are read by TXMLPlanificationType, not by the task itself.
inline constexpr IntElement typedate{"typedate", 0};
inline constexpr DateElement heure{"heure", DateDefault::Now};

// dossier, sousrepertoires and sousfichiers are the values of each "repertoire" item, in both
// repertoires and repExclus.
inline constexpr TextAttribute dossier{"dossier"};
inline constexpr BoolElement sousrepertoires{"sousrepertoires", false};
inline constexpr BoolElement sousfichiers{"sousfichiers", true};

// Read and written by TXMLFiltreType on the filtre element; defaults to true.
inline constexpr BoolAttribute include{"include", true};

} // namespace talvo::task_elements
