// What feature picking reads of the map service's picker: the features within a square around
// a flat view point, each with the facts a pick result shows, and the result record itself.
// The map view's own picker stands behind MapServiceFeaturePicker; a test may put another in
// its place.
#pragma once

#include "ScreenPoint.h"

#include <array>
#include <cstdint>
#include <string>

class CPicker;

// One feature under the tapped point, for the map's information pop-ups; the caller's.
struct PickedFeature {
    int32_t category = 0;               // 11 point, 12 area, 13 line, 15 text, 16 spot ...
    // The map service's identifier: its 8 bytes (cell, record with the engine layer in the high
    // half) a feature handle takes, then the feature's map.
    std::array<int32_t, 3> extent{};
    int32_t objectNumber = 0;           // the key against duplicates
    int32_t typeCode = 0;
    uint16_t brandNumber = 0;
    uint16_t nameKind = 0;              // category 16 only
    uint16_t nameFlags = 0;             // category 16 only
    double x = 0.0;                     // longitude, degrees
    double y = 0.0;                     // latitude, degrees
    std::u16string description;
    std::u16string layerName;
};

// A picked feature as the picker describes it. Texts are 8-bit in the map's code page and stay
// the picker's until its next pick or Clear; none where the feature has no such text.
struct PickCandidate {
    int32_t category = 0;
    std::array<int32_t, 3> extent{};
    int32_t objectNumber = -1;
    uint16_t typeCode = 0;
    uint16_t brandNumber = 0;
    uint8_t nameKind = 0;
    uint8_t nameFlags = 0;
    const char* description = nullptr;
    const char* layerName = nullptr;
    // The feature's bounding box in the view plane: x0, y0, x1, y1 (y minus the latitude).
    std::array<double, 4> box{};
};

class FeaturePicker {
public:
    virtual ~FeaturePicker() = default;
    // Collects the features within the square of half-size radius; their count.
    virtual int32_t PickAt(ScreenPoint point, int32_t radius) = 0;
    // False outside the count.
    virtual bool GetAt(int32_t index, PickCandidate* out) = 0;
    // A text of the index-th feature in UTF-16, by its map's code page.
    virtual std::u16string Decode(int32_t index, const char* text) = 0;
    virtual void Clear() = 0;
};

// The map view's own picker. The engine's map data hold no brand numbers of picked features:
// those come out 0.
class MapServiceFeaturePicker final : public FeaturePicker {
public:
    explicit MapServiceFeaturePicker(CPicker& picker) : m_picker(picker) {}
    int32_t PickAt(ScreenPoint point, int32_t radius) override;
    bool GetAt(int32_t index, PickCandidate* out) override;
    std::u16string Decode(int32_t index, const char* text) override;
    void Clear() override;

private:
    CPicker& m_picker;
};
