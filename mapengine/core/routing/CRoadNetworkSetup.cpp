#include "CRoadNetworkSetup.h"

#include "CRoutingConfig.h"
#include "EngMemory.h"
#include "RoutingMapConfigServices.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"

#include <cstring>
#include <vector>

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kNumberMask = 0x1FFF;   // bits 0-12 of words 2 and 3

void TakeFlags(uint16_t word, int* flags)
{
    flags[0] = (word >> 13) & 1;
    flags[1] = (word >> 14) & 1;
    flags[2] = (word >> 15) & 1;
}

}  // namespace

int CRoadNetworkSetup::FillLayerTable(CMapStepContext& context)
{
    const CRoadNetworkHeader* header = context.GetRoadNetworkHeader();
    if (header == nullptr || header->layerEntries == nullptr)
        return 1;
    // The count comes from map data: never read past the entries that are there.
    uint32_t count = header->layerCount;
    const size_t available = header->layerEntryBytes / CRoadNetworkHeader::kLayerEntryBytes;
    if (count > available)
        count = static_cast<uint32_t>(available);

    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    std::vector<CRoutableLayerEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* raw = header->layerEntries + static_cast<size_t>(i) * CRoadNetworkHeader::kLayerEntryBytes;
        const uint16_t word1 = ReadU16(raw + 6);
        const uint16_t word2 = ReadU16(raw + 8);
        const uint16_t word3 = ReadU16(raw + 10);
        CRoutableLayerEntry& e = entries[i];
        e.layerId = word1 & 0x7F;
        e.level = (word1 >> 7) & 0x7;
        e.value = ReadU32(raw);
        e.value16 = ReadU16(raw + 4);
        e.number2 = word2 & kNumberMask;
        e.number3 = word3 & kNumberMask;
        e.speedCategory = (word1 >> 10) & 0x7;
        e.speed = config != nullptr ? static_cast<double>(config->settings.speeds[e.speedCategory]) : 0.0;
        TakeFlags(word1, &e.flags[0]);
        TakeFlags(word2, &e.flags[3]);
        TakeFlags(word3, &e.flags[6]);
    }
    context.SetRoutableLayers(entries.data(), count);
    return 1;
}

int CRoadNetworkSetup::ConvertLength(CMapStepContext& context)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config != nullptr && config->mapService != nullptr)
        context.SetDistance(config->mapService->LengthToDistance(context.GetStoredLength()));
    return 1;
}

int CRoadNetworkSetup::FormatRestrictions(CMapStepContext& context)
{
    for (int list = 0; list < 2; ++list) {
        const uint32_t count = context.GetRestrictionCount(list);
        for (uint32_t i = 0; i < count; ++i) {
            CCodedRestriction* r = context.GetRestriction(list, i);
            if (r == nullptr || r->code == nullptr || r->code[0] == '\0')
                continue;
            // The flags sit in the second and third characters; a shorter code has them off.
            r->firstFlag = r->code[1] == 'Y';
            r->secondFlag = r->code[1] != '\0' && r->code[2] == 'Y';
            context.FormatTimeRestrictionText(*r, r->text, sizeof r->text);
        }
    }
    return 1;
}

int CRoadNetworkSetup::ReadLevelRecords(CMapStepContext& context)
{
    if (context.GetRoadNetworkHeader() != nullptr)
        context.ReadLevelRecords();
    return 1;
}

int CRoadNetworkSetup::CopyNetworkTable(CMapStepContext& context)
{
    const CRoadNetworkHeader* header = context.GetRoadNetworkHeader();
    if (header == nullptr || !header->hasExtraTable || header->extraCount == 0)
        return 1;
    auto* entries = static_cast<CNetworkTableEntry*>(EngAlloc(sizeof(CNetworkTableEntry) * header->extraCount));
    if (entries == nullptr)
        return 1;   // no table: routing goes without it as for a map that has none
    context.CopyNetworkTable(entries, header->extraCount);
    context.SetNetworkTable(entries, header->extraCount);
    return 1;
}
