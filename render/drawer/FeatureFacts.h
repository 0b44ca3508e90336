// What the feature drawing reads of one feature of the map service: its codes and colours, its
// label identity, its annotation part, its shapes and extents, its embedded icon and its text.
// The drawer reads every feature through one such reader; the map service's own is
// MapServiceFeatureFacts, which answers "none" for what this engine's map data does not hold.
#pragma once

#include "CFeatureLabelRecord.h"
#include "CViewTransform.h"
#include "MapLabelLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFeatureHandle;
class CShapeSet;

// The anchored-text record of an annotation: a marker flag, the text's offset from the point and
// where it stands (0 to 8: column p mod 3, row p / 3).
struct AnchoredTextRecord {
    uint8_t marker = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t position = 0;
    std::string text;  // 8-bit, the map's code page
};

// A light sector: from start to end in degrees, with the light's colour code.
struct LightSectorRecord {
    static constexpr uint32_t kNoColour = 14;
    int16_t start = 0;
    int16_t end = 0;
    uint32_t colour = kNoColour;
};

// A map-embedded icon: two planes of bitsPerPixel bits a pixel, rows of ceil(width * bits / 8)
// bytes, and the hotspot.
struct FeatureIconData {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    std::vector<uint8_t> dataPlane;
    std::vector<uint8_t> maskPlane;
    int16_t hotspotX = 0;
    int16_t hotspotY = 0;
};

// A free text of the map: its text kind, its 8-bit text and where the view places it (the box in
// map units and the anchor code; the name is not used).
struct FeatureTextLabel {
    int32_t kind = 0;
    std::string text;
    CFeatureLabelRecord placement;
};

class FeatureFacts {
public:
    // Kinds of a feature's annotation part.
    static constexpr int32_t kAnnotationText = 0;
    static constexpr int32_t kAnnotationAnchored = 3;
    static constexpr int32_t kAnnotationLight = 4;
    static constexpr int32_t kAnnotationNone = 5;

    virtual ~FeatureFacts() = default;

    virtual uint16_t TypeCode(CFeatureHandle& feature) = 0;
    // The colour number of the attribute record; 7 without one.
    virtual int32_t ColourNumber(CFeatureHandle& feature) = 0;
    // The map's own colour (0x00BBGGRR) of colour numbers 256 to 263; -1 otherwise.
    virtual int32_t MapColour(CFeatureHandle& feature) = 0;
    // The feature class the symbol set's overrides are kept by.
    virtual int32_t FeatureClass(CFeatureHandle& feature) = 0;
    // 0 when the feature has no label.
    virtual int32_t LabelType(CFeatureHandle& feature) = 0;
    virtual MapLabelKey LabelKey(CFeatureHandle& feature) = 0;

    virtual bool HasAnnotation(CFeatureHandle& feature) = 0;
    virtual int32_t AnnotationKind(CFeatureHandle& feature) = 0;
    // The index-th text of the annotation (0 the first, 1 the second); false when it has none.
    virtual bool AnnotationText(CFeatureHandle& feature, int32_t index, std::string* out) = 0;
    virtual bool AnchoredText(CFeatureHandle& feature, AnchoredTextRecord* out) = 0;
    virtual bool LightSector(CFeatureHandle& feature, LightSectorRecord* out) = 0;
    // The two values of an area's depth record.
    virtual bool DepthRecord(CFeatureHandle& feature, double* first, double* second) = 0;

    // The screen shapes at a level of detail (0 full, 3 reduced); none when they cannot be built.
    virtual const CShapeSet* Shapes(CFeatureHandle& feature, int32_t level) = 0;
    // The first and the last point of the full geometry, as the view transform takes them.
    virtual bool GeometryEnds(CFeatureHandle& feature, MapPoint* first, MapPoint* last) = 0;
    // What identifies the geometry a label lies on, compared field by field across frames.
    virtual std::array<int32_t, 3> GeometryExtent(CFeatureHandle& feature) = 0;
    // The bounding box, as the view transform takes it.
    virtual bool Bounds(CFeatureHandle& feature, MapBox* out) = 0;

    // Icon code - 256 in the low 16 bits, the map index in the high 16 bits; -1 without an icon.
    virtual int32_t IconNumber(CFeatureHandle& feature) = 0;
    virtual bool IconData(CFeatureHandle& feature, FeatureIconData* out) = 0;

    // The brand of a point of interest; -1 without one.
    virtual int32_t BrandNumber(CFeatureHandle& feature) = 0;

    // The text of a text feature; false when it has none.
    virtual bool TextLabel(CFeatureHandle& feature, FeatureTextLabel* out) = 0;

    // An 8-bit text of the feature's map in UTF-16, zero-terminated within units.
    virtual void Decode(CFeatureHandle& feature, const char* text, char16_t* out, size_t units) = 0;
};

// The reader over the map service's feature handles. This engine's map data carries no
// annotation parts, depth records, brands or embedded icon planes: those read as none.
class MapServiceFeatureFacts final : public FeatureFacts {
public:
    static MapServiceFeatureFacts& Instance();

    uint16_t TypeCode(CFeatureHandle& feature) override;
    int32_t ColourNumber(CFeatureHandle& feature) override;
    int32_t MapColour(CFeatureHandle& feature) override;
    int32_t FeatureClass(CFeatureHandle& feature) override;
    int32_t LabelType(CFeatureHandle& feature) override;
    MapLabelKey LabelKey(CFeatureHandle& feature) override;
    bool HasAnnotation(CFeatureHandle&) override { return false; }
    int32_t AnnotationKind(CFeatureHandle&) override { return kAnnotationNone; }
    bool AnnotationText(CFeatureHandle&, int32_t, std::string*) override { return false; }
    bool AnchoredText(CFeatureHandle&, AnchoredTextRecord*) override { return false; }
    bool LightSector(CFeatureHandle&, LightSectorRecord*) override { return false; }
    bool DepthRecord(CFeatureHandle&, double*, double*) override { return false; }
    const CShapeSet* Shapes(CFeatureHandle& feature, int32_t level) override;
    bool GeometryEnds(CFeatureHandle& feature, MapPoint* first, MapPoint* last) override;
    bool Bounds(CFeatureHandle& feature, MapBox* out) override;
    std::array<int32_t, 3> GeometryExtent(CFeatureHandle& feature) override;
    int32_t IconNumber(CFeatureHandle& feature) override;
    bool IconData(CFeatureHandle&, FeatureIconData*) override { return false; }
    bool TextLabel(CFeatureHandle& feature, FeatureTextLabel* out) override;
    int32_t BrandNumber(CFeatureHandle&) override { return -1; }
    void Decode(CFeatureHandle& feature, const char* text, char16_t* out, size_t units) override;
};
