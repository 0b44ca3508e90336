// The layouts of the point-of-interest screens, the nearby search and the diagnostics tests, each
// a row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kPOIListScreenLayout;
extern const RowTable kPOIListItemLayout;
extern const RowTable kPOIDetailScreenLayout;
extern const RowTable kPOIDDEScreenLayout;
extern const RowTable kPOILocationScreenLayout;
extern const RowTable kPOIDescriptionScreenLayout;
extern const RowTable kPOIRegionInfoScreenLayout;
extern const RowTable kPOIOptionsScreenLayout;
extern const RowTable kPOIPicturesScreenLayout;

extern const RowTable kPOICategoryListScreenLayout;
extern const RowTable kPOICategoryListItemLayout;
extern const RowTable kPOISelectionLayout;
extern const RowTable kPOISelectionItemLayout;
extern const RowTable kAudioTestScreenLayout;
extern const RowTable kKeypadTestScreenLayout;
extern const RowTable kCompassBkgndScreenLayout;
extern const RowTable kNearByTypeScreenLayout;
extern const RowTable kSearchNearbyListScreenLayout;

}  // namespace cvnLayoutKestra
