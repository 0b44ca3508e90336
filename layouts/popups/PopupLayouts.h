// The map's pop-up layouts: the six bubbles, the turn list row and the seven quick-information
// bars, each a row table read by the one builder. These are the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

// Bubbles, 222 x 75.
extern const RowTable kWaypointPopUpLayout;
extern const RowTable kMediaPopUpLayout;
extern const RowTable kTrackPopUpLayout;
extern const RowTable kPOIPopUpLayout;
extern const RowTable kPointOnMapPopUpLayout;
extern const RowTable kObjectQuickInfoPopUpLayout;

// The turn list row, 226 x 53.
extern const RowTable kTurnListItemLayout;

// Bars, 240 x 76.
extern const RowTable kQuickInfoBarWaypointLayout;
extern const RowTable kQuickInfoBarTrackLayout;
extern const RowTable kQuickInfoBarPointLayout;
extern const RowTable kQuickInfoBarPOILayout;
extern const RowTable kQuickInfoBarObjectLayout;
extern const RowTable kQuickInfoBarMediaLayout;
extern const RowTable kQuickInfoBarGeocacheLayout;

// The direction pictures of the bubbles' and bars' "statDirection": status 1 is north, each
// further status 45 degrees clockwise.
inline constexpr const char* kDirectionImages[] = {
    ":/Icons/i_PaneBtn_DNorth.mif",
    ":/Icons/i_PaneBtn_DNorthEast.mif",
    ":/Icons/i_PaneBtn_DEast.mif",
    ":/Icons/i_PaneBtn_DSouthEast.mif",
    ":/Icons/i_PaneBtn_DSouth.mif",
    ":/Icons/i_PaneBtn_DSouthWest.mif",
    ":/Icons/i_PaneBtn_DWest.mif",
    ":/Icons/i_PaneBtn_DNorthWest.mif",
};

}  // namespace cvnLayoutKestra
