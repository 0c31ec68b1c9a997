/*
 * Converts the pattern and each argument to std::string, fills them with FillPlaceholders and
 * converts the result back to QString.
 */
#include "catalogue/catalogue_format.h"

#include "common/placeholders.h"

#include <string>
#include <vector>

namespace talvo {

QString FormatCatalogueText(const QString &pattern, const QStringList &arguments)
{
    std::vector<std::string> texts;
    texts.reserve(std::size_t(arguments.size()));
    for (const QString &argument : arguments)
        texts.push_back(argument.toStdString());
    return QString::fromStdString(FillPlaceholders(pattern.toStdString(), texts));
}

} // namespace talvo
