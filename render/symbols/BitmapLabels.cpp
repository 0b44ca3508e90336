// Kinds 3 to 5: bitmap-font text, plain, outlined, and along the label box on a halo.
#include "BitmapFont.h"
#include "LabelDrawers.h"
#include "MapCanvas.h"
#include "cvnSkinStyles.h"

using LabelDrawing::Coord;

namespace {

// A style whose font is chosen by perspective among its font, p1 and p2; null where the canvas,
// the style, any of its fonts, the label's box or its text is missing.
template <class Style>
const Style* PerspectiveStyle(const MapCanvas* canvas, const LabelItem* label, const cvnSkin::StyleRecord* style)
{
    const auto* s = dynamic_cast<const Style*>(style);
    if (canvas == nullptr || s == nullptr || s->font == nullptr || s->p1 == nullptr || s->p2 == nullptr ||
        label->box == nullptr || label->text[0] == 0)
        return nullptr;
    return s;
}

// That style's font for a label anchored on row y.
template <class Style>
const BitmapFont* PerspectiveFont(const PainterSet& set, MapCanvas& canvas, const Style& s, int32_t y)
{
    const BitmapFont* fonts[] = {static_cast<const BitmapFont*>(s.font), s.p1, s.p2};
    return fonts[LabelDrawing::PerspectiveVariant(set, canvas, y, s.p5, s.p6) - 1];
}

}  // namespace

int32_t BitmapLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle3*>(style);
    if (canvas == nullptr || s == nullptr || s->font == nullptr || label->box == nullptr ||
        label->text[0] == 0)
        return 0;
    const auto* font = static_cast<const BitmapFont*>(s->font);
    const uint32_t colour = s->useStyleColour ? s->colour : label->colour;
    canvas->DrawBitmapText(label->text, font, label->box[0],
                           Coord(int64_t{label->anchor[1]} - font->height), colour, 0);
    return 0;
}

int32_t OutlinedBitmapLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = PerspectiveStyle<cvnSkin::TextStyle4>(canvas, label, style);
    if (s == nullptr)
        return 0;
    const int32_t x = label->anchor[0], y = label->anchor[1];
    const BitmapFont* font = PerspectiveFont(*m_set, *canvas, *s, y);
    const uint32_t colour = s->useStyleColour ? s->colour : label->colour;
    if (s->p7)
        LabelDrawing::DrawCross(*canvas, x, y, s->p8);
    const int64_t left = label->box[0], top = int64_t{y} - font->height;
    // The outline is the text moved one pixel each way, under the text itself.
    const int32_t around[][2] = {{1, 0}, {1, 2}, {0, 1}, {2, 1}};
    for (const auto& d : around)
        canvas->DrawBitmapText(label->text, font, Coord(left + d[0]), Coord(top + d[1]), s->p3, 0);
    canvas->DrawBitmapText(label->text, font, Coord(left + 1), Coord(top + 1), colour, 0);
    return 0;
}

int32_t HaloLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = PerspectiveStyle<cvnSkin::TextStyle5>(canvas, label, style);
    if (s == nullptr)
        return 0;
    const int32_t x = label->anchor[0], y = label->anchor[1];
    const BitmapFont* font = PerspectiveFont(*m_set, *canvas, *s, y);
    const int32_t* box = label->box;
    canvas->DrawRotatedText(label->text, font, x, y, Coord(int64_t{box[2]} - box[0]),
                            Coord(int64_t{box[1]} - box[3]), s->colour, s->p3);
    return 0;
}
