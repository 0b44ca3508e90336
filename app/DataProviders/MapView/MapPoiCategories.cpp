// The map engine's headers come before any Qt header: some have members named "slots".
#include "CLayerAccess.h"
#include "CMapSession.h"

#include "MapPoiCategories.h"

#include "MapDrawInterface.h"
#include "POIVisibilityFilter.h"

#include <algorithm>
#include <vector>

namespace MapPoiCategories {

namespace {

// A table's places' layers, each once, as the layer object the layer items bind.
class TableLayers final : public ILayerTypeProvider {
public:
    explicit TableLayers(PoiTableRef table)
    {
        for (uint16_t c = 0; table != nullptr && c < table->count; ++c) {
            const SessionPoiCategory& category = table->categories[c];
            for (uint16_t i = 0; category.layers != nullptr && i < category.layerCount; ++i) {
                if (std::find(m_layers.begin(), m_layers.end(), category.layers[i]) == m_layers.end())
                    m_layers.push_back(category.layers[i]);
            }
        }
    }
    bool IsEmpty() const { return m_layers.empty(); }
    int GetLayerTypes(void*, LayerTypeList* out) override
    {
        if (out == nullptr || m_layers.empty())
            return 0;
        out->count = static_cast<uint32_t>(m_layers.size());
        out->types = m_layers.data();
        out->offset = 0;
        return 1;
    }

private:
    std::vector<uint16_t> m_layers;
};

std::vector<PoiTableRef> Tables()
{
    IPoiTableDirectory* directory = GetPoiTableDirectory();
    return directory != nullptr ? directory->GetTables() : std::vector<PoiTableRef>{};
}

// An id whose item is none: every category of the table hidden.
constexpr int32_t kNoCategory = 0;

}  // namespace

bool ShowAll(MapDrawInterface& draw)
{
    bool any = false;
    for (PoiTableRef table : Tables()) {
        TableLayers layers(table);
        if (layers.IsEmpty())
            continue;
        draw.ShowObjectItems(nullptr, 0, &layers, 0);
        any = true;
    }
    return any;
}

bool ShowKept(MapDrawInterface& draw, const POIVisibilityFilter& filter)
{
    if (filter.IsAll())
        return ShowAll(draw);
    bool any = false;
    for (PoiTableRef table : Tables()) {
        TableLayers layers(table);
        if (layers.IsEmpty())
            continue;
        const QList<int32_t> codes = filter.GetCodes(filter.FindTable(table));
        if (codes.isEmpty()) {
            draw.ShowObjectItems(&kNoCategory, 1, &layers, 0);
            continue;
        }
        // Each code is a category (low half, from 1) and one of its subcategories (high
        // half, from 1; 0 all of them), as the layer items count theirs.
        const std::vector<int32_t> ids(codes.begin(), codes.end());
        draw.ShowObjectItems(ids.data(), static_cast<int32_t>(ids.size()), &layers, 0);
        any = true;
    }
    return any;
}

void HideAll(MapDrawInterface& draw)
{
    for (PoiTableRef table : Tables()) {
        TableLayers layers(table);
        if (!layers.IsEmpty())
            draw.ShowObjectItems(&kNoCategory, 1, &layers, 0);
    }
}

}  // namespace MapPoiCategories
