// The profile pages: units, tracks, sensors, map options and alarms.
#include "ToolLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kProfileEditUnitsScreenLayout{};
const RowTable kProfileEditTracksScreenLayout{};
const RowTable kProfileEditSensorsScreenLayout{};
const RowTable kProfileEditMapOptionsScreenLayout{};
const RowTable kProfileEditAlarmsScreenLayout{};

}  // namespace cvnLayoutKestra
