// "dir.case": its first line and the local folder name it gives.

#include "restore/dir_case.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Tests the dir.case helpers: reading the first line from the file's bytes, choosing the local
// folder name that line gives one remote folder, and recognising the file's own name.
TEST(DirCaseTest, FirstLineEndsAtAnyLineBreakAndDecodesEachPiece)
{
    // A CR LF, a lone LF or a lone CR each ends the first line, and bytes that begin with a break
    // give an empty line.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("/v/a;C:\\A\r\nsecond"), QStringLiteral("/v/a;C:\\A")},
        {QByteArray("/v/a;C:\\A\nsecond"), QStringLiteral("/v/a;C:\\A")},
        {QByteArray("/v/a;C:\\A\rsecond"), QStringLiteral("/v/a;C:\\A")},
        {QByteArray("/v/a;C:\\A"), QStringLiteral("/v/a;C:\\A")},
        {QByteArray("\r\n/v/a;C:\\A"), QString()},
        // Windows-1252 in one piece, UTF-8 in another.
        {QByteArray("/v/\xc3\xa9t\xc3\xa9;C:\\Photos \xc9t\xe9"), QStringLiteral("/v/été;C:\\Photos Été")},
    };
    for (const auto &[bytes, line] : cases)
        EXPECT_EQ(DirCaseFirstLine(bytes), line) << bytes.constData();
    // Empty bytes give no line at all, which is not the same as the empty line of a file that
    // starts with a break.
    EXPECT_EQ(DirCaseFirstLine(QByteArray()), std::nullopt);
}

TEST(DirCaseTest, LocalFolderNameKeepsTheBackedUpLetterCaseOnlyForThisVeryFolder)
{
    // Each case's line must name this parent joined to the case's name, so only a line about that
    // exact remote folder can change the local name.
    const QString parent = QStringLiteral("/votrecompte/Documents/c/users/");
    const struct {
        const char *name;
        // Optional, so that a missing dir.case and an empty first line can be told apart.
        std::optional<const char *> line;
        const char *local;
        const char *why;
    } cases[] = {
        {"jean", "/votrecompte/Documents/c/users/jean;C:\\Users\\Jean", "Jean",
         "its own path: capitals kept"},
        {"jean", "/votrecompte/Documents/c/users/jean;C:\\Users\\Jean\\", "jean",
         "a trailing backslash names nothing"},
        {"jean", "/votrecompte/Documents/c/users/autre;C:\\Users\\Jean", "jean", "names another remote path"},
        {"jean", std::nullopt, "jean", "no dir.case"},
        {"jean", "C:\\Users\\Jean", "jean", "no ';'"},
        {"jean", "/votrecompte/Documents/c/users/jean;C:\\a;b", "jean", "three parts"},
        {"jean", "/votrecompte/Documents/c/users/jean;C:\\Users\\Pierre", "jean", "another folder's name"},
        {"c", "/votrecompte/Documents/c/users/c;C:", "C", "a drive root gives its letter"},
        {"vidéos", "/votrecompte/Documents/c/users/vidéos;\\\\NAS\\Partage\\Vidéos", "Vidéos",
         "a network path gives its last component"},
        {"Projets", "/votrecompte/Documents/c/users/Projets;C:\\Projets", "Projets",
         "a remote name with capitals"},
        {"jean", "/votrecompte/Documents/c/users/jean;", "jean", "no local path"},
        {"jean", "", "jean", "an empty first line"},
    };
    // The local name changes only when the line has two parts around one ';', names this folder's
    // remote path, and has a last local component that matches the name in another letter case.
    // For example, "jean" with "C:\Users\Jean" gives "Jean", while "Pierre" does not match and
    // "jean" stays. A drive root such as "C:" gives its letter.
    for (const auto &c : cases) {
        const std::optional<QString> line =
            c.line ? std::optional<QString>(QString::fromUtf8(*c.line)) : std::nullopt;
        EXPECT_EQ(LocalFolderName(parent, QString::fromUtf8(c.name), line), QString::fromUtf8(c.local))
            << c.why;
    }
}

TEST(DirCaseTest, NameInAnyLetterCase)
{
    EXPECT_TRUE(IsDirCaseName(QStringLiteral("dir.case")));
    EXPECT_TRUE(IsDirCaseName(QStringLiteral("Dir.Case")));
    // The name matches in any letter case but only as exactly dir.case, so a name with .bkp added
    // is not taken.
    EXPECT_FALSE(IsDirCaseName(QStringLiteral("dir.case.bkp")));
}

} // namespace
} // namespace talvo
