// Vector kind "delta": rebuild `file` against `reference_file`.
#include "vector_kinds.h"

#include "delta/delta_decoder.h"
#include "common/file_stream.h"
#include "common/memory_stream.h"

namespace talvo::vectors {

// Opens both files, then judges the decode. An EDeltaError passes only for an "error" case with
// the identical message, other exception types propagate, and a completed decode passes only for
// "ok".
VectorResult RunDeltaCase(const VectorCase &c)
{
    TFileSource delta(c.PathOf("file"));
    TFileSource reference(c.PathOf("reference_file"));
    if (!delta.IsOpen() || !reference.IsOpen())
        return Fail("cannot open the delta or its reference");
    TMemorySink output;
    std::vector<std::int32_t> progress;
    try {
        DeltaDecode(delta, reference, output, [&](std::int32_t consumed) { progress.push_back(consumed); });
    } catch (const EDeltaError &e) {
        if (c.Outcome() != "error")
            return Fail(std::string("raised: ") + e.what());
        const auto expected = c.Expected().at("message").get<std::string>();
        return expected == e.what()
                   ? Pass()
                   : Fail(std::string("message \"") + e.what() + "\", expected \"" + expected + "\"");
    }
    if (c.Outcome() != "ok")
        return Fail("decoded without raising");
    const auto &expected = c.Expected();
    // The callback records each consumed count in call order; progress_counts, when given, must
    // equal that whole list.
    if (expected.contains("progress_counts") &&
        expected["progress_counts"].get<std::vector<std::int32_t>>() != progress)
        return Fail("progress counts differ");
    return CheckPlain(c, output.Data());
}

} // namespace talvo::vectors
