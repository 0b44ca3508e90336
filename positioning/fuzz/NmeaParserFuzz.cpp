// libFuzzer target of the NMEA sentence parser: the input is a receiver log, one sentence a
// line, each handed to the parser as the worker does; whatever the fields, the parser keeps
// to its buffers and the epochs it completes go out through the component.
#include "cvnCLDP_COM.h"
#include "cvnLDPParts.h"
#include "cvnNMEAParser.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The component without its threads, wanting every record the epochs fill.
class FuzzComponent : public cvnCLDP_COM {
public:
    FuzzComponent() : cvnCLDP_COM(nullptr, 2)
    {
        for (uint32_t id : {kGpsTime, kPosition, kPvt, kDetailedPvt, kSatellites, kPvtSatellites, kMMResult}) {
            OnItemStart(id);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh component each run: the epoch state of one input must not decide the next.
    auto component = std::make_unique<FuzzComponent>();
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start <= size) {
        const void* end = start < size ? std::memchr(text + start, '\n', size - start) : nullptr;
        const size_t stop = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : size;
        const size_t length = stop - start;
        // The parser copies at most its own line; a longer one must still be safe to offer.
        (void)cvnNMEA_ChecksumOk(text + start, length);
        (void)component->NmeaParser().Parse(text + start, length);
        start = stop + 1;
    }
    return 0;
}
