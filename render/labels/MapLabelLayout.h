// Per-view label placement state. For now the stateless pieces: a label's kind, its collision
// quad, the quad overlap test and the bounded label text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct LabelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Collision quadrilateral: convex, corners in order around the shape.
using LabelQuad = std::array<LabelPoint, 4>;

class MapLabelLayout {
public:
    // Feature categories of the display list.
    static constexpr int32_t kGroupPoint = 11;
    static constexpr int32_t kGroupArea = 12;
    static constexpr int32_t kGroupLine = 13;
    static constexpr int32_t kGroupSpot = 14;
    static constexpr int32_t kGroupText = 15;
    static constexpr int32_t kKindShield = 5;

    // The label kind (also its priority) of a feature from its category, its type code and the
    // label value it carries (5 and 6 are plain names; anything else is a shield).
    static int32_t LabelKindFor(int32_t group, int32_t typeCode, int32_t labelValue);

    // Room for a label text in UTF-16 units, the terminating zero included.
    static constexpr size_t kTextUnits = 256;

    // Quad and box of a text of width w and height h: straight, right of the chord's midpoint with
    // its bottom on it; else along the chord x0,y0 - x1,y1, widened by h/2 on each side.
    static void MakeLabelBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, int32_t h,
                             bool straight, LabelQuad& quad, std::array<int32_t, 4>& box);

    // True when two convex quads share any point, touching included.
    static bool QuadsOverlap(const LabelQuad& a, const LabelQuad& b);

    // Copies at most kTextUnits - 1 units of a zero-terminated text and terminates it; a surrogate
    // pair cut by the limit is left out whole. Overlay names come from the user, of any length.
    static size_t CopyLabelText(const char16_t* text, char16_t (&out)[kTextUnits]);
};
