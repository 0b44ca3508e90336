#include "Painter.h"

#include <new>

int32_t Painter::Draw(const FeatureGeometry&, const cvnSkin::StyleRecord*) { return 0; }

int32_t Painter::DrawProjected(const FeatureGeometry&, const cvnSkin::StyleRecord*) { return 0; }

int32_t SymbolPainter::Draw(const PainterPoint&, const cvnSkin::StyleRecord*) { return 0; }


