// The overview, data-field, menu, satellite and barometer dashboards.
#include "DashboardLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kDashboardScrLayout{};
const RowTable kDashboardNavFieldsScreenLayout{};
const RowTable kDashboardMenuScreenLayout{};
const RowTable kDashboardSatelliteScreenLayout{};
const RowTable kDashboardBarometerScrLayout{};

}  // namespace cvnLayoutKestra
