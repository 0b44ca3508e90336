#include "Painter.h"

#include <new>

int32_t Painter::Draw(const FeatureGeometry&, const cvnSkin::StyleRecord*) { return 0; }

int32_t Painter::DrawProjected(const FeatureGeometry&, const cvnSkin::StyleRecord*) { return 0; }

int32_t SymbolPainter::Draw(const PainterPoint&, const cvnSkin::StyleRecord*) { return 0; }

// The line painter types join this factory as they are built; until then every type is the base.
Painter* CreateLinePainter(int32_t, PainterSet* set) { return new (std::nothrow) NullLinePainter(set); }

