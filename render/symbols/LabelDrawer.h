// Label and shield drawers: one per label kind 0 to 10, made once by the painter set and called
// by the label layout with a placed label and its text style. Kind 0 and unknown kinds get the
// base drawer, which draws nothing.
#pragma once

#include <cstdint>

class PainterSet;

namespace cvnSkin {
class StyleRecord;
}

// One placed label as a drawer receives it; the drawer may shorten the text in place.
struct LabelItem {
    const int32_t* anchor = nullptr;  // x, y in bitmap pixels
    char16_t* text = nullptr;         // zero-terminated
    const int32_t* box = nullptr;     // left, top, right, bottom (a chord for labels along a line)
    uint32_t colour = 0;              // the label's own colour, RGB565
};

class LabelDrawer {
public:
    explicit LabelDrawer(PainterSet* set) : m_set(set) {}
    virtual ~LabelDrawer() = default;
    LabelDrawer(const LabelDrawer&) = delete;
    LabelDrawer& operator=(const LabelDrawer&) = delete;

    // Draws the label in the style; nothing without a painter set or its canvas, a label, its
    // text or anchor, or a style of the drawer's own kind with the fonts that kind needs. The
    // result carries no meaning.
    virtual int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style);

protected:
    PainterSet* m_set;
};

// The drawer of a kind (the base drawer for kind 0 and any kind outside 1 to 10); none when it
// cannot be allocated.
LabelDrawer* CreateLabelDrawer(int32_t kind, PainterSet* set);
