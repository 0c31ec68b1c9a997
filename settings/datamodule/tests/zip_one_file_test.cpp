// TDatas::ZipOneFile, checked by 7-Zip (7zz) as a second reader and by the
// explorer's own UnzipOneFile.
#include "datamodule/tests/datamodule_test_support.h"

#include "tests/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <utime.h>

namespace talvo {
namespace {

using test::DataModuleSandbox;

// The PIN stored in the configuration, and also the password handed to 7zz to read the encrypted
// archive.
const QString kPin = QStringLiteral("1234-PIN");

struct PeerAnswer {
    int exitCode;
    QByteArray output;
};

// Runs the external 7zz program with the given arguments and waits up to 60 seconds, then returns
// its exit code and standard output; 7zz must be on the path.
PeerAnswer SevenZip(const QStringList &arguments)
{
    QProcess peer;
    peer.start(QStringLiteral("7zz"), arguments);
    EXPECT_TRUE(peer.waitForFinished(60000));
    return {peer.exitCode(), peer.readAllStandardOutput()};
}

class ZipOneFileTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so sandbox_ exists before datas_ uses its
    // environment and before source_ and archive_ are built from its directory. The source holds
    // 500 copies of a 13-byte line, 6500 bytes in all.
    ZipOneFileTest() : datas_(sandbox_.Environment())
    {
        datas_.XMLConfig()->Set_motdepassecryptage(kPin);
        test::WriteFile(source_, QByteArray("journal line\n").repeated(500));
    }

    DataModuleSandbox sandbox_;
    TDatas datas_;
    QString source_ = sandbox_.Beside() + QStringLiteral("2026-12-50.xml");
    QString archive_ = source_ + QStringLiteral(".zip");
};

TEST_F(ZipOneFileTest, EncryptedEntriesUseAes256WithThePin)
{
    ASSERT_EQ(datas_.ZipOneFile(source_, archive_, true), arOk);

    // -slt prints each entry's properties as "key = value" lines, which the checks below search.
    const PeerAnswer listing =
        SevenZip({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-p") + kPin, archive_});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_TRUE(listing.output.contains("Path = 2026-12-50.xml\n")) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains("Encrypted = +")) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains("Method = AES-256")) << listing.output.toStdString();
    // Testing must pass with the PIN and fail with another password, so the entries really depend
    // on it.
    EXPECT_EQ(SevenZip({QStringLiteral("t"), QStringLiteral("-p") + kPin, archive_}).exitCode, 0);
    EXPECT_NE(SevenZip({QStringLiteral("t"), QStringLiteral("-pwrong"), archive_}).exitCode, 0);

    // UnzipOneFile extracts into the target's directory, which must exist first.
    QDir(sandbox_.Beside()).mkdir(QStringLiteral("out"));
    EXPECT_EQ(
        TDatas::UnzipOneFile(archive_, sandbox_.Beside() + QStringLiteral("out/2026-12-50.xml"), {}, kPin),
        arOk);
    EXPECT_EQ(test::ReadFile(sandbox_.Beside() + QStringLiteral("out/2026-12-50.xml")),
              test::ReadFile(source_));
}

TEST_F(ZipOneFileTest, PlainEntriesAreNotEncrypted)
{
    ASSERT_EQ(datas_.ZipOneFile(source_, archive_, false), arOk);

    const PeerAnswer listing = SevenZip({QStringLiteral("l"), QStringLiteral("-slt"), archive_});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_TRUE(listing.output.contains("Encrypted = -")) << listing.output.toStdString();
    EXPECT_EQ(SevenZip({QStringLiteral("t"), archive_}).exitCode, 0);
}

TEST_F(ZipOneFileTest, AnExistingArchiveIsReplacedNotExtended)
{
    const QString other = sandbox_.Beside() + QStringLiteral("other.txt");
    test::WriteFile(other, "another file");
    // A first archive holds a different file; the second call must delete that archive rather than
    // add to it.
    ASSERT_EQ(datas_.ZipOneFile(other, archive_, false), arOk);

    ASSERT_EQ(datas_.ZipOneFile(source_, archive_, false), arOk);

    const PeerAnswer listing = SevenZip({QStringLiteral("l"), QStringLiteral("-slt"), archive_});
    EXPECT_TRUE(listing.output.contains("Path = 2026-12-50.xml\n"));
    EXPECT_FALSE(listing.output.contains("other.txt"));
}

TEST_F(ZipOneFileTest, MissingSourceGivesMinusTwo)
{
    EXPECT_EQ(datas_.ZipOneFile(sandbox_.Beside() + QStringLiteral("missing.xml"), archive_, false),
              arFileMissing);
    // The missing source is detected before the archive is touched, so no archive is created.
    EXPECT_FALSE(QFileInfo::exists(archive_));
}

// Dates after 30 December 1899 are left alone, even those the ZIP format
// clamps to 1980. (The file systems here hold nothing before 1901, so the
// repair of earlier dates cannot be made to happen in a test.)
TEST_F(ZipOneFileTest, EarlyDateAfter1899IsKept)
{
    const QByteArray native = QFile::encodeName(source_);
    // Both the access time and the modification time are set to 2,000,000,000 seconds before 1970.
    const struct utimbuf early = {-2000000000, -2000000000}; // 1906
    ASSERT_EQ(::utime(native.constData(), &early), 0);

    ASSERT_EQ(datas_.ZipOneFile(source_, archive_, false), arOk);

    // The modification time reads back unchanged, so packing did not reset it.
    EXPECT_EQ(QFileInfo(source_).lastModified().toSecsSinceEpoch(), -2000000000);
}

} // namespace
} // namespace talvo
