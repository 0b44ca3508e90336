// Base of the label and shield drawers: draws nothing, and serves every kind until the kinds'
// own drawers exist.
#pragma once

#include <cstdint>
#include <new>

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

    // The result carries no meaning.
    virtual int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style)
    {
        (void)label;
        (void)style;
        return 0;
    }

protected:
    PainterSet* m_set;
};

inline LabelDrawer* CreateLabelDrawer(int32_t, PainterSet* set) {
    return new (std::nothrow) LabelDrawer(set);
}
