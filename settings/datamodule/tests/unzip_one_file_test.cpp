// TDatas::UnzipOneFile on archives made by 7-Zip and Info-ZIP (their script:
// testdata/zip/make_fixtures.sh; every encrypted one has the password
// "Secret123").
#include "datamodule/datas.h"

#include "tests/test_support.h"
#include "zip/zip_errors.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Builds a path under the zip test-data folder; TALVO_TESTDATA_DIR must be a string literal, since
// it is pasted next to "/zip/" inside QStringLiteral.
QString ZipFixture(const char *name)
{
    return QStringLiteral(TALVO_TESTDATA_DIR "/zip/") + QLatin1String(name);
}

// Returns the original bytes of a file from the fixtures' src folder, against which every
// extracted file is compared.
QByteArray SourceFile(const char *name)
{
    return test::ReadFile(ZipFixture("src/") + QLatin1String(name));
}

// Lists the files of the folder and of its "sub" folder, hidden ones included, as relative paths
// with the root's first. A stray file, or a "sub/" entry that got extracted, breaks the equality
// with a row's list.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    for (const QString &sub : {QString(), QStringLiteral("sub")}) {
        for (const QString &name : QDir(root.filePath(sub)).entryList(QDir::Files | QDir::Hidden)) {
            files += sub.isEmpty() ? name : sub + u'/' + name;
        }
    }
    return files;
}

// One row: the archive, the password handed to UnzipOneFile (empty for none), the code it must
// return and the exact files the target folder must hold afterwards.
struct UnzipCase {
    const char *name;
    const char *fixture;
    const char *password;
    int expected;
    QStringList files;
};

void PrintTo(const UnzipCase &row, std::ostream *os)
{
    *os << row.name;
}

const QStringList kRootFiles = {QStringLiteral("alpha.txt"), QStringLiteral("beta.bin"),
                                QStringLiteral("empty.txt")};

// Failing rows expect an empty folder: nothing, not even a partial file, may be left behind.
const UnzipCase kCases[] = {
    {"SevenZipAes256", "7zz_aes256.zip", "Secret123", arOk, kRootFiles},
    {"SevenZipZipCrypto", "7zz_zipcrypto.zip", "Secret123", arOk, kRootFiles},
    {"InfoZipClassic", "infozip_classic.zip", "Secret123", arOk, kRootFiles},
    // The data module's archiver does not recurse: "sub/gamma.txt" stays in the archive.
    {"SevenZipPlainRootEntriesOnly", "7zz_deflate.zip", "", arOk, kRootFiles},
    {"SevenZipAes256WrongPassword", "7zz_aes256.zip", "wrong", arWrongPassword, {}},
    {"InfoZipClassicWrongPassword", "infozip_classic.zip", "wrong", arWrongPassword, {}},
    {"SevenZipAes256NoPassword", "7zz_aes256.zip", "", arWrongPassword, {}},
    {"NotAnArchive", "src/alpha.txt", "", arNotValid, {}},
    {"MissingArchive", "no-such.zip", "", arFileMissing, {}},
};

class UnzipOneFile : public ::testing::TestWithParam<UnzipCase> {};

TEST_P(UnzipOneFile, ReturnsTheCodeAndExtractsOnlyWholeFiles)
{
    const UnzipCase &row = GetParam();
    QTemporaryDir target;
    int progressCalls = 0;
    // Counts callbacks; the count is checked only for rows that extract files.
    const UnzipProgress progress = [&](const std::string &, double, zip::TZipProcessOperation,
                                       zip::TZipProgressPhase, bool &) { ++progressCalls; };

    // The target names alpha.txt, yet each successful row expects all three root entries in its
    // folder.
    const int result =
        TDatas::UnzipOneFile(ZipFixture(row.fixture), target.filePath(QStringLiteral("alpha.txt")), progress,
                             QString::fromLatin1(row.password));

    EXPECT_EQ(result, row.expected);
    EXPECT_EQ(FilesBelow(target.path()), row.files);
    for (const QString &file : row.files) {
        EXPECT_EQ(test::ReadFile(target.filePath(file)), SourceFile(file.toUtf8().constData()))
            << file.toStdString();
    }
    if (!row.files.isEmpty()) {
        EXPECT_GT(progressCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, UnzipOneFile, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The 7-Zip archive with one byte of alpha.txt's compressed data changed.
QByteArray CorruptedDeflateArchive()
{
    QByteArray archive = test::ReadFile(ZipFixture("7zz_deflate.zip"));
    // Reads a little-endian 16-bit field; the quint8 casts keep a byte above 0x7F from
    // sign-extending.
    const auto u16 = [&](int at) { return int(quint8(archive[at])) | int(quint8(archive[at + 1])) << 8; };
    // The first local header is 30 fixed bytes, then the name, whose length is at offset 26, and
    // the extra field, whose length is at 28. With the 9-byte name alpha.txt and extra length e,
    // data starts at 39 + e. Flipping byte 700 needs that entry's compressed data to be longer
    // than 700 bytes.
    const int data = 30 + u16(26) + u16(28);
    archive[data + 700] = char(archive[data + 700] ^ 0x55);
    return archive;
}

TEST(UnzipOneFileDamage, CorruptEntryGivesTheArchiverCodeAndKeepsTheExistingFile)
{
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("damaged.zip"));
    test::WriteFile(archive, CorruptedDeflateArchive());
    QDir(folder.path()).mkdir(QStringLiteral("out"));
    const QString target = folder.filePath(QStringLiteral("out/alpha.txt"));
    // A file already at the target stands for the user's copy, which a failed extraction must
    // leave untouched.
    test::WriteFile(target, "the user's copy");

    const int result = TDatas::UnzipOneFile(archive, target, {}, QString());

    // The expected code comes from zip::ZipErrorCodeOf, not from the ar codes the table uses.
    EXPECT_EQ(result, zip::ZipErrorCodeOf(8));
    EXPECT_EQ(test::ReadFile(target), QByteArray("the user's copy"));
    // Only the existing file remains: the damaged entry left no partial or temporary file, and no
    // other entry was written.
    EXPECT_EQ(FilesBelow(folder.filePath(QStringLiteral("out"))), QStringList{QStringLiteral("alpha.txt")});
}

TEST(UnzipOneFileDamage, WrongPasswordKeepsTheExistingFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("alpha.txt"));
    test::WriteFile(target, "the user's copy");

    EXPECT_EQ(TDatas::UnzipOneFile(ZipFixture("7zz_aes256.zip"), target, {}, QStringLiteral("wrong")),
              arWrongPassword);

    EXPECT_EQ(test::ReadFile(target), QByteArray("the user's copy"));
    EXPECT_EQ(FilesBelow(folder.path()), QStringList{QStringLiteral("alpha.txt")});
}

TEST(UnzipOneFileDamage, RightPasswordReplacesTheExistingFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("alpha.txt"));
    test::WriteFile(target, "an older copy");

    EXPECT_EQ(
        TDatas::UnzipOneFile(ZipFixture("infozip_classic.zip"), target, {}, QStringLiteral("Secret123")),
        arOk);

    // Unlike the failure cases, a successful extraction overwrites the file already there.
    EXPECT_EQ(test::ReadFile(target), SourceFile("alpha.txt"));
}

TEST(UnzipOneFileDamage, CancelIsReportedAndKeepsTheExistingFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("alpha.txt"));
    test::WriteFile(target, "the user's copy");
    // Cancels only once the processing phase starts, so the call gets past opening the archive
    // before it stops.
    const UnzipProgress stop = [](const std::string &, double, zip::TZipProcessOperation,
                                  zip::TZipProgressPhase phase,
                                  bool &cancel) { cancel = phase == zip::TZipProgressPhase::ppProcess; };

    EXPECT_EQ(TDatas::UnzipOneFile(ZipFixture("7zz_deflate.zip"), target, stop, QString()), arCancelled);

    EXPECT_EQ(test::ReadFile(target), QByteArray("the user's copy"));
    EXPECT_EQ(FilesBelow(folder.path()), QStringList{QStringLiteral("alpha.txt")});
}

} // namespace
} // namespace talvo
