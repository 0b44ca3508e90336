// libFuzzer target of the reading driver: the input is a text in memory, read by a GPX-like
// reader; the run must end with a result and an error word the driver gives.
#include "UGDS.h"
#include "XmlFuzzReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static UGDS engine;
    engine.SetError(0, 0);
    uint32_t deleted = 0;
    XmlFuzzReader reader(&engine, static_cast<int64_t>(size));
    reader.text_ = data;
    reader.textLength_ = size;
    reader.deletedChars_ = &deleted;
    const int result = reader.Run(XmlMode::kPointText);
    const int error = engine.LastError();
    // The number of points read, or -1.
    if (result < -1 || (result > 0 && static_cast<size_t>(result) > size))
        std::abort();
    if (result == -1 && error != UGDS_ERR_XML && error != UGDS_ERR_WRONG_DATA)
        std::abort();
    if (deleted > size)
        std::abort();
    return 0;
}
