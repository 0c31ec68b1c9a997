/*
 * Sets up one archiver for the data module and routes its password and failure events into the
 * caller's error code.
 */
#include "datamodule/archiver_setup.h"

#include "datamodule/datas.h"

namespace talvo {

void ConfigureDataModuleArchiver(zip::TZipArchiver &archiver, int &archiveError)
{
    archiver.ExtractCorruptedFiles = false;
    archiver.SetCompressionLevel(zip::TZipCompressionLevel::clMax);
    archiver.Options.Recurse = false;
    archiver.Options.FlushBuffers = true;
    archiver.Options.OEMFileNames = true;
    archiver.Zip64Mode = zip::TZip64Mode::zmAuto;
    archiver.UnicodeFilenames = true;
    // A password request skips the entry instead of supplying a password, and records
    // arWrongPassword.
    archiver.OnPassword = [&archiveError](const std::string &, std::string &, bool &skipFile) {
        skipFile = true;
        archiveError = arWrongPassword;
    };
    archiver.OnProcessFileFailure = [&archiveError](const std::string &, zip::TZipProcessOperation, int,
                                                    int errorCode, const std::string &,
                                                    zip::TZipAction &action) {
        // Aborts on the first failing entry. Each event overwrites archiveError, so it holds the
        // code of the last one.
        action = zip::TZipAction::fxaAbort;
        archiveError = errorCode;
    };
}

} // namespace talvo
