#include "LabelDrawer.h"

#include "LabelDrawers.h"
#include "MapCanvas.h"
#include "PainterSet.h"
#include "cvnCFontEngine.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <new>

int32_t LabelDrawer::Draw(LabelItem*, const cvnSkin::StyleRecord*) { return 0; }

LabelDrawer* CreateLabelDrawer(int32_t kind, PainterSet* set)
{
    switch (kind) {
    case 1:
        return new (std::nothrow) BitmapShieldLabel(set);
    case 2:
        return new (std::nothrow) BitmapBoxLabel(set);
    case 3:
        return new (std::nothrow) BitmapLabel(set);
    case 4:
        return new (std::nothrow) OutlinedBitmapLabel(set);
    case 5:
        return new (std::nothrow) HaloLabel(set);
    case 6:
        return new (std::nothrow) ScaledHaloLabel(set);
    case 7:
        return new (std::nothrow) MarkedFontLabel(set);
    case 8:
        return new (std::nothrow) FontLabel(set);
    case 9:
        return new (std::nothrow) FontBoxLabel(set);
    case 10:
        return new (std::nothrow) FontShieldLabel(set);
    default:
        return new (std::nothrow) LabelDrawer(set);
    }
}

MapCanvas* LabelCanvas(PainterSet* set, const LabelItem* label, const cvnSkin::StyleRecord* style)
{
    if (set == nullptr || label == nullptr || label->text == nullptr || label->anchor == nullptr ||
        style == nullptr)
        return nullptr;
    return set->canvas;
}

namespace LabelDrawing {

int32_t Coord(int64_t value)
{
    return static_cast<int32_t>(std::clamp(value, -kFarthest, kFarthest));
}

bool ApplyTextMode(char16_t* text, int32_t mode)
{
    auto isSlash = [](char16_t c) { return c == u'/' || c == u'\\'; };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (mode == 1 && !isSlash(text[0])) {
        for (char16_t* c = text; *c != 0; ++c)
            if (isSlash(*c)) {
                *c = 0;
                break;
            }
    } else if (mode == 2) {
        const char16_t* from = text;
        while (*from != 0 && !isDigit(*from))
            ++from;
        char16_t* to = text;
        while (isDigit(*from))
            *to++ = *from++;
        *to = 0;
    }
    return text[0] != 0;
}

int32_t PerspectiveVariant(const PainterSet& set, MapCanvas& canvas, int32_t y, int32_t threshold2,
                           int32_t threshold3)
{
    const int32_t height = canvas.GetHeight();
    // A canvas without rows has no share of its height to measure.
    if (!set.perspective || height <= 0)
        return 1;
    const int64_t percent = int64_t{y} * 100 / height;
    if (percent < threshold3)
        return 3;
    return percent < threshold2 ? 2 : 1;
}

cvnCFontEngine* FontEngineOf(const cvnSkin::TextStyle& style)
{
    // The skins hold the renderer through its interface; the canvas draws with the FreeType one.
    auto* renderer = static_cast<cvnBCFontEngine*>(const_cast<void*>(style.font));
    return dynamic_cast<cvnCFontEngine*>(renderer);
}

void DrawCross(MapCanvas& canvas, int32_t x, int32_t y, uint32_t colour)
{
    const int64_t cx = x, cy = y;
    canvas.DrawLine(Coord(cx - 1), Coord(cy), Coord(cx + 1), Coord(cy), colour);
    canvas.DrawLine(Coord(cx), Coord(cy - 1), Coord(cx), Coord(cy + 1), colour);
}

}  // namespace LabelDrawing
