#pragma once
// Test-only writer of sealed files, the inverse of the reader: the 128-byte
// header with its check block, `extra` filler bytes, then the plain data cut
// into pieces of `bufferSize` bytes, each sealed as one buffer. Header-only so
// that tests, fuzz seeds and benchmarks can all build fixtures with it.

#include "cipher/cipher_rijndael.h"
#include "sealed/sealed_buffer.h"
#include "sealedfile/sealed_file_header.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace talvo::testing {

struct TSealedFileLayout {
    int mode = 1;
    bool noCRC = false;
    std::uint32_t extraLength = 0;
    std::size_t bufferSize = 0; // 0: SealBlockSize(mode), as the backup program cuts
    TKeyHash keyHash = kDefaultKeyHash;
};

// An empty pass phrase writes an unencrypted file whose check block and CRC are filler.
inline Bytes WriteSealedFile(ByteSpan plain, ByteSpan passPhrase, const TSealedFileLayout &layout = {})
{
    Bytes file(kSealedFileHeaderSize, 0);
    std::copy_n("EHFS", 4, file.begin());
    file[13] = Byte(layout.mode);
    WriteU32LE(&file[14], layout.extraLength);
    std::array<Byte, kSealedFileCheckBlockSize> check{};
    for (std::size_t i = 0; i < check.size(); ++i)
        check[i] = Byte(i * 7 + 1);
    if (passPhrase.empty()) {
        WriteU32LE(&file[9], 0xDEADBEEF);
    } else {
        file[8] = 1;
        WriteU32LE(&file[9], SealUpdateCrc32(0, check));
        TCipher_Rijndael(passPhrase, layout.keyHash).EncodeBuffer(check, check);
    }
    std::copy(check.begin(), check.end(), file.begin() + 28);
    file.insert(file.end(), layout.extraLength, Byte(0xEE));

    const std::size_t pieceSize = layout.bufferSize ? layout.bufferSize : SealBlockSize(layout.mode);
    for (std::size_t offset = 0; offset < plain.size(); offset += pieceSize) {
        Bytes sealed;
        const auto piece = plain.subspan(offset, std::min(pieceSize, plain.size() - offset));
        if (!SealCompressAndEncryptBuffer(piece, sealed, passPhrase, layout.mode, layout.noCRC,
                                          layout.keyHash))
            throw std::runtime_error("cannot seal a test buffer");
        file.insert(file.end(), sealed.begin(), sealed.end());
    }
    return file;
}

inline void SaveFile(const std::filesystem::path &path, ByteSpan bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace talvo::testing
