#include "CNearestRoadFilter.h"

#include "CLayerRecordField.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"

namespace {

constexpr uint32_t kPedestrian = 33;        // "AR_PEDEST"
constexpr uint8_t kClassCodePresent = 0x04; // bit 2 of the attribute mask
constexpr uint32_t kKeepAll = 3;

}  // namespace

int NearestRoadFilter(const CRoadFeatureRecordDecoder& d, uint32_t g, uint32_t t, IRoadLayerTypes* types)
{
    if (t == kKeepAll) {
        return 0;
    }
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || d.key.mapIndex >= config->records.size() || g >= kRoutingMaxGroups) {
        return 1;
    }
    const CMapRoutingRecord& record = config->records[d.key.mapIndex];
    if ((t == 0 || t == 2) && record.layerDirections[g] != CMapRoutingRecord::kDirBoth) {
        if ((d.attributes.mask & kClassCodePresent) != 0) {
            if ((d.attributes.classByte & 3) != 0) {
                return 0;
            }
        } else {
            uint32_t type = d.typeByte;
            uint32_t count = 0;
            const uint16_t* entries = types != nullptr ? types->TypeEntries(d.key, &count) : nullptr;
            if (entries != nullptr && type < count) {
                type = entries[type];
            }
            const int32_t nonRoutable = g < 10 ? config->settings.nonRoutable[g] : 0;
            if (static_cast<int32_t>(type) != nonRoutable) {
                return 0;
            }
        }
    }
    if (t != 1 && t != 2) {
        return 1;
    }
    if (record.mainByteTable[kPedestrian].bitOffset == RouteAttributeEntry::kNotInLayout) {
        return 1;
    }
    CLayerNameField field;
    field.Init(&record, &d.recordByte);
    return field.GetValue(kPedestrian) != 0 ? 0 : 1;
}

CNearestRoadSearch::Filter MakeNearestRoadFilter(IRoadLayerTypes* types)
{
    return [types](CRecordDecoder& decoder, uint32_t groupLevel, uint32_t searchType) {
        const auto* road = dynamic_cast<const CRoadFeatureRecordDecoder*>(&decoder);
        return road != nullptr ? NearestRoadFilter(*road, groupLevel, searchType, types) : 1;
    };
}
