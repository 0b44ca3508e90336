// The area calculation, alarm clock and data-field list screens.
#include "ToolLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kAreaCaclulateScreenLayout{};
const RowTable kAlarmClockListScreenLayout{};
const RowTable kAlarmClockListItemLayout{};
const RowTable kAlarmClockDetailScreenLayout{};
const RowTable kDashboardFieldsListScrLayout{};
const RowTable kNavFieldsListItemLayout{};

}  // namespace cvnLayoutKestra
