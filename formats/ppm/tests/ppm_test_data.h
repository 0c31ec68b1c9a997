#pragma once
// Inputs of the PPM tests, made deterministically here so that each test says
// what it codes: word text, binary records, random bytes, a repeated pattern;
// plus the PPM fixtures of the shared test vectors.

#include "common/bytes.h"
#include "ppm/ppm_codec.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace talvo::ppm::test {

// Words, punctuation and line breaks drawn from a small vocabulary.
inline Bytes WordText(std::size_t size, unsigned seed = 1)
{
    static const char *const words[] = {"sauvegarde", "version", "the",       "of",      "and",
                                        "backup",     "fichier", "restore",   "données", "12345",
                                        "<xml/>",     "delta",   "répertoire"};
    std::mt19937 random(seed);
    Bytes text;
    while (text.size() < size) {
        const std::string word = words[random() % std::size(words)];
        text.insert(text.end(), word.begin(), word.end());
        text.push_back(random() % 11 == 0 ? '\n' : ' ');
    }
    text.resize(size);
    return text;
}

// Fixed-size little-endian records: a counter, a small enum, a slowly moving value.
inline Bytes BinaryRecords(std::size_t size)
{
    Bytes data;
    for (std::uint32_t id = 0; data.size() < size; ++id) {
        const std::uint32_t fields[] = {id, id % 7, 100000 + id * 37 % 1000, 0};
        for (std::uint32_t field : fields)
            for (int shift = 0; shift < 32; shift += 8)
                data.push_back(Byte(field >> shift));
    }
    data.resize(size);
    return data;
}

inline Bytes RandomBytes(std::size_t size, unsigned seed = 7)
{
    std::mt19937 random(seed);
    Bytes data(size);
    for (Byte &b : data)
        b = Byte(random());
    return data;
}

inline Bytes Repeated(std::string_view pattern, std::size_t size)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = Byte(pattern[i % pattern.size()]);
    return data;
}

inline Bytes ReadVectorFile(const std::string &relative)
{
    const auto path = std::filesystem::path(TALVO_TESTDATA_DIR) / "vectors/sealed-sample" / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Coded {
    Bytes block;
    int restarts;
};

inline Coded Compress(ByteSpan source, int memoryMB, int order)
{
    Bytes block(source.size() + source.size() / 8 + 64);
    PPMBlockStats stats;
    block.resize(PPMCompressBlock(source, block, memoryMB, order, &stats));
    return {block, stats.restarts};
}

struct Decoded {
    Bytes data;
    int restarts;
};

// Decodes with `room` bytes of output space.
inline Decoded Decompress(ByteSpan block, std::size_t room)
{
    Bytes data(room);
    PPMBlockStats stats;
    data.resize(PPMDecompressBlock(block, data, &stats));
    return {data, stats.restarts};
}

} // namespace talvo::ppm::test
