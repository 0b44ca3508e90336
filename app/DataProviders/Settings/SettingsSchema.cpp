#include "SettingsSchema.h"

#include "cvnSavedSettingsComponent.h"

namespace SettingsSchema {
namespace {

const char* const kProfileKeys[] = {
    "DISTANCE_UNITS",
    "SPEED_UNITS",
    "ELEVATION_UNITS",
    "BAROMETER_UNITS",
    "AREA_UNITS",
    "CURRENCY_UNITS",
    "CURRENCY_VALUE",
    "MAP_VIEW_MODE",
    "MAP_ORIENTATION",
    "QUICK_INFO",
    "QUICK_INFO_STYLE",
    "MAP_FIELDS",
    "MAP_FIELD_0_TYPE",
    "MAP_FIELD_1_TYPE",
    "MAP_FIELD_2_TYPE",
    "MAP_FIELD_3_TYPE",
    "MAP_AUTO_ZOOM",
    "POSITION_DESTINATION_LINE",
    "ORIGIN_DESTINATION_LINE",
    "TOPO_LINES",
    "SHADED_RELIEF",
    "SHOW_MEDIA_POINTS",
    "SHOW_TRACKS",
    "SHOW_ROUTES",
    "MAP_DETAIL",
    "SHOW_WAYPOINTS",
    "SHOW_GEOCACHES",
    "SHOW_GEOCACHES_FILTER",
    "SHOW_POI",
    "POI_VISIBILITY",
    "MAP_LAYERS",
    "MAP_DRAW_MODE",
    "CURRENT_LOCATION_ICON",
    "NAVIONICS_CHART_BOUNDARIES",
    "NAVIONICS_CONTOUR_LINE_SPACING",
    "NAVIONICS_SAFETY_DEPTH",
    "NAVIONICS_PRESENTATION",
    "NAVIONICS_DEPTH_UNITS",
    "NAVIONICS_HIDE_CHARTS",
    "TRACK_LOGGING_MODE",
    "TRACK_LOGGING_MODE_DETAILED",
    "ELECTRONIC_COMPASS",
    "BAROMETER",
    "COMPASS_SPEED_THRESH",
    "COMPASS_SPEED_THRESH_INDEX",
    "ALARM_OFF_COURSE",
    "ALARM_ARRIVAL",
    "ALARM_ARRIVAL_DISTANCE",
    "ALARM_WAYPOINT_PROXIMITY",
    "ALARM_GEOCACHE_PROXIMITY",
    "ALARM_PLACE_PROXIMITY",
    "ALARM_GPS_FIX_ACQUIRED",
    "ALARM_GPS_FIX_LOST",
    "ALARM_SUNRISE",
    "ALARM_SUNSET",
    "ALARM_ANCHOR",
    "ALARM_TONE",
    "ALARM_VOLUME",
    "ALARM_GEOFENCING",
    "PROFILE_NAME",
    "ACTIVE_PROFILE",
    "LANGUAGE",
    "BAR_CALIBRATION",
    "BAR_REF_PRESSURE",
    "BAR_REF_ELEVATION",
    "BRIGHTNESS",
    "BACKLIGHT_TIMER",
    "VOLUME",
    "MUTE",
    "VIBRATE",
    "BUTTON_SOUNDS",
    "SUSPEND_TIMER",
    "POWEROFF_TIMER",
    "BATTERY_TYPE",
    "MRU_WAYPOINT_ICONS_TO_SAVE",
    "MRU_WAYPOINT_ICONS",
    "USE_SD_CARD",
    "SCREEN_CAPTURE",
    "ROUTING_METHOD",
    "VEHICLE_ROUTING",
    "DATE_FORMAT",
    "TIME_FORMAT",
    "TIME_ZONE_AND_DST",
    "TIME_ZONE",
    "CALENDAR_START_DAY",
    "TIME_ZONE_SHIFT_A",
    "TIME_ZONE_SHIFT_M",
    "DAYLIGHT_SAVING",
    "DAYLIGHT_SAVING_A",
    "PRIMARY_COORDINATE_SYSTEM",
    "PRIMARY_ZONE",
    "PRIMARY_ACCURACY",
    "PRIMARY_MAP_DATUM",
    "SECONDARY_COORDINATE_SYSTEM",
    "SECONDARY_ZONE",
    "SECONDARY_ACCURACY",
    "SECONDARY_MAP_DATUM",
    "NORTH_REFERENCE",
    "ALTIMETER_SOURCE",
    "USER_FULL_NAME",
    "USER_ADDRESS",
    "USER_PHONE",
    "USER_EMAIL",
    "USER_WWW_LOGIN",
    "USER_WWW_PASSWORD",
    "WP_SS_STATE",
    "GC_CHILD_WP_SS_STATE",
    "GC_SS_STATE",
    "GC_LIFE_TIME_FOUND",
    "GC_AVG_TIME_FIND",
    "RTE_SS_STATE",
    "ADDR_SS_STATE",
    "MM_MAP_TYPES",
    "MM_MAP_PRODUCTS",
    "MM_MAP_PRODFILES",
    "MM_MAP_FILES",
    "GPS_ON_OFF",
    "SBAS_ON_OFF",
    "CONNECTION_MODE",
    "NMEA_OPTION",
    "BAUD_RATE",
    "DASHBOARD_FLDS",
    "COMPASS_FLDS",
    "STRIP_COMPASS_FLDS",
    "ROAD_COMPASS_FLDS",
    "SATELLITE_FLDS",
    "NAV_FIELDS_ONLY_FLDS",
    "MAP_SCALE",
    "MAP_SHOW_COMPASS",
    "LAST_SET_LATITUDE",
    "LAST_SET_LONGITUDE",
    "LAST_SET_ZONE",
    "MEDIA",
    "BASE_SCREEN_PATH",
    "COMPASS_BKGND_PATH",
    "GEOCACHE_AWARDS_FILE_NAME",
    "AUTO_PLAY_LOG",
    "AUTO_RECORD_LOG",
    "PLAY_LOG_NAME",
    "RECORD_LOG_NAME",
    "PLAY_LOG_ON_OFF",
    "RECORD_LOG_ON_OFF",
    "RE_PLAY_LOG",
    "ROUTE_SIM_ON_OFF",
    "ROUTE_SIM_SPEED_FACTOR",
    "NIGHT_MODE",
    "GEOFENCE_SHOW_SETTINGS",
    "TRACK_RECORDING_STARTED",
    "TRACK_RECORDING_PAUSED",
    "TRIP_RECORDING_STARTED",
    "BACKTRACK_MODE",
    "DASH_ICON_POS",
    "ALARM_CLOCK_SETTINGS",
    "FIRST_START",
    "TRIP_AVG_TIME_FIND",
    "ATRACK_AVG_TIME_FIND",
    "JOYSTICK_MODE",
    "DEMO_MODE",
    "SHOW_HIDDEN_ROUTE",
    "U_TURNS_ENABLED",
    "AVOID_TOLL_ROADS",
    "LIFE_TRAFFIC_ENABLED",
    "SKIP_FWYS_FOR_DEST",
    "EMOTION_SYMBOLS_ADDED_ITEMS",
    "AWARDS_ON_OFF",
};

const char* const kRouteKeys[] = {
    "CRI_ACTIVE_ROUTE_TYPE",
    "CRI_GOTO_LAT",
    "CRI_GOTO_LON",
    "CRI_GOTO_ORG_LAT",
    "CRI_GOTO_ORG_LON",
    "CRI_GOTO_ORG_ALT",
    "CRI_GOTO_NAME",
    "CRI_GOTO_POINT_TYPE",
    "CRI_GOTO_POINT_ID",
    "CRI_PTP_POINT_IDX",
    "CRI_PTP_ROUTE_ID",
    "CRI_ICON",
    "CRI_TIME_ON_ROUTE",
};

const char* const kUserGridKeys[] = {
    "PRIMARY_FUNCTION",
    "SECONDARY_FUNCTION",
    "LATITUDE_OF_ORIGIN",
    "LONGITUDE_OF_ORIGIN",
    "PHI_1",
    "LAMBDA_1",
    "PHI_2",
    "LAMBDA_2",
    "SCALE_FACTOR",
    "UNIT_TO_CONV",
    "FALSE_EAST",
    "FALSE_NORTH",
    "POINT_AZIMUTH",
};

const char* const kUserDatumKeys[] = {
    "SEMI_MAJOR_AXIS",
    "FLAT",
    "DELTA_X",
    "DELTA_Y",
    "DELTA_Z",
    "ROTATION_X",
    "ROTATION_Y",
    "ROTATION_Z",
    "SCALE",
};

const char* const kOneTouchKeys[] = {
    "OT_TYPE",
    "OT_NAME",
    "OT_ICON_ID",
    "OT_LOCATION_LON",
    "OT_LOCATION_LAT",
    "OT_UDO_ID",
    "OT_FUNCTION_ID",
    "OT_QUERY",
};

const char* const kHistoryKeys[] = {
    "GEOCACHES_FOUND",
    "OT_TYPE",
    "OT_NAME",
    "OT_ICON_ID",
    "OT_LOCATION_LON",
};

const char* const kTrackListKeys[] = {
    "TRK_SORT_ORDER",
};

const char* const kGeocacheKeys[] = {
    "GEOCACHES_FOUND",
};

const char* const kShellManagerKeys[] = {
    "LAST_SD_SERIAL",
};

struct Section {
    const char* name;
    const char* const* keys;
    int32_t count;
};

// Indexed by section; several sections share one list of key names.
const Section kSections[kSectionCount] = {
    {"PROFILE_HIKING", kProfileKeys, 60},
    {"PROFILE_GEOCACHING", kProfileKeys, 60},
    {"PROFILE_MARINE", kProfileKeys, 60},
    {"PROFILE_VEHICLE", kProfileKeys, 60},
    {"PROFILE_PEDESTRIAN", kProfileKeys, 60},
    {"PROFILE_BIKE", kProfileKeys, 60},
    {"PROFILE_USER1", kProfileKeys, 60},
    {"PROFILE_USER2", kProfileKeys, 60},
    {"CURRENT_SETTINGS", kProfileKeys, 165},
    {"CURRENT_ROUTE_INTERNAL", kRouteKeys, 13},
    {"PRIMARY_USER_GRID", kUserGridKeys, 13},
    {"PRIMARY_USER_DATUM", kUserDatumKeys, 9},
    {"SECONDARY_USER_GRID", kUserGridKeys, 13},
    {"SECONDARY_USER_DATUM", kUserDatumKeys, 9},
    {"TRACKLIST", kTrackListKeys, 1},
    {"GEOCACHES", kGeocacheKeys, 1},
    {"ONE_TOUCH_ENTRY_00", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_01", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_02", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_03", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_04", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_05", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_06", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_07", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_08", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_09", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_10", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_11", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_12", kOneTouchKeys, 8},
    {"ONE_TOUCH_ENTRY_13", kOneTouchKeys, 8},
    {"HISTORY", kHistoryKeys, 5},
    {"SHELL_MANAGER", kShellManagerKeys, 1},
};

static_assert(sizeof kProfileKeys / sizeof kProfileKeys[0] == kCurrentKeyCount);

}  // namespace

void ResolveSettingName(int group, int key, const char** sectionName, const char** keyName)
{
    const int section = group - kGroupOffset;
    if (section < 0 || section >= kSectionCount || key < 0 || key >= kSections[section].count) {
        *sectionName = nullptr;
        *keyName = nullptr;
        return;
    }
    *sectionName = kSections[section].name;
    *keyName = kSections[section].keys[key];
}

void RegisterSettingsSchema()
{
    // The table is static and constant: installing the resolver is all there is to fill.
    if (cvnSavedSettingsComponent::Instance() != nullptr)
        cvnSavedSettingsComponent::SetNameResolver(&ResolveSettingName);
}

}  // namespace SettingsSchema
