// Stored names: code pages, the UTF-8 flag, the Unicode name field; masks;
// and the refusal of hostile entry names.
#include "zip/zip_dir_array.h"
#include "zip/zip_names.h"
#include "zip/zip_safe_path.h"
#include "zip/zip_wildcard.h"

#include <gtest/gtest.h>

namespace talvo::zip {
namespace {

Bytes B(std::initializer_list<int> values)
{
    Bytes out;
    for (const int v : values)
        out.push_back(Byte(v));
    return out;
}

TEST(ZipNames, StoredBytesDecodeByCodePageOrUtf8Flag)
{
    struct Row {
        Bytes bytes;
        std::uint16_t flags;
        bool oem;
        std::string expected;
    };
    const Row rows[] = {
        {B({'c', 'a', 'f', 0x82}), 0, true, "café"},            // 850: 0x82 é
        {B({0x81, 0x9C, 0xE1}), 0, true, "ü£ß"},                // 850
        {B({0xB0, 0xC9}), 0, true, "░╔"},                       // 850 box drawing
        {B({'c', 'a', 'f', 0xE9}), 0, false, "café"},           // 1252: 0xE9 é
        {B({0x80, 0x9C}), 0, false, "€œ"},                      // 1252 C1 range
        {B({'c', 'a', 'f', 0xC3, 0xA9}), 0x0800, true, "café"}, // UTF-8 flag
        {B({0xE9, 'x'}), 0x0800, true, "Úx"},                   // bad UTF-8: code page 850 instead
        {B({'a', 0, 'b'}), 0, true, "a"},                       // up to the first zero byte
    };
    for (const auto &row : rows)
        EXPECT_EQ(DecodeStoredName(row.bytes, row.flags, row.oem), row.expected) << row.expected;
}

TEST(ZipNames, UnicodeFieldNeedsItsSignatureAndMayBeShort)
{
    // "NUCX", 3 characters: "é", U+1F600 as a surrogate pair.
    const Bytes field = B({'N', 'U', 'C', 'X', 3, 0, 0, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE});
    EXPECT_EQ(ParseUnicodeField(field), std::optional<std::string>("é\xF0\x9F\x98\x80"));
    Bytes wrong = field;
    wrong[3] = 'Y';
    EXPECT_EQ(ParseUnicodeField(wrong), std::nullopt);
    // A count beyond the data: the characters present are taken.
    EXPECT_EQ(ParseUnicodeField(B({'N', 'U', 'C', 'X', 9, 0, 0, 0, 'a', 0})),
              std::optional<std::string>("a"));
    EXPECT_EQ(ParseUnicodeField(B({'N', 'U', 'C'})), std::nullopt);
}

TEST(ZipMasks, WildcardRules)
{
    struct Row {
        const char *name;
        const char *mask;
        bool matches;
    };
    const Row rows[] = {
        {"a.txt", "*.*", true},
        {"README", "*.*", true},
        {"A.TXT", "a.txt", true},
        {"ÉTÉ.txt", "été.*", true},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"a.txt", "", false},
        {"README", "*.", true},
        {"a.txt", "*.", false},
        {"x.tar.gz", "*.gz", true},
        {"x.gz.tar", "*.gz", false},
        {"abc", "a*b*c*", true},
        {"data/a.txt", "data/*.*", true},
        {"*star", "*", true},
        {"a*b", "a*", true},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MatchesMask(row.name, row.mask), row.matches) << row.name << " ~ " << row.mask;
}

TEST(ZipSafePath, HostileNamesAreRefused)
{
    for (const char *name : {"../x", "..\\x", "/etc/x", "\\etc\\x", "C:x", "C:\\x", "\\\\server\\share\\x",
                             "a/../../x", "a/./x", "a//x", "", "/", ".", "..", "a\\..\\..\\x"})
        EXPECT_EQ(SafeEntryComponents(name), std::nullopt) << name;
}

TEST(ZipSafePath, BothSeparatorsSplitOrdinaryNames)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SafeEntryComponents("a/b\\c.txt"), std::optional<V>(V{"a", "b", "c.txt"}));
    EXPECT_EQ(SafeEntryComponents("folder/"), std::optional<V>(V{"folder"}));
    EXPECT_EQ(SafeEntryComponents("..x/y.."), std::optional<V>(V{"..x", "y.."}));
}

} // namespace
} // namespace talvo::zip

namespace talvo::zip {
namespace {

// Lookups by name ignore letter case (ASCII and Latin-1); each item keeps
// its own spelling, and of two equal names the first is found.
TEST(ZipNameIndex, FindsItemsWhateverTheirLetterCase)
{
    TZipDirArray items;
    for (const char *name : {"Docs/Été.TXT", "a.txt", "A.TXT", "b.bin"}) {
        TDirItem item;
        item.name = name;
        items.Append(item);
    }
    EXPECT_EQ(items.FindName("docs/été.txt"), 0);
    EXPECT_EQ(items.FindName("a.TxT"), 1);
    EXPECT_EQ(items.FindName("missing"), -1);
    TDirItem late;
    late.name = "Late.txt";
    items.Append(late); // added after the index was built
    EXPECT_EQ(items.FindName("LATE.TXT"), 4);
    EXPECT_EQ(items.ItemAt(0).name, "Docs/Été.TXT");
}

} // namespace
} // namespace talvo::zip
