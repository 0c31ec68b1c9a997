// Until the PPM codec is built, the PPM modes neither seal nor open.
#include "ppm/ppm_codec.h"

namespace talvo {

std::size_t PPMDecompressBlock(ByteSpan, MutableByteSpan) { return 0; }
std::size_t PPMCompressBlock(ByteSpan, MutableByteSpan, int, int) { return 0; }

} // namespace talvo
