// The rows one listing gives: folder captions and pictures, version numbers
// under the date filter, sizes and dates as text, and hostile remote names.

#include "browse/display_text.h"
#include "browse/folder_naming.h"
#include "browse/list_rows.h"
#include "listing_fixture.h"

#include <QTest>

using namespace talvo;
using namespace talvo::browse_tests;

namespace {

// Every row text in these tests is formatted with this locale, which gives the day/month/year
// dates seen below, such as 09/12/2025.
const QLocale kFrench(QLocale::French, QLocale::France);

// Row options for VersionRows: the given date filter and bias, with the French locale fixed so
// every date and size text can be compared as a literal string.
TVersionRowOptions Options(TDateFilter filter = {}, double bias = 0)
{
    return TVersionRowOptions{filter, bias, kFrench};
}

// Collects one text member of every row, in row order, through a pointer to member, so a single
// comparison checks a whole column and its order.
QStringList Column(const std::vector<TListRow> &rows, QString TListRow::*cell)
{
    QStringList texts;
    for (const TListRow &row : rows)
        texts << row.*cell;
    return texts;
}

} // namespace

class ListRowsTest : public QObject {
    Q_OBJECT

private slots:
    // Captions and icons depend on both the shown path and the name. Under /iPhone, matched in any
    // case, only Contacts is special. At the root, _iphone matches in any case but _mac only in
    // lower case, so _Mac falls back to an ordinary task. The 0spec__...__box names match only as
    // written and only below the root, while _share is special only at the root; a box at the root
    // or _share lower down gets no special look.
    void namesFolders_data()
    {
        QTest::addColumn<QString>("shownPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::newRow("iPhone contacts") << "/iPhone"
                                         << "Contacts"
                                         << "Contacts" << int(iconContacts);
        QTest::newRow("iPhone contacts, any case") << "/IPHONE"
                                                   << "CONTACTS"
                                                   << "Contacts" << int(iconContacts);
        QTest::newRow("iPhone other") << "/iphone"
                                      << "notes"
                                      << "notes" << int(iconDossier);
        QTest::newRow("root iphone, any case") << "/"
                                               << "_IPhone"
                                               << "iPhone" << int(iconIPhone);
        QTest::newRow("root mac") << "/"
                                  << "_mac"
                                  << "Mac" << int(iconMac);
        QTest::newRow("root Mac is a task") << "/"
                                            << "_Mac"
                                            << "_Mac" << int(iconAnyTask);
        QTest::newRow("root share") << "/"
                                    << "_share"
                                    << "Disque en ligne" << int(iconShare);
        QTest::newRow("root backup") << "/"
                                     << "_backup"
                                     << "Ma sauvegarde" << int(iconMyTask);
        QTest::newRow("root task") << "/"
                                   << "Travail"
                                   << "Travail" << int(iconAnyTask);
        QTest::newRow("documents box") << "/Travail"
                                       << "0spec__documents__box"
                                       << "Mes documents" << int(iconDocs);
        QTest::newRow("music box") << "/x"
                                   << "0spec__musiques__box"
                                   << "Ma musique" << int(iconMusic);
        QTest::newRow("photos box") << "/x"
                                    << "0spec__photos__box"
                                    << "Mes photos" << int(iconPhotos);
        QTest::newRow("videos box") << "/x"
                                    << "0spec__videos__box"
                                    << "Mes vidéos" << int(iconVideos);
        QTest::newRow("box in another case") << "/x"
                                             << "0SPEC__photos__box"
                                             << "0SPEC__photos__box" << int(iconDossier);
        QTest::newRow("share below the root") << "/x"
                                              << "_share"
                                              << "_share" << int(iconDossier);
        QTest::newRow("box at the root is a task") << "/"
                                                   << "0spec__photos__box"
                                                   << "0spec__photos__box" << int(iconAnyTask);
    }
    void namesFolders()
    {
        QFETCH(QString, shownPath);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        // Texts() supplies the display names the special folders use, so a caption such as Disque
        // en ligne shows which text FolderRowLook chose.
        const TFolderLook look = FolderRowLook(shownPath, name, Texts());
        QCOMPARE(look.Caption, caption);
        QCOMPARE(look.Icon, icon);
    }

    // Sizes are rounded up to whole kibibytes: 1,024 bytes is 1 ko, one byte more makes 2 ko, and
    // 0 stays 0 ko. The last case, 2^52 + 1 bytes, rounds up to 2^42 + 1 = 4398046511105 ko, a
    // count past 32 bits that must not wrap.
    void writesSizesInKibibytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << qint64(0) << "0 ko";
        QTest::newRow("one byte") << qint64(1) << "1 ko";
        QTest::newRow("1,024 bytes") << qint64(1024) << "1 ko";
        QTest::newRow("1,025 bytes") << qint64(1025) << "2 ko";
        QTest::newRow("3 GiB") << qint64(3) * 1024 * 1024 * 1024 << "3145728 ko";
        QTest::newRow("beyond 32 bits of kibibytes") << (qint64(1) << 52) + 1 << "4398046511105 ko";
    }
    void writesSizesInKibibytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(SizeInKo(bytes), text);
    }

    // Each version keeps the number it has among all versions of the name, counted by date, and
    // the filter only hides rows without renumbering them. With dates kDay1, kDay1 + 1 and kDay1 +
    // 2 numbered 1, 2 and 3, the range kDay1 + 0.5 to kDay1 + 3 leaves 2 and 3; both bounds are
    // inclusive.
    void numbersVersionsUnderTheFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QStringList>("versions");
        QTest::newRow("no filter") << int(filterNone) << 0.0 << 0.0 << QStringList{"1", "2", "3"};
        QTest::newRow("a range without the first keeps numbers 2 and 3")
            << int(filterCustomRange) << kDay1 + 0.5 << kDay1 + 3 << QStringList{"2", "3"};
        QTest::newRow("a range of the first only")
            << int(filterCustomRange) << kDay1 - 1 << kDay1 + 0.5 << QStringList{"1"};
        QTest::newRow("both ends included")
            << int(filterCustomRange) << kDay1 << kDay1 + 1 << QStringList{"1", "2"};
        QTest::newRow("a range of nothing")
            << int(filterCustomRange) << kDay1 + 5 << kDay1 + 6 << QStringList{};
        // A kind other than filterNone still filters on the from and to carried with it; here both
        // are zero, so every version is hidden.
        QTest::newRow("an active kind with an empty range hides all")
            << int(filterPreviousWeek) << 0.0 << 0.0 << QStringList{};
    }
    void numbersVersionsUnderTheFilter()
    {
        QFETCH(int, kind);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QStringList, versions);
        // Listed newest first: the numbers follow the dates, not the listing.
        const TRemoteListing listing{Version("rapport.doc", kDay1 + 2, 10), Version("rapport.doc", kDay1, 10),
                                     Version("rapport.doc", kDay1 + 1, 10)};
        TIconKeys icons;
        const std::vector<TListRow> rows =
            VersionRows(listing, "/votrecompte/x", Options(TDateFilter{kind, from, to}), icons);
        // The expected lists also fix the row order: rows come out by version number, not in the
        // listing's newest-first order.
        QCOMPARE(Column(rows, &TListRow::VersionText), versions);
    }

    void filtersOnLocalDates()
    {
        // One hour east of Greenwich: 06:00 UTC is 07:00 local.
        const TRemoteListing listing{Version("a.txt", kDay1, 1)};
        // With this bias a UTC time is shown one hour later, so kDay1, 06:00 UTC, is both
        // displayed and filtered as 07:00.
        const double eastOneHour = -4;
        TIconKeys icons;
        const double localDate = kDay1 + 1.0 / 24;
        // A range of a single instant: the filter compares local dates, so the point one hour
        // after kDay1 keeps the version, while the point at kDay1 itself, checked last, keeps
        // nothing.
        const TDateFilter atLocalTime{filterCustomRange, localDate, localDate};
        const std::vector<TListRow> rows =
            VersionRows(listing, "/votrecompte/x", Options(atLocalTime, eastOneHour), icons);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].DateText, "09/12/2025 07:00:00");
        QCOMPARE(rows[0].Data.Date, kDay1); // the row keeps the UTC date
        const TDateFilter atUtc{filterCustomRange, kDay1, kDay1};
        QVERIFY(VersionRows(listing, "/votrecompte/x", Options(atUtc, eastOneHour), icons).empty());
    }

    // The folder in the listing yields no version row, the caption and stored name are lowercased,
    // and 1,025 bytes show as 2 ko. The 06:00 date comes from the name Version built, not from the
    // entry's modification time, which is 18:00.
    void fillsVersionRows()
    {
        const TRemoteListing listing{Version("Photo.JPG", kDay1, 1025), Folder("docs")};
        TIconKeys icons;
        const std::vector<TListRow> rows = VersionRows(listing, "/votrecompte/x", Options(), icons);
        QCOMPARE(rows.size(), std::size_t(1));
        const TListRow &row = rows[0];
        QCOMPARE(row.Caption, "photo.jpg");
        QCOMPARE(row.SizeText, "2 ko");
        QCOMPARE(row.DateText, "09/12/2025 06:00:00");
        QCOMPARE(row.VersionText, "1");
        // The icon is the index the shared TIconKeys gave the extension as written in the name,
        // learnt while the rows were built.
        QCOMPARE(row.Icon, int(icons.Keys().indexOf(".JPG")));
        QCOMPARE(row.Data.Name, "photo.jpg");
        QCOMPARE(row.Data.Size, std::int64_t(1025));
        QCOMPARE(row.Data.Kind, std::uint8_t(smallPlain));
        QVERIFY(row.Data.Entry.has_value());
        // The entry is kept as listed, so its name is still the full backup name the fixture
        // built, not the caption.
        QCOMPARE(row.Data.Entry->Name, listing[0].Name);
    }

    // The file named id.txt in any case is dropped only when the current directory is exactly
    // /votrecompte/_mac as written; in a subfolder or in _MAC it is listed, lowercased like every
    // caption.
    void hidesTheMacIdOnlyInTheMacFolder_data()
    {
        QTest::addColumn<QString>("currentDir");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("the Mac folder") << "/votrecompte/_mac" << QStringList{"notes.txt"};
        QTest::newRow("below it") << "/votrecompte/_mac/x" << QStringList{"id.txt", "notes.txt"};
        QTest::newRow("another case") << "/votrecompte/_MAC" << QStringList{"id.txt", "notes.txt"};
    }
    void hidesTheMacIdOnlyInTheMacFolder()
    {
        QFETCH(QString, currentDir);
        QFETCH(QStringList, captions);
        const TRemoteListing listing{Version("ID.txt", kDay1, 1), Version("notes.txt", kDay1, 1)};
        TIconKeys icons;
        QCOMPARE(Column(VersionRows(listing, currentDir, Options(), icons), &TListRow::Caption), captions);
    }

    void showsFolderRows()
    {
        // A folder row at the root: the caption comes from Texts(), the size text is empty with -1
        // stored, and the date is built from the entry's modification time, kFolderTime.
        const TListRow row = FolderRow(Folder("_share", kFolderTime), "/", Texts(), kFrench);
        QCOMPARE(row.Caption, "Disque en ligne");
        QCOMPARE(row.SizeText, QString());
        QCOMPARE(row.DateText, "09/12/2025 18:00:00"); // the server's time, unconverted
        QCOMPARE(row.Icon, int(iconShare));
        QCOMPARE(row.Data.Name, "_share");
        QCOMPARE(row.Data.Size, std::int64_t(-1));
        QCOMPARE(row.Data.Date, UnixTimeToDateTime(kFolderTime));
        QVERIFY(row.Data.Entry.has_value());
        // The parent row has no listing entry behind it; IsParentRow is how it is told apart from
        // real rows.
        const TListRow parent = ParentRow(Texts());
        QCOMPARE(parent.Caption, "[Dossier parent]");
        QCOMPARE(parent.Icon, int(iconDossierUp));
        QVERIFY(parent.Data.IsParentRow());
        QVERIFY(!parent.Data.Entry.has_value());
    }

    // Only directories count, and among them ., .. and _log are left out; the _log match is exact,
    // so _LOG is listed.
    void listsOnlyRealSubFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("listed");
        QTest::newRow("plain") << "docs" << true << true;
        QTest::newRow("dot") << "." << true << false;
        QTest::newRow("dot dot") << ".." << true << false;
        QTest::newRow("the log") << "_log" << true << false;
        QTest::newRow("the log in another case") << "_LOG" << true << true;
        QTest::newRow("a file") << "docs" << false << false;
    }
    void listsOnlyRealSubFolders()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, listed);
        TElSftpFileInfo entry = Folder(name.toStdString());
        entry.Attributes.Directory = folder;
        QCOMPARE(IsListedFolder(entry), listed);
    }

    // Each character that could break the line or mislead the reader becomes U+FFFD: controls,
    // line and paragraph separators and direction overrides, while the zero-width joiners stay.
    // Invalid UTF-8 gives one replacement per bad byte, so the overlong slash and the cut tail
    // give two each. Names of 255 bytes are not shortened, even when 254 of those bytes are
    // two-byte letters.
    void showsHostileNamesOnOneLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("line break and escape")
            << QByteArray("a\nb\x1b[31mc") << QString::fromUtf8("a\uFFFDb\uFFFD[31mc");
        QTest::newRow("tab, delete and a C1 control")
            << QByteArray("t\tx\x7f\xc2\x85") << QString::fromUtf8("t\uFFFDx\uFFFD\uFFFD");
        QTest::newRow("invalid UTF-8 shows a replacement")
            << QByteArray("caf\xe9") << QString::fromUtf8("caf\uFFFD");
        QTest::newRow("line and paragraph separators")
            << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c") << QString::fromUtf8("a\uFFFDb\uFFFDc");
        QTest::newRow("right-to-left override and isolate")
            << QByteArray("x\xe2\x80\xaetxt.exe\xe2\x81\xa6y") << QString::fromUtf8("x\uFFFDtxt.exe\uFFFDy");
        QTest::newRow("joiners kept: they shape letters")
            << QByteArray("a\xe2\x80\x8c" "b\xe2\x80\x8d" "c") << QString::fromUtf8("a\u200Cb\u200Dc");
        QTest::newRow("overlong slash is no slash")
            << QByteArray("a\xc0\xaf" "b") << QString::fromUtf8("a\uFFFD\uFFFDb");
        QTest::newRow("encoded surrogate and cut sequence")
            << QByteArray("s\xed\xa0\x80t\xe2\x82") << QString::fromUtf8("s\uFFFD\uFFFD\uFFFDt\uFFFD\uFFFD");
        QTest::newRow("255 bytes kept whole") << QByteArray(255, 'n') << QString(255, u'n');
        QTest::newRow("255 bytes of two-byte letters")
            << QByteArray("\xc3\xa9").repeated(127) + "x" << QString(127, QChar(0xe9)) + u'x';
    }
    void showsHostileNamesOnOneLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, caption);
        // Placed below /x, where none of these names gets a special caption, so the caption shows
        // the sanitising alone.
        const TListRow row = FolderRow(Folder(name.toStdString()), "/x", Texts(), kFrench);
        QCOMPARE(row.Caption, caption);
        // The row keeps the name as listed, for the job that opens it.
        QCOMPARE(row.Data.Name, RemoteNameText(name.toStdString()));
    }

    // Version rows sanitise their captions too: the carriage return in the plain name becomes
    // U+FFFD.
    void captionsVersionsOfHostileNames()
    {
        const TRemoteListing listing{Version("a\rb.txt", kDay1, 1)};
        TIconKeys icons;
        const std::vector<TListRow> rows = VersionRows(listing, "/votrecompte/x", Options(), icons);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].Caption, QString::fromUtf8("a\uFFFDb.txt"));
    }
};

// Runs the slots with a non-GUI application object; these checks build rows only and create no
// widgets.
QTEST_GUILESS_MAIN(ListRowsTest)
#include "list_rows_test.moc"
