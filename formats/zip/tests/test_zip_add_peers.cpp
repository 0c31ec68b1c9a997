// Archives written by the archiver, checked by real peers: 7-Zip and bsdtar
// test and extract them (with the password) byte for byte; Info-ZIP unzip
// tests the plain and classic ones, python's zipfile the plain ones.
#include "zip_test_support.h"

#include "zip/zip_codepages.h"
#include "zip/zip_text.h"

#include <gtest/gtest.h>

#include <random>

namespace talvo::zip::test {
namespace {

const std::string kPassword = "Secret123";
const std::string kAccented = "café ünï.txt";

// The tree that AddFiles("*") takes from BaseDir: files at the root, an
// empty one, one with accents, and a sub-folder (added as a folder item and
// searched, the attribute mask holding the folder bit).
std::map<std::string, Bytes> MakeTree(const std::filesystem::path &root)
{
    std::map<std::string, Bytes> files;
    std::string text;
    for (int i = 0; text.size() < 40000; ++i)
        text += "line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog\n";
    files["alpha.txt"] = Bytes(text.begin(), text.end());
    std::mt19937 generator(11);
    Bytes noise(3 << 20);
    for (auto &b : noise)
        b = Byte(generator());
    files["beta.bin"] = noise;
    files["empty.txt"] = {};
    files[kAccented] = {'a', 'c', 'c', 'e', 'n', 't', 's', '\n'};
    files["sub/gamma.txt"] = {'i', 'n', 's', 'i', 'd', 'e', '\n'};
    std::filesystem::create_directories(root / "sub");
    for (const auto &[name, data] : files)
        WriteAll(root / name, data);
    return files;
}

class AddPeers : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        expected_ = MakeTree(dir_ / "src");
        archive_ = dir_ / "written.zip";
        TZipArchiver archiver("ZipArchiver1");
        archiver.Options.Recurse = false;
        archiver.Zip64Mode = TZip64Mode::zmAuto;
        archiver.SetPassword(GetParam().password);
        archiver.EncryptionMethod = GetParam().method;
        archiver.SetCompressionMode(GetParam().mode);
        archiver.FileName = archive_;
        archiver.OpenArchive();
        archiver.BaseDir = dir_ / "src";
        ASSERT_TRUE(archiver.AddFiles("*", kSearchAllAttributes, ""));
        archiver.CloseArchive();
    }

    bool Encrypted() const { return !GetParam().password.empty(); }
    std::string PasswordOption(const std::string &flag) const
    {
        return Encrypted() ? " " + flag + GetParam().password : "";
    }

    // What a peer extracted: every entry under its exact name, accents
    // included (the peers read the Unicode path field).
    void ExpectExtracted(const std::filesystem::path &out)
    {
        const auto files = FilesBelow(out);
        EXPECT_EQ(files.size(), expected_.size());
        for (const auto &[name, data] : expected_) {
            ASSERT_TRUE(files.count(name)) << name;
            EXPECT_TRUE(files.at(name) == data) << name;
        }
    }

    ScratchDir dir_;
    std::filesystem::path archive_;
    std::map<std::string, Bytes> expected_;
};

TEST_P(AddPeers, SevenZipTestsAndExtractsEveryEntry)
{
    EXPECT_EQ(RunCommand("7zz t -p" + (Encrypted() ? GetParam().password : "none") + " " + Quoted(archive_)),
              0);
    const auto out = dir_ / "7zz";
    ASSERT_EQ(RunCommand("7zz x -y -p" + (Encrypted() ? GetParam().password : "none") + " -o" + Quoted(out) +
                         " " + Quoted(archive_)),
              0);
    ExpectExtracted(out);
}

TEST_P(AddPeers, BsdtarListsAndExtractsEveryEntry)
{
    EXPECT_EQ(RunCommand("bsdtar -tf " + Quoted(archive_)), 0);
    const auto out = dir_ / "bsdtar";
    std::filesystem::create_directory(out);
    ASSERT_EQ(
        RunCommand("bsdtar -xf " + Quoted(archive_) + PasswordOption("--passphrase ") + " -C " + Quoted(out)),
        0);
    ExpectExtracted(out);
}

// Info-ZIP unzip has no AES, python's zipfile -t takes no password.
class AddPeersWithoutAes : public AddPeers {};
class AddPeersPlain : public AddPeers {};

TEST_P(AddPeersWithoutAes, InfoZipTestsTheArchive)
{
    EXPECT_EQ(RunCommand("unzip -tq" + PasswordOption("-P ") + " " + Quoted(archive_)), 0);
}

TEST_P(AddPeersPlain, PythonZipfileTestsTheArchive)
{
    std::string output;
    EXPECT_EQ(RunCommand("python3 -m zipfile -t " + Quoted(archive_), &output), 0);
    EXPECT_NE(output.find("Done testing"), std::string::npos) << output;
    EXPECT_EQ(output.find("corrupted"), std::string::npos) << output;
}

TEST_P(AddPeers, OwnReaderExtractsEveryEntryWithItsName)
{
    const auto out = dir_ / "own";
    const auto run = ExtractLikeService(archive_, out, GetParam().password);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.archiveError, 0) << run.nativeError;
    ExpectExtracted(out);
}

using A = TZipCryptoAlgorithm;
const std::vector<Case> kPlain = {Case{0, "", A::caPkzipClassic}, Case{1, "", A::caPkzipClassic},
                                  Case{9, "", A::caPkzipClassic}};
const std::vector<Case> kClassic = {Case{0, kPassword, A::caPkzipClassic},
                                    Case{9, kPassword, A::caPkzipClassic}};
const std::vector<Case> kAes = {Case{6, kPassword, A::caAES_128}, Case{9, kPassword, A::caAES_192},
                                Case{9, kPassword, A::caAES_256}};

INSTANTIATE_TEST_SUITE_P(Plain, AddPeers, testing::ValuesIn(kPlain));
INSTANTIATE_TEST_SUITE_P(Classic, AddPeers, testing::ValuesIn(kClassic));
INSTANTIATE_TEST_SUITE_P(Aes, AddPeers, testing::ValuesIn(kAes));
INSTANTIATE_TEST_SUITE_P(Plain, AddPeersWithoutAes, testing::ValuesIn(kPlain));
INSTANTIATE_TEST_SUITE_P(Classic, AddPeersWithoutAes, testing::ValuesIn(kClassic));
INSTANTIATE_TEST_SUITE_P(Plain, AddPeersPlain, testing::ValuesIn(kPlain));

} // namespace
} // namespace talvo::zip::test
