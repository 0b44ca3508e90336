// Small functions of the map engine next to its attribute table: attribute values of layer
// records, the depth limits and depth-area classes of marine charts, and the shortening of
// route numbers for highway shields.
#pragma once

#include <cstdint>

class CDbCollation;
class CNameGroupTable;

// The attribute decoder of a layer data record: turns a value (with the layer's kind and
// decoder parameter) into the final value and its type.
class IAttributeValueDecoder {
public:
    virtual ~IAttributeValueDecoder() = default;
    virtual uint32_t Decode(uint32_t value, uint8_t kind, uint32_t parameter, int16_t* outUnit, int32_t& outType) = 0;
};

// What decoding reads of a layer.
struct CAttributeLayer {
    static constexpr uint8_t kKindRouteNumber = 13;
    static constexpr uint8_t kKindPlainValue = 15;
    static constexpr uint8_t kKindTwoByteCode = 16;

    uint8_t attributeType = 0;
    uint16_t dataRecord = 0xFFFF;
    uint16_t nameGroup = 0xFFFF;
    uint32_t decoderParameter = 0;
    int16_t unit = -1;
    uint8_t kind = 0;
    int16_t tableIndex = -1;   // the layer's address table within its database; -1 none
    uint16_t column = 0;
    int16_t index = -1;
    bool flag = false;
};

struct CDecodedValue {
    bool ok;
    uint32_t value;
};

// The layers, name groups and data-record decoders of a map set, as attribute decoding sees
// them; none is owned.
struct CAttributeLayers {
    const CAttributeLayer* layers = nullptr;
    uint16_t layerCount = 0;
    const CNameGroupTable* const* groups = nullptr;
    uint32_t groupCount = 0;
    IAttributeValueDecoder* const* decoders = nullptr;   // one per data record, null none
    uint32_t decoderCount = 0;

    // Kind 16 joins the two codes; otherwise (unless raw) the 8-bit code picks a value item
    // of the layer's name group. With outType or outUnit the layer's type and unit are given,
    // and type-1 or kind-16 layers (not kind 15) pass the value through their decoder.
    CDecodedValue DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code, uint32_t code2,
                              bool raw) const;
};

// Depths at or above this are unknown.
constexpr double kUnknownDepth = 214748364.6;

class CDepthSettings {
public:
    void SetLimit1(double value);
    void SetLimit2(double value);
    void SetLimit3(double value);
    void SetLimit4(double value);

    bool IsContourHidden(double depth) const;

    double limit1 = 0.0;
    double limit2 = 20.0;
    double limit3 = 0.0;
    double limit4 = 10.0;
    double previousLimit2 = 20.0;
    double previousLimit4 = 10.0;
    int32_t mode = 0;
    bool disabled = false;
};

// A depth filter of two flags and a value.
struct CDepthValueFilter {
    bool limited = false;   // first flag: the value is not a limit
    bool always = false;    // second flag: every depth matches
    double value = 0.0;
    bool MatchesValue(double depth) const;
};

// Area classes 0 (dry), 1 (shallow), 2 (medium); false when the area gets no class.
bool ClassifyDepthArea(const CDepthSettings& settings, double depth1, double depth2, int32_t& out);
// The same, adapting limits 3 and 4 to the areas it classifies medium.
bool ClassifyDepthAreaAdaptive(CDepthSettings& settings, double depth1, double depth2, int32_t& out);

// Shortens text in place for a shield of the kind (characters counted in the collation's code
// page, the default collation's when null). False for kind 5 and for a kind-6 text without a
// known lead.
bool NormalizeRouteNumber(uint32_t kind, char* text, const CDbCollation* collation);
