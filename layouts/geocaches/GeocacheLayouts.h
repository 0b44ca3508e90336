// The map-selection screens and the geocache layouts (list, filters, sort, show, status,
// options, details with its header and tap highlight, creation, attributes and the details'
// sub-screens), each a row table read by the one builder: the tables of their records.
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

extern const RowTable kGeocacheDetailsScreenLayout;
extern const RowTable kGeocacheHeaderWidgetLayout;
extern const RowTable kAnimatedHighlightLayout;

extern const RowTable kGeocacheCreateScreenLayout;
extern const RowTable kGcAttributesScreenLayout;
extern const RowTable kGcAttributeItemLayout;
extern const RowTable kGeocacheFieldNoteInputScreenLayout;
extern const RowTable kEmotionSymbolsListItemLayout;

extern const RowTable kGeocacheDescriptionScreenLayout;
extern const RowTable kGeocacheHintScreenLayout;
extern const RowTable kGeocacheHistoryScreenLayout;
extern const RowTable kGeocacheLocationScreenLayout;
extern const RowTable kGeocacheLogScreenLayout;
extern const RowTable kGeocacheDDEScreenLayout;
extern const RowTable kGeocachePicturesScreenLayout;

}  // namespace cvnLayoutKestra
