// "quota.xml": the four values wherever they stand, and the documents that
// give no usable values.
#include "account_state/quota_document.h"

#include <gtest/gtest.h>

#include <QFile>

namespace talvo {

// gtest finds this overload by argument-dependent lookup in talvo, so a failing case prints its
// four values.
void PrintTo(const TQuotaValues &v, std::ostream *os)
{
    *os << "{" << v.files << ", " << v.fileQuota << ", " << v.usedKb << ", " << v.totalKb << "}";
}

namespace {

// One document with the values it must give, or none when the document is unusable.
struct TQuotaCase {
    const char *description;
    QByteArray xml;
    std::optional<TQuotaValues> expected;
};

// A value-parameterised suite: each TQuotaCase below runs once through FindsTheFourValues.
class QuotaDocumentRead : public testing::TestWithParam<TQuotaCase> {};

// The description is streamed because gtest names parameter cases only by their index.
TEST_P(QuotaDocumentRead, FindsTheFourValues)
{
    const std::optional<TQuotaValues> read = ReadQuotaDocument(GetParam().xml);
    EXPECT_EQ(read, GetParam().expected) << GetParam().description;
}

// The first-match cases follow the header's search order: an element's attributes come before its
// children, and children are searched depth first, so a deep match in an earlier child beats a
// later shallow one. A nbFichiers element holding a child is passed over, and the later attribute
// gives 8. For the bounds, 2147483647 is the largest int. 9007199254740991 KB times 1024 is 2^63 −
// 1024 and still fits in 64 bits, while one KB more reaches 2^63 and is refused. 4000 digits and
// 300 levels of nesting also give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotaDocumentRead,
    testing::Values(
        TQuotaCase{"elements", "<q><nbFichiers>5</nbFichiers><qtaFichiers>10</qtaFichiers>"
                               "<espaceUtil>7</espaceUtil><espaceTotal>100</espaceTotal></q>",
                   TQuotaValues{5, 10, 7, 100}},
        TQuotaCase{"attributes, any letter case", "<q NBFICHIERS='5' QtaFichiers='10' espaceutil='7' EspaceTotal='100'/>",
                   TQuotaValues{5, 10, 7, 100}},
        TQuotaCase{"the first match wins: the attribute before the child",
                   "<q nbFichiers='1'><nbFichiers>2</nbFichiers></q>", TQuotaValues{1, 0, 0, 0}},
        TQuotaCase{"depth first: a deep one before a later shallow one",
                   "<q><a><b><espaceUtil>3</espaceUtil></b></a><espaceUtil>4</espaceUtil></q>",
                   TQuotaValues{0, 0, 3, 0}},
        TQuotaCase{"the document element itself", "<espaceTotal>9</espaceTotal>", TQuotaValues{0, 0, 0, 9}},
        TQuotaCase{"an element with children is no value",
                   "<q><nbFichiers><x>1</x></nbFichiers><z nbFichiers='8'/></q>", TQuotaValues{8, 0, 0, 0}},
        TQuotaCase{"missing and empty values are 0", "<q><qtaFichiers></qtaFichiers><espaceUtil/></q>",
                   TQuotaValues{0, 0, 0, 0}},
        TQuotaCase{"blanks around a number", "<q><nbFichiers> 12 \n</nbFichiers></q>", TQuotaValues{12, 0, 0, 0}},
        TQuotaCase{"unlimited total stays as written", "<q espaceTotal='1048576000'/>",
                   TQuotaValues{0, 0, 0, kUnlimitedKb}},
        TQuotaCase{"not XML", "quota: 12", std::nullopt},
        TQuotaCase{"empty file", "", std::nullopt},
        TQuotaCase{"cut short", "<q><nbFichiers>5</nbFich", std::nullopt},
        TQuotaCase{"a decimal", "<q><espaceUtil>1.5</espaceUtil></q>", std::nullopt},
        TQuotaCase{"a negative number", "<q><nbFichiers>-3</nbFichiers></q>", std::nullopt},
        TQuotaCase{"words", "<q><qtaFichiers>none</qtaFichiers></q>", std::nullopt},
        TQuotaCase{"a file count past the integer range", "<q><nbFichiers>2147483648</nbFichiers></q>",
                   std::nullopt},
        TQuotaCase{"the largest file count", "<q><nbFichiers>2147483647</nbFichiers></q>",
                   TQuotaValues{2147483647, 0, 0, 0}},
        TQuotaCase{"KB whose bytes would not fit in 64 bits", "<q><espaceTotal>9007199254740992</espaceTotal></q>",
                   std::nullopt},
        TQuotaCase{"the largest KB count", "<q><espaceTotal>9007199254740991</espaceTotal></q>",
                   TQuotaValues{0, 0, 0, 9007199254740991}},
        TQuotaCase{"digits without end", "<q><espaceUtil>" + QByteArray(4000, '9') + "</espaceUtil></q>",
                   std::nullopt},
        TQuotaCase{"nested deeper than a reply goes",
                   "<q>" + QByteArray("<a>").repeated(300) + "<nbFichiers>5</nbFichiers>" +
                       QByteArray("</a>").repeated(300) + "</q>",
                   std::nullopt}));

TEST(QuotaDocument, SampleAccountFile)
{
    // The sample account's file gives the same values the reader and panel tests expect.
    QFile sample(QStringLiteral(TALVO_TESTDATA_DIR "/accounts/sample/quota.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const std::optional<TQuotaValues> read = ReadQuotaDocument(sample.readAll());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (TQuotaValues{59, 200, 1627, 20480}));
}

} // namespace
} // namespace talvo
