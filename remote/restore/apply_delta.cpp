/*
 * Rebuilds a block-mode version in a fixed order: check that both inputs exist and open, decode
 * into a replacement file, commit it under the output name, then copy the delta's date onto it.
 * Each failure returns its own negative code.
 */
#include "restore/apply_delta.h"

#include "restore/file_date.h"
#include "restore/replacement.h"

#include "common/file_stream.h"
#include "datamodule/native_path.h"
#include "delta/delta_decoder.h"
#include "files/file_layer.h"

#include <QFile>

#include <memory>
#include <system_error>

namespace talvo {
namespace {

bool IsFile(const QString &path)
{
    return LongFileExists(QFile::encodeName(path).toStdString());
}

// Decodes into the replacement's file; false on any decoding or writing error.
bool Decode(TFileSource &delta, TFileSource &reference, const std::filesystem::path &output)
{
    TFileSink sink(output);
    if (!sink.IsOpen())
        return false;
    try {
        DeltaDecode(delta, reference, sink);
    } catch (const EDeltaError &) {
        return false;
    }
    // A failed close counts as a failure, because buffered bytes may not have reached the disk.
    return sink.Close();
}

} // namespace

int ApplyDelta(const QString &DeltaFile, const QString &ReferenceFile, const QString &OutputFile)
{
    if (!IsFile(DeltaFile))
        return adDeltaMissing;
    if (!IsFile(ReferenceFile))
        return adReferenceMissing;
    TFileSource delta(NativePath(DeltaFile));
    TFileSource reference(NativePath(ReferenceFile));
    if (!delta.IsOpen())
        return adDeltaMissing;
    if (!reference.IsOpen())
        return adReferenceMissing;
    std::unique_ptr<TRestoreReplacement> output;
    try {
        output = MakeReplacement(OutputFile);
    } catch (const std::system_error &) {
        return adOutputNotCreatable;
    }
    // On a decode failure the replacement is never committed, so OutputFile keeps what it had.
    if (!Decode(delta, reference, output->Path()))
        return adDecodeError;
    try {
        output->Commit();
    } catch (const std::system_error &) {
        return adOutputNotCreatable;
    }
    // When the delta's date cannot be read, the output keeps its own time.
    if (const std::optional<std::int64_t> time = FileTimeOf(DeltaFile))
        SetFileTime(OutputFile, DosSeconds(*time));
    return adOk;
}

} // namespace talvo
