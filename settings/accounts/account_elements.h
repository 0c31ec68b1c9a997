/*
 * Declares, as compile-time constants, each element and attribute of the accounts document,
 * together with the value a read returns when it is absent. The accessors in accounts_document.h
 * pass them to Read, Write, ReadSealed and WriteSealed. The proxy values, Port, ImportConfig and
 * Active belong to the root node, and the rest belong to each "User". Of the sealed pairs, only
 * SocksPassword accepts a plain text; the three account passwords refuse it.
 */
#pragma once
// The values of "explorer.cfg": the root's shared proxy settings and each
// account's ("User") values, with this document's own defaults.

#include "bindings/sealed_node.h"
#include "edition/edition_names.h"
#include "xml/typed_node.h"

namespace talvo::account_elements {

// SocksType reads 0 when the element is absent.
inline constexpr IntElement SocksType{"SocksType", 0};
inline constexpr TextElement SocksServer{"SocksServer", "server"};
// 1080 is the default proxy port; Port below has its own default of 80.
inline constexpr IntElement SocksPort{"SocksPort", 1080};
inline constexpr BoolElement SocksAuth{"SocksAuth", false};
inline constexpr TextElement SocksUserName{"SocksUserName", "username"};
// Written sealed in this document; a plain text left by an older writer
// still reads. Its default is a setting (SettingsContext::defaultSocksPassword).
inline constexpr SealedPairElement SocksPassword{"SocksPassword", UnsealedText::Accepted};
inline constexpr IntElement Port{"Port", 80};
inline constexpr BoolElement ImportConfig{"ImportConfig", false};
// Reads -1 when absent. Nothing here ties it to the number of accounts, so any caller indexing
// Users must check its range.
inline constexpr IntElement Active{"Active", -1};

// An attribute of the "User" element, not a child element like the others.
inline constexpr TextAttribute nom{"nom"};
inline constexpr BoolElement lanceravecwindows{"lanceravecwindows", false};
inline constexpr BoolElement VerifierMAJ{"VerifierMAJ", true};
inline constexpr BoolElement PWDSaved{"PWDSaved", false};
inline constexpr BoolElement LowerCaseOnly{"LowerCaseOnly", false};
inline constexpr BoolElement PasDeCheckBox{"PasDeCheckBox", false};
inline constexpr BoolElement envoyermail{"envoyermail", false};
inline constexpr BoolElement MailSMTPAuth{"MailSMTPAuth", false};
inline constexpr TextElement langue{"langue", ""};
inline constexpr SealedPairElement motdepasseglobal{"motdepasseglobal", UnsealedText::Refused};
// An empty default still comes back from Get_server with the service domain appended.
inline constexpr TextElement server{"server", ""};
inline constexpr TextElement login{"login", ""};
inline constexpr SealedPairElement motdepasseserveur{"motdepasseserveur", UnsealedText::Refused};
inline constexpr SealedPairElement motdepassecryptage{"motdepassecryptage", UnsealedText::Refused};
inline constexpr IntElement AttemptsMax{"AttemptsMax", 5};
inline constexpr IntElement AttemptsDeleay{"AttemptsDeleay", 30};
inline constexpr IntElement MaxUpload{"MaxUpload", 0};
inline constexpr IntElement compression{"compression", 0};
// The three mail defaults are placeholder constants from edition_names.h, not empty texts.
inline constexpr TextElement mailserver{"mailserver", kPlaceholderSmtpHost};
inline constexpr TextElement maildestinataire{"maildestinataire", kPlaceholderMailAddress};
inline constexpr TextElement mailexpediteur{"mailexpediteur", kPlaceholderMailAddress};
inline constexpr TextElement MailSMTPUser{"MailSMTPUser", ""};
// A single sealed element, not a pair, and declared without a default.
inline constexpr SealedElement MailSMTPPassword{"MailSMTPPassword"};

} // namespace talvo::account_elements
