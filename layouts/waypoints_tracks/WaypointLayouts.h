// The waypoint list, row, details, data, sort, creation, location and description layouts, each a
// row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kWptListScreenLayout;
extern const RowTable kWptListItemLayout;
extern const RowTable kWptDetailScreenLayout;
extern const RowTable kWptDDEScreenLayout;
extern const RowTable kWptSortByScreenLayout;
extern const RowTable kWptCreateScreenLayout;
extern const RowTable kWptLocationScreenLayout;
extern const RowTable kWptDescriptionScreenLayout;

}  // namespace cvnLayoutKestra
