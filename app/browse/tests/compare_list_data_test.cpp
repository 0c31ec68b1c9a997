// The version list's order on every column and in both directions.

#include "browse/compare_list_data.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace talvo;

namespace {

// Sizes of several GiB do not fit in 32 bits, so the size order is checked on 64-bit values.
constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// Entry stays empty: the comparison reads only the name, size, date and kind.
TSmall Row(const char *name, std::int64_t size, double date, std::uint8_t kind = smallPlain)
{
    return TSmall{QString::fromUtf8(name), date, size, std::nullopt, kind};
}

// Listed out of every order, the parent row last.
std::vector<TSmall> Listing()
{
    // Sizes and dates are chosen so that name, size and date each give a different order, and the
    // parent row is last so it must move to the top.
    return {Row("c.doc", 3 * kGiB, 1), Row("beta", -1, 3),    Row("a.doc", 10, 4),
            Row("Alpha", -1, 5),       Row("B.doc", kGiB, 2), Row("..", -1, 0, smallParentRow)};
}

// stable_sort keeps the listing order among rows that compare equal, which is what the version
// column and an unknown column expect.
QStringList SortedNames(int column, bool ascending)
{
    std::vector<TSmall> rows = Listing();
    const QCollator names = ListNameCollator(QLocale(QLocale::French));
    std::stable_sort(rows.begin(), rows.end(), [&](const TSmall &a, const TSmall &b) {
        // A negative result puts a before b.
        return CompareListData(a, b, column, ascending, names) < 0;
    });
    QStringList sorted;
    for (const TSmall &row : rows)
        sorted << row.Name;
    return sorted;
}

} // namespace

Q_DECLARE_METATYPE(talvo::TSmall)

class CompareListDataTest : public QObject {
    Q_OBJECT

private slots:
    // By name, folders come first with case ignored ("Alpha" before "beta", "a.doc" before
    // "B.doc"). By date, folders are ordered by date before the files. The version column and a
    // column past the fourth order nothing, so apart from the parent row the listing order stays.
    void ordersEveryColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        const QString parent = QStringLiteral("..");
        QTest::newRow("name: folders first, case ignored")
            << 0 << true << QStringList{parent, "Alpha", "beta", "a.doc", "B.doc", "c.doc"};
        QTest::newRow("name descending: files first, parent still first")
            << 0 << false << QStringList{parent, "c.doc", "B.doc", "a.doc", "beta", "Alpha"};
        QTest::newRow("size: folders by name, 3 GiB after 1 GiB")
            << 1 << true << QStringList{parent, "Alpha", "beta", "a.doc", "B.doc", "c.doc"};
        QTest::newRow("size descending: reversed, parent still first")
            << 1 << false << QStringList{parent, "c.doc", "B.doc", "a.doc", "beta", "Alpha"};
        QTest::newRow("date: folders by date, then files by date")
            << 2 << true << QStringList{parent, "beta", "Alpha", "c.doc", "B.doc", "a.doc"};
        QTest::newRow("date descending")
            << 2 << false << QStringList{parent, "a.doc", "B.doc", "c.doc", "Alpha", "beta"};
        QTest::newRow("version: no order, only the parent row moves")
            << 3 << true << QStringList{parent, "c.doc", "beta", "a.doc", "Alpha", "B.doc"};
        QTest::newRow("version descending: the same")
            << 3 << false << QStringList{parent, "c.doc", "beta", "a.doc", "Alpha", "B.doc"};
        QTest::newRow("a column beyond the four orders nothing")
            << 7 << true << QStringList{parent, "c.doc", "beta", "a.doc", "Alpha", "B.doc"};
    }
    void ordersEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        QCOMPARE(SortedNames(column, ascending), expected);
    }

    // The parent row sorts first whichever side it is on and in either direction, which gives 1
    // when it is b; names differing only in case compare equal.
    void comparesPairs_data()
    {
        QTest::addColumn<TSmall>("a");
        QTest::addColumn<TSmall>("b");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("expected");
        const TSmall parent = Row("..", -1, 0, smallParentRow);
        const TSmall folder = Row("zeta", -1, 9);
        const TSmall file = Row("alpha", 5, 1);
        QTest::newRow("parent first ascending") << parent << folder << 0 << true << -1;
        QTest::newRow("parent first descending") << parent << folder << 0 << false << -1;
        QTest::newRow("parent first from the right") << file << parent << 2 << false << 1;
        QTest::newRow("parent first on version") << file << parent << 3 << true << 1;
        QTest::newRow("folder before file by name") << folder << file << 0 << true << -1;
        QTest::newRow("same names, another case") << Row("Doc", 1, 0) << Row("doc", 2, 0) << 0 << true << 0;
        QTest::newRow("equal sizes") << Row("a", 7, 0) << Row("b", 7, 0) << 1 << true << 0;
        QTest::newRow("sizes beyond 32 bits") << Row("a", 5 * kGiB, 0) << Row("b", kGiB, 0) << 1 << true << 1;
        QTest::newRow("version column") << folder << file << 3 << true << 0;
    }
    void comparesPairs()
    {
        QFETCH(TSmall, a);
        QFETCH(TSmall, b);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(int, expected);
        const QCollator names = ListNameCollator(QLocale(QLocale::French));
        const int result = CompareListData(a, b, column, ascending, names);
        // Only the sign of the result is compared.
        QCOMPARE((result > 0) - (result < 0), expected);
    }
};

QTEST_GUILESS_MAIN(CompareListDataTest)
#include "compare_list_data_test.moc"
