// Base classes of the overlay items the map view provider hands to the engine (tracks, routes,
// waypoints, the position marker), and the part records an item fills one record at a time.
#pragma once

#include "AttributeBlob.h"
#include "SymbolVariants.h"

#include <cstdint>

// One record of an item: blob, id and a second value, then the layout's own fields.
class OverlayPart {
public:
    virtual ~OverlayPart() = default;
    // keepData set: as Reset(keepData); then the layout's own fields become 0.
    virtual void Clear(bool keepData);
    // freeData set: the blob's data goes; the blob's kind, id and value become 0 either way.
    virtual void Reset(bool freeData);

    AttributeBlob blob;
    int32_t id = 0;
    int32_t value = 0;

protected:
    virtual void ClearOwn() = 0;
};

// A record's style list: one style per zoom level (SymbolVariants::ForLevel picks it).
// Points are pairs of unsigned 32-bit words for map units (format 1), else double pairs, as the
// item's format says. Map-unit words reach the plane through the item's box (GetBox onto
// GetReferenceBox, the world when it has none), as the user store's units do.

// Kind 2 (point symbols): one point, its symbol per zoom level and a label.
class OverlayPartA : public OverlayPart {
public:
    int32_t mapPoint[2] = {};
    double point[2] = {};
    SymbolVariants styles;
    const char16_t* label = nullptr;  // none or empty: no label

protected:
    void ClearOwn() override;
};

// A vector symbol's shape point, in pixels about the record's point; z is a height.
struct OverlayShapePoint {
    int32_t x = 0, y = 0, z = 0;
};

// Kind 3 (vector symbol): one point and the shape drawn there, turned to the heading.
class OverlayPartB : public OverlayPart {
public:
    int32_t mapPoint[2] = {};
    double point[2] = {};
    int32_t heading = 0;  // degrees
    const OverlayShapePoint* shape = nullptr;
    int32_t shapeCount = 0;
    uint16_t colour = 0;  // RGB565
    uint8_t fill = 0;
    int32_t lineWidth = 0;

protected:
    void ClearOwn() override;
};

// Kind 0 (polyline): points, the line style per zoom level and a label along the line.
class OverlayPartC : public OverlayPart {
public:
    const void* points = nullptr;
    int32_t count = 0;
    SymbolVariants styles;
    const char16_t* label = nullptr;

protected:
    void ClearOwn() override;
};

// Kind 1 (area): points, the area style per zoom level and the edge flags (none: every edge).
class OverlayPartD : public OverlayPart {
public:
    const void* points = nullptr;
    int32_t count = 0;
    SymbolVariants styles;
    const uint8_t* edgeFlags = nullptr;

protected:
    void ClearOwn() override;
};

class MapDrawItem {
public:
    MapDrawItem() = default;
    virtual ~MapDrawItem() = default;
    MapDrawItem(const MapDrawItem&) = delete;
    MapDrawItem& operator=(const MapDrawItem&) = delete;

    // The item's own coordinate box (west, north, east, south), which the renderer maps onto
    // the reference box; 0 when it has none.
    virtual int32_t GetBox(double box[4]) const;
    virtual int32_t GetReferenceBox(double box[4]) const;
    // Before the records are walked: the visible area, the zoom level index and the engine's
    // home position words. 0 declines the frame.
    virtual int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) = 0;
    virtual void Finish() = 0;
};

// The four kinds. Next fills the part record of the item's kind; 0 at the item's end.
class MapDrawKindItem : public MapDrawItem {
public:
    enum Kind : uint8_t { kStyled = 0, kArea = 1, kPoint = 2, kSymbol = 3 };
    enum Format : uint8_t { kGeographic = 0, kMapUnits = 1, kProjected = 2 };

    virtual int32_t Next(OverlayPart* part) = 0;
    uint8_t GetItemKind() const { return m_kind; }
    uint8_t GetItemFormat() const { return m_format; }

protected:
    MapDrawKindItem(uint8_t kind, uint8_t format) : m_kind(kind), m_format(format) {}

private:
    uint8_t m_kind;
    uint8_t m_format;
};

class MapDrawStyledItem : public MapDrawKindItem {
public:
    explicit MapDrawStyledItem(uint8_t format) : MapDrawKindItem(kStyled, format) {}
};

class MapDrawAreaItem : public MapDrawKindItem {
public:
    explicit MapDrawAreaItem(uint8_t format) : MapDrawKindItem(kArea, format) {}
};

class MapDrawPointItem : public MapDrawKindItem {
public:
    static constexpr int32_t kMaxReference = 4;
    MapDrawPointItem(uint8_t format, int32_t reference)
        : MapDrawKindItem(kPoint, format), m_reference(reference < kMaxReference ? reference : kMaxReference) {}
    // What the drawer hands to the item's cluster record.
    int32_t GetReference() const { return m_reference; }

protected:
    // For an item whose detail follows the zoom level; kept as the constructor keeps it.
    void SetReference(int32_t reference) { m_reference = reference < kMaxReference ? reference : kMaxReference; }

private:
    int32_t m_reference;
};

class MapDrawSymbolItem : public MapDrawKindItem {
public:
    explicit MapDrawSymbolItem(uint8_t format) : MapDrawKindItem(kSymbol, format) {}
};
