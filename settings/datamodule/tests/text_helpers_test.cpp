/*
 * Checks UrlHost on a table of addresses, SplitString on how it appends pieces, and
 * ReadFileToString on raw bytes and unreadable paths.
 */
#include "datamodule/text_helpers.h"

#include "qstring_printer.h"
#include "tests/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(UrlHost, Table)
{
    struct Row {
        const char *address;
        const char *expected;
    };
    // With a scheme the host ends at the next slash and keeps any port; without one it ends at the
    // first slash.
    const Row rows[] = {
        {"https://www.talvo.example/api_check_server.php", "www.talvo.example"},
        {"http://host:8080", "host:8080"},
        {"www.talvo.example/page", "www.talvo.example"},
        {"host", ""},
        {"a//b", ""},
        {"abcde", "abcde"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(UrlHost(QString::fromUtf8(row.address)), QString::fromUtf8(row.expected)) << row.address;
    }
}

TEST(SplitString, KeepsEmptyPiecesAndStopsAtNul)
{
    struct Row {
        QString text;
        QStringList expected;
    };
    // Empty pieces are kept, so ";a;;" gives four pieces, and an empty text gives one empty piece.
    // A NUL ends the text, so ";c" is dropped.
    const Row rows[] = {
        {QStringLiteral("Parent;Name"), {QStringLiteral("Parent"), QStringLiteral("Name")}},
        {QStringLiteral(";a;;"), {QString(), QStringLiteral("a"), QString(), QString()}},
        {QString(), {QString()}},
        {QStringLiteral("a;b") + QChar(0) + QStringLiteral(";c"), {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Row &row : rows) {
        QStringList list{QStringLiteral("kept")};
        SplitString(row.text, u';', list);
        EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + row.expected);
    }
}

TEST(ReadFileToString, ReadsTheBytesOrRaises)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dir.case"));
    // The length is given because the literal holds a NUL: 11 + 2 + 1 + 1 = 15 bytes must all come
    // back unchanged.
    const QByteArray bytes("Parent;Name\r\n\0\xFF", 15);
    test::WriteFile(path, bytes);
    EXPECT_EQ(ReadFileToString(path), bytes);
    EXPECT_THROW(ReadFileToString(folder.filePath(QStringLiteral("missing"))), EFileRead);
    // A folder path raises the same EFileRead as a missing file.
    EXPECT_THROW(ReadFileToString(folder.path()), EFileRead);
}

} // namespace
} // namespace talvo
