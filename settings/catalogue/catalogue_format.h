#pragma once
// Catalogue texts carry "%s" and "%d" placeholders.

#include <QString>
#include <QStringList>

namespace talvo {

// Fills "%s" and "%d" of a catalogue text with the arguments, in order; a
// placeholder without an argument becomes empty and "%%" gives one "%".
QString FormatCatalogueText(const QString &pattern, const QStringList &arguments);

} // namespace talvo
