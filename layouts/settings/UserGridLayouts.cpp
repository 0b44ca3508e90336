// The user grid, user datum and time zone screens.
#include "SettingsLayouts.h"

namespace cvnLayoutKestra {

const RowTable kSettingsUserGridScreenLayout{};
const RowTable kSettingsUserDatumScreenLayout{};
const RowTable kSettingsTimeZoneScreenLayout{};

}  // namespace cvnLayoutKestra
