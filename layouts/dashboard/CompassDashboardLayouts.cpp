// The compass, strip compass and road compass dashboards.
#include "DashboardLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kDashboardCompassScrLayout{};
const RowTable kDashboardStripCompassScrLayout{};
const RowTable kDashboardRoadCompassScrLayout{};

}  // namespace cvnLayoutKestra
