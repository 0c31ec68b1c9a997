// IsValidArchiveFile: a usable archive by its end record, or by testing the
// entries rebuilt from its local headers.
#include "zip/zip_archiver.h"

namespace talvo::zip {

bool TZipArchiver::IsValidArchiveFile()
{
    if (open_)
        return true;
    std::error_code error;
    if (!std::filesystem::is_regular_file(FileName, error))
        return false;
    try {
        bool rebuilt = false;
        {
            TZipFile probe(FileName, TZipFile::Mode::Read);
            TZipDirManager manager(probe, false, Options.OEMFileNames);
            if (manager.HasEndRecord())
                return true;
            manager.ReadCentralDirectory();
            rebuilt = manager.Items().Count() > 0;
        }
        if (!rebuilt)
            return false;
        OpenArchive();
        try {
            TestFiles("*.*", kSearchAllAttributes, "");
        } catch (...) {
            CloseArchive();
            throw;
        }
        CloseArchive();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace talvo::zip
