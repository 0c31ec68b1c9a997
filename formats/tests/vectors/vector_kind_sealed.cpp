// Runners for sealed buffers, sealed strings and refused seals.
#include "vector_kinds.h"

#include "sealed/sealed_buffer.h"
#include "sealed/sealed_string.h"

#include <functional>
#include <map>

namespace talvo::vectors {

namespace {

// Cases whose behaviour the format leaves open and where this implementation
// made another sound choice than the vector's, with the outcome it gives.
const std::map<std::string, std::string> kOwnChoices = {
    // Decompression never writes past the uncompressed size in the header:
    // a stream that wants more is refused rather than followed.
    {"buf_zlib_size_field_ignored", "false"},
};

// Only the number 1 selects RipeMD128; a missing key (null), a string or any other number selects
// RipeMD256.
TKeyHash KeyHashOf(const nlohmann::json &id)
{
    return id.is_number() && id.get<int>() == 1 ? TKeyHash::RipeMD128 : TKeyHash::RipeMD256;
}

// Runs `open`, which returns the opened bytes or nothing for "false", against
// the expected outcome ("ok", "false" or "error" with its exact message).
VectorResult CheckOutcome(const VectorCase &c, const std::string &outcome, const std::function<std::optional<Bytes>()> &open)
{
    std::optional<Bytes> opened;
    try {
        // Any std::exception counts, not only seal errors, and its what() must equal
        // expected.message exactly.
        opened = open();
    } catch (const std::exception &e) {
        if (outcome != "error")
            return Fail(std::string("raised \"") + e.what() + "\"");
        const auto message = c.Expected().at("message").get<std::string>();
        return message == e.what() ? Pass() : Fail(std::string("raised \"") + e.what() + "\", expected \"" + message + "\"");
    }
    if (outcome == "error")
        return Fail("returned without raising");
    // "false" passes only when open returned nothing.
    if (outcome == "false")
        return opened ? Fail("opened, expected false") : Pass();
    // Any other outcome string is treated as "ok": the data must open and match the expected
    // plain.
    return opened ? CheckPlain(c, *opened) : Fail("returned false");
}

std::string OutcomeOf(const VectorCase &c)
{
    // The vector's outcome is replaced only when the name is listed in kOwnChoices and the case
    // also sets implementer_choice; buf_zlib_size_field_ignored with implementer_choice true is
    // judged as "false".
    const auto own = kOwnChoices.find(c.Name());
    return own != kOwnChoices.end() && c.json.value("implementer_choice", false) ? own->second : c.Outcome();
}

Bytes ExpectedPlain(const VectorCase &c)
{
    const auto &expected = c.Expected();
    // plain_hex wins over plain_file; with neither, at() raises.
    if (expected.contains("plain_hex"))
        return HexToBytes(expected["plain_hex"].get<std::string>());
    return ReadFileBytes(c.folder / expected.at("plain_file").get<std::string>());
}

// Sealed strings come in two forms; a case without "as_hex" is one of the
// hexadecimal cases written before raw ones existed.
bool SealsAsHex(const VectorCase &c)
{
    // A missing as_hex counts as hexadecimal.
    return c.json.value("as_hex", true);
}

VectorResult CheckSealExact(const VectorCase &c, const Bytes &expectedSealed, bool asText)
{
    // Only cases that set seal_exact are sealed again; all others pass here.
    if (!c.json.value("seal_exact", false))
        return Pass();
    const Bytes plain = ExpectedPlain(c);
    const Bytes pass = c.PassPhrase();
    // CRC stays off unless the case sets crc to true, and the key hash for sealing comes from
    // key_hash_sealed, not key_hash_open.
    const bool noCRC = !c.json.value("crc", false);
    const auto keyHash = KeyHashOf(c.json.value("key_hash_sealed", nlohmann::json()));
    Bytes sealed;
    if (asText) {
        std::string text;
        if (!SealCompressAndEncryptString(AsText(plain), text, AsText(pass), c.json.at("mode"), noCRC,
                                          SealsAsHex(c), keyHash))
            return Fail("sealing the plain text failed");
        sealed.assign(text.begin(), text.end());
    } else if (!SealCompressAndEncryptBuffer(plain, sealed, pass, c.json.at("mode"), noCRC, keyHash)) {
        return Fail("sealing the plain data failed");
    }
    // Sealing the expected plain with the case's mode and pass phrase must reproduce the file byte
    // for byte; for strings, the text's characters are compared with the file's bytes.
    return sealed == expectedSealed ? Pass() : Fail("sealing the plain data gives other bytes");
}

VectorResult Both(VectorResult first, const std::function<VectorResult()> &second)
{
    // The second check runs only after the first passed, so the first failure's verdict and detail
    // are the ones reported.
    return first.verdict == Verdict::Passed ? second() : first;
}

} // namespace

VectorResult RunSealedBufferCase(const VectorCase &c)
{
    const Bytes file = c.FileBytes("file");
    const Bytes pass = c.PassPhrase();
    const auto keyHash = KeyHashOf(c.json.value("key_hash_open", nlohmann::json()));
    // A false return from the opener maps to nothing, which CheckOutcome compares with "false".
    auto opened = CheckOutcome(c, OutcomeOf(c), [&]() -> std::optional<Bytes> {
        Bytes plain;
        if (!SealDecompressAndDecryptBuffer(file, plain, pass, keyHash))
            return std::nullopt;
        return plain;
    });
    return Both(std::move(opened), [&] { return CheckSealExact(c, file, false); });
}

VectorResult RunSealedStringCase(const VectorCase &c)
{
    const Bytes file = c.FileBytes("file");
    const std::string text(AsText(file));
    const Bytes pass = c.PassPhrase();
    const auto keyHash = KeyHashOf(c.json.value("key_hash_open", nlohmann::json()));
    auto opened = CheckOutcome(c, OutcomeOf(c), [&]() -> std::optional<Bytes> {
        std::string plain;
        if (!SealDecompressAndDecryptString(text, plain, AsText(pass), keyHash))
            return std::nullopt;
        return Bytes(plain.begin(), plain.end());
    });
    opened = Both(std::move(opened), [&]() -> VectorResult {
        // A boolean expects that answer, and an object expects a raise with its message; at()
        // raises if the case lacks the field.
        const auto &expected = c.json.at("is_encrypted_string");
        try {
            const bool encrypted = SealIsEncryptedString(text);
            if (expected.is_boolean())
                return encrypted == expected.get<bool>() ? Pass() : Fail("is-encrypted answer differs");
            return Fail("is-encrypted test did not raise");
        } catch (const std::exception &e) {
            if (expected.is_object() && expected.value("message", std::string()) == e.what())
                return Pass();
            return Fail(std::string("is-encrypted test raised \"") + e.what() + "\"");
        }
    });
    return Both(std::move(opened), [&] { return CheckSealExact(c, file, true); });
}

VectorResult RunSealRefusalCase(const VectorCase &c)
{
    const Bytes plain = HexToBytes(c.json.value("plain_hex", std::string()));
    Bytes sealed;
    // CRC is always requested here. The case passes only when sealing refuses by returning false,
    // and a raise propagates.
    const bool sealedOk = SealCompressAndEncryptBuffer(plain, sealed, c.PassPhrase(), c.json.at("mode"), false,
                                                       KeyHashOf(c.json.value("key_hash_sealed", nlohmann::json())));
    return sealedOk ? Fail("sealing succeeded, expected false") : Pass();
}

} // namespace talvo::vectors
