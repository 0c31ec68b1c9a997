/*
 * Loads test-vector manifests and checks decoded data against what each case expects.
 * LoadManifests walks a folder tree for files named manifest.json. It turns each entry of a
 * manifest's "fixtures" array into a VectorCase that carries the manifest's folder and its
 * conventions.messages, or an empty object when those are absent. Runners read a case's files
 * relative to that folder, decode its pass phrase from hex, and hand the opened bytes to
 * CheckPlain. The helpers raise std::runtime_error for a file they cannot open or a hex string of
 * odd length.
 */
#include "vector_case.h"

#include <openssl/sha.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace talvo::vectors {

// Reads the whole file in binary; a file that cannot be opened raises std::runtime_error naming
// it.
Bytes ReadFileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two digits per byte, each pair parsed in base 16, so "0aff" gives {10, 255}. An empty string
// gives no bytes, which is how a missing pass phrase becomes an empty one.
Bytes HexToBytes(const std::string &hex)
{
    if (hex.size() % 2 != 0)
        throw std::runtime_error("odd hex length");
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = Byte(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return out;
}

// Lowercase, high nibble first: a byte 0xAB becomes "ab", so the digest gives 64 characters.
std::string Sha256Hex(ByteSpan data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(data.data(), data.size(), digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : digest) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

Bytes VectorCase::FileBytes(const char *field) const { return ReadFileBytes(PathOf(field)); }

Bytes VectorCase::PassPhrase() const { return HexToBytes(json.value("passphrase_hex", std::string())); }

// Checks run in the order size, SHA-256, hex, file and stop at the first mismatch. An expectation
// that is absent is skipped, so a case with none passes.
VectorResult CheckPlain(const VectorCase &c, ByteSpan plain)
{
    const auto &expected = c.Expected();
    if (expected.contains("plain_size") && expected["plain_size"].get<std::size_t>() != plain.size())
        return Fail("size " + std::to_string(plain.size()) + ", expected " +
                    std::to_string(expected["plain_size"].get<std::size_t>()));
    if (expected.contains("plain_sha256") && expected["plain_sha256"].get<std::string>() != Sha256Hex(plain))
        return Fail("sha256 differs");
    if (expected.contains("plain_hex") && HexToBytes(expected["plain_hex"].get<std::string>()) != Bytes(plain.begin(), plain.end()))
        return Fail("content differs from plain_hex");
    if (expected.contains("plain_file") &&
        ReadFileBytes(c.folder / expected["plain_file"].get<std::string>()) != Bytes(plain.begin(), plain.end()))
        return Fail("content differs from plain_file");
    return Pass();
}

std::vector<VectorCase> LoadManifests(const std::filesystem::path &root)
{
    std::vector<VectorCase> cases;
    // Cases follow the directory iteration order, and a manifest without "fixtures" or with
    // invalid JSON raises from nlohmann::json.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename() != "manifest.json")
            continue;
        std::ifstream in(entry.path());
        const auto manifest = nlohmann::json::parse(in);
        const auto messages = manifest.value("conventions", nlohmann::json::object()).value("messages", nlohmann::json::object());
        for (const auto &fixture : manifest.at("fixtures"))
            cases.push_back({fixture, entry.path().parent_path(), messages});
    }
    return cases;
}

} // namespace talvo::vectors
