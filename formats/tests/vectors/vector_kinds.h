#pragma once
// The runners of the vector kinds that are built, by kind name. A kind
// missing from the table is reported as skipped.

#include "vector_case.h"

#include <functional>
#include <map>
#include <string>

namespace talvo::vectors {

using VectorRunner = std::function<VectorResult(const VectorCase &)>;

const std::map<std::string, VectorRunner> &VectorRunners();

VectorResult RunSealedStringCase(const VectorCase &c);
VectorResult RunSealedBufferCase(const VectorCase &c);
VectorResult RunSealRefusalCase(const VectorCase &c);
VectorResult RunSealedFileCase(const VectorCase &c);
VectorResult RunDeltaCase(const VectorCase &c);
VectorResult RunZipExtractCase(const VectorCase &c);
VectorResult RunPpmBlockCase(const VectorCase &c);

} // namespace talvo::vectors
