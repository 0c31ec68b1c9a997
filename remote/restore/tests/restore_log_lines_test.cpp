// Lines of the restore job's log: which files are announced as being handled,
// and the extraction code of an archive that cannot be extracted.

#include "restore_fixture.h"

#include "datamodule/datas.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

TEST_F(TRestoreJobTest, OnlyAFileAboveAQuarterMebibyteIsAnnouncedAsBeingHandled)
{
    // The two cases sit on either side of the bound: exactly 256 * 1024 bytes is not announced,
    // one byte more is, so the rule is strictly greater than.
    const struct {
        const char *name;
        std::size_t size;
        bool announced;
    } cases[] = {
        {"DATET40E65AE983BEC475-limite.bin.fic", 256 * 1024, false},
        {"DATET40E65AE983BEC475-audela.bin.fic", 256 * 1024 + 1, true},
    };
    for (const auto &c : cases)
        PutFile(folder_ + "/" + c.name, PatternBytes(c.size));
    Connect();
    EXPECT_EQ(Restore(folder_, {QString::fromLatin1(cases[0].name), QString::fromLatin1(cases[1].name)}), 0);
    for (const auto &c : cases) {
        // mid(22) drops the 22-character prefix "DATET40E65AE983BEC475-" and chopped(4) drops
        // ".fic", giving the local name, e.g. "limite.bin".
        const QString clean = QString::fromLatin1(c.name).mid(22).chopped(4);
        const QString line =
            CatalogueLine("strsTraitementDe", {u'/' + QString::fromStdString(folder_) + u'/' + clean});
        EXPECT_EQ(ShownLine(line), c.announced) << c.name;
        EXPECT_EQ(SavedLog().contains(line), c.announced) << c.name;
        // Announced or not, each file is restored with its full size.
        EXPECT_EQ(ReadLocal(clean.toStdString()).size(), c.size) << c.name;
    }
}

TEST_F(TRestoreJobTest, AnArchiveThatCannotBeExtractedLogsTheExtractionCode)
{
    // The content is no ZIP at all, so extraction fails with arNotValid, whose number the log line
    // carries after " Code UnzipOneFile=".
    PutFile(folder_ + "/DATET40E65AE983BEC475-rapport.doc.zip", "no archive at all");
    Connect();
    EXPECT_EQ(Restore(folder_, {QStringLiteral("DATET40E65AE983BEC475-rapport.doc.zip")}), 0);
    EXPECT_TRUE(SavedLog().contains(
        CatalogueLine("strsDecryptError", {QStringLiteral("rapport.doc"),
                                           QStringLiteral(" Code UnzipOneFile=%1").arg(int(arNotValid))})))
        << SavedLog().toStdString();
    // The window shows the restore error for the remote path under the cleaned name, without
    // prefix or ".zip".
    EXPECT_TRUE(ShownLine(CatalogueLine("strsErreurRecupDe", {u'/' + QString::fromStdString(folder_) +
                                                                  QStringLiteral("/rapport.doc")})))
        << SavedLog().toStdString();
    // Restore still returned 0: the failure is recorded only in these context flags, and no
    // extracted file is left in the destination.
    EXPECT_TRUE(context_->ErrorReported);
    EXPECT_TRUE(context_->RestoreHadErrors);
    EXPECT_FALSE(LocalExists("rapport.doc"));
}

} // namespace
} // namespace talvo::testing_support
