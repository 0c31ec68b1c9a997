#pragma once
// One case of a vector manifest, and the helpers every kind's runner needs.

#include "common/bytes.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace talvo::vectors {

struct VectorCase {
    nlohmann::json json;
    std::filesystem::path folder; // the manifest's folder; case paths are relative to it
    nlohmann::json messages;      // conventions.messages of the manifest

    std::string Name() const { return json.value("name", std::string("?")); }
    std::string Kind() const { return json.value("kind", std::string()); }
    std::filesystem::path PathOf(const char *field) const { return folder / json.at(field).get<std::string>(); }
    Bytes FileBytes(const char *field) const;
    const nlohmann::json &Expected() const { return json.at("expected"); }
    std::string Outcome() const { return Expected().at("outcome").get<std::string>(); }
    Bytes PassPhrase() const;
};

enum class Verdict { Passed, Failed, Skipped };

struct VectorResult {
    Verdict verdict;
    std::string detail; // why it failed or was skipped
};

inline VectorResult Pass() { return {Verdict::Passed, {}}; }
inline VectorResult Fail(std::string why) { return {Verdict::Failed, std::move(why)}; }
inline VectorResult Skip(std::string why) { return {Verdict::Skipped, std::move(why)}; }

Bytes ReadFileBytes(const std::filesystem::path &path);
Bytes HexToBytes(const std::string &hex);
std::string Sha256Hex(ByteSpan data);

// Checks opened data against expected.plain_sha256 and plain_hex / plain_file.
VectorResult CheckPlain(const VectorCase &c, ByteSpan plain);

// Every case of every manifest.json below root.
std::vector<VectorCase> LoadManifests(const std::filesystem::path &root);

} // namespace talvo::vectors
