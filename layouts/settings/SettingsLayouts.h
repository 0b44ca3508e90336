// The settings and service layouts: log record and play, receiver settings, hidden menu,
// automatic test, file row, coordinate editor, user grid, user datum and time zone, each a row
// table read by the one builder: the tables of their records.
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

}  // namespace cvnLayoutKestra
