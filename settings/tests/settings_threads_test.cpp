/*
 * Runs one thread that keeps changing a configuration's PIN, server, compression and task list
 * while another reads them and serialises the document, counting every read that no state of the
 * writer could produce.
 */
#include "config/config_document.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace talvo {
namespace {

// The worker reads the working settings while the window writes them. Run
// under ThreadSanitizer in CI; here it also checks that no read sees half of
// a write.
TEST(WorkingSettingsThreads, ReadersSeeWholeValuesWhileAWriterChangesThem)
{
    const IXMLConfigType config = NewConfig(test::ContextWithoutStore());
    config->Set_motdepassecryptage(QStringLiteral("1111"));
    config->Set_server(QStringLiteral("sftp1"));
    config->Set_compression(1);
    // The writer's rounds; the reader also makes at least this many reads, so it keeps going after
    // a fast writer has finished.
    constexpr int kRounds = 300;
    // Atomic because both threads touch these.
    std::atomic<bool> writerDone{false};
    std::atomic<int> unexpectedReads{0};

    std::thread window([&] {
        for (int round = 0; round < kRounds; ++round) {
            const bool even = round % 2 == 0;
            config->Set_motdepassecryptage(even ? QStringLiteral("2222") : QStringLiteral("1111"));
            config->Set_server(even ? QStringLiteral("sftp2") : QStringLiteral("sftp1"));
            config->Set_compression(even ? 2 : 1);
            config->Get_taches().Add().Set_nom(QString::number(round));
        }
        writerDone = true;
    });
    std::thread worker([&] {
        int reads = 0;
        while (!writerDone || reads < kRounds) {
            const QString pin = config->Get_motdepassecryptage();
            const QString server = config->Get_server();
            const int compression = config->Get_compression();
            const int tasks = config->Get_taches().Count();
            const QByteArray saved = config->Document()->Serialize();
            // The server getter appends the domain, so the checks compare full addresses although
            // short names were set.
            const bool expected = (pin == QStringLiteral("1111") || pin == QStringLiteral("2222")) &&
                                  (server == QStringLiteral("sftp1.talvo.example") ||
                                   server == QStringLiteral("sftp2.talvo.example")) &&
                                  (compression == 1 || compression == 2) && tasks >= 0 && tasks <= kRounds &&
                                  saved.endsWith("</config>\n");
            unexpectedReads += expected ? 0 : 1;
            ++reads;
        }
    });
    window.join();
    worker.join();

    EXPECT_EQ(unexpectedReads, 0);
    // After both joins the last round decides: round 299 is odd, so the PIN is back to 1111, and
    // each round added one task.
    EXPECT_EQ(config->Get_taches().Count(), kRounds);
    EXPECT_EQ(config->Get_motdepassecryptage(), QStringLiteral("1111"));
}

} // namespace
} // namespace talvo
