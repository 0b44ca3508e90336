// Kinds 1 and 10: road shields, the text in a picture that is stretched when the text does not
// fit its text box; in a bitmap font or the font engine.
#include "BitmapFont.h"
#include "LabelDrawers.h"
#include "MapCanvas.h"
#include "MapImage.h"
#include "RenderArithmetic.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using LabelDrawing::Coord;

namespace {

// Picture kinds that may be stretched: plain, and with a key colour.
constexpr uint8_t kPlainPicture = 0;
constexpr uint8_t kKeyedPicture = 16;

int64_t Truncated(double value)
{
    return static_cast<int64_t>(std::clamp(value, -double(LabelDrawing::kFarthest),
                                           double(LabelDrawing::kFarthest)));
}

}  // namespace

namespace LabelDrawing {

void DrawShieldPicture(MapCanvas& canvas, const int32_t* anchor, const ShieldGeometry& shield,
                       int32_t w, int32_t h, int64_t& cx, int64_t& cy)
{
    const int64_t ax = int64_t{anchor[0]} + shield.offsetX, ay = int64_t{anchor[1]} + shield.offsetY;
    double sx = 1.0, sy = 1.0;
    int64_t px = ax, py = ay;  // the picture's top-left corner
    if (const MapImage* picture = shield.picture) {
        const int64_t width = picture->width, height = picture->height;
        bool stretched = false;
        if ((picture->flags == kPlainPicture || picture->flags == kKeyedPicture) &&
            shield.stretchMode != 0) {
            const int64_t boxWidth = std::llabs(int64_t{shield.right} - shield.left) + 1;
            const int64_t boxHeight = std::llabs(int64_t{shield.bottom} - shield.top) + 1;
            if (w > boxWidth || h > boxHeight) {
                sx = double(w) / double(boxWidth);
                sy = double(h) / double(boxHeight);
                if (shield.stretchMode == 1)
                    sx = sy = std::max(sx, sy);
                const int64_t sw = Truncated(double(width) * sx), sh = Truncated(double(height) * sy);
                px = ax - sw / 2;
                py = ay - sh / 2;
                DrawImageScaled(*picture, {0, 0, int32_t(width), int32_t(height)}, canvas,
                                {Coord(px), Coord(py), Coord(px + sw), Coord(py + sh)});
                stretched = true;
            }
        }
        if (!stretched) {
            px = ax - width / 2;
            py = ay - height / 2;
            canvas.DrawImage(Coord(px), Coord(py), picture);
        }
    }
    cx = Truncated(double(px) + (double(shield.left) + shield.right) * sx * 0.5);
    cy = Truncated(double(py) + (double(shield.top) + shield.bottom) * sy * 0.5);
}

}  // namespace LabelDrawing

int32_t BitmapShieldLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle1*>(style);
    if (canvas == nullptr || s == nullptr || s->font == nullptr ||
        !LabelDrawing::ApplyTextMode(label->text, s->p9))
        return 0;
    const auto* font = static_cast<const BitmapFont*>(s->font);
    const int32_t w = BitmapTextWidth(label->text, font), h = font->height;
    const int32_t* p = s->p2_8;
    int64_t cx = 0, cy = 0;
    LabelDrawing::DrawShieldPicture(*canvas, label->anchor,
                                    {s->p1, p[0], p[1], p[2], p[3], p[4], p[5], p[6]}, w, h, cx, cy);
    canvas->DrawBitmapText(label->text, font, Coord(cx - w / 2), Coord(cy - h / 2), s->colour, 0);
    return 0;
}

int32_t FontShieldLabel::Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
{
    MapCanvas* canvas = LabelCanvas(m_set, label, style);
    const auto* s = dynamic_cast<const cvnSkin::TextStyle10*>(style);
    cvnCFontEngine* engine = s != nullptr ? LabelDrawing::FontEngineOf(*s) : nullptr;
    if (canvas == nullptr || engine == nullptr || !LabelDrawing::ApplyTextMode(label->text, s->p3_10[7]))
        return 0;
    const int32_t w = s->GetTextWidth(label->text), h = s->GetTextHeight();
    const int32_t* p = s->p3_10;
    int64_t cx = 0, cy = 0;
    LabelDrawing::DrawShieldPicture(*canvas, label->anchor,
                                    {s->p2, p[0], p[1], p[2], p[3], p[4], p[5], p[6]}, w, h, cx, cy);
    canvas->DrawTextHorizontal(label->text, engine, s->p1, Coord(cx - w / 2), Coord(cy + h / 3),
                               s->colour, 0, s->colour);
    return 0;
}
