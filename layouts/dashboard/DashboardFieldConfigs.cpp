// The data-field bars' configuration texts of the dashboards.
#include "DashboardLayouts.h"

namespace cvnLayoutKestra {

const char kCompassNavFieldsCfg[] = "";
const char kSatelliteNavFieldsCfg[] = "";
const char kOverviewNavFieldsCfg[] = "";
const char kDataFieldsNavFieldsCfg[] = "";

}  // namespace cvnLayoutKestra
