// What the map legends use of the running engine: style tables of the decoders, the facts of
// the open maps' layers and the maps' folders, read from the engine's map data. The map
// database set installs them with the legend part's maker when it starts the engine and takes
// both out when it closes the maps.
#pragma once

#include "ILegendServices.h"

class CLegendEngineServices final : public ILegendServices {
public:
    // Installs the process-wide services and the legend part's maker unless other services
    // are installed (a test's stay).
    static void Install();
    // Takes out what Install installed; others' stay.
    static void Remove();

    // Code tokens that are semantic type names are read through the engine's names.
    IIconTable* CreateIconTable() override;
    // The place database keeps no category tables in this system: none.
    ICategoryTable* CreateCategoryTable() override { return nullptr; }
    // The engine layer's record kind, semantic type and name; the maps' class tables are not
    // kept, so no class name.
    bool GetLayerFacts(uint32_t layer, LegendLayerFacts* facts) override;
    uint32_t GetOpenMapCount() override;
    bool GetMapPaths(uint32_t map, CRefStrStd* directory, CRefStrStd* container) override;
};
