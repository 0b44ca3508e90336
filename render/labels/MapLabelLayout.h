// Per-view label placement state. For now only the choice of a label's kind, which needs no state.
#pragma once

#include <cstdint>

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
};
