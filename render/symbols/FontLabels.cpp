// Kinds 6 to 8: text of the font engine, on a halo along the label box, on a halo beside a
// marked anchor, and plain.
#include "LabelDrawers.h"
#include "MapCanvas.h"
#include "cvnSkinStyles.h"

#include <cstdint>

using LabelDrawing::Coord;

namespace {

// Sizes 2 and 3 are 16-bit fields; size 1 is a 32-bit word of which the low half counts.
int32_t SizeOf(int32_t variant, int32_t size1, int16_t size2, int16_t size3)
{
    return variant == 3 ? size3 : variant == 2 ? size2 : static_cast<uint16_t>(size1);
}

}  // namespace

int32_t ScaledHaloLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle6*>(style);
    cvnCFontEngine* engine = s != nullptr ? LabelDrawing::FontEngineOf(*s) : nullptr;
    if (canvas == nullptr || engine == nullptr || label->box == nullptr || label->text[0] == 0)
        return 0;
    const int32_t x = label->anchor[0], y = label->anchor[1];
    const int32_t variant = LabelDrawing::PerspectiveVariant(*m_set, *canvas, y, s->p6, s->p7);
    const int32_t* box = label->box;
    canvas->DrawText(label->text, engine, SizeOf(variant, s->p1, s->p2, s->p3), x, y,
                     Coord(int64_t{box[2]} - box[0]), Coord(int64_t{box[1]} - box[3]), s->colour, 1,
                     s->p4);
    return 0;
}

int32_t MarkedFontLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle7*>(style);
    cvnCFontEngine* engine = s != nullptr ? LabelDrawing::FontEngineOf(*s) : nullptr;
    if (canvas == nullptr || engine == nullptr || label->text[0] == 0)
        return 0;
    const int32_t x = label->anchor[0], y = label->anchor[1];
    const int32_t variant = LabelDrawing::PerspectiveVariant(*m_set, *canvas, y, s->p6, s->p7);
    if (s->p8)
        LabelDrawing::DrawCross(*canvas, x, y, s->p9);
    canvas->DrawTextHorizontal(label->text, engine, SizeOf(variant, s->p1, s->p2, s->p3),
                               Coord(int64_t{x} + 2), Coord(int64_t{y} - 2), s->colour, 1, s->p4);
    return 0;
}

int32_t FontLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle8*>(style);
    cvnCFontEngine* engine = s != nullptr ? LabelDrawing::FontEngineOf(*s) : nullptr;
    if (canvas == nullptr || engine == nullptr || label->text[0] == 0)
        return 0;
    const int64_t x = label->anchor[0], y = label->anchor[1];
    canvas->DrawTextHorizontal(label->text, engine, s->p1, Coord(x + 2), Coord(y - 2), s->colour, 0,
                               s->colour);
    return 0;
}
