// The main frame's layouts and those of its pop-ups, boxes and bars, each a row table read by
// the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

// The frame, 240 x 320, and its message box, information pop-up and context menu.
extern const RowTable kTescaMainFrameLayout;
extern const RowTable kTescaMessageBoxLayout;
extern const RowTable kTescaInfoPopupLayout;
extern const RowTable kTescaContextMenuLayout;
// One context-menu entry, 193 x 51.
extern const RowTable kContextMenuItemLayout;

// One data field of the data-field bar, 400 x 300.
extern const RowTable kCvnDashboardDataFieldLayout;
// The options pop-up, 240 x 319.
extern const RowTable kBrightnessPopupScreenLayout;
extern const RowTable kCoordEntryScreenLayout;

// The title bar, 240 x 28.
extern const RowTable kTescaTitleBarLayout;
// The position averaging pop-up.
extern const RowTable kCalcPosScreenLayout;

}  // namespace cvnLayoutKestra
