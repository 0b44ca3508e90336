// The map-selection screens and the geocache list, filter, sort, show, status and options
// layouts, each a row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kMapSel_TypeListScreenLayout;
extern const RowTable kMapSel_SubTypeListScreenLayout;
extern const RowTable kMapSel_SubTypeListItemLayout;
extern const RowTable kMapSel_FileListScreenLayout;
extern const RowTable kMapSel_DetailsScreenLayout;
extern const RowTable kMapSel_ButtonItemLayout;

extern const RowTable kGeoCacheListScreenLayout;
extern const RowTable kGeoCacheListItemLayout;

extern const RowTable kGeocacheFiltersScreenLayout;
extern const RowTable kGeocacheFilterTypeItemLayout;
extern const RowTable kGeocacheFilterTypeLayout;

extern const RowTable kGeocacheFilterSortByLayout;
extern const RowTable kGeocacheFilterShowScreenLayout;
extern const RowTable kGeocacheStatusScreenLayout;
extern const RowTable kGeocacheOptionsScreenLayout;

}  // namespace cvnLayoutKestra
