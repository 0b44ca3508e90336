// The dashboards' layouts and their data-field configurations, each a row table read by the one
// builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

// The data-field bars' configuration texts ("navFieldsCfg"), byte for byte, one per set.
extern const char kCompassNavFieldsCfg[];
extern const char kSatelliteNavFieldsCfg[];
extern const char kOverviewNavFieldsCfg[];
extern const char kDataFieldsNavFieldsCfg[];

extern const RowTable kDashboardCompassScrLayout;
extern const RowTable kDashboardStripCompassScrLayout;
extern const RowTable kDashboardRoadCompassScrLayout;

extern const RowTable kDashboardScrLayout;
extern const RowTable kDashboardNavFieldsScreenLayout;
extern const RowTable kDashboardMenuScreenLayout;
extern const RowTable kDashboardSatelliteScreenLayout;
extern const RowTable kDashboardBarometerScrLayout;

}  // namespace cvnLayoutKestra
