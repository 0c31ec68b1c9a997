#include "worker/sorted_entries.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

#include <algorithm>
#include <numeric>

namespace talvo {

std::vector<TElSftpFileInfo> SortedByName(std::vector<TElSftpFileInfo> entries, const QLocale &locale)
{
    QCollator collator(locale);
    // Folded first: the collator of the C locale ignores its case setting.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per name: a listing of many thousands compares keys, not texts.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const TElSftpFileInfo &entry : entries)
        keys.push_back(collator.sortKey(QString::fromStdString(entry.Name).toCaseFolded()));
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<TElSftpFileInfo> sorted;
    sorted.reserve(entries.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(entries[index]));
    return sorted;
}

} // namespace talvo
