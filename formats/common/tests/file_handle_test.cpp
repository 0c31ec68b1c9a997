// The open file on real files and pipes in a private temporary folder.
#include "common/file_handle.h"

#include "common/tests/temporary_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <thread>

namespace talvo {
namespace {

using FileHandleTest = testing::TTemporaryFolderTest;

TEST_F(FileHandleTest, ReadFillsTheWholeSpanFromAPipeThatDeliversInPieces)
{
    // A pipe hands over at most its buffer (64 KiB) per read: one megabyte
    // needs many reads, which the handle must join into one.
    const auto fifo = folder_ / "pipe";
    // Opening a pipe for reading waits until a writer opens it, so the writer thread has to be
    // started before the reader is constructed.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sent(1 << 20, 'p');
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << sent; });
    TFileHandle reader(fifo, TFileHandle::TOpen::Read);
    // Ten spare bytes let the read stop at the end of the data instead of at the end of the span,
    // so the count shows whether every piece was joined.
    Bytes received(sent.size() + 10);
    const auto count = reader.Read(received);
    // The writer's stream closes when its statement ends, which ends the data for the reader;
    // joining only after the read keeps the two running together.
    writer.join();
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, sent.size()) << "fewer only at the end of the data";
    EXPECT_EQ(AsText(MutableByteSpan(received).first(*count)), sent);
}

TEST_F(FileHandleTest, PositionedReadsAndWrites)
{
    TFileHandle file(folder_ / "data", TFileHandle::TOpen::CreateNew);
    ASSERT_TRUE(file.IsOpen());
    // Writing at offset 4 of an empty file first leaves bytes 0..3 unwritten until the second
    // write fills them, so the size is 4 + 4 = 8.
    ASSERT_TRUE(file.WriteAt(4, AsBytes("tail")));
    ASSERT_TRUE(file.WriteAt(0, AsBytes("head")));
    EXPECT_EQ(file.Size(), 8u);
    Bytes into(6);
    // Offset 2 of "headtail" with six bytes wanted gives "adtail".
    EXPECT_EQ(file.ReadAt(2, into), 6u);
    EXPECT_EQ(AsText(into), "adtail");
    // From offset 6 only "il" is left, so the count is 2 and only the first two bytes of the span
    // change.
    EXPECT_EQ(file.ReadAt(6, into), 2u) << "short only at the end";
    // Past the end the result still holds a value, 0, which tells the end of the file apart from a
    // failed read.
    EXPECT_EQ(file.ReadAt(100, into), 0u);
    ASSERT_TRUE(file.TruncateTo(3));
    EXPECT_EQ(file.Size(), 3u);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(folder_ / "data"), "hea");
}

TEST_F(FileHandleTest, OffsetsBeyondTheSystemsRangeAreRefusedNotWrapped)
{
    TFileHandle file(folder_ / "data", TFileHandle::TOpen::CreateNew);
    ASSERT_TRUE(file.WriteAt(0, AsBytes("keep")));
    Bytes into(4);
    // UINT64_MAX - 1 has no signed 64-bit file offset; a one-byte write at INT64_MAX would end
    // beyond the largest offset.
    EXPECT_FALSE(file.ReadAt(UINT64_MAX - 1, into).has_value());
    EXPECT_FALSE(file.WriteAt(std::uint64_t(INT64_MAX), AsBytes("x")));
    EXPECT_EQ(file.Error(), EOVERFLOW);
    EXPECT_FALSE(file.SeekTo(UINT64_MAX));
    // None of the refused calls changed the file: it still holds its four bytes.
    EXPECT_EQ(file.Size(), 4u);
}

TEST_F(FileHandleTest, OpenModes)
{
    const auto existing = WriteFile("existing", "old contents");
    TFileHandle again(existing, TFileHandle::TOpen::CreateNew);
    // The existing file stays as it was, which is why the truncating open below still finds "old
    // contents" to replace.
    EXPECT_FALSE(again.IsOpen());
    EXPECT_EQ(again.Error(), EEXIST);

    TFileHandle missing(folder_ / "missing", TFileHandle::TOpen::Read);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Error(), ENOENT);
    Bytes into(4);
    // A handle that never opened fails every read and write instead of touching another file.
    EXPECT_FALSE(missing.Read(into).has_value());
    EXPECT_FALSE(missing.Write(AsBytes("x")));

    {
        // The handle is closed when this scope ends, before the file is read back.
        TFileHandle truncated(existing, TFileHandle::TOpen::CreateOrTruncate);
        ASSERT_TRUE(truncated.Write(AsBytes("new")));
    }
    EXPECT_EQ(ReadFile(existing), "new");
}

TEST_F(FileHandleTest, CreatedFilesTakeTheAskedPermissionsAndTime)
{
    const auto path = folder_ / "private";
    TFileHandle file(path, TFileHandle::TOpen::CreateNew, 0600);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    // 04751 includes the set-user-id bit 04000; the check below masks with 07777, so a kept set-id
    // bit would show in the result.
    ASSERT_TRUE(file.SetPermissions(04751)); // set-id bits are dropped
    // The time is in seconds and is read back through stat after Close.
    ASSERT_TRUE(file.SetModifiedTime(1'000'000'000));
    ASSERT_TRUE(file.Close());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    EXPECT_EQ(info.st_mtime, 1'000'000'000);
}

TEST_F(FileHandleTest, MovedHandleOwnsTheFile)
{
    TFileHandle first(folder_ / "data", TFileHandle::TOpen::CreateNew);
    TFileHandle second = std::move(first);
    // A moved-from handle reports itself closed, and only the new handle writes to the file.
    EXPECT_FALSE(first.IsOpen()); // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
    EXPECT_TRUE(second.Write(AsBytes("moved")));
    EXPECT_TRUE(second.Close());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(ReadFile(folder_ / "data"), "moved");
}

} // namespace
} // namespace talvo
