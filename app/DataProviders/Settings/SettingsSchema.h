// The settings schema: every setting the application keeps in the saved-settings store has an
// identifier 0x1B000000 | ((section + 9) << 8) | key and a pair of names, the section (the
// store's group name) and the key. Eight profiles share their 60 keys with the working copy in
// CURRENT_SETTINGS, which adds 105 device-wide keys. The schema carries names only: kinds and
// defaults come from the store's documents.
#pragma once

#include <cstdint>

namespace SettingsSchema {

constexpr int kSectionCount = 32;
constexpr int kProfileCount = 8;
// Keys of a profile section; CURRENT_SETTINGS has these and the device-wide ones after them.
constexpr int kProfileKeyCount = 60;
constexpr int kCurrentKeyCount = 165;
// Added to a section index to give bits 8-15 of its identifiers.
constexpr int kGroupOffset = 9;

// Sections.
constexpr int kProfileHiking = 0;
constexpr int kProfileGeocaching = 1;
constexpr int kProfileMarine = 2;
constexpr int kProfileVehicle = 3;
constexpr int kProfilePedestrian = 4;
constexpr int kProfileBike = 5;
constexpr int kProfileUser1 = 6;
constexpr int kProfileUser2 = 7;
constexpr int kCurrentSettings = 8;
constexpr int kCurrentRouteInternal = 9;
constexpr int kPrimaryUserGrid = 10;
constexpr int kPrimaryUserDatum = 11;
constexpr int kSecondaryUserGrid = 12;
constexpr int kSecondaryUserDatum = 13;
constexpr int kTracklist = 14;
constexpr int kGeocaches = 15;
// ONE_TOUCH_ENTRY_00 to ONE_TOUCH_ENTRY_13.
constexpr int kFirstOneTouchEntry = 16;
constexpr int kOneTouchEntryCount = 14;
constexpr int kHistory = 30;
constexpr int kShellManager = 31;

constexpr uint32_t SettingId(int section, int key)
{
    return 0x1B000000u | (static_cast<uint32_t>(section + kGroupOffset) << 8) | static_cast<uint32_t>(key);
}
// Key k of profile p (0..7), and of the working copy.
constexpr uint32_t ProfileSettingId(int profile, int key) { return SettingId(profile, key); }
constexpr uint32_t CurrentSettingId(int key) { return SettingId(kCurrentSettings, key); }

// Keys of the profile sections and CURRENT_SETTINGS, by their names.
namespace Key {
constexpr int DISTANCE_UNITS = 0x00;
constexpr int SPEED_UNITS = 0x01;
constexpr int ELEVATION_UNITS = 0x02;
constexpr int BAROMETER_UNITS = 0x03;
constexpr int AREA_UNITS = 0x04;
constexpr int CURRENCY_UNITS = 0x05;
constexpr int CURRENCY_VALUE = 0x06;
constexpr int MAP_VIEW_MODE = 0x07;
constexpr int MAP_ORIENTATION = 0x08;
constexpr int QUICK_INFO = 0x09;
constexpr int QUICK_INFO_STYLE = 0x0A;
constexpr int MAP_FIELDS = 0x0B;
constexpr int MAP_FIELD_0_TYPE = 0x0C;
constexpr int MAP_FIELD_1_TYPE = 0x0D;
constexpr int MAP_FIELD_2_TYPE = 0x0E;
constexpr int MAP_FIELD_3_TYPE = 0x0F;
constexpr int MAP_AUTO_ZOOM = 0x10;
constexpr int POSITION_DESTINATION_LINE = 0x11;
constexpr int ORIGIN_DESTINATION_LINE = 0x12;
constexpr int TOPO_LINES = 0x13;
constexpr int SHADED_RELIEF = 0x14;
constexpr int SHOW_MEDIA_POINTS = 0x15;
constexpr int SHOW_TRACKS = 0x16;
constexpr int SHOW_ROUTES = 0x17;
constexpr int MAP_DETAIL = 0x18;
constexpr int SHOW_WAYPOINTS = 0x19;
constexpr int SHOW_GEOCACHES = 0x1A;
constexpr int SHOW_GEOCACHES_FILTER = 0x1B;
constexpr int SHOW_POI = 0x1C;
constexpr int POI_VISIBILITY = 0x1D;
constexpr int MAP_LAYERS = 0x1E;
constexpr int MAP_DRAW_MODE = 0x1F;
constexpr int CURRENT_LOCATION_ICON = 0x20;
constexpr int NAVIONICS_CHART_BOUNDARIES = 0x21;
constexpr int NAVIONICS_CONTOUR_LINE_SPACING = 0x22;
constexpr int NAVIONICS_SAFETY_DEPTH = 0x23;
constexpr int NAVIONICS_PRESENTATION = 0x24;
constexpr int NAVIONICS_DEPTH_UNITS = 0x25;
constexpr int NAVIONICS_HIDE_CHARTS = 0x26;
constexpr int TRACK_LOGGING_MODE = 0x27;
constexpr int TRACK_LOGGING_MODE_DETAILED = 0x28;
constexpr int ELECTRONIC_COMPASS = 0x29;
constexpr int BAROMETER = 0x2A;
constexpr int COMPASS_SPEED_THRESH = 0x2B;
constexpr int COMPASS_SPEED_THRESH_INDEX = 0x2C;
constexpr int ALARM_OFF_COURSE = 0x2D;
constexpr int ALARM_ARRIVAL = 0x2E;
constexpr int ALARM_ARRIVAL_DISTANCE = 0x2F;
constexpr int ALARM_WAYPOINT_PROXIMITY = 0x30;
constexpr int ALARM_GEOCACHE_PROXIMITY = 0x31;
constexpr int ALARM_PLACE_PROXIMITY = 0x32;
constexpr int ALARM_GPS_FIX_ACQUIRED = 0x33;
constexpr int ALARM_GPS_FIX_LOST = 0x34;
constexpr int ALARM_SUNRISE = 0x35;
constexpr int ALARM_SUNSET = 0x36;
constexpr int ALARM_ANCHOR = 0x37;
constexpr int ALARM_TONE = 0x38;
constexpr int ALARM_VOLUME = 0x39;
constexpr int ALARM_GEOFENCING = 0x3A;
constexpr int PROFILE_NAME = 0x3B;
constexpr int ACTIVE_PROFILE = 0x3C;
constexpr int LANGUAGE = 0x3D;
constexpr int BAR_CALIBRATION = 0x3E;
constexpr int BAR_REF_PRESSURE = 0x3F;
constexpr int BAR_REF_ELEVATION = 0x40;
constexpr int BRIGHTNESS = 0x41;
constexpr int BACKLIGHT_TIMER = 0x42;
constexpr int VOLUME = 0x43;
constexpr int MUTE = 0x44;
constexpr int VIBRATE = 0x45;
constexpr int BUTTON_SOUNDS = 0x46;
constexpr int SUSPEND_TIMER = 0x47;
constexpr int POWEROFF_TIMER = 0x48;
constexpr int BATTERY_TYPE = 0x49;
constexpr int MRU_WAYPOINT_ICONS_TO_SAVE = 0x4A;
constexpr int MRU_WAYPOINT_ICONS = 0x4B;
constexpr int USE_SD_CARD = 0x4C;
constexpr int SCREEN_CAPTURE = 0x4D;
constexpr int ROUTING_METHOD = 0x4E;
constexpr int VEHICLE_ROUTING = 0x4F;
constexpr int DATE_FORMAT = 0x50;
constexpr int TIME_FORMAT = 0x51;
constexpr int TIME_ZONE_AND_DST = 0x52;
constexpr int TIME_ZONE = 0x53;
constexpr int CALENDAR_START_DAY = 0x54;
constexpr int TIME_ZONE_SHIFT_A = 0x55;
constexpr int TIME_ZONE_SHIFT_M = 0x56;
constexpr int DAYLIGHT_SAVING = 0x57;
constexpr int DAYLIGHT_SAVING_A = 0x58;
constexpr int PRIMARY_COORDINATE_SYSTEM = 0x59;
constexpr int PRIMARY_ZONE = 0x5A;
constexpr int PRIMARY_ACCURACY = 0x5B;
constexpr int PRIMARY_MAP_DATUM = 0x5C;
constexpr int SECONDARY_COORDINATE_SYSTEM = 0x5D;
constexpr int SECONDARY_ZONE = 0x5E;
constexpr int SECONDARY_ACCURACY = 0x5F;
constexpr int SECONDARY_MAP_DATUM = 0x60;
constexpr int NORTH_REFERENCE = 0x61;
constexpr int ALTIMETER_SOURCE = 0x62;
constexpr int USER_FULL_NAME = 0x63;
constexpr int USER_ADDRESS = 0x64;
constexpr int USER_PHONE = 0x65;
constexpr int USER_EMAIL = 0x66;
constexpr int USER_WWW_LOGIN = 0x67;
constexpr int USER_WWW_PASSWORD = 0x68;
constexpr int WP_SS_STATE = 0x69;
constexpr int GC_CHILD_WP_SS_STATE = 0x6A;
constexpr int GC_SS_STATE = 0x6B;
constexpr int GC_LIFE_TIME_FOUND = 0x6C;
constexpr int GC_AVG_TIME_FIND = 0x6D;
constexpr int RTE_SS_STATE = 0x6E;
constexpr int ADDR_SS_STATE = 0x6F;
constexpr int MM_MAP_TYPES = 0x70;
constexpr int MM_MAP_PRODUCTS = 0x71;
constexpr int MM_MAP_PRODFILES = 0x72;
constexpr int MM_MAP_FILES = 0x73;
constexpr int GPS_ON_OFF = 0x74;
constexpr int SBAS_ON_OFF = 0x75;
constexpr int CONNECTION_MODE = 0x76;
constexpr int NMEA_OPTION = 0x77;
constexpr int BAUD_RATE = 0x78;
constexpr int DASHBOARD_FLDS = 0x79;
constexpr int COMPASS_FLDS = 0x7A;
constexpr int STRIP_COMPASS_FLDS = 0x7B;
constexpr int ROAD_COMPASS_FLDS = 0x7C;
constexpr int SATELLITE_FLDS = 0x7D;
constexpr int NAV_FIELDS_ONLY_FLDS = 0x7E;
constexpr int MAP_SCALE = 0x7F;
constexpr int MAP_SHOW_COMPASS = 0x80;
constexpr int LAST_SET_LATITUDE = 0x81;
constexpr int LAST_SET_LONGITUDE = 0x82;
constexpr int LAST_SET_ZONE = 0x83;
constexpr int MEDIA = 0x84;
constexpr int BASE_SCREEN_PATH = 0x85;
constexpr int COMPASS_BKGND_PATH = 0x86;
constexpr int GEOCACHE_AWARDS_FILE_NAME = 0x87;
constexpr int AUTO_PLAY_LOG = 0x88;
constexpr int AUTO_RECORD_LOG = 0x89;
constexpr int PLAY_LOG_NAME = 0x8A;
constexpr int RECORD_LOG_NAME = 0x8B;
constexpr int PLAY_LOG_ON_OFF = 0x8C;
constexpr int RECORD_LOG_ON_OFF = 0x8D;
constexpr int RE_PLAY_LOG = 0x8E;
constexpr int ROUTE_SIM_ON_OFF = 0x8F;
constexpr int ROUTE_SIM_SPEED_FACTOR = 0x90;
constexpr int NIGHT_MODE = 0x91;
constexpr int GEOFENCE_SHOW_SETTINGS = 0x92;
constexpr int TRACK_RECORDING_STARTED = 0x93;
constexpr int TRACK_RECORDING_PAUSED = 0x94;
constexpr int TRIP_RECORDING_STARTED = 0x95;
constexpr int BACKTRACK_MODE = 0x96;
constexpr int DASH_ICON_POS = 0x97;
constexpr int ALARM_CLOCK_SETTINGS = 0x98;
constexpr int FIRST_START = 0x99;
constexpr int TRIP_AVG_TIME_FIND = 0x9A;
constexpr int ATRACK_AVG_TIME_FIND = 0x9B;
constexpr int JOYSTICK_MODE = 0x9C;
constexpr int DEMO_MODE = 0x9D;
constexpr int SHOW_HIDDEN_ROUTE = 0x9E;
constexpr int U_TURNS_ENABLED = 0x9F;
constexpr int AVOID_TOLL_ROADS = 0xA0;
constexpr int LIFE_TRAFFIC_ENABLED = 0xA1;
constexpr int SKIP_FWYS_FOR_DEST = 0xA2;
constexpr int EMOTION_SYMBOLS_ADDED_ITEMS = 0xA3;
constexpr int AWARDS_ON_OFF = 0xA4;
}  // namespace Key

// The section and key names of an identifier's group byte (bits 8-15) and key (bits 0-7);
// both null when the schema has no such setting. ASCII, in static storage.
void ResolveSettingName(int group, int key, const char** sectionName, const char** keyName);
// Installs ResolveSettingName as the store's name resolver; filling it again changes nothing.
void RegisterSettingsSchema();

}  // namespace SettingsSchema
