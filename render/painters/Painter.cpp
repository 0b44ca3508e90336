#include "Painter.h"

#include <new>

int32_t Painter::Draw(const FeatureGeometry&, const cvnSkin::StyleRecord*) { return 0; }

int32_t Painter::DrawProjected(const FeatureGeometry&, const cvnSkin::StyleRecord*) { return 0; }

int32_t SymbolPainter::Draw(const PainterPoint&, const cvnSkin::StyleRecord*) { return 0; }

// The typed painters join these factories as they are built; until then every type is the base.
Painter* CreateLinePainter(int32_t, PainterSet* set) { return new (std::nothrow) NullLinePainter(set); }

Painter* CreateAreaPainter(int32_t, PainterSet* set) { return new (std::nothrow) NullAreaPainter(set); }

SymbolPainter* CreateSymbolPainter(int32_t, PainterSet* set) {
    return new (std::nothrow) SymbolPainter(set);
}
