// Kinds 2 and 9: text in a framed box centred on the anchor, in a bitmap font or the font engine.
#include "BitmapFont.h"
#include "LabelDrawers.h"
#include "MapCanvas.h"
#include "RenderArithmetic.h"
#include "cvnSkinStyles.h"

using LabelDrawing::Coord;

namespace LabelDrawing {

void DrawTextBox(MapCanvas& canvas, const int32_t* anchor, int32_t w, int32_t h, int32_t paddingX,
                 int32_t paddingY, const BoxColours& colours)
{
    const int64_t x = anchor[0], y = anchor[1];
    const int32_t left = Coord(x - w / 2 - paddingX), right = Coord(x - w / 2 + w + paddingX);
    const int32_t top = Coord(y - h / 2 - paddingY), bottom = Coord(y - h / 2 + h + paddingY);
    const int32_t outline[] = {left, top, right, top, right, bottom, left, bottom, left, top};
    // A three-pixel border with round corners, the fill over its inner half, then the inner line.
    for (int32_t e = 0; e < 4; ++e) {
        const int32_t* p = outline + 2 * e;
        canvas.DrawWideLine(p[0], p[1], p[2], p[3], 3, colours.border);
        canvas.DrawDot(p[0], p[1], 3, colours.border);
    }
    canvas.FillPolygon(outline, 5, colours.fill);
    for (int32_t e = 0; e < 4; ++e) {
        const int32_t* p = outline + 2 * e;
        canvas.DrawWideLine(p[0], p[1], p[2], p[3], 1, colours.inner);
    }
}

}  // namespace LabelDrawing

int32_t BitmapBoxLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle2*>(style);
    if (canvas == nullptr || s == nullptr || s->font == nullptr ||
        !LabelDrawing::ApplyTextMode(label->text, s->p6))
        return 0;
    const auto* font = static_cast<const BitmapFont*>(s->font);
    const int32_t w = BitmapTextWidth(label->text, font), h = font->height;
    LabelDrawing::DrawTextBox(*canvas, label->anchor, w, h, s->p4, s->p5, {s->p1, s->p2, s->p3});
    const int64_t x = label->anchor[0], y = label->anchor[1];
    canvas->DrawBitmapText(label->text, font, Coord(x - w / 2), Coord(y - h / 2), s->colour, 0);
    return 0;
}

int32_t FontBoxLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle9*>(style);
    cvnCFontEngine* engine = s != nullptr ? LabelDrawing::FontEngineOf(*s) : nullptr;
    if (canvas == nullptr || engine == nullptr || !LabelDrawing::ApplyTextMode(label->text, s->p7))
        return 0;
    const int32_t w = s->GetTextWidth(label->text), h = s->GetTextHeight();
    LabelDrawing::DrawTextBox(*canvas, label->anchor, w, h, s->p5, s->p6, {s->p2, s->p3, s->p4});
    const int64_t x = label->anchor[0], y = label->anchor[1];
    canvas->DrawTextHorizontal(label->text, engine, s->p1, Coord(x - w / 2),
                               Coord(y - h / 2 + int64_t{h} * 5 / 6), s->colour, 0, s->colour);
    return 0;
}
