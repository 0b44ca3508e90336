#include "UgdsFuzzStore.h"

#include "UGDS.h"
#include "UgdsCellGrid.h"
#include "UgdsHeap.h"
#include "UgdsStrips.h"
#include "cvnHost.h"

#include <cstdlib>
#include <filesystem>

namespace UgdsFuzz {

const std::string& DeviceRoot()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnUgdsFuzz.XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        std::string path = made ? made : "/tmp";
        std::filesystem::create_directories(path + "/HDD/USR");
        cvnHost::SetDeviceRoot(path);
        // The store's messages are many and say nothing the fuzzer needs.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        return path;
    }();
    return root;
}

UgdsInitParams_t Params()
{
    UgdsInitParams_t params;
    params.binFile = kBinPath;
    params.mountedStorages = 0xF;
    return params;
}

void Exercise(UgdsApi& api)
{
    UGDS& engine = *api.Engine();
    UgdsStrips& strips = engine.Strips();
    {
        UgdsLock lock(engine.Lock());
        for (int strip = 2; strip <= UgdsStrips::kStrips; ++strip) {
            const void* data = strips.StripGetConst(strip);
            strips.StripFree(data);
        }
        strips.TM3_Find(14, u"Name");
        uint32_t* ids = nullptr;
        if (strips.TM3_GetRange(3, u"A", u"Z", ids) >= 0)
            UgdsHeap::Free(ids);
        for (uint32_t slot = strips.XmlSlotNext(1); slot != 0; slot = strips.XmlSlotNext(slot + 1))
            strips.XmlSlotFind(u"\\HDD\\USR\\x.gpx");
    }
    for (double scale : {0.0, double(1u << 20)}) {
        CP_BeginSearch(engine, -180, 90, 180, -90, 0, 0, 0, 0, scale, 0);
        for (int i = 0; i < 100000 && CP_GetNext(engine) != nullptr; ++i) {
        }
        CP_EndSearch(engine);
    }
    for (uint32_t n = 1; n <= 64; ++n) {
        UgdsCellPoint point;
        CP_GetShortInfo(engine, UgdsIds::Make(UGDS_Object_e::Waypoint, n), point);
    }
    // A change on top of whatever was read.
    UgdsLock lock(engine.Lock());
    if (engine.StartSession() == 1) {
        strips.TM0_Add(0, 0x10);
        strips.TM3_Add(3, u"Fuzz", 0x10);
        uint32_t reference = 0;
        UgdsCellPoint point;
        point.lon = 1u << 29;
        point.lat = 1u << 30;
        point.id = 0x10;
        if (CPI_PlaceNewCPToCell(engine, reference, point) == 1)
            CPI_DeleteCPFromCell(engine, reference);
        engine.EndSession();
    }
}

}  // namespace UgdsFuzz
