// The joystick, GPS, date and time, diagnostic, connectivity, brightness and volume, and background pages.
#include "SettingsLayouts.h"

namespace cvnLayoutKestra {

const RowTable kSettingsJoystickScreenLayout{};
const RowTable kSettingsGpsScreenLayout{};
const RowTable kSettingsDateTimeScreenLayout{};
const RowTable kSettingsDiagnosticScreenLayout{};
const RowTable kSettingsConnectivityScreenLayout{};
const RowTable kSettingsBrightnessVolumeScreenLayout{};
const RowTable kSettingsBackgroundScreenLayout{};

}  // namespace cvnLayoutKestra
