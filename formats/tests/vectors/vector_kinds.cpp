/*
 * Maps each built vector kind's name to its runner; the table is a function-local static, built on
 * the first call and then returned by reference on every later call.
 */
#include "vector_kinds.h"

namespace talvo::vectors {

const std::map<std::string, VectorRunner> &VectorRunners()
{
    static const std::map<std::string, VectorRunner> runners = {
        {"sealed_string", RunSealedStringCase},
        {"sealed_buffer", RunSealedBufferCase},
        {"seal_refusal", RunSealRefusalCase},
        {"sealed_file", RunSealedFileCase},
        {"delta", RunDeltaCase},
        {"zip_extract", RunZipExtractCase},
        {"ppm_block", RunPpmBlockCase},
    };
    return runners;
}

} // namespace talvo::vectors
