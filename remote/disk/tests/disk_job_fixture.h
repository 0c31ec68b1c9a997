#pragma once
// The delete and upload jobs run by a real worker against the test sshd, with
// the scripted window and a data module of its own whose journal the delete
// job writes. Each test works in "/votrecompte/_share/<test>".

#include "worker_fixture.h"

#include "datamodule/tests/datamodule_test_support.h"

#include <filesystem>
#include <memory>
#include <string>

namespace talvo::testing_support {

class TDiskJobTest : public TWorkerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct TWorkerOptions {
        std::uint16_t port = 0;           // 0: the sshd itself
        bool storedPasswordWrong = false; // the working settings hold another password than the worker's
        TTickClock clock = SteadyTickClock();
    };
    // Starts the worker with the delete and upload jobs and waits for its first job.
    void StartDiskWorker(TWorkerOptions options);
    void StartDiskWorker() { StartDiskWorker(TWorkerOptions{}); }
    // Posts a job and waits for its completion step; false when none comes.
    bool Run(TJobRequest request);
    // Goes to a remote folder.
    bool GoTo(const QString &folder);

    // This test's folder in the online disk, remote and on the server's disk.
    QString Share(const std::string &name = {}) const;
    std::filesystem::path ShareSide(const std::string &name = {}) const;
    void PutShareFile(const std::string &name, const std::string &content) const;
    void PutShareFolder(const std::string &name) const;
    // The listing entry of a name in the share folder, as the window would copy it.
    TElSftpFileInfo ShareEntry(const std::string &name) const;
    // What the server holds in "/votrecompte/_log".
    std::filesystem::path LogSide(const std::string &name = {}) const;

    // The catalogue's French text of a key, formatted.
    QString Line(const char *key, const QStringList &arguments = {}) const
    {
        return CatalogueLine(key, arguments);
    }

    std::unique_ptr<test::DataModuleSandbox> sandbox_;
    std::unique_ptr<TDatas> datas_;
};

} // namespace talvo::testing_support
