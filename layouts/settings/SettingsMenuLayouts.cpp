// The settings menu, route options, product information, power, night mode, navigation, memory and language pages.
#include "SettingsLayouts.h"

namespace cvnLayoutKestra {

const RowTable kSettingsScreenLayout{};
const RowTable kSettingsRouteOptionsScreenLayout{};
const RowTable kSettingsProductInfoScreenLayout{};
const RowTable kSettingsPowerScreenLayout{};
const RowTable kSettingsNightModeScreenLayout{};
const RowTable kSettingsNavigationScreenLayout{};
const RowTable kSettingsMemoryScreenLayout{};
const RowTable kSettingsLanguageScreenLayout{};

}  // namespace cvnLayoutKestra
