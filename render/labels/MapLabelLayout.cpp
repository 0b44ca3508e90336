#include "MapLabelLayout.h"

#include <algorithm>

int32_t MapLabelLayout::LabelKindFor(int32_t group, int32_t typeCode, int32_t labelValue)
{
    if (labelValue != 5 && labelValue != 6)
        return kKindShield;
    switch (group) {
    case kGroupPoint:
        switch (typeCode) {
        case 12: return 1;
        case 13: return 2;
        case 14: return 3;
        case 15: return 4;
        case 28:
        case 31: return 0;
        default: return 15;
        }
    case kGroupArea:
        switch (typeCode) {
        case 23: return 12;
        case 24: return 11;
        default: return 16;
        }
    case kGroupLine:
        switch (typeCode) {
        case 2: return 6;
        case 4: return 7;
        case 5: return 8;
        case 6:
        case 8:
        case 9: return 9;
        case 16:
        case 17:
        case 18:
        case 20: return 10;
        default: return 14;
        }
    case kGroupText:
        switch (typeCode) {
        case 1: return 17;
        case 2: return 18;
        default: return 19;
        }
    default:
        return 15;
    }
}

void MapLabelLayout::MakeLabelBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w,
                                  int32_t h, bool straight, LabelQuad& quad,
                                  std::array<int32_t, 4>& box)
{
    if (straight) {
        const int32_t mx = (x0 + x1) / 2;
        const int32_t my = (y0 + y1) / 2;
        const int32_t top = my - h - 3;
        quad = {LabelPoint{mx, top}, LabelPoint{mx + w, top}, LabelPoint{mx + w, my},
                LabelPoint{mx, my}};
        box = {mx, top, mx + w, my};
        return;
    }
    // A zero width has no direction to widen along: leave the chord unwidened.
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const int64_t twoW = 2 * int64_t(w);
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (twoW != 0) {
        a = int32_t((dy * h + 1) / twoW);
        b = int32_t((dx * h + 1) / -twoW);
        c = int32_t((dy * h + 1) / -twoW);
        d = int32_t((dx * h + 1) / twoW);
    }
    quad = {LabelPoint{x0 + a, y0 + b}, LabelPoint{x0 + c, y0 + d}, LabelPoint{x1 + c, y1 + d},
            LabelPoint{x1 + a, y1 + b}};
    box = {x0, y0, x1, y1};
}

namespace {

int64_t Cross(const LabelPoint& o, const LabelPoint& p, const LabelPoint& q)
{
    return (int64_t(p.x) - o.x) * (int64_t(q.y) - o.y) - (int64_t(p.y) - o.y) * (int64_t(q.x) - o.x);
}

// p lies on the line of a-b; is it within the segment's range on both axes?
bool WithinRange(const LabelPoint& a, const LabelPoint& b, const LabelPoint& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsIntersect(const LabelPoint& a0, const LabelPoint& a1, const LabelPoint& b0,
                       const LabelPoint& b1)
{
    const int64_t d1 = Cross(b0, b1, a0);
    const int64_t d2 = Cross(b0, b1, a1);
    const int64_t d3 = Cross(a0, a1, b0);
    const int64_t d4 = Cross(a0, a1, b1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && WithinRange(b0, b1, a0)) || (d2 == 0 && WithinRange(b0, b1, a1)) ||
           (d3 == 0 && WithinRange(a0, a1, b0)) || (d4 == 0 && WithinRange(a0, a1, b1));
}

bool CornerInside(const LabelPoint& p, const LabelQuad& q)
{
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int64_t c = Cross(p, q[i], q[(i + 1) % 4]);
        if (c == 0)
            continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return sign != 0;
}

}  // namespace

bool MapLabelLayout::QuadsOverlap(const LabelQuad& a, const LabelQuad& b)
{
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            if (SegmentsIntersect(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4]))
                return true;
    return CornerInside(a[0], b) || CornerInside(b[0], a);
}

size_t MapLabelLayout::CopyLabelText(const char16_t* text, char16_t (&out)[kTextUnits])
{
    size_t n = 0;
    if (text != nullptr)
        while (n < kTextUnits - 1 && text[n] != 0)
            ++n;
    // A high surrogate as the last kept unit would lose its partner.
    if (n == kTextUnits - 1 && text[n] != 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    for (size_t i = 0; i < n; ++i)
        out[i] = text[i];
    out[n] = 0;
    return n;
}
