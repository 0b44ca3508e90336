// The map's pop-up layouts: the six bubbles, the turn list row and the seven quick-information
// bars, each a row table read by the one builder. These are the build steps of their records.
#pragma once

class cvnCLayoutProxy;

namespace cvnLayoutKestra {

// Bubbles, 222 x 75.
void BuildWaypointPopUp(cvnCLayoutProxy* proxy);
void BuildMediaPopUp(cvnCLayoutProxy* proxy);
void BuildTrackPopUp(cvnCLayoutProxy* proxy);
void BuildPOIPopUp(cvnCLayoutProxy* proxy);
void BuildPointOnMapPopUp(cvnCLayoutProxy* proxy);
void BuildObjectQuickInfoPopUp(cvnCLayoutProxy* proxy);

// The turn list row, 226 x 53.
void BuildTurnListItem(cvnCLayoutProxy* proxy);

// Bars, 240 x 76.
void BuildQuickInfoBarWaypoint(cvnCLayoutProxy* proxy);
void BuildQuickInfoBarTrack(cvnCLayoutProxy* proxy);
void BuildQuickInfoBarPoint(cvnCLayoutProxy* proxy);
void BuildQuickInfoBarPOI(cvnCLayoutProxy* proxy);
void BuildQuickInfoBarObject(cvnCLayoutProxy* proxy);
void BuildQuickInfoBarMedia(cvnCLayoutProxy* proxy);
void BuildQuickInfoBarGeocache(cvnCLayoutProxy* proxy);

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
