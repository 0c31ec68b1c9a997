// Which remote paths the delete and upload jobs may touch.

#include "disk/online_disk.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct TPathCase {
    const char *path;
    bool in;    // the online disk or below: an upload target
    bool below; // strictly below: something that may be deleted
};

const TPathCase kPaths[] = {
    {"/votrecompte/_share", true, false},
    {"/votrecompte/_share/", true, false},
    {"/votrecompte/_share/photos", true, true},
    {"/votrecompte/_share/photos/", true, true},
    {"/votrecompte/_share/a/b.fic", true, true},
    {"/votrecompte", false, false},
    {"/votrecompte/", false, false},
    {"/votrecompte/Mes Documents", false, false},
    {"/votrecompte/_sharex/a", false, false},
    {"/votrecompte/_SHARE/a", false, false},
    {"/other/_share/a", false, false},
    {"votrecompte/_share/a", false, false},
    {"/votrecompte/_share/../backup", false, false},
    {"/votrecompte/_share/./a", false, false},
    {"/votrecompte/_share//a", false, false},
    {"/votrecompte//_share/a", false, false},
    {"", false, false},
    {"/", false, false},
};

class OnlineDiskPaths : public testing::TestWithParam<TPathCase> {};

TEST_P(OnlineDiskPaths, AreInOrBelowTheOnlineDisk)
{
    const TPathCase &c = GetParam();
    EXPECT_EQ(LiesInOnlineDisk(QString::fromUtf8(c.path)), c.in);
    EXPECT_EQ(LiesBelowOnlineDisk(QString::fromUtf8(c.path)), c.below);
}

INSTANTIATE_TEST_SUITE_P(Table, OnlineDiskPaths, testing::ValuesIn(kPaths));

} // namespace
} // namespace talvo
