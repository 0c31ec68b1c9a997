// Showing a folder of 20,000 versions in the browsing view: the completion
// step groups the listing, fills the list model and sorts it by name, then
// the user sorts it by size (goal: under 200 ms for the listing shown).
// ShowListingInTheList adds what the window does around the step for a
// listing this long: the list widget stops repainting, the step runs, the
// list is sorted again and painted once (on the offscreen platform).
//
// Arg: the versions per file name (1: 20,000 files; 4: 5,000 files of 4
// versions each).

#include "browse/browse_view.h"
#include "browse/version_list_view.h"
#include "dates/date_time.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

using namespace talvo;

constexpr int kEntries = 20000;
constexpr double kFirstVersion = 46000.0;

TRemoteListing Listing(int versionsPerName)
{
    TRemoteListing listing(kEntries);
    for (int entry = 0; entry < kEntries; ++entry) {
        const int name = entry / versionsPerName;
        const int version = entry % versionsPerName;
        TElSftpFileInfo &info = listing[std::size_t(entry)];
        info.Name = "DATET" + DateToHex(kFirstVersion + version).toStdString() + "-rapport " +
                    std::to_string(name) + (name % 3 ? ".doc.bkp" : ".pdf.bkp");
        info.Attributes.Size = std::uint64_t(entry) * 37 % 100000;
    }
    return listing;
}

TBrowseContext Context()
{
    return TBrowseContext{
        {}, QStringLiteral("marie@example.net"), TVersionRowOptions{{}, 0, QLocale(QLocale::French)}};
}

TJobDone Done(const QString &dir, const TRemoteListing &listing)
{
    return TJobDone{jobList, false, false, {}, dir, listing, QStringLiteral("votrecompte"), false};
}

// The account root shown first: it sets the root below which versions show.
void ShowRoot(TBrowseView &view, const TBrowseContext &context)
{
    static const TRemoteListing root;
    view.Steps().JobStarted(stepShowListing);
    view.BrowserJobDone(Done(QStringLiteral("/votrecompte"), root), context);
}

int ShowFolder(TBrowseView &view, const TRemoteListing &listing, const TBrowseContext &context)
{
    view.Steps().JobStarted(stepShowListing);
    view.BrowserJobDone(Done(QStringLiteral("/votrecompte/Travail"), listing), context);
    return view.Sorted().rowCount();
}

void ShowListing(benchmark::State &state)
{
    const TRemoteListing listing = Listing(int(state.range(0)));
    const TBrowseContext context = Context();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TBrowseView>();
        ShowRoot(*view, context);
        state.ResumeTiming();
        rows = ShowFolder(*view, listing, context);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ShowListing)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The widgets need an application; no display is needed offscreen.
void NeedApplication()
{
    static int argc = 1;
    static char name[] = "bench_browse_listing";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}

void ShowListingInTheList(benchmark::State &state)
{
    NeedApplication();
    const TRemoteListing listing = Listing(int(state.range(0)));
    const TBrowseContext context = Context();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TBrowseView>();
        auto list = std::make_unique<TVersionListView>(view->Sorted());
        list->resize(560, 360);
        list->show();
        ShowRoot(*view, context);
        QApplication::processEvents();
        state.ResumeTiming();
        list->setUpdatesEnabled(false);
        rows = ShowFolder(*view, listing, context);
        view->Sorted().Resort();
        list->setUpdatesEnabled(true);
        list->ShowSortIndicator();
        list->repaint();
        state.PauseTiming();
        list.reset();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ShowListingInTheList)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void SortBySize(benchmark::State &state)
{
    const TRemoteListing listing = Listing(int(state.range(0)));
    const TBrowseContext context = Context();
    TBrowseView view;
    ShowRoot(view, context);
    state.counters["rows"] = ShowFolder(view, listing, context);
    for (auto _ : state) {
        view.Sorted().ColumnClick(1);
        benchmark::DoNotOptimize(view.Sorted().index(0, 0));
    }
}
BENCHMARK(SortBySize)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
