// Base of the label and shield drawers: draws nothing, and serves every kind until the kinds'
// own drawers exist.
#pragma once

#include <cstdint>
#include <new>

class PainterSet;

class LabelDrawer {
public:
    explicit LabelDrawer(PainterSet* set) : m_set(set) {}
    virtual ~LabelDrawer() = default;
    LabelDrawer(const LabelDrawer&) = delete;
    LabelDrawer& operator=(const LabelDrawer&) = delete;

protected:
    PainterSet* m_set;
};

inline LabelDrawer* CreateLabelDrawer(int32_t, PainterSet* set) {
    return new (std::nothrow) LabelDrawer(set);
}
