// Rebuilding a block-mode version: every result code, and an output that
// reaches its name only complete.

#include "restore/apply_delta.h"

#include "restore/file_date.h"

#include "delta/tests/delta_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

using testing::TDeltaWriter;

// Tests ApplyDelta on a ten-byte referent and a delta made with TDeltaWriter. It checks a correct
// rebuild that replaces an older output, takes the delta file's time and leaves no extra file. It
// checks each missing input and an output folder that does not exist. It also checks three bad
// deltas, each of which must return adDecodeError and leave both the user's output and the
// folder's file count unchanged.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing output shows up as a content
    // mismatch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE inside a helper returns only from the helper; the test goes on, and its later
    // checks fail instead.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ByteSpan Span(const char *text)
{
    return {reinterpret_cast<const Byte *>(text), std::strlen(text)};
}

QByteArray Delta(const TDeltaWriter &writer)
{
    return QByteArray(reinterpret_cast<const char *>(writer.Data().data()), qsizetype(writer.Data().size()));
}

class ApplyDeltaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteAll(reference_, QByteArray("0123456789"));
        // Inserts "new", then keeps "2345" of the reference.
        TDeltaWriter writer;
        writer.Copy(Span("0123456789"), Span("new2345"), Span("new"), {{4, 3, 4}}).End();
        WriteAll(delta_, Delta(writer));
        // A fixed time on the delta lets the first test tell the delta's time apart from the
        // moment the output was written.
        ASSERT_TRUE(SetFileTime(delta_, 1744423202));
    }

    // Members are initialized in declaration order, so the temporary folder exists before the
    // three paths are taken from it.
    QTemporaryDir folder_;
    QString delta_ = folder_.filePath(QStringLiteral("clients.db.delta"));
    QString reference_ = folder_.filePath(QStringLiteral("referent"));
    QString output_ = folder_.filePath(QStringLiteral("clients.db"));
};

TEST_F(ApplyDeltaTest, RebuildsTheVersionWithTheDeltaFilesDate)
{
    WriteAll(output_, QByteArray("an older copy"));
    ASSERT_EQ(ApplyDelta(delta_, reference_, output_), adOk);
    EXPECT_EQ(ReadAll(output_), QByteArray("new2345"));
    EXPECT_EQ(FileTimeOf(output_), 1744423202);
    // The delta, the referent and the output make three files, so any temporary file ApplyDelta
    // left behind would make four.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 3) << "no temporary file left";
}

TEST_F(ApplyDeltaTest, MissingInputsAndAnUncreatableOutput)
{
    EXPECT_EQ(ApplyDelta(folder_.filePath(QStringLiteral("none")), reference_, output_), adDeltaMissing);
    EXPECT_EQ(ApplyDelta(delta_, folder_.filePath(QStringLiteral("none")), output_), adReferenceMissing);
    // The output's parent folder is not created, so a missing folder gives adOutputNotCreatable.
    EXPECT_EQ(ApplyDelta(delta_, reference_, folder_.filePath(QStringLiteral("no/such/folder/out"))),
              adOutputNotCreatable);
}

TEST_F(ApplyDeltaTest, ADecodingErrorLeavesAnExistingOutputUntouched)
{
    const struct {
        QByteArray delta;
        const char *why;
    } cases[] = {
        {Delta(TDeltaWriter().Copy(Span("xxxxxxxxxx"), Span("new2345"), Span("new"), {{4, 3, 4}}).End()),
         "reference CRC of another reference"},
        {Delta(TDeltaWriter().Literal(Span("partial"))), "the stream stops before its end block"},
        {QByteArray("\x01\x02"), "two bytes"},
    };
    for (const auto &c : cases) {
        // Both the output and the delta are rewritten on each pass, so every case starts from the
        // user's copy whatever the previous case did.
        WriteAll(output_, QByteArray("the user's copy"));
        WriteAll(delta_, c.delta);
        EXPECT_EQ(ApplyDelta(delta_, reference_, output_), adDecodeError) << c.why;
        EXPECT_EQ(ReadAll(output_), QByteArray("the user's copy")) << c.why;
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 3) << c.why;
    }
}

} // namespace
} // namespace talvo
