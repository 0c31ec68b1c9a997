/*
 * Checks how TTalvoVersionning groups one remote listing into files and their dated copies, and
 * how CompareCopyDates orders two copy dates. Each case builds a listing whose entries all share
 * one modification time and get sizes 1000, 1001, and so on, so that every entry can be told
 * apart. The case then runs SetList and Build, and compares each file's name and each copy's entry
 * pointer, remote name, size and date with what is expected. An expected copy names its entry by
 * index in the listing, so the pointer check also proves that copies point into the listing the
 * caller passed in.
 */
#include "versions/versionning.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvo {
namespace {

// One millisecond in date-time units of days, since a day holds 86,400,000 ms. Adding 2 *
// kMillisecond to kDay1 moves the date 2 ms later.
constexpr double kMillisecond = 1.0 / 86'400'000.0;
// Three version dates a day apart from 2025-12-09 06:00 UTC, and a
// modification time between the first two (2025-12-09 18:00 UTC).
constexpr double kDay1 = 46000.25, kDay2 = 46001.25, kDay3 = 46002.25;
constexpr std::int64_t kModified = 1'765'303'200;
// The date that an undated entry is expected to get, because every entry made by Listing carries
// kModified.
const double kModifiedDate = UnixTimeToDateTime(kModified);

// Upper-case prefix, the date's hexadecimal digits, a hyphen, then the name. VersionDate reads the
// date back from those digits.
std::string Dated(double date, const std::string &name)
{
    return "DATET" + DateToHex(date).toStdString() + "-" + name;
}

struct Entry {
    std::string name;
    bool folder = false;
};

struct ExpectedCopy {
    std::size_t entry; // its place in the listing
    double date;
};

struct ExpectedFile {
    QString name;
    std::vector<ExpectedCopy> copies;
};

TRemoteListing Listing(const std::vector<Entry> &entries)
{
    TRemoteListing listing;
    for (const Entry &entry : entries) {
        TElSftpFileInfo info;
        info.Name = entry.name;
        info.Attributes.Directory = entry.folder;
        info.Attributes.ModificationTime = kModified;
        // The size grows with the index: the first entry gets 1000 and the third 1002. This lets
        // the size check show which entry a copy came from.
        info.Attributes.Size = 1000 + listing.size();
        listing.push_back(info);
    }
    return listing;
}

void ExpectGrouping(const TRemoteListing &listing, const std::vector<ExpectedFile> &expected)
{
    TTalvoVersionning versionning;
    versionning.SetList(&listing);
    versionning.Build();
    const std::vector<TFichierDistant> &files = versionning.Files.Files;
    // Stops this helper before it can index past the end of either vector when the file counts
    // differ.
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        EXPECT_EQ(files[f].Name, expected[f].name) << "file " << f;
        ASSERT_EQ(files[f].Copies.size(), expected[f].copies.size()) << expected[f].name.toStdString();
        for (std::size_t c = 0; c < files[f].Copies.size(); ++c) {
            const TFichierDistantCopie &copy = files[f].Copies[c];
            // Looks the expected entry up in the same listing given to SetList. Equal addresses
            // then prove that the copy refers to that entry and not to a copy of it.
            const TElSftpFileInfo &entry = listing[expected[f].copies[c].entry];
            EXPECT_EQ(copy.Entry, &entry) << expected[f].name.toStdString() << " copy " << c;
            EXPECT_EQ(copy.RemoteName, QString::fromStdString(entry.Name));
            EXPECT_EQ(copy.Size, std::int64_t(entry.Attributes.Size));
            EXPECT_EQ(copy.Date, expected[f].copies[c].date) << copy.RemoteName.toStdString();
        }
    }
}

TEST(Grouping, FilesAndTheirVersionsFromOneListing)
{
    const struct {
        const char *what;
        std::vector<Entry> listing;
        std::vector<ExpectedFile> files;
    } cases[] = {
        {"three dated versions and an undated one, sorted by date",
         {{Dated(kDay3, "rapport.doc.bkp")},
          {Dated(kDay1, "rapport.doc.bkp")},
          {"rapport.doc.zip"},
          {Dated(kDay2, "rapport.doc.bkp")}},
         {{"rapport.doc", {{1, kDay1}, {2, kModifiedDate}, {3, kDay2}, {0, kDay3}}}}},
        {"letter cases fall into one file, a delta version is a file of its own",
         {{Dated(kDay2, "Rapport.DOC.bkp")},
          {Dated(kDay1, "rapport.doc.zip")},
          {Dated(kDay1, "RAPPORT.doc.delta.bkp")}},
         {{"rapport.doc", {{1, kDay1}, {0, kDay2}}}, {"rapport.doc.delta", {{2, kDay1}}}}},
        {"accented letters are lower-cased too",
         {{Dated(kDay1, "\xc3\x89T\xc3\x89.txt.bkp")}, {"\xc3\xa9t\xc3\xa9.txt"}},
         {{QString::fromUtf8("\xc3\xa9t\xc3\xa9.txt"), {{0, kDay1}, {1, kModifiedDate}}}}},
        {"upload.tmp, dir.case in any letter case and folders are no files",
         {{"upload.tmp"},
          {"UPLOAD.TMP"},
          {"dir.case"},
          {"Dir.Case"},
          {"docs", true},
          {Dated(kDay1, "folder.bkp"), true}},
         {}},
        {"only the listed name is skipped, not the plain name inside a dated one",
         {{Dated(kDay1, "upload.tmp.bkp")}},
         {{"upload.tmp", {{0, kDay1}}}}},
        {"files keep the order in which their names first appear",
         {{Dated(kDay2, "b.bkp")}, {Dated(kDay1, "a.bkp")}, {Dated(kDay1, "b.bkp")}, {"c"}, {Dated(kDay3, "a.bkp")}},
         {{"b", {{2, kDay1}, {0, kDay2}}}, {"a", {{1, kDay1}, {4, kDay3}}}, {"c", {{3, kModifiedDate}}}}},
        {"2 ms apart, the earlier version sorts first",
         {{Dated(kDay1 + 2 * kMillisecond, "x.bkp")}, {Dated(kDay1, "x.bkp")}},
         {{"x", {{1, kDay1}, {0, kDay1 + 2 * kMillisecond}}}}},
        {"a lower-case prefix is cleaned but dates by modification time",
         {{"datet" + DateToHex(kDay1).toStdString() + "-y.bkp"}},
         {{"y", {{0, kModifiedDate}}}}},
        {"malformed digits date the version 0",
         {{Dated(kDay1, "z.bkp")}, {"DATETZZZZZZZZZZZZZZZZ-z.bkp"}},
         {{"z", {{1, 0.0}, {0, kDay1}}}}},
        {"an empty listing gives no file", {}, {}},
    };
    // All cases run inside one test, so the trace tags every failure with its case's description.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectGrouping(Listing(c.listing), c.files);
    }
}

// Builds twice on one object. Only file "b" of the second listing remains, and its copy points
// into that second listing, so nothing from the first build survives.
TEST(Grouping, BuildingAgainReplacesTheFormerFiles)
{
    const TRemoteListing first = Listing({{Dated(kDay1, "a.bkp")}, {Dated(kDay1, "b.bkp")}});
    const TRemoteListing second = Listing({{Dated(kDay2, "b.bkp")}});
    TTalvoVersionning versionning;
    versionning.SetList(&first);
    versionning.Build();
    versionning.SetList(&second);
    versionning.Build();
    ASSERT_EQ(versionning.Files.Files.size(), 1u);
    EXPECT_EQ(versionning.Files.Files[0].Name, QStringLiteral("b"));
    ASSERT_EQ(versionning.Files.Files[0].Copies.size(), 1u);
    EXPECT_EQ(versionning.Files.Files[0].Copies[0].Entry, &second[0]);
}

// Dates less than a millisecond apart compare equal, so 0.5 ms apart gives 0, while 2 ms apart
// orders by date. Date 0, as given to malformed names, sorts before any real date. The compared
// copies differ only in their date.
TEST(CompareCopyDates, OneMillisecondTolerance)
{
    const struct {
        double a, b;
        int expected;
    } cases[] = {
        {kDay1, kDay1, 0},
        {kDay1, kDay1 + 0.5 * kMillisecond, 0},
        {kDay1 + 0.5 * kMillisecond, kDay1, 0},
        {kDay1, kDay1 + 2 * kMillisecond, -1},
        {kDay1 + 2 * kMillisecond, kDay1, 1},
        {kDay1, kDay2, -1},
        {0.0, kDay1, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CompareCopyDates({nullptr, {}, c.a, 0}, {nullptr, {}, c.b, 0}), c.expected)
            << c.a << " vs " << c.b;
    }
}

} // namespace
} // namespace talvo
