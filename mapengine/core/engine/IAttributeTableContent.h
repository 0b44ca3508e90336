// What the attribute table holds of the address and place database: the layers as the name
// services see them, their name groups and data-record decoders, and the state list. The
// database builds it while the map configuration is read; the table owns it and frees it when
// it is cleared. Read-only once the configuration is read.
#pragma once

#include <cstdint>

class INameGroupTable;

// What GetLayerInfo gives of one layer.
struct CAttributeLayerInfo {
    static constexpr uint8_t kNoKind = 24;

    int16_t dataRecord = -1;
    int16_t nameGroup = -1;
    int16_t column = -1;
    int16_t index = -1;
    int16_t tableIndex = -1;   // the layer's address table within its database
    uint8_t kind = kNoKind;
    bool flag = false;
};

struct CAttributeValue {
    bool ok = false;
    uint32_t value = 0;
};

class IAttributeTableContent {
public:
    virtual ~IAttributeTableContent() = default;

    // False (info left as it is) for a layer beyond the descriptors.
    virtual bool GetLayerInfo(uint16_t layer, CAttributeLayerInfo& out) const = 0;
    virtual INameGroupTable* GetGroup(uint32_t index) const = 0;
    virtual CAttributeValue DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code,
                                        uint32_t code2, bool raw) const = 0;
    // The abbreviation of a state code; "" when there is none.
    virtual const char* StateText(int32_t code) const = 0;
};
