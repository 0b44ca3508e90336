// The layouts of the route screens, the import browser and the area points, each a row table
// read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kRouteListScreenLayout;
extern const RowTable kRouteListItemLayout;
extern const RowTable kRouteSortAndSearchScreenLayout;
extern const RowTable kImportListScreenLayout;
extern const RowTable kImportFromScreenLayout;
extern const RowTable kAreaPointsScreenLayout;

extern const RowTable kRouteDetailsScreenLayout;
extern const RowTable kRouteDescriptionScreenLayout;
extern const RowTable kRouteMediaScreenLayout;

extern const RowTable kRoutePointsScreenLayout;
extern const RowTable kRoutePointItemLayout;
extern const RowTable kGotoRoutePtListScreenLayout;
extern const RowTable kGotoRoutePtListItemLayout;
extern const RowTable kRouteOptionsScreenLayout;

extern const RowTable kRouteVPScreenLayout;
extern const RowTable kRouteDDEScreenLayout;
extern const RowTable kRouteAreaScreenLayout;

}  // namespace cvnLayoutKestra
