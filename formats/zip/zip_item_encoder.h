#pragma once
// Encodes one source file into the archive being written: the encryption
// header (classic: after a first pass that computes the CRC-32 it carries;
// AES: salt and verifier), the data deflated or stored in pieces of the
// mode's work-buffer size, each piece encrypted as it goes, and the AES
// authentication code.
//
// Deflated data are raw: every piece but the last ends with a synchronising
// flush (an empty stored block), the last one finishes the stream.
//
// Results: Done (every byte read and written), ShortRead (the source gave
// fewer bytes than its size), Changed (a classic entry's source changed
// between its two passes), Cancelled (the progress host said stop),
// WriteRefused (the archive took fewer bytes than given).

#include "common/file_stream.h"
#include "zip/zip_archive_output.h"
#include "zip/zip_options.h"

#include <cstdint>
#include <string>

namespace talvo::zip {

struct TZipEncodeSettings {
    int compressionMode = 0; // 0 stores; 1-9 is the deflate level
    TZipCryptoAlgorithm encryption = TZipCryptoAlgorithm::caPkzipClassic;
    std::string password; // empty: not encrypted
};

enum class TZipEncodeStatus { Done, ShortRead, Changed, Cancelled, WriteRefused };

struct TZipEncodeResult {
    TZipEncodeStatus status = TZipEncodeStatus::Done;
    std::uint64_t bytesRead = 0;
    std::uint64_t compressedSize = 0; // encryption header and code included
    std::uint32_t crc32 = 0;
};

class TZipEncodeHost {
public:
    // Before each piece; false when the operation was cancelled.
    virtual bool ReportEncoding(std::uint64_t bytesRead, std::uint64_t sourceSize) = 0;

protected:
    ~TZipEncodeHost() = default;
};

// Work-buffer size of a compression mode: 512 KiB for 1-3, 1 MiB for 0 and
// 4-6, 1.5 MiB for 7-9.
std::size_t WorkBufferSize(int compressionMode);

TZipEncodeResult EncodeItemData(TFileSource &source, std::uint64_t sourceSize,
                                const TZipEncodeSettings &settings, TZipArchiveOutput &output,
                                TZipEncodeHost &host);

} // namespace talvo::zip
