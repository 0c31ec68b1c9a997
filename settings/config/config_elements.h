/*
 * Declares each value element of the config document as a constexpr descriptor holding its exact
 * stored name and the default a getter returns when the element is missing, empty or unreadable.
 * TXMLConfigType's one-line getters and setters pass these descriptors straight to Read, Write,
 * ReadSealed or WriteSealed.
 */
#pragma once
// The value elements of "config.cfg" with their exact names and defaults.
// Most belong to the backup program; the explorer carries them unchanged.

#include "bindings/sealed_node.h"
#include "edition/edition_names.h"
#include "xml/typed_node.h"

namespace talvo::config_elements {

inline constexpr BoolElement lanceravecwindows{"lanceravecwindows", false};
inline constexpr BoolElement enleveveille{"enleveveille", false};
inline constexpr BoolElement VerifierMAJ{"VerifierMAJ", true};
inline constexpr BoolElement LecteurVirtuel{"LecteurVirtuel", false};
inline constexpr BoolElement RunInTime{"RunInTime", false};
// The name string is the element name in the file, letter case included; changing it makes the
// getter read a different element.
inline constexpr IntElement DelaiRetard{"DelaiRetard", 1};
inline constexpr BoolElement OptionClickDroit{"OptionClickDroit", false};
inline constexpr BoolElement BackupPassword{"BackupPassword", true};
inline constexpr BoolElement LowerCaseOnly{"LowerCaseOnly", false};
inline constexpr BoolElement PasDeCheckBox{"PasDeCheckBox", false};
inline constexpr BoolElement envoyermail{"envoyermail", false};
inline constexpr BoolElement MailSMTPAuth{"MailSMTPAuth", false};
inline constexpr TextElement langue{"langue", ""};
// The three account passwords are marked UnsealedText::Refused, while MailSMTPPassword alone is
// marked Accepted.
inline constexpr SealedPairElement motdepasseglobal{"motdepasseglobal", UnsealedText::Refused};
inline constexpr TextElement server{"server", ""};
// Get_login reads only this element's name through ReadChildText, so this default does not shape
// what that getter returns.
inline constexpr TextElement login{"login", ""};
inline constexpr SealedPairElement motdepasseserveur{"motdepasseserveur", UnsealedText::Refused};
inline constexpr Int64Element TotalUploaded{"TotalUploaded", 0};
// This default is DateDefault::Now, not a fixed date, so reading a missing element gives a time
// that depends on when it is read.
inline constexpr DateElement LastUpdate{"LastUpdate", DateDefault::Now};
inline constexpr SealedPairElement motdepassecryptage{"motdepassecryptage", UnsealedText::Refused};
// Matches the value that Get_TypeCrypt substitutes for anything other than 128 or 256.
inline constexpr IntElement TypeCrypt{"TypeCrypt", 128};
inline constexpr IntElement LastNbSec{"LastNbSec", -1};
inline constexpr BoolElement LockSessionStartup{"LockSessionStartup", false};
inline constexpr BoolElement PWDSaved{"PWDSaved", false};
inline constexpr IntElement SocksType{"SocksType", 0};
// CreateDefaultConfig also writes 80, so a new config and a missing element read the same.
inline constexpr IntElement Port{"Port", 80};
inline constexpr IntElement Portmail{"Portmail", 25};
// SocksServer and SocksUserName default to non-empty placeholder text, unlike the other text
// elements here.
inline constexpr TextElement SocksServer{"SocksServer", "server"};
inline constexpr TextElement PenseBete{"PenseBete", ""};
inline constexpr IntElement SocksPort{"SocksPort", 1080};
inline constexpr BoolElement SocksAuth{"SocksAuth", false};
inline constexpr TextElement SocksUserName{"SocksUserName", "username"};
// Kept in plain text, as the backup program stores it; its default is a
// setting (SettingsContext::defaultSocksPassword).
inline constexpr TextElement SocksPassword{"SocksPassword", ""};
inline constexpr IntElement AttemptsMax{"AttemptsMax", 5};
inline constexpr IntElement AttemptsDeleay{"AttemptsDeleay", 30};
inline constexpr IntElement MaxUpload{"MaxUpload", 0};
inline constexpr BoolElement IfTempDirDefaut{"IfTempDirDefaut", true};
inline constexpr TextElement TempDir{"TempDir", ""};
inline constexpr IntElement compression{"compression", 1};
// CreateDefaultConfig writes "smtp." explicitly, so a new config does not carry this default.
inline constexpr TextElement mailserver{"mailserver", kPlaceholderSmtpHost};
inline constexpr TextElement maildestinataire{"maildestinataire", ""};
inline constexpr TextElement mailexpediteur{"mailexpediteur", ""};
inline constexpr TextElement MailSMTPUser{"MailSMTPUser", ""};
// The only sealed element marked UnsealedText::Accepted; the others above are marked Refused.
inline constexpr SealedPairElement MailSMTPPassword{"MailSMTPPassword", UnsealedText::Accepted};

} // namespace talvo::config_elements
