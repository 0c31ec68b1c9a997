// The worker's listing order: 20,000 entries of one folder sorted by name,
// letter case ignored, in the order of a language, as the listing job does
// before every completion step. Names are dated versions of 5,000 files in
// mixed case, so that many share long prefixes.

#include "worker/sorted_entries.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 20000;

std::vector<talvo::TElSftpFileInfo> Listing()
{
    std::mt19937 random(7);
    std::vector<talvo::TElSftpFileInfo> entries(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const std::string file = "Rapport " + std::to_string(random() % 5000) + (i % 3 ? ".docx" : ".PDF");
        char date[17];
        std::snprintf(date, sizeof date, "40E5F4A6C%07X", unsigned(i));
        entries[i].Name = "DATET" + std::string(date) + "-" + file + ".bkp";
    }
    return entries;
}

void SortListing(benchmark::State &state, const char *localeName)
{
    const std::vector<talvo::TElSftpFileInfo> entries = Listing();
    const QLocale locale(QString::fromLatin1(localeName));
    for (auto _ : state)
        benchmark::DoNotOptimize(talvo::SortedByName(entries, locale));
    state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK_CAPTURE(SortListing, C, "C")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortListing, French, "fr_FR")->Unit(benchmark::kMillisecond);

} // namespace
