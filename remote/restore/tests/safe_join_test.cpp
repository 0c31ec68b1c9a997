// The joining function every outside name goes through.

#include "restore/safe_join.h"

#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Each row is checked against both IsSafeNameComponent and the one-name JoinBelow, so the two must
// agree: JoinBelow refuses exactly the names the check refuses.
TEST(SafeJoinTest, RefusesEveryNameThatIsNotOneComponent)
{
    // The length rows count encoded bytes, not characters: 255 plain letters pass and 256 fail,
    // while é takes two bytes, so 127 of them (254 bytes) pass and 128 (256 bytes) fail. `why`
    // goes into each failure message to name the row.
    const struct {
        QString name;
        bool safe;
        const char *why;
    } cases[] = {
        {QStringLiteral("rapport.doc"), true, "a plain name"},
        {QStringLiteral("...fic"), true, "dots inside a longer name"},
        {QStringLiteral(".bashrc"), true, "a leading dot"},
        {QStringLiteral("Crème brûlée.txt"), true, "accents"},
        {QString(), false, "empty"},
        {QStringLiteral("."), false, "this folder"},
        {QStringLiteral(".."), false, "the parent"},
        {QStringLiteral("..\\..\\evasion1.txt"), false, "backslashes"},
        {QStringLiteral("sous/../x"), false, "a slash"},
        {QStringLiteral("/etc"), false, "an absolute path"},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false, "NUL inside"},
        {QString(255, u'n'), true, "255 bytes, the longest name"},
        {QString(256, u'n'), false, "256 bytes"},
        {QString(127, u'\u00e9'), true, "127 accented letters, 254 bytes"},
        {QString(128, u'\u00e9'), false, "128 accented letters, 256 bytes"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsSafeNameComponent(c.name), c.safe) << c.why;
        EXPECT_EQ(JoinBelow(QStringLiteral("/dest"), c.name).has_value(), c.safe) << c.why;
    }
}

TEST(SafeJoinTest, JoinsBelowTheRootWithOneSeparator)
{
    EXPECT_EQ(JoinBelow(QStringLiteral("/dest"), QStringLiteral("a")), QStringLiteral("/dest/a"));
    // A trailing slash on the root still yields a single separator.
    EXPECT_EQ(JoinBelow(QStringLiteral("/dest/"), QStringLiteral("a")), QStringLiteral("/dest/a"));
    EXPECT_EQ(JoinBelow(QStringLiteral("/dest"), QStringList{QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("/dest/a/b"));
    // An empty list yields the root itself.
    EXPECT_EQ(JoinBelow(QStringLiteral("/dest"), QStringList{}), QStringLiteral("/dest"));
    // One refused component refuses the whole list.
    EXPECT_EQ(JoinBelow(QStringLiteral("/dest"), QStringList{QStringLiteral("a"), QStringLiteral("..")}),
              std::nullopt);
}

TEST(SafeJoinTest, RefusesAnExistingLinkButNotAMissingName)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    // The link points at a folder outside the root.
    ASSERT_TRUE(QFile::link(elsewhere.path(), root.filePath(QStringLiteral("link"))));
    EXPECT_EQ(JoinBelow(root.path(), QStringLiteral("link")), std::nullopt);
    // A link is refused as an inner component too, not only as the last one.
    EXPECT_EQ(JoinBelow(root.path(), QStringList{QStringLiteral("link"), QStringLiteral("x")}), std::nullopt);
    // A name that does not exist yet is accepted, so a target can be created below the root.
    EXPECT_EQ(JoinBelow(root.path(), QStringLiteral("new")), root.filePath(QStringLiteral("new")));
}

} // namespace
} // namespace talvo
