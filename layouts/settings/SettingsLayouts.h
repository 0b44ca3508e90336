// The settings and service layouts: log record and play, receiver settings, hidden menu,
// automatic test, file row, coordinate editor, user grid, user datum and time zone; the settings
// menu and its pages; each a row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kRecordLogMenueScreenLayout;
extern const RowTable kPlayLogMenuScreenLayout;

extern const RowTable kHiddenSirfSettingScreenLayout;
extern const RowTable kHiddenMenuScreenLayout;
extern const RowTable kHiddenAutoTestScreenLayout;
extern const RowTable kFileListItemLayout;
extern const RowTable kCoordEditorLayout;
extern const RowTable kVideoTestScreenLayout;

extern const RowTable kSettingsUserGridScreenLayout;
extern const RowTable kSettingsUserDatumScreenLayout;
extern const RowTable kSettingsTimeZoneScreenLayout;

extern const RowTable kSettingsScreenLayout;
extern const RowTable kSettingsRouteOptionsScreenLayout;
extern const RowTable kSettingsProductInfoScreenLayout;
extern const RowTable kSettingsPowerScreenLayout;
extern const RowTable kSettingsNightModeScreenLayout;
extern const RowTable kSettingsNavigationScreenLayout;
extern const RowTable kSettingsMemoryScreenLayout;
extern const RowTable kSettingsLanguageScreenLayout;

extern const RowTable kSettingsJoystickScreenLayout;
extern const RowTable kSettingsGpsScreenLayout;
extern const RowTable kSettingsDateTimeScreenLayout;
extern const RowTable kSettingsDiagnosticScreenLayout;
extern const RowTable kSettingsConnectivityScreenLayout;
extern const RowTable kSettingsBrightnessVolumeScreenLayout;
extern const RowTable kSettingsBackgroundScreenLayout;

}  // namespace cvnLayoutKestra
