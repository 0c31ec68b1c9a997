// How a version is decoded, by its folder and name.

#include "restore/decode_kind.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Checks DecodeKindOf over folder and name pairs. Anything under _share is Raw whatever its name.
// Elsewhere, names ending in .fic and the dir.case name are Raw, and .zip is Zip in both letter
// cases shown. Every other name, with or without an extension, is Sealed, including a block-mode
// delta.
TEST(DecodeKindTest, ByFolderAndName)
{
    const struct {
        const char *folder;
        const char *name;
        TDecodeKind kind;
    } cases[] = {
        {"/votrecompte/_share/", "DATET40E652E41159E26B-archive photos.zip.fic", TDecodeKind::Raw},
        {"/votrecompte/_share/Projets/", "photos.zip", TDecodeKind::Raw}, // the online disk never extracts
        {"/votrecompte/docs/", "DATET40E65CAC00000000-liste courses.txt.FIC", TDecodeKind::Raw},
        {"/votrecompte/docs/", "Dir.Case", TDecodeKind::Raw},
        {"/votrecompte/docs/", "DATET40E658B000000000-budget 2025.xls.ZIP", TDecodeKind::Zip},
        {"/votrecompte/docs/", "DATET40E658B000000000-budget 2025.xls.zip", TDecodeKind::Zip},
        {"/votrecompte/docs/", "DATET40E6560D9DC59815-rapport.doc.bkp", TDecodeKind::Sealed},
        {"/votrecompte/docs/", "DATET40E64BC800000000-ancien.txt", TDecodeKind::Sealed},
        {"/votrecompte/t[b]/", "DATET40E657E2AB09546C-clients.db.delta", TDecodeKind::Sealed},
        {"/votrecompte/docs/", "noextension", TDecodeKind::Sealed},
    };
    // The name is streamed with a failure, so the failing row can be told apart.
    for (const auto &c : cases)
        EXPECT_EQ(DecodeKindOf(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), c.kind) << c.name;
}

} // namespace
} // namespace talvo
