// What the map bubbles' tables share: the 222 x 75 speech bubble that holds every other widget,
// the flush row layout of their values and the place of the tapped map point in the bubble.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra::bubble {

inline constexpr const char* kBubble = ":/Bkgd/bkgd_map_Bubble.mif";
inline constexpr const char* kGoButton = ":/Icons/i_Go_Map.mif";

// The bubble, the table's first object: the other rows go on it.
constexpr Row Ctrl(const char* name)
{
    return rows::Make(Kind::Icon, name, rows::InProxy(), rows::Geometry(0, 0, 222, 75), rows::MinimumSize(222, 75),
        rows::Image(kBubble));
}

// A row of values: its layout sits flush (Qt 4's margin 11 is undone right after).
constexpr Row RowLayout(const char* name, const char* widget, int spacing)
{
    return rows::Make(Kind::HBoxLayout, name, rows::In(widget), rows::Spacing(spacing), rows::Margin(11),
        rows::ContentsMargins(0, 0, 0, 0));
}

// Where the tapped map point lies in the bubble: the tip of its pointer.
inline constexpr TargetProperty kOffset{"Offset", Value::Point, 114, 67};

}  // namespace cvnLayoutKestra::bubble
