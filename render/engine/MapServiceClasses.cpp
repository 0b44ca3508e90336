#include "MapServiceClasses.h"

#include "CElevationAccess.h"
#include "CFeatureAccess.h"
#include "CMapList.h"
#include "CMapView.h"

MapServiceClasses::MapServiceClasses(const CMapList* list, const CElevationAccess* elevation)
    : m_list(CFeatureAccess::MapListOr(list)), m_elevation(elevation)
{
}

MapServiceClasses::MapServiceClasses(CMapView& view)
    : MapServiceClasses(view.GetFeatureAccess().MapList(), &view.GetElevationAccess())
{
}

int32_t MapServiceClasses::ClassCount() const { return m_list != nullptr ? m_list->GetItemCount() : 0; }

bool MapServiceClasses::DescribeClass(int32_t index, MapClassDescription* out)
{
    if (out == nullptr || index < 0 || index >= ClassCount())
        return false;
    const auto layer = static_cast<uint16_t>(index);
    CMapLayerInfo info;
    m_list->GetLayerInfo(info, layer);
    *out = MapClassDescription{};
    out->type = info.geometryClass == 1 || info.geometryClass == 2 ? info.geometryClass : 0;
    for (uint16_t m = 0; m < m_list->GetMapCount(); ++m) {
        CMapSummary map;
        m_list->GetMapInfo(map, m);
        if (layer < map.firstLayer || layer - map.firstLayer >= map.layerCount)
            continue;
        if (const CMapInfoEntry* entry = m_list->FindMapByIndex(m))
            out->firstName = entry->GetLayerId(static_cast<uint16_t>(layer - map.firstLayer));
        break;
    }
    return true;
}

bool MapServiceClasses::HasElevation()
{
    return m_elevation != nullptr && m_elevation->IsValid() && m_elevation->GetLevelCount() > 0;
}
