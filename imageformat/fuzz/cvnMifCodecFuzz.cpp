// libFuzzer target of the coder: any input compresses to a stream that gives it back, or is
// refused; and the input read as a stream decodes within a small buffer or fails.
#include "MifFuzzCheck.h"
#include "cvnMifCodec.h"

#include <cstring>
#include <vector>

using cvnMifFuzz::Check;

namespace {

// The coder checks its growth once a group while 256 input bytes or more remain: a group of 16
// copy items after the last check adds at most 32 bytes.
constexpr size_t kMostGrowth = 4 + 32;
constexpr size_t kStreamRoom = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stream(size + kMifCompressSlack);
    size_t written = 0;
    if (cvnMifCompress(data, size, stream.data(), stream.size(), &written)) {
        Check(written <= size + kMostGrowth);
        stream.resize(written);   // exactly the stream, so that a read beyond it is caught
        std::vector<uint8_t> back(size);
        Check(cvnMifDecompress(stream.data(), stream.size(), back.data(), back.size()) == static_cast<ptrdiff_t>(size));
        Check(size == 0 || std::memcmp(back.data(), data, size) == 0);
    }

    std::vector<uint8_t> out(kStreamRoom);
    const ptrdiff_t produced = cvnMifDecompress(data, size, out.data(), out.size());
    Check(produced >= -1 && produced <= static_cast<ptrdiff_t>(kStreamRoom));
    return 0;
}
