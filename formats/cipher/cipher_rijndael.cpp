/*
 * Keys a Rijndael cipher from a pass phrase digest and runs mode 0 over caller buffers, sending
 * each block operation through a transform table that is chosen again on every call. The
 * constructor and the destructor both call Protect, so an object starts and ends with wiped key
 * material and a feedback register of 0xFF bytes. Init encrypts that register to get F0.
 * EncodeBuffer and DecodeBuffer check the state and the buffer layout, hand whole blocks to the
 * chosen transform, and pass any remainder to CodeTail. Each step leaves the feedback updated, so
 * a later call continues the same chain.
 */
#include "cipher/cipher_rijndael.h"

#include "cipher/cipher_errors.h"
#include "cipher/rijndael_block.h"
#include "cipher/ripemd.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <openssl/crypto.h>
#include <stdexcept>

namespace talvo {
namespace {

// Read on every call to Transforms, so a switch takes effect from the next block operation, even
// on an object that is already keyed, since both transforms take the same round keys.
std::atomic<bool> forceSoftware{false};

const rijndael::BlockTransforms &Transforms()
{
    const rijndael::BlockTransforms *hardware = rijndael::HardwareTransforms();
    if (hardware != nullptr && !forceSoftware.load(std::memory_order_relaxed)) {
        return *hardware;
    }
    return rijndael::kSoftwareTransforms;
}

} // namespace

bool TCipher_Rijndael::HardwareAvailable()
{
    return rijndael::HardwareTransforms() != nullptr;
}

void TCipher_Rijndael::ForceSoftware(bool software)
{
    forceSoftware.store(software, std::memory_order_relaxed);
}

// keyHash_ is set in the initializer list, before InitKey reads it to pick the digest.
TCipher_Rijndael::TCipher_Rijndael(ByteSpan passPhrase, TKeyHash keyHash) : keyHash_(keyHash)
{
    Protect();
    if (!passPhrase.empty()) {
        InitKey(passPhrase);
    }
}

TCipher_Rijndael::~TCipher_Rijndael()
{
    Protect();
}

void TCipher_Rijndael::InitKey(ByteSpan passPhrase)
{
    // The digest is the key: wipe it once the schedule holds it.
    const auto initWith = [this](auto digest) {
        Init(digest);
        OPENSSL_cleanse(digest.data(), digest.size());
    };
    if (keyHash_ == TKeyHash::RipeMD128) {
        // The temporary digest becomes the lambda's by-value parameter, which is the object Init
        // reads and then wipes.
        initWith(THash_RipeMD128(passPhrase));
    } else {
        initWith(THash_RipeMD256(passPhrase));
    }
}

void TCipher_Rijndael::Init(ByteSpan key)
{
    // Wipes any earlier key and resets the feedback to 0xFF bytes, which the encryptBlock call
    // below encrypts in place.
    Protect();
    // A 16-byte RIPEMD-128 digest gives 10 rounds and a 32-byte RIPEMD-256 digest gives 14;
    // cutting to KeySize keeps ExpandKey within its 32-byte limit.
    rijndael::ExpandKey(key.first(std::min<std::size_t>(key.size(), KeySize)), keys_);
    // F0 = E(16 x 0xFF): Protect left the register filled with 0xFF.
    Transforms().encryptBlock(keys_.encrypt, keys_.rounds, feedback_.data(), feedback_.data());
    // Set only once both the schedule and F0 are in place.
    initialized_ = true;
}

void TCipher_Rijndael::Protect()
{
    initialized_ = false;
    OPENSSL_cleanse(&keys_, sizeof keys_);
    OPENSSL_cleanse(feedback_.data(), feedback_.size());
    feedback_.fill(0xFF);
}

void TCipher_Rijndael::CheckCall(ByteSpan source, MutableByteSpan dest) const
{
    if (!initialized_) {
        throw ECipherException("TCipher_Rijndael is not initialized call Init() or InitKey() before.",
                               ECipherException::errNotInitialized);
    }
    if (source.size() != dest.size()) {
        throw std::invalid_argument("TCipher_Rijndael: source and destination differ in size");
    }
    // Blocks are read before they are written, so only a shifted overlap corrupts the output.
    const std::less_equal<const Byte *> notAfter;
    const bool sameBuffer = source.data() == dest.data();
    // std::less_equal gives a total order over pointers into unrelated buffers, which the built-in
    // <= does not.
    const bool disjoint = notAfter(source.data() + source.size(), dest.data()) ||
                          notAfter(dest.data() + dest.size(), source.data());
    // Example: with 32-byte spans, source at p and dest at p + 4 are neither the same nor
    // disjoint, so the call is refused.
    if (!sameBuffer && !disjoint) {
        throw std::invalid_argument("TCipher_Rijndael: source and destination overlap");
    }
}

void TCipher_Rijndael::EncodeBuffer(ByteSpan source, MutableByteSpan dest)
{
    CheckCall(source, dest);
    // Example: 37 bytes give whole = 32, so two blocks go through the transform and a 5-byte tail
    // goes to CodeTail.
    const std::size_t whole = source.size() / BufSize * BufSize;
    Transforms().encodeBlocks(keys_.encrypt, keys_.rounds, feedback_.data(), source.data(), dest.data(),
                              whole / BufSize);
    CodeTail(source.subspan(whole), dest.subspan(whole));
}

void TCipher_Rijndael::DecodeBuffer(ByteSpan source, MutableByteSpan dest)
{
    CheckCall(source, dest);
    const std::size_t whole = source.size() / BufSize * BufSize;
    Transforms().decodeBlocks(keys_.decrypt, keys_.rounds, feedback_.data(), source.data(), dest.data(),
                              whole / BufSize);
    // The tail is coded the same way in both directions, since it only XORs with E(F) under the
    // encryption keys.
    CodeTail(source.subspan(whole), dest.subspan(whole));
}

void TCipher_Rijndael::CodeTail(ByteSpan source, MutableByteSpan dest)
{
    // An empty tail leaves F untouched, so a buffer of whole blocks leaves the feedback exactly as
    // the block transform set it.
    if (source.empty()) {
        return;
    }
    alignas(16) std::array<Byte, BufSize> stream;
    Transforms().encryptBlock(keys_.encrypt, keys_.rounds, feedback_.data(), stream.data());
    for (std::size_t i = 0; i < source.size(); ++i) {
        dest[i] = source[i] ^ stream[i];
    }
    // F takes all 16 bytes of B, even for a 1-byte tail, and the next call on this object
    // continues from there.
    for (std::size_t i = 0; i < BufSize; ++i) {
        feedback_[i] ^= stream[i];
    }
    // The keystream comes from the key, so it is wiped before the stack frame is left.
    OPENSSL_cleanse(stream.data(), stream.size());
}

} // namespace talvo
