// Writes the seed corpora of the store's fuzzers: query texts of the list screens, and block
// files holding strips, name pools, data-file slots and a grid with split cells, also with an
// identifier counter its table cannot back.
#include "UGDS.h"
#include "UgdsCellGrid.h"
#include "UgdsFormat.h"
#include "UgdsFuzzStore.h"
#include "UgdsStrips.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Write(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// A store with `points` waypoints in the grid and their tables, written out and copied.
bool WriteStore(const std::string& target, int points)
{
    const std::string bin = UgdsFuzz::DeviceRoot() + "/" + UgdsFuzz::kBinHost;
    std::filesystem::remove(bin);
    UgdsApi api;
    if (api.Create() != 1 || api.Init(UgdsFuzz::Params()) != 1)
        return false;
    UGDS& engine = *api.Engine();
    {
        UgdsLock lock(engine.Lock());
        engine.StartSession();
        UgdsStrips& strips = engine.Strips();
        for (int i = 0; i < points; ++i) {
            const UgdsManager::UgdsID_t id = engine.IDTEntryCreate(UGDS_Object_e::Waypoint);
            UgdsCellPoint point;
            point.lon = static_cast<uint32_t>(0x1000000u * (i % 97) + 12345u * i);
            point.lat = static_cast<uint32_t>(0x800000u * (i % 61) + 777u * i);
            point.id = id;
            const std::u16string name = u"Point " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            std::copy(name.begin(), name.end(), point.name);
            uint32_t reference = 0;
            if (CPI_PlaceNewCPToCell(engine, reference, point) == 1) {
                CSmart_IDT_Entry entry(engine, id);
                entry.SetCellReference(reference);
            }
            strips.TM0_Add(0, id);
            strips.TM2_Add(2, static_cast<uint32_t>(i % 7), id);
            strips.TM3_Add(3, name.c_str(), id);
            strips.TM1_Add(1, static_cast<uint32_t>(i % 3), id);
            engine.SetAddU32(216, engine.AddU32(216) + 1);
        }
        for (int i = 0; i < points / 10; ++i)
            strips.XmlSlotAlloc();
        engine.EndSession();
    }
    api.DeInit();
    std::error_code error;
    std::filesystem::copy_file(bin, target, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

// A copy of a written store whose word of the add header holds value.
bool WriteDamaged(const std::string& source, const std::string& target, uint32_t word, uint32_t value)
{
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = UgdsFormat::kAddHeaderOffset + word;
    if (bytes.size() < at + 4)
        return false;
    std::memcpy(bytes.data() + at, &value, 4);
    return Write(target, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <query corpus> <block file corpus>\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < 3; ++i) {
        std::error_code error;
        std::filesystem::create_directories(argv[i], error);
    }
    const std::u16string queries[] = {
        u"SEARCH(Waypoints),SORT_BY(NAME)",
        u"SEARCH(Geocaches),SORT_BY(NEAREST(48.5, -3.25))",
        u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME_OR_ID(\"GC1A2B\")",
        u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(found|not_found)&SIZE(micro)&TYPE(3|5)",
        u"search(prev_dests), sort_by(date), home_first",
        u"SEARCH(TRACKS),SORT_BY(DATE),TIME_BEGIN(2009-05-10T12:30:15Z)&TIME_END(2010-01-01T00:00:00Z)",
        u"SEARCH (CATEGORIES), SORT_BY (NAME), PARENT_CATEGORY_ID(1040)",
    };
    int written = 0;
    for (const std::u16string& q : queries) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(written++) + ".bin";
        if (!Write(path, q.data(), q.size() * 2)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    for (int points : {0, 40, 400}) {
        const std::string path = std::string(argv[2]) + "/store" + std::to_string(points) + ".bin";
        if (!WriteStore(path, points)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // The waypoint counter (word 168) far past its table, and just past its one block: the
    // start-up drops the points of the store's empty data-file slots by walking every number.
    const std::string source = std::string(argv[2]) + "/store40.bin";
    for (uint32_t counter : {0xFFFFFFFFu, 0x10000000u, 257u}) {
        const std::string path = std::string(argv[2]) + "/counter" + std::to_string(counter) + ".bin";
        if (!WriteDamaged(source, path, 168, counter)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
