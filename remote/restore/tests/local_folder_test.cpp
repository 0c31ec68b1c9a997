// Local folders of a walk: remote names below the destination, the service's
// folders under their display names, every component through the joining
// function.

#include "restore/local_folder.h"

#include "qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Only the online disk's display name is set here; the other display names the cases expect come
// from elsewhere.
MessageTexts FrenchNames()
{
    MessageTexts texts;
    texts.strsPartage = QStringLiteral("Disque dur en ligne");
    return texts;
}

// The destination keeps its own name even when it is "_share". Below it, "_share" becomes the
// display name, whether under the account root or selected alone. A ".." component or a name
// holding backslashes makes the whole path nullopt.
TEST(LocalFolderTest, ShowsTheServiceFoldersUnderTheirDisplayNames)
{
    const TLocalFolder dest(QStringLiteral("/dest/_share"));
    const struct {
        QStringList names;
        std::optional<QString> path;
        const char *why;
    } cases[] = {
        {{}, QStringLiteral("/dest/_share"), "the destination itself, whatever its name"},
        {{"votrecompte", "_share", "Projets"},
         QStringLiteral("/dest/_share/votrecompte/Disque dur en ligne/Projets"),
         "the online disk below the account root"},
        {{"_share"}, QStringLiteral("/dest/_share/Disque dur en ligne"), "the online disk selected alone"},
        {{"_iphone", "contacts"},
         QStringLiteral("/dest/_share/iPhone/Contacts"),
         "two folders, one display name"},
        {{"Documents", "C"}, QStringLiteral("/dest/_share/Documents/C"), "plain folders"},
        {{"Documents", ".."}, std::nullopt, "a parent step"},
        {{"a\\..\\..\\b"}, std::nullopt, "backslashes"},
    };
    for (const auto &c : cases) {
        // Each case starts from a copy of the destination, because Child returns a new folder
        // rather than changing this one.
        TLocalFolder folder = dest;
        for (const QString &name : c.names)
            folder = folder.Child(name);
        EXPECT_EQ(folder.Path(FrenchNames()), c.path) << c.why;
    }
}

TEST(LocalFolderTest, AnExistingLinkOnTheWayIsRefused)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    // "votrecompte" becomes a link to another folder. Path must refuse it even though the last
    // component "x" does not exist.
    ASSERT_TRUE(QFile::link(elsewhere.path(), root.filePath(QStringLiteral("votrecompte"))));
    const TLocalFolder folder =
        TLocalFolder(root.path()).Child(QStringLiteral("votrecompte")).Child(QStringLiteral("x"));
    EXPECT_EQ(folder.Path(FrenchNames()), std::nullopt);
}

} // namespace
} // namespace talvo
