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

// The geocache's pictures, alike in its bubble and its bar: the states found, not found and
// needs maintenance (statuses 1 to 3) of "iconStatus", and the container sizes micro, small,
// regular, large, other and not chosen (statuses 1 to 6) of "iconSize".
inline constexpr const char* kCacheStates[] = {
    ":/Icons/i_Found.mif",
    ":/Icons/i_NotFound.mif",
    ":/Icons/i_NeedsMaintenance.mif",
};
inline constexpr const char* kCacheSizes[] = {
    ":/Icons/i_Size_Micro.mif",
    ":/Icons/i_Size_Small.mif",
    ":/Icons/i_Size_Regular.mif",
    ":/Icons/i_Size_Large.mif",
    ":/Icons/i_Size_Other.mif",
    ":/Icons/i_Size_Not_Chosen.mif",
};

// Statuses 1 to 18 are the maneuvers, 19 and 20 a waypoint, 21 the destination.
inline constexpr const char* kManeuverImages[] = {
    ":/maneuvers/Icons/i_Man_01.mif",
    ":/maneuvers/Icons/i_Man_02.mif",
    ":/maneuvers/Icons/i_Man_03.mif",
    ":/maneuvers/Icons/i_Man_04.mif",
    ":/maneuvers/Icons/i_Man_05.mif",
    ":/maneuvers/Icons/i_Man_06.mif",
    ":/maneuvers/Icons/i_Man_07.mif",
    ":/maneuvers/Icons/i_Man_08.mif",
    ":/maneuvers/Icons/i_Man_09.mif",
    ":/maneuvers/Icons/i_Man_10.mif",
    ":/maneuvers/Icons/i_Man_11.mif",
    ":/maneuvers/Icons/i_Man_12.mif",
    ":/maneuvers/Icons/i_Man_13.mif",
    ":/maneuvers/Icons/i_Man_14.mif",
    ":/maneuvers/Icons/i_Man_15.mif",
    ":/maneuvers/Icons/i_Man_16.mif",
    ":/maneuvers/Icons/i_Man_17.mif",
    ":/maneuvers/Icons/i_Man_18.mif",
    ":/Icons/i_WayPoints.mif",
    ":/Icons/i_WayPoints.mif",
    ":/Icons/i_DestinationIcon.mif",
};

}  // namespace cvnLayoutKestra
