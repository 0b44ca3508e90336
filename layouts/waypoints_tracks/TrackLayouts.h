// The track list, row, sort, page, profile, data, replay and area layouts, each a row table read
// by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kTrackListScreenLayout;
extern const RowTable kTrackListItemLayout;
extern const RowTable kTrackSortScreenLayout;
extern const RowTable kTrackDetailsScreenLayout;
extern const RowTable kTrackDescriptionScreenLayout;
extern const RowTable kTrackOptionsScreenLayout;
extern const RowTable kTrackDDEScreenLayout;
extern const RowTable kTrackMediaScreenLayout;
extern const RowTable kTrackVPScreenLayout;
extern const RowTable kVerticalProfileTrackScreenLayout;
extern const RowTable kTrackDDEInfoContainerLayout;
extern const RowTable kPlayTrackScreenLayout;
extern const RowTable kAreaCalculationScreenLayout;

}  // namespace cvnLayoutKestra
