/*
 * Collects the skin texts by looking up strsConstantesDSF1 to strsConstantesDSF73 among the copied
 * messages. Any number that is not a copied key is skipped.
 */
#include "catalogue/skin_strings.h"

namespace talvo {
namespace {

constexpr int kLastNumber = 73;

} // namespace

QStringList SkinResourceStrings(const MessageTexts &texts)
{
    QStringList lines;
    for (int number = 1; number <= kLastNumber; ++number) {
        const QString *text = FindCopiedMessage(texts, QStringLiteral("strsConstantesDSF%1").arg(number));
        if (text != nullptr) {
            lines += *text;
        }
    }
    return lines;
}

} // namespace talvo
