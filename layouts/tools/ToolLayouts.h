// The layouts of the trip summary, image viewer, geocache summary, area pop-up and calculation,
// alarm clock, data-field list, track, route and point header items and the pin, each a row table
// read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kTripSummaryScreenLayout;
extern const RowTable kTripSummaryItemLayout;
extern const RowTable kImagesScreenLayout;
extern const RowTable kGcSummaryScreenLayout;
extern const RowTable kGcSummaryItemLayout;
extern const RowTable kAreaCalcScreenLayout;

extern const RowTable kAreaCaclulateScreenLayout;
extern const RowTable kAlarmClockListScreenLayout;
extern const RowTable kAlarmClockListItemLayout;
extern const RowTable kAlarmClockDetailScreenLayout;
extern const RowTable kDashboardFieldsListScrLayout;
extern const RowTable kNavFieldsListItemLayout;

extern const RowTable kTrackHeaderItemLayout;
extern const RowTable kRouteHeaderItemLayout;
extern const RowTable kPOIHeaderItemLayout;
extern const RowTable kPinLayout;
extern const RowTable kActiveTrackHeaderItemLayout;

extern const RowTable kProfileEditUnitsScreenLayout;
extern const RowTable kProfileEditTracksScreenLayout;
extern const RowTable kProfileEditSensorsScreenLayout;
extern const RowTable kProfileEditMapOptionsScreenLayout;
extern const RowTable kProfileEditAlarmsScreenLayout;
extern const RowTable kProfileEditMapOptionsNavionicsScreenLayout;

extern const RowTable kToolsScreenLayout;
extern const RowTable kToolsListItemLayout;
extern const RowTable kToolsHelpScreenLayout;
extern const RowTable kToolsOwnerInfoScreenLayout;
extern const RowTable kScreenCaptureLayout;

extern const RowTable kBarometerCalibScreenLayout;
extern const RowTable kCompassCalibrateScreenLayout;

extern const RowTable kToolsProfilesScreenLayout;
extern const RowTable kProfileListItemLayout;
extern const RowTable kProfileEditScreenLayout;

extern const RowTable kAwardsScreenLayout;

extern const RowTable kNavCurrentsScreenLayout;
extern const RowTable kTideCurrentScreenLayout;

extern const RowTable kTideCurrCalendarScreenLayout;

extern const RowTable kCurrTblScreenLayout;
extern const RowTable kTideTblScreenLayout;
extern const RowTable kCurrTblItemLayout;
extern const RowTable kTideTblItemLayout;

extern const RowTable kMediaPhotoViewScreenLayout;
extern const RowTable kMediaPhotoPadScreenLayout;
extern const RowTable kMediaDetailsScreenLayout;
extern const RowTable kMediaPlayVideoScreenLayout;
extern const RowTable kMediaVideoThumbScreenLayout;
extern const RowTable kMediaCameraScreenLayout;
extern const RowTable kMediaVoiceMemoRecScreenLayout;
extern const RowTable kMediaVoiceMemoListScreenLayout;
extern const RowTable kMediaVoiceMemoListItemLayout;
extern const RowTable kMediaVoiceMemoDetailsScreenLayout;
extern const RowTable kMediaScreenLayout;
extern const RowTable kMediaSettingsScreenLayout;

// The waypoint's options and pictures pages (layouts/waypoints_tracks).
extern const RowTable kWptOptionsScreenLayout;
extern const RowTable kWptPicturesScreenLayout;

}  // namespace cvnLayoutKestra
