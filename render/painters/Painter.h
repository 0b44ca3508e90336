// What every feature painter shares: the geometry it draws and the two base classes. A painter
// keeps only its painter set; the base objects draw nothing and serve type 0 and unknown types.
#pragma once

#include <cstdint>

class PainterSet;
struct AttributeBlob;

namespace cvnSkin {
class StyleRecord;
}

struct PainterPoint {
    int32_t x, y;
};

struct FeatureGeometry {
    const PainterPoint* points = nullptr;
    uint32_t count = 0;
    uint32_t colour = 0;        // RGB565 in the low 16 bits
    const uint8_t* edgeFlags = nullptr;  // byte i: edge i to i + 1, the last the closing edge
    const AttributeBlob* blob = nullptr;
};

class Painter {
public:
    explicit Painter(PainterSet* set) : m_set(set) {}
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    // Screen coordinates.
    virtual int32_t Draw(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style);
    // Flat view coordinates: the painter projects what it uses.
    virtual int32_t DrawProjected(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style);

protected:
    PainterSet* m_set;
};

using NullLinePainter = Painter;
using NullAreaPainter = Painter;

class SymbolPainter {
public:
    explicit SymbolPainter(PainterSet* set) : m_set(set) {}
    virtual ~SymbolPainter() = default;
    SymbolPainter(const SymbolPainter&) = delete;
    SymbolPainter& operator=(const SymbolPainter&) = delete;
    virtual int32_t Draw(const PainterPoint& point, const cvnSkin::StyleRecord* style);

protected:
    PainterSet* m_set;
};

// The painter of a type, or null when it cannot be allocated.
Painter* CreateLinePainter(int32_t type, PainterSet* set);
Painter* CreateAreaPainter(int32_t type, PainterSet* set);
SymbolPainter* CreateSymbolPainter(int32_t type, PainterSet* set);

// Line type 9: direction arrows along the line. The painter set's perspective byte, not the
// operation called, decides whether the arrows are projected.
class DirectionArrowLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style) override;
    int32_t DrawProjected(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style) override;
};
