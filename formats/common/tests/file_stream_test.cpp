// The file streams on real files in a private temporary folder.
#include "delta/delta_decoder.h"
#include "common/file_stream.h"
#include "common/tests/temporary_folder.h"
#include "delta/tests/delta_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace talvo {
namespace {

namespace fs = std::filesystem;

class FileStreamTest : public testing::TTemporaryFolderTest {
protected:
    // Writes the bytes to a new file of that name in the test folder and returns its path.
    fs::path Write(const char *name, const Bytes &bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return folder_ / name;
    }

    Bytes ReadBack(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(FileStreamTest, RebuildsAFileFromDeltaAndReferenceFiles)
{
    const Bytes reference = {'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'};
    const Bytes expected = {'n', 'e', 'w', ' ', 'd', 'a', 't', 'a'};
    // The literal block writes "new " and consumes the reference's "old ". The copy block then
    // takes the remaining reference bytes "data" as its block, and entry {4, 1, 1} copies all four
    // to output position 1.
    const Bytes delta = testing::TDeltaWriter()
                            .Literal(ByteSpan(expected).first(4), 4)
                            .Copy(ByteSpan(reference).last(4), ByteSpan(reference).last(4), {}, {{4, 1, 1}})
                            .End()
                            .Data();
    TFileSource deltaFile(Write("v2.delta", delta));
    TFileSource referenceFile(Write("v1", reference));
    {
        // The sink lives in its own scope so it is destroyed before the file is read back; Close
        // is checked on its own line.
        TFileSink output(folder_ / "v2");
        ASSERT_TRUE(deltaFile.IsOpen() && referenceFile.IsOpen() && output.IsOpen());
        DeltaDecode(deltaFile, referenceFile, output);
        EXPECT_TRUE(output.Close());
    }
    EXPECT_EQ(ReadBack(folder_ / "v2"), expected);
}

TEST_F(FileStreamTest, SourceReadsSeeksAndSizes)
{
    TFileSource source(Write("data", Bytes{1, 2, 3, 4, 5}));
    ASSERT_TRUE(source.IsOpen());
    EXPECT_EQ(source.Size(), 5u);
    ASSERT_TRUE(source.SeekTo(3));
    Bytes into(4);
    // After seeking to 3 only the bytes 4 and 5 remain, so two of the four asked for are read.
    EXPECT_EQ(source.Read(into), 2u); // short only at the end
    EXPECT_EQ(into[0], 4);
    EXPECT_EQ(into[1], 5);
}

TEST_F(FileStreamTest, SinkReplacesAnExistingFile)
{
    // The target already holds 100 bytes; reading back a single byte shows the old contents were
    // replaced, not overwritten at the start.
    const auto path = Write("out", Bytes(100, 7));
    TFileSink sink(path);
    ASSERT_TRUE(sink.Write(Bytes{9}));
    ASSERT_TRUE(sink.Close());
    EXPECT_EQ(ReadBack(path), Bytes{9});
}

TEST_F(FileStreamTest, OpenFailuresShowAsClosedStreams)
{
    TFileSource missing(folder_ / "missing");
    EXPECT_FALSE(missing.IsOpen());
    Bytes into(4);
    // A source that did not open reads nothing and has no size.
    EXPECT_EQ(missing.Read(into), 0u);
    EXPECT_FALSE(missing.Size().has_value());

    // The parent folder does not exist, so the sink cannot open and refuses every write.
    TFileSink nowhere(folder_ / "no-such-folder" / "out");
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.Write(Bytes{1}));
}

} // namespace
} // namespace talvo
