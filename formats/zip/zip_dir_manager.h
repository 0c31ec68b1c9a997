#pragma once
// Finds and reads the central directory of an open archive, or rebuilds it
// from the local headers when the end record is missing or unusable.

#include "zip/zip_dir_array.h"
#include "zip/zip_file.h"
#include "zip/zip_records.h"

#include <cstdint>
#include <optional>

namespace talvo::zip {

class TZipDirManager {
public:
    // damageTolerant: rebuild from local headers when the directory cannot
    // be read. oemFileNames: stored names are code page 850, else 1252.
    TZipDirManager(const TZipFile &file, bool damageTolerant, bool oemFileNames);

    // Whether the end record was found; always true while damage-tolerant.
    bool HasEndRecord();
    void ReadCentralDirectory();

    TZipDirArray &Items() { return items_; }
    const TZipDirArray &Items() const { return items_; }
    // Where the central directory starts (the end of the archive when it was
    // rebuilt): entry data never reach past it.
    std::uint64_t DirectoryPosition() const { return directoryPosition_; }
    // Bytes before the first entry (a self-extracting stub); 0 for the
    // system's archives.
    std::uint64_t StubSize() const { return stubSize_; }
    const Bytes &Comment() const { return comment_; }

    // Takes the directory that a commit has just written at directoryPosition.
    void Adopt(TZipDirArray items, std::uint64_t directoryPosition, Bytes comment);

private:
    struct EndRecordAt {
        TZipEndRecord record;
        std::uint64_t position;
    };
    std::optional<EndRecordAt> FindEndRecord();
    // Returns the reference position: where the Zip64 records or the end
    // record begin.
    std::uint64_t DetectZip64(std::uint64_t endPosition);
    void ReadEntries(std::uint64_t referencePosition, const TZipEndRecord &end);
    void ParseEntries(ByteSpan directory, std::uint64_t count);
    void CheckSizesAgainstArchive() const;
    void RebuildDirectory();
    std::optional<TDirItem> ItemFromLocalHeader(std::uint64_t position);
    void FindStub(std::uint64_t referencePosition);
    void ApplyStubOffset();

    const TZipFile &file_;
    bool damageTolerant_;
    bool oemFileNames_;
    TZipDirArray items_;
    std::optional<TZip64Locator> locator_;
    std::optional<TZip64EndRecord> zip64End_;
    std::uint64_t stubSize_ = 0;
    std::uint64_t directoryPosition_ = 0;
    Bytes comment_;
};

} // namespace talvo::zip
