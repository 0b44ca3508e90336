// libFuzzer target of the store's opening: the input is UGDS.BIN. The store either takes the
// file or rebuilds it; then strips, tables, slots and the grid are read and changed. No value
// of the file may make it read or write out of bounds.
#include "UgdsFuzzStore.h"

#include "cvnHost.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = UgdsFuzz::DeviceRoot() + "/" + UgdsFuzz::kBinHost;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UgdsApi api;
    if (api.Create() != 1)
        return 0;
    const UgdsInitParams_t params = UgdsFuzz::Params();
    if (api.Init(params) == 1)
        UgdsFuzz::Exercise(api);
    api.DeInit();
    return 0;
}
