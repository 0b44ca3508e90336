// The records of a small object map (map type 7) as a session's layer state reads them: slot
// 0 a point layer (kind 11), slot 1 an object layer (kind 12), one layer type over both, and
// each slot's model and texture file numbers. The records point into the object itself, so it
// is neither copied nor moved.
#pragma once

#include "CImageList.h"
#include "ILayerStateSources.h"

#include <cstdint>

namespace cvnMapTesting {

struct ObjectMapRecords {
    static constexpr uint16_t kPointSlot = 0;
    static constexpr uint16_t kObjectSlot = 1;

    ObjectMapRecords()
    {
        data.slots = slots;
        data.slotCount = 2;
        data.types = types;
        data.typeCount = 1;
        data.maps = &map;
        data.mapCount = 1;
        data.itemTypes = &itemTypes;
        data.defaults = defaults;
        packages.files = files;
        packages.count = 2;
    }
    ObjectMapRecords(const ObjectMapRecords&) = delete;
    ObjectMapRecords& operator=(const ObjectMapRecords&) = delete;

    LayerSlotRecord slots[2] = {{"points", 1, 11, 0, 0, 0xFFFF, 0}, {"objects", 1, 12, 0, 0, 0xFFFF, 0}};
    uint16_t typeSlots[2] = {kPointSlot, kObjectSlot};
    LayerTypeRecord types[1] = {{"buildings", 1, 0, 0, typeSlots, 2}};
    // The map image flag set: the map's own image is "1:0".
    LayerMapRecord map{LayerMapRecord::kObjectMap, 0, 2, 1, {}};
    LayerItemTypeTable itemTypes{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults[2] = {1, 1};
    // Per slot: model file, texture file.
    uint8_t files[2][2] = {{0, 0}, {0, 1}};
    ModelPackageTable packages;
    LayerStateMapData data{};
};

}  // namespace cvnMapTesting
