// Generated once from the layout text lists; edit by hand from here on.
// Each row: receiving object (null: the target), setter, property name, text.
#include "LayoutKestraTable.h"

#include "DashboardLayouts.h"
#include "GeocacheLayouts.h"
#include "MainLayouts.h"
#include "MapLayouts.h"
#include "PoiLayouts.h"
#include "PopupLayouts.h"
#include "RouteLayouts.h"
#include "ScreenLayouts.h"
#include "SettingsLayouts.h"
#include "ToolLayouts.h"
#include "TrackLayouts.h"
#include "WaypointLayouts.h"

#include <QtGlobal>

namespace cvnLayoutKestra {

namespace {

using S = TextSetter;

const TextRow kRouteSimulationMenuScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "Route Simulation", "")},
    {"lblName_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "Start", "")},
    {"lblName", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "Stop", "")},
    {"lblSpeed_10", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "1x", "")},
    {"labelCurrentStatus", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "No Simulation", "")},
    {"lblCurrentStatus", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "Current Status:", "")},
    {"lblName_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "Restart", "")},
    {"lblSpeedFactor", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "Speed Factor:", "")},
    {"lblSpeed_15", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "1.5x", "")},
    {"lblSpeed_20", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSimulationMenuScreenClass", "2x", "")},
};
const TextRow kRecordLogMenueScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Record Log file", "")},
    {"lblCurrentFile", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Current File To Record:", "")},
    {"labelCurrentFile", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "No File To Record", "")},
    {"lblName_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Start", "")},
    {"lblName", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Stop", "")},
    {"lblAuto", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Auto Record", "")},
    {"labelCurrentStatus", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "No Recording", "")},
    {"lblCurrentStatus", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Current Status:", "")},
    {"lblName_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RecordLogMenueScreenClass", "Pause", "")},
};
const TextRow kPlayLogMenuScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Play Log file", "")},
    {"lblCurrentFile", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Current File To Play:", "")},
    {"labelCurrentFile", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "No File To Play", "")},
    {"lblSelectFile", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Select File:", "")},
    {"lblName_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Play", "")},
    {"lblName", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Stop", "")},
    {"lblName_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Restart", "")},
    {"lblName_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "30", "")},
    {"lblName_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "30", "")},
    {"lblAuto", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Auto", "")},
    {"lblPlay", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "play", "")},
    {"lblNoPlaying", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "No Playing", "")},
    {"lblRe", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "Re", "")},
    {"lblPlay_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("PlayLogMenuScreenClass", "play", "")},
};
const TextRow kHiddenSirfSettingScreenTexts[] = {
    {"txtHeader", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "SIRF Settings", "")},
    {"txtValSNR", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "0.0", "")},
    {"lblSNR", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "SNR mask", "")},
    {"lblElev", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Elevation mask", "")},
    {"txtValElev", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "0.0", "")},
    {"txtValDOP", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "0.0", "")},
    {"lblDOP", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "DOP mask", "")},
    {"lblStaticMode", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Static mode", "")},
    {"lblTrackSmoothing", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Track smoothing", "")},
    {"lblStatus", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Status:    Updated", "")},
    {"lblAccept", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Apply", "")},
    {"lblColdRst", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Cold reset", "")},
    {"lblFactoryRst", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Factory reset", "")},
    {"lblVehicleOn", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Vehicle mode", "")},
    {"lblVehicleOff", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Walking mode", "")},
    {"lblGet", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenSirfSettingScreenClass", "Get", "")},
};
const TextRow kHiddenMenuScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenMenuScreenClass", "Hidden Menu", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kHiddenAutoTestScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("HiddenAutoTestScreenClass", "Auto Test", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kFileListItemTexts[] = {
    {"textName", S::Content, nullptr, QT_TRANSLATE_NOOP3("FileListItemClass", "Name", "")},
};
const TextRow kCoordEditorTexts[] = {
    {"CoordEditorCtrl", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("CoordEditorClass", "Coordinate Editor", "")},
    {"inputWidget", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("CoordEditorClass", "\n        QLineEdit\n        {\n        border-image: url(:/Bkgd/bkgd_KB_EntryField_01.mif);\n        border-width: 10;\n        };\n       ", "")},
    {"inputWidget", S::NormalImage, nullptr, QT_TRANSLATE_NOOP3("CoordEditorClass", ":/Bkgd/bkgd_KB_EntryField_01.mif", "")},
    {"inputWidget", S::FocusedImage, nullptr, QT_TRANSLATE_NOOP3("CoordEditorClass", ":/Bkgd/bkgd_Dashboard_Field_113x45.mif", "")},
};
const TextRow kVideoTestScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("VideoTestScreenClass", "Dialog", "")},
};
const TextRow kSettingsUserGridScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "User Grid Parameters", "")},
    {"lblUserGrid", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "User Grid", "")},
    {"comboUserGrid", S::Accessibility, nullptr, {"", ""}},
    {"lblSubUserGrid", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Sub User Grid", "")},
    {"comboSubUserGrid", S::Accessibility, nullptr, {"", ""}},
    {"lblCoordOrigin", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Coordinates of Origin", "")},
    {"lblCoordPoint1", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Coordinate of Point 1", "")},
    {"lblCoordPoint2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Coordinate of Point 2", "")},
    {"lblAzimuthCntrLine", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Azimuth of Central Line", "")},
    {"lblScaleFactor", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Scale Factor", "")},
    {"lblUnitConv", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "Unit to Meters Conversion", "")},
    {"lblFalseNorth", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "False North at Origin", "")},
    {"lblFalseEast", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserGridScreenClass", "False East at Origin", "")},
};
const TextRow kSettingsUserDatumScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "User Datum Parameters", "")},
    {"lblUserDatumParameters", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Delta A (meters)", "")},
    {"userDatumDeltaA", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumDeltaA", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Delta F (x 10,000)", "")},
    {"userDatumDeltaF", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumDeltaF", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Delta X (meters)", "")},
    {"userDatumDeltaX", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumDeltaX", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Delta Y (meters)", "")},
    {"userDatumDeltaY", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumDeltaY", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Delta Z (meters)", "")},
    {"userDatumDeltaZ", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumDeltaZ", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Rotation X (sec)", "")},
    {"userDatumRotX", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumRotX", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_9", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Rotation Y (sec)", "")},
    {"userDatumRotY", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumRotY", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Rotation Z (sec)", "")},
    {"userDatumRotZ", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumRotZ", S::FocusedPromptImage, nullptr, {"", ""}},
    {"lblUserDatumParameters_8", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsUserDatumScreenClass", "Scale factor (ppm)", "")},
    {"userDatumScaleF", S::NormalPromptImage, nullptr, {"", ""}},
    {"userDatumScaleF", S::FocusedPromptImage, nullptr, {"", ""}},
};
const TextRow kSettingsTimeZoneScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"comboTimeZone", S::Accessibility, nullptr, {"", ""}},
    {"labelName_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsTimeZoneScreenClass", "Time Zone", "")},
    {"lblDaylightSavings", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsTimeZoneScreenClass", "Daylight Savings", "")},
};
const TextRow kSettingsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsScreenClass", "Settings", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kSettingsRouteOptionsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblRoutingMethod", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsRouteOptionsScreenClass", "Routing Method", "")},
    {"lblVihicleRouting", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsRouteOptionsScreenClass", "Vehicle Routing", "")},
    {"comboVehicleRouting", S::Accessibility, nullptr, {"", ""}},
    {"comboRoutingMethod", S::Accessibility, nullptr, {"", ""}},
    {"labelName_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsRouteOptionsScreenClass", "Route Options", "")},
};
const TextRow kSettingsProductInfoScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsProductInfoScreenClass", "Product Info", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
    {"textBoxSN", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsProductInfoScreenClass", "Serial #:", "")},
};
const TextRow kSettingsPowerScreenTexts[] = {
    {"lblOffCourse_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsPowerScreenClass", "Power", "")},
    {"lblActiveSuspendTimer", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsPowerScreenClass", "Active Suspend Timer", "")},
    {"comboSuspendTimer", S::Accessibility, nullptr, {"", ""}},
    {"lblActiveSuspendTimerInfo", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsPowerScreenClass", "Active Suspend puts the unit in power save mode and continues logging your track.", "")},
    {"comboBatteryType", S::Accessibility, nullptr, {"", ""}},
    {"lblPowerOffTimer", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsPowerScreenClass", "Power OFF Timer", "")},
    {"comboPowerOffTimer", S::Accessibility, nullptr, {"", ""}},
    {"lblBatteryType", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsPowerScreenClass", "Battery Type", "")},
};
const TextRow kSettingsNightModeScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"labelName_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNightModeScreenClass", "Night Mode", "")},
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNightModeScreenClass", "Auto", "")},
    {"textBox_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNightModeScreenClass", "ON", "")},
    {"textBox_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNightModeScreenClass", "OFF", "")},
};
const TextRow kSettingsNavigationScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"labelName_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Navigation", "")},
    {"lblPrimCoordSys", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Primary Coordinate System", "")},
    {"comboPrimCoordSys", S::Accessibility, nullptr, {"", ""}},
    {"lblPrimCoordZone", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Primary Coordinate Zone", "")},
    {"comboPrimCoordZone", S::Accessibility, nullptr, {"", ""}},
    {"lblPrimCoordAccuracy", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Primary Coordinate Accuracy", "")},
    {"comboPrimCoordAccuracy", S::Accessibility, nullptr, {"", ""}},
    {"lblPrimMapDatum", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Primary Map Datum", "")},
    {"comboPrimMapDatum", S::Accessibility, nullptr, {"", ""}},
    {"lblSecCoordSys", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Secondary Coordinate System", "")},
    {"comboSecCoordSys", S::Accessibility, nullptr, {"", ""}},
    {"lblSecCoordZone", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Secondary Coordinate Zone", "")},
    {"comboSecCoordZone", S::Accessibility, nullptr, {"", ""}},
    {"lblSecCoordAccuracy", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Secondary Coordinate Accuracy", "")},
    {"comboSecCoordAccuracy", S::Accessibility, nullptr, {"", ""}},
    {"lblSecMapDatum", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Secondary Map Datum", "")},
    {"comboSecMapDatum", S::Accessibility, nullptr, {"", ""}},
    {"lblNorthRef", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "North Reference", "")},
    {"comboNorthRef", S::Accessibility, nullptr, {"", ""}},
    {"lblAltimeterSrc", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsNavigationScreenClass", "Altimeter Source", "")},
    {"comboAltimeterSrc", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kSettingsMemoryScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblOffCourse_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Memory", "")},
    {"lblClearMemoryDevice", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Clear Memory from Device", "")},
    {"lblRestoreFactory", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Restore Factory Default", "")},
    {"textBox_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Total:", "")},
    {"textTotalSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "0.00", "")},
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Map:", "")},
    {"textMapSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "0.00", "")},
    {"textBox_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Application:", "")},
    {"textApplicationSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "0.00", "")},
    {"textBox_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "User Data:", "")},
    {"textUserSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "0.00", "")},
    {"textBox_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Available:", "")},
    {"textAvailableSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "0.00", "")},
    {"lbluseSDCard", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Use SD Card", "")},
    {"lblExternalStorage", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "for External Storage", "")},
    {"lblClearMemorySD", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsMemoryScreenClass", "Clear Memory from SD Card", "")},
};
const TextRow kSettingsLanguageScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsLanguageScreenClass", "Language", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kSettingsJoystickScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("SettingsJoystickScreenClass", "SettingsJoystickScreen", "")},
    {"labelName_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsJoystickScreenClass", "Joystick", "")},
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsJoystickScreenClass", "Add Waypoint", "")},
    {"textBox_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsJoystickScreenClass", "Display Dashboard", "")},
};
const TextRow kSettingsGpsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblTitle_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "GPS", "")},
    {"lblGps", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "GPS", "")},
    {"comboGpsOnOff", S::Accessibility, nullptr, {"", ""}},
    {"lblFromMap", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "Point on Map", "")},
    {"lblSetGpsPos", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "Set GPS Position:", "")},
    {"lblCoordinates", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "Coordinates", "")},
    {"PrimaryDatum", S::Content, nullptr, {"", ""}},
    {"PrimaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "Primary: ", "")},
    {"PrimaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsGpsScreenClass", "Datum: ", "")},
    {"PrimaryCoord", S::Content, nullptr, {"", ""}},
};
const TextRow kSettingsDiagnosticScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblOffCourse_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDiagnosticScreenClass", "Diagnostics", "")},
    {"lblAudioTest", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDiagnosticScreenClass", "Audio Test", "")},
    {"lblVideoTest", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDiagnosticScreenClass", "Video Test", "")},
    {"lblTouchTest", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDiagnosticScreenClass", "Keypad Test", "")},
};
const TextRow kSettingsDateTimeScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"labelName_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDateTimeScreenClass", "Date & Time", "")},
    {"comboTimeZone", S::Accessibility, nullptr, {"", ""}},
    {"comboTimeFormat", S::Accessibility, nullptr, {"", ""}},
    {"comboDateFormat", S::Accessibility, nullptr, {"", ""}},
    {"lblTimeFormat", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDateTimeScreenClass", "Time Format", "")},
    {"btnTimeZone", S::Text, nullptr, {"", ""}},
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDateTimeScreenClass", "Set Time Zone...", "")},
    {"lblDateFormat", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDateTimeScreenClass", "Date Format", "")},
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDateTimeScreenClass", "Calendar Format", "")},
    {"comboCalendarStartDay", S::Accessibility, nullptr, {"", ""}},
    {"lblTimeZone", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsDateTimeScreenClass", "Time Zone & DST", "")},
};
const TextRow kSettingsConnectivityScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblOffCourse_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsConnectivityScreenClass", "Connectivity", "")},
    {"comboConnectMode", S::Accessibility, nullptr, {"", ""}},
    {"lblMode", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsConnectivityScreenClass", "Mode", "")},
    {"lblNmeaOption", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsConnectivityScreenClass", "Nmea option", "")},
    {"comboNmeaOption", S::Accessibility, nullptr, {"", ""}},
    {"lblBaudRate", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsConnectivityScreenClass", "Baud rate", "")},
    {"comboBaudRate", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kSettingsBrightnessVolumeScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblProfileName_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Brightness & Volume", "")},
    {"lblVibrate_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Vibrate", "")},
    {"lblBackLight", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Backlight Timer", "")},
    {"lblBrightness", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Brightness", "")},
    {"lblMute_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Mute", "")},
    {"lblVolume", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Volume", "")},
    {"lblVibrate_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBrightnessVolumeScreenClass", "Button Sounds", "")},
    {"comboBacklight", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kSettingsBackgroundScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("SettingsBackgroundScreenClass", "Default", "")},
    {"labelNumber", S::Content, nullptr, {"", ""}},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kPOISelectionItemTexts[] = {
    {"ItemText", S::Content, nullptr, QT_TRANSLATE_NOOP3("POISelectionItemClass", "Text", "")},
};
const TextRow kPOISelectionTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("POISelectionClass", "POISelection", "")},
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("POISelectionClass", "POI Visibility", "")},
};
const TextRow kKeypadTestScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("KeypadTestScreenClass", "KeypadTestScreen", "")},
    {"lblProfileKeypad", S::Content, nullptr, QT_TRANSLATE_NOOP3("KeypadTestScreenClass", "Keypad Test", "")},
};
const TextRow kCompassBkgndScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("CompassBkgndScreenClass", "Default", "")},
    {"labelNumber", S::Content, nullptr, {"", ""}},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kAudioTestScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("AudioTestScreenClass", "Dialog", "")},
    {"btnOk", S::Text, nullptr, {"", ""}},
    {"lblOk", S::Content, nullptr, QT_TRANSLATE_NOOP3("AudioTestScreenClass", "OK", "")},
    {"lblProfileName_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("AudioTestScreenClass", "Audio Test", "")},
};
const TextRow kSearchNearbyListScreenTexts[] = {
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("SearchNearbyListScreenClass", "Nearby Search Result", "")},
    {"txtNoObjects", S::Content, nullptr, QT_TRANSLATE_NOOP3("SearchNearbyListScreenClass", "No objects found", "")},
};
const TextRow kNearByTypeScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "NearByTypeScreen", "")},
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "Search Nearby", "")},
    {"RouteText", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "Routes", "")},
    {"GeocachesText", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "Geocaches", "")},
    {"WptText", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "Waypoints", "")},
    {"ChildWptText", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "Child Waypoints", "")},
    {"POItext", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "POI", "")},
    {"TrackText", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearByTypeScreenClass", "Tracks", "")},
};
const TextRow kImportListScreenTexts[] = {
    {"txtImportFrom", S::Content, nullptr, QT_TRANSLATE_NOOP3("ImportListScreenClass", "Import from Device", "")},
};
const TextRow kImportFromScreenTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("ImportFromScreenClass", "Import From", "")},
    {"btnFromSD", S::Text, nullptr, {"", ""}},
    {"txtSdCard", S::Content, nullptr, QT_TRANSLATE_NOOP3("ImportFromScreenClass", "SD Card", "")},
    {"txtDevice", S::Content, nullptr, QT_TRANSLATE_NOOP3("ImportFromScreenClass", "Device", "")},
};
const TextRow kAreaPointsScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaPointsScreenClass", "Area Calculation 1", "")},
};
const TextRow kPOILocationScreenTexts[] = {
    {"labelLocation", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "Location", "")},
    {"iconLocation", S::Content, nullptr, {"", ""}},
    {"PrimaryCoord", S::Content, nullptr, {"", ""}},
    {"PrimaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "Primary: ", "")},
    {"PrimaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "Datum: ", "")},
    {"PrimaryDatum", S::Content, nullptr, {"", ""}},
    {"SecondaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "Secondary: ", "")},
    {"SecondaryCoord", S::Content, nullptr, {"", ""}},
    {"SecondaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "Datum:", "")},
    {"SecondaryDatum", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "Elevation:", "")},
    {"Elevation", S::Content, nullptr, QT_TRANSLATE_NOOP3("POILocationScreenClass", "0.0", "")},
};
const TextRow kPOIListScreenTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListScreenClass", "Points of interest", "")},
    {"txtSubtitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListScreenClass", "Nearest", "")},
    {"txtNoObjects", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListScreenClass", "No objects found", "")},
};
const TextRow kPOIListItemTexts[] = {
    {"POIListItemPB", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("POIListItemClass", "POIListITem", "")},
    {"textDirection", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListItemClass", "N/A", "")},
    {"textName", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListItemClass", "Name", "")},
    {"txtElevation", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListItemClass", "0 ft", "")},
    {"textDistance", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIListItemClass", "10 ft", "")},
};
const TextRow kPOIDetailScreenTexts[] = {
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDetailScreenClass", "Description", "")},
    {"label_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDetailScreenClass", "Location", "")},
    {"label_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDetailScreenClass", "Options", "")},
    {"label_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDetailScreenClass", "Pictures", "")},
};
const TextRow kPOIDescriptionScreenTexts[] = {
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDescriptionScreenClass", "Description", "")},
    {"txtDescription", S::PlainText, nullptr, {"", ""}},
};
const TextRow kPOIDDEScreenTexts[] = {
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDDEScreenClass", "Distance:", "")},
    {"label_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDDEScreenClass", "Total Ascent:", "")},
    {"label_8", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDDEScreenClass", "Total Descent:", "")},
    {"label_10", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDDEScreenClass", "Bearing:", "")},
    {"label_9", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIDDEScreenClass", "Elevation Change:", "")},
};
const TextRow kPOICategoryListScreenTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("POICategoryListScreenClass", "Points of interest", "")},
    {"txtSubtitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("POICategoryListScreenClass", "Nearest", "")},
    {"txtNoObjects", S::Content, nullptr, QT_TRANSLATE_NOOP3("POICategoryListScreenClass", "No categories found", "")},
};
const TextRow kPOICategoryListItemTexts[] = {
    {"POICategoryListItemPB", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("POICategoryListItemClass", "POIRootCtgListItem", "")},
    {"ItemText", S::Content, nullptr, QT_TRANSLATE_NOOP3("POICategoryListItemClass", "Text", "")},
};
const TextRow kRouteVPScreenTexts[] = {
    {"lbl_NetChange", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteVPScreenClass", "Net Change:", "")},
    {"lbl_Length", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteVPScreenClass", "Length:", "")},
    {"cvnTextBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteVPScreenClass", "Vertical Profile", "")},
};
const TextRow kRouteSortAndSearchScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Sort by", "")},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Search by name...", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Nearest", "")},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Date Created", "")},
    {"dateTimeLabel_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Name", "")},
    {"lblWptFilterTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Show:", "")},
    {"lblWptFilter", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "All", "")},
    {"lblWptFilterTitle_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Show:", "")},
    {"lblWptFilter_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteSortAndSearchScreenClass", "Favorites", "")},
};
const TextRow kRoutePointsScreenTexts[] = {
    {"txtStatus_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RoutePointsScreenClass", "Points", "")},
};
const TextRow kRoutePointItemTexts[] = {
    {"RoutePointItemCtrl", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("RoutePointItemClass", "RouteListItem", "")},
    {"txtName", S::Content, nullptr, QT_TRANSLATE_NOOP3("RoutePointItemClass", "Add Point", "")},
    {"txtValue", S::Content, nullptr, {"", ""}},
};
const TextRow kRouteOptionsScreenTexts[] = {
    {"dateTimeLabel_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteOptionsScreenClass", "Options", "")},
    {"labelPictures", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteOptionsScreenClass", "Delete", "")},
    {"btnOptionsTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteOptionsScreenClass", "Route Options", "")},
};
const TextRow kRouteListScreenTexts[] = {
    {"txtWaypoints", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteListScreenClass", "Routes", "")},
    {"txtFilter", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteListScreenClass", "Filter will be here...", "")},
};
const TextRow kRouteListItemTexts[] = {
    {"RouteListItemCtrl", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("RouteListItemClass", "RouteListItem", "")},
};
const TextRow kRouteDetailsScreenTexts[] = {
    {"dateTimeLabel_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDetailsScreenClass", "Description", "")},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDetailsScreenClass", "Points", "")},
    {"cvnTextBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDetailsScreenClass", "Vertical Profile", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDetailsScreenClass", "Area Calculation", "")},
};
const TextRow kRouteDescriptionScreenTexts[] = {
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDescriptionScreenClass", "Description", "")},
    {"txtDescription", S::PlainText, nullptr, {"", ""}},
};
const TextRow kRouteDDEScreenTexts[] = {
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDDEScreenClass", "Distance:", "")},
    {"label_9", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteDDEScreenClass", "Elevation Change:", "")},
};
const TextRow kRouteAreaScreenTexts[] = {
    {"lbl_Perimeter", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteAreaScreenClass", "Perimeter:", "")},
    {"lbl_UnitCost", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteAreaScreenClass", "Unit Cost:", "")},
    {"lbl_Total", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteAreaScreenClass", "Total Value:", "")},
    {"lbl_Area", S::Content, nullptr, QT_TRANSLATE_NOOP3("RouteAreaScreenClass", "Area:", "")},
};
const TextRow kGotoRoutePtListScreenTexts[] = {
    {"txtName", S::Content, nullptr, QT_TRANSLATE_NOOP3("GotoRoutePtListScreenClass", "Goto Route Point", "")},
};
const TextRow kWptSortByScreenTexts[] = {
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Next>", "")},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Sort by", "")},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Search by name...", "")},
    {"lblWptFilterTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Show:", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Nearest", "")},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Date Created", "")},
    {"dateTimeLabel_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Type", "")},
    {"dateTimeLabel_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptSortByScreenClass", "Name", "")},
};
const TextRow kWptLocationScreenTexts[] = {
    {"PrimaryCoord", S::Content, nullptr, {"", ""}},
    {"PrimaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Primary: ", "")},
    {"PrimaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Datum: ", "")},
    {"PrimaryDatum", S::Content, nullptr, {"", ""}},
    {"SecondaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Secondary: ", "")},
    {"SecondaryCoord", S::Content, nullptr, {"", ""}},
    {"SecondaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Datum:", "")},
    {"SecondaryDatum", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Elevation:", "")},
    {"labelElevation", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "0.0", "")},
    {"btnNextLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Next>", "")},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "Location", "")},
    {"labelLocation", S::Content, nullptr, {"", ""}},
    {"labelDateTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "01/01/2010 00:00:00", "")},
    {"labelDateTimeCover", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "01/01/2010 00:00:00", "")},
    {"labelChildWptID", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptLocationScreenClass", "ChildWptID", "")},
};
const TextRow kWptListScreenTexts[] = {
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptListScreenClass", "Next>", "")},
    {"txtWaypoints", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptListScreenClass", "Waypoints", "")},
};
const TextRow kWptDetailScreenTexts[] = {
    {"labelHeight", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDetailScreenClass", "Description", "")},
    {"labelDescription", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDetailScreenClass", "Location", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDetailScreenClass", "Options", "")},
    {"labelDateTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDetailScreenClass", "01/01/2010 00:00:00", "")},
    {"labelDateTimeCover", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDetailScreenClass", "01/01/2010 00:00:00", "")},
    {"labelChildWptID", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDetailScreenClass", "ChildWptID", "")},
};
const TextRow kWptDescriptionScreenTexts[] = {
    {"dateTimeLabel_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDescriptionScreenClass", "Description", "")},
    {"description", S::Html, nullptr, QT_TRANSLATE_NOOP3("WptDescriptionScreenClass", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head><body style=\" font-family:'Arial'; font-weight:400; font-style:normal;\">\n<table style=\"-qt-table-type: root;\">\n<tr>\n<td style=\"border: none;\">\n<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\"></p></td></tr></table></body></html>", "")},
    {"description", S::PlainText, nullptr, {"", ""}},
    {"labelDateTimeCover", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDescriptionScreenClass", "01/01/2010 00:00:00", "")},
    {"labelChildWptID", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDescriptionScreenClass", "ChildWptID", "")},
    {"labelDateTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDescriptionScreenClass", "01/01/2010 00:00:00", "")},
};
const TextRow kWptDDEScreenTexts[] = {
    {"txtTitleElevation", S::Content, nullptr, {"", ""}},
    {"labelDistance", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "Distance:", "")},
    {"labelTotalAscent", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "Total Ascent:", "")},
    {"labelTotalDescent", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "Total Descent:", "")},
    {"labelBearing", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "Bearing:", "")},
    {"labelElevationChange", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "Elevation Change:", "")},
    {"labelDateTimeCover", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "01/01/2010 00:00:00", "")},
    {"labelChildWptID", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "ChildWptID", "")},
    {"labelDateTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptDDEScreenClass", "01/01/2010 00:00:00", "")},
};
const TextRow kPOIOptionsScreenTexts[] = {
    {"label_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIOptionsScreenClass", "Options", "")},
    {"labelRouteOptions", S::Content, nullptr, QT_TRANSLATE_NOOP3("POIOptionsScreenClass", "Route Options", "")},
};
const TextRow kWptOptionsScreenTexts[] = {
    {"labelOptions", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "Options", "")},
    {"labelSource", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "Source:", "")},
    {"labelProfile", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "Profile", "")},
    {"labelDelete", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "Delete", "")},
    {"labelDateTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "01/01/2010 00:00:00", "")},
    {"labelDateTimeCover", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "01/01/2010 00:00:00", "")},
    {"labelChildWptID", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptOptionsScreenClass", "ChildWptID", "")},
};
const TextRow kWptPicturesScreenTexts[] = {
    {"labelDateTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptPicturesScreenClass", "01/01/2010 00:00:00", "")},
    {"labelDateTimeCover", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptPicturesScreenClass", "01/01/2010 00:00:00", "")},
    {"labelChildWptID", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptPicturesScreenClass", "ChildWptID", "")},
};
const TextRow kWptCreateScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateScreenClass", "Create New Waypoint From", "")},
};
const TextRow kVerticalProfileTrackScreenTexts[] = {
    {"lbl_Ascent", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Total Ascent:", "")},
    {"lbl_Descent", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Total Descent:", "")},
    {"lbl_NetChange", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Net Change:", "")},
    {"lbl_Length", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Length:", "")},
    {"lbl_Time", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Time:", "")},
    {"lbl_Speed", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Speed:", "")},
    {"label_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("VerticalProfileTrackScreenClass", "Vertical Profile", "")},
};
const TextRow kTrackVPScreenTexts[] = {
    {"lbl_NetChange", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackVPScreenClass", "Net Change:", "")},
    {"lbl_Length", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackVPScreenClass", "Length:", "")},
    {"lbl_Time", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackVPScreenClass", "Time:", "")},
    {"lbl_Speed", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackVPScreenClass", "Speed:", "")},
    {"label_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackVPScreenClass", "Vertical Profile", "")},
};
const TextRow kTrackSortScreenTexts[] = {
    {"lblWptFilterTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Show:", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Nearest", "")},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Date Created", "")},
    {"dateTimeLabel_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Color", "")},
    {"dateTimeLabel_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Name", "")},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Sort by", "")},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackSortScreenClass", "Search by name...", "")},
};
const TextRow kTrackOptionsScreenTexts[] = {
    {"textBox_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackOptionsScreenClass", "Delete", "")},
    {"textBox_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackOptionsScreenClass", "Reverse", "")},
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackOptionsScreenClass", "Show on Map", "")},
    {"label_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackOptionsScreenClass", "Options", "")},
};
const TextRow kTrackListScreenTexts[] = {
    {"txtFilter", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackListScreenClass", "Filter will be here...", "")},
    {"txtPOIName", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackListScreenClass", "Tracks", "")},
};
const TextRow kTrackListItemTexts[] = {
    {"TrackListItemCtrl", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("TrackListItemClass", "TrackListItem", "")},
};
const TextRow kTrackDetailsScreenTexts[] = {
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDetailsScreenClass", "Description", "")},
    {"label_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDetailsScreenClass", "Vertical Profile", "")},
    {"label_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDetailsScreenClass", "Area Calculation", "")},
};
const TextRow kTrackDescriptionScreenTexts[] = {
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDescriptionScreenClass", "Description", "")},
    {"txtDescription", S::PlainText, nullptr, {"", ""}},
};
const TextRow kTrackDDEInfoContainerTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "TrackDDEInfoContainer", "")},
    {"Distance_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Distance Traveled:", "")},
    {"Distance_9", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Straight Line Distance", "")},
    {"Distance_12", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Total Ascent & Descent", "")},
    {"Distance_14", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Moving Time", "")},
    {"Distance_13", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Duration", "")},
    {"Distance_15", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Stoped Time", "")},
    {"Distance_16", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Avg. Speed", "")},
    {"Distance_17", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Avg. Moving Speed", "")},
    {"Distance_18", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Avg. Ascent Speed", "")},
    {"Distance_19", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Avg. Descent Speed", "")},
    {"Distance_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Points", "")},
    {"Distance_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Segments", "")},
    {"Distance_20", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Max Speed", "")},
    {"Distance_21", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Avg. Time To Find", "")},
    {"Distance_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Elevation change", "")},
    {"Distance_10", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Total Descent", "")},
    {"Distance_11", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Total Ascent", "")},
    {"Distance_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "End:", "")},
    {"Distance", S::Content, nullptr, QT_TRANSLATE_NOOP3("TrackDDEInfoContainerClass", "Start:", "")},
};
// Nothing to translate: only the memo is emptied.
const TextRow kPlayTrackScreenTexts[] = {
    {"playMemo", S::Content, nullptr, {"", ""}},
};
const TextRow kAreaCalculationScreenTexts[] = {
    {"lbl_Perimeter", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalculationScreenClass", "Perimeter:", "")},
    {"lbl_Area", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalculationScreenClass", "Area:", "")},
    {"lbl_UnitCost", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalculationScreenClass", "Unit Cost:", "")},
    {"lbl_Total", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalculationScreenClass", "Total Value:", "")},
};
const TextRow kMapSel_TypeListScreenTexts[] = {
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_TypeListScreenClass", "Maps", "")},
    {"txtNoMaps", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_TypeListScreenClass", "No maps found", "")},
};
const TextRow kMapSel_SubTypeListScreenTexts[] = {
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_SubTypeListScreenClass", "Maps", "")},
};
const TextRow kMapSel_SubTypeListItemTexts[] = {
    {"Name", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_SubTypeListItemClass", "TODO", "")},
};
const TextRow kMapSel_FileListScreenTexts[] = {
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_FileListScreenClass", "Maps", "")},
};
const TextRow kMapSel_DetailsScreenTexts[] = {
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_DetailsScreenClass", "Details", "")},
};
const TextRow kMapSel_ButtonItemTexts[] = {
    {"Name", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapSel_ButtonItemClass", "TODO", "")},
};
const TextRow kGeocacheStatusScreenTexts[] = {
    {"iconStatus_22", S::Content, nullptr, {"", ""}},
    {"txtStatus_22", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheStatusScreenClass", "Found", "")},
    {"txtStatus_23", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheStatusScreenClass", "Not Found", "")},
    {"iconStatus_23", S::Content, nullptr, {"", ""}},
    {"txtStatus_21", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheStatusScreenClass", "Needs Maintenance", "")},
    {"iconStatus_21", S::Content, nullptr, {"", ""}},
    {"txtEnterFieldNote", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheStatusScreenClass", "Enter Field Note", "")},
    {"iconStatus", S::Content, nullptr, {"", ""}},
};
const TextRow kGeocachePicturesScreenTexts[] = {
    {"playMemo", S::Content, nullptr, {"", ""}},
    {"txtDatum_2", S::Content, nullptr, {"", ""}},
    {"txtSecondary", S::Content, nullptr, {"", ""}},
    {"txtLong_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Long", "")},
    {"txtLat_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Lat", "")},
    {"txtDatum", S::Content, nullptr, {"", ""}},
    {"txtLong", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Long", "")},
    {"txtPrimary", S::Content, nullptr, {"", ""}},
    {"txtLat", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Lat", "")},
    {"fixtxtFormat", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Format:", "")},
    {"fixtxtTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Time:", "")},
    {"txtDate", S::Content, nullptr, {"", ""}},
    {"txtFormat", S::Content, nullptr, {"", ""}},
    {"fixtxtDate", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Date:", "")},
    {"txtTime", S::Content, nullptr, {"", ""}},
    {"fixtxtSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Size:", "")},
    {"txtSize", S::Content, nullptr, {"", ""}},
    {"fixtxtFile", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "File Name:", "")},
    {"txtFile", S::Content, nullptr, {"", ""}},
    {"fixtxtDuration", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePicturesScreenClass", "Duration:", "")},
    {"txtDuration", S::Content, nullptr, {"", ""}},
};
const TextRow kGeocacheOptionsScreenTexts[] = {
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheOptionsScreenClass", "Options", "")},
    {"labelPictures", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheOptionsScreenClass", "Delete", "")},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheOptionsScreenClass", "Options", "")},
};
const TextRow kGeocacheLogScreenTexts[] = {
    {"labelRecentLogs", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLogScreenClass", "Recent Logs", "")},
    {"txtDescription", S::Html, nullptr, QT_TRANSLATE_NOOP3("GeocacheLogScreenClass", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head><body style=\" font-family:'Arial'; font-weight:400; font-style:normal;\">\n<table style=\"-qt-table-type: root;\">\n<tr>\n<td style=\"border: none;\">\n<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\"></p></td></tr></table></body></html>", "")},
    {"txtDescription", S::PlainText, nullptr, {"", ""}},
};
const TextRow kGeocacheLocationScreenTexts[] = {
    {"iconLocation", S::Content, nullptr, {"", ""}},
    {"cvnTextBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "Location", "")},
    {"PrimaryCoord", S::Content, nullptr, {"", ""}},
    {"PrimaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "Primary: ", "")},
    {"PrimaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "Datum: ", "")},
    {"PrimaryDatum", S::Content, nullptr, {"", ""}},
    {"SecondaryCoordLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "Secondary: ", "")},
    {"SecondaryCoord", S::Content, nullptr, {"", ""}},
    {"SecondaryDatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "Datum:", "")},
    {"SecondaryDatum", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "Elevation:", "")},
    {"labelElevation", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheLocationScreenClass", "0.0", "")},
};
const TextRow kGeoCacheListScreenTexts[] = {
    {"txtFilter", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeoCacheListScreenClass", "Filter will be here...", "")},
    {"txtWaypoints", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeoCacheListScreenClass", "Geocaches", "")},
};
const TextRow kGeocacheHistoryScreenTexts[] = {
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheHistoryScreenClass", "History", "")},
    {"iconAttributes_2", S::Content, nullptr, {"", ""}},
};
const TextRow kGeocacheHintScreenTexts[] = {
    {"txtHint", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheHintScreenClass", "Hint", "")},
    {"txtDescription", S::PlainText, nullptr, {"", ""}},
};
const TextRow kGeocacheFilterTypeTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterTypeClass", "Show", "")},
    {"txtButtonLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterTypeClass", "All", "")},
    {"txtHeader", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterTypeClass", "Difficulty:", "")},
};
const TextRow kGeocacheFiltersScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Filter", "")},
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Next>", "")},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Status:", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Type:", "")},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Size:", "")},
    {"dateTimeLabel_9", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Terrain:", "")},
    {"dateTimeLabel_10", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Difficulty:", "")},
    {"dateTimeLabel_8", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Sort By:", "")},
    {"dateTimeLabel_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFiltersScreenClass", "Search by name or ID...", "")},
};
const TextRow kGeocacheFilterSortByTexts[] = {
    {"Reserved", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Geocache ID", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Nearest", "")},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Date Created", "")},
    {"dateTimeLabel_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Type", "")},
    {"dateTimeLabel_7", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Name", "")},
    {"txtFavorites", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Favorites", "")},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterSortByClass", "Sort by", "")},
};
const TextRow kGeocacheFilterShowScreenTexts[] = {
    {"Reserved", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterShowScreenClass", "Show All", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterShowScreenClass", "Only Favorites", "")},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheFilterShowScreenClass", "Show", "")},
};
const TextRow kGeocacheDetailsScreenTexts[] = {
    {"labelHeight", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Description", "")},
    {"labelRecentLogs", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Recent Logs", "")},
    {"txtHint", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Hint", "")},
    {"iconLocation", S::Content, nullptr, {"", ""}},
    {"cvnTextBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Location", "")},
    {"iconAttributes", S::Content, nullptr, {"", ""}},
    {"labelAttributes", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Attributes", "")},
    {"dateTimeLabel_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "History", "")},
    {"iconAttributes_2", S::Content, nullptr, {"", ""}},
    {"txtSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Size", "")},
    {"txtTerrain", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Terrain", "")},
    {"txtDiff", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Difficulty", "")},
    {"txtFavorite", S::Content, nullptr, {"", ""}},
    {"dateTimeLabel_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDetailsScreenClass", "Options", "")},
};
const TextRow kGeocacheDescriptionScreenTexts[] = {
    {"txtDescription", S::PlainText, nullptr, {"", ""}},
    {"dateTimeLabel_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDescriptionScreenClass", "Description", "")},
};
const TextRow kGeocacheDDEScreenTexts[] = {
    {"labelDistance", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDDEScreenClass", "Distance:", "")},
    {"labelTotalAscent", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDDEScreenClass", "Total Ascent:", "")},
    {"labelTotalDescent", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDDEScreenClass", "Total Descent:", "")},
    {"labelBearing", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDDEScreenClass", "Bearing:", "")},
    {"labelElevationChange", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheDDEScreenClass", "Elevation Change:", "")},
    {"txtTitleElevation", S::Content, nullptr, {"", ""}},
};
const TextRow kGeocacheCreateScreenTexts[] = {
    {"labelName_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheCreateScreenClass", "Add Geocache", "")},
    {"txtDiff", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheCreateScreenClass", "Difficulty", "")},
    {"txtTerrain", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheCreateScreenClass", "Terrain", "")},
    {"txtSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheCreateScreenClass", "Size", "")},
};
const TextRow kGcAttributesScreenTexts[] = {
    {"listDataFields", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("GcAttributesScreenClass", "background-color: rgba(223,242,250,160);", "")},
    {"iconAttributes", S::Content, nullptr, {"", ""}},
    {"labelAttributes", S::Content, nullptr, QT_TRANSLATE_NOOP3("GcAttributesScreenClass", "Attributes", "")},
};
const TextRow kGcAttributeItemTexts[] = {
    {"textBox", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("GcAttributeItemClass", "background-color: rgba(255, 255, 255, 0);", "")},
};
const TextRow kDashboardScrTexts[] = {
    {"compass", S::Property, "strCardinalNorth", QT_TRANSLATE_NOOP3("DashboardScrClass", "N", "")},
    {"compass", S::Property, "strCardinalSouth", QT_TRANSLATE_NOOP3("DashboardScrClass", "S", "Compass S/N/E/W")},
    {"compass", S::Property, "strCardinalWest", QT_TRANSLATE_NOOP3("DashboardScrClass", "W", "")},
    {"compass", S::Property, "strCardinalEast", QT_TRANSLATE_NOOP3("DashboardScrClass", "E", "")},
};
const TextRow kDashboardMenuScreenTexts[] = {
    {"altimeterLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Altimeter", "")},
    {"satelliteLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Satellite", "")},
    {"label_10", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Data Only", "")},
    {"label_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Dashboard", "")},
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Compass", "")},
    {"label_8", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Road", "")},
    {"label_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardMenuScreenClass", "Strip", "")},
};
const TextRow kDashboardCompassScrTexts[] = {
    {"compass", S::Property, "strCardinalNorth", QT_TRANSLATE_NOOP3("DashboardCompassScrClass", "N", "")},
    {"compass", S::Property, "strCardinalSouth", QT_TRANSLATE_NOOP3("DashboardCompassScrClass", "S", "")},
    {"compass", S::Property, "strCardinalWest", QT_TRANSLATE_NOOP3("DashboardCompassScrClass", "W", "")},
    {"compass", S::Property, "strCardinalEast", QT_TRANSLATE_NOOP3("DashboardCompassScrClass", "E", "")},
};
const TextRow kDashboardBarometerScrTexts[] = {
    {"lblCurrent", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardBarometerScrClass", "Current:", "")},
    {"textBoxCurrent", S::Content, nullptr, {"", ""}},
    {"lblChange", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardBarometerScrClass", "Change:", "")},
    {"textBoxChange", S::Content, nullptr, {"", ""}},
};
const TextRow kTripSummaryScreenTexts[] = {
    {"txtName", S::Content, nullptr, QT_TRANSLATE_NOOP3("TripSummaryScreenClass", "Track Summary", "")},
};
const TextRow kTripSummaryItemTexts[] = {
    {"cvnListButton", S::WindowTitle, nullptr, {"", ""}},
    {"txtTitleCoord", S::Content, nullptr, QT_TRANSLATE_NOOP3("TripSummaryItemClass", "Start:", "")},
};
const TextRow kToolsScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsScreenClass", "Tools", "")},
    {"labelPage", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsScreenClass", "1/1", "")},
};
const TextRow kToolsOwnerInfoScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsOwnerInfoScreenClass", "Owner Information", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
    {"txtPhone", S::Content, nullptr, {"", ""}},
    {"txtAddress", S::Content, nullptr, {"", ""}},
    {"lblEmail", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsOwnerInfoScreenClass", "E-mail", "")},
    {"lblPhone", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsOwnerInfoScreenClass", "Phone #", "")},
    {"lblFullName", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsOwnerInfoScreenClass", "Full Name", "")},
    {"txtEmail", S::Content, nullptr, {"", ""}},
    {"lblAdress", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsOwnerInfoScreenClass", "Address", "")},
};
const TextRow kToolsListItemTexts[] = {
    {"txtValue", S::Content, nullptr, {"", ""}},
};
const TextRow kToolsHelpScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsHelpScreenClass", "Help", "")},
    {"labelPage", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsHelpScreenClass", "1/1", "")},
};
const TextRow kScreenCaptureTexts[] = {
    {"lblTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("ScreenCaptureClass", "Screen Capture", "")},
    {"lblOnOff", S::Content, nullptr, QT_TRANSLATE_NOOP3("ScreenCaptureClass", "ON", "")},
    {"lblScreenCapture", S::Content, nullptr, QT_TRANSLATE_NOOP3("ScreenCaptureClass", "Screen Capture", "")},
    {"lblView", S::Content, nullptr, QT_TRANSLATE_NOOP3("ScreenCaptureClass", "View Saved Screen Captures", "")},
    {"lblPress", S::Content, nullptr, QT_TRANSLATE_NOOP3("ScreenCaptureClass", "Press the power key to capture any screen", "")},
};
const TextRow kProfileEditUnitsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblApplyToAll", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Apply to All Profiles", "")},
    {"lblMapOptions_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Units", "")},
    {"lblDistance", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Distance", "")},
    {"comboDistance", S::Accessibility, nullptr, {"", ""}},
    {"lblSpeed", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Speed", "")},
    {"comboSpeed", S::Accessibility, nullptr, {"", ""}},
    {"lblElevation", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Elevation", "")},
    {"comboElevation", S::Accessibility, nullptr, {"", ""}},
    {"lblAreaUnits", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Area Units", "")},
    {"comboAreaUnits", S::Accessibility, nullptr, {"", ""}},
    {"lblCurrency", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Currency", "")},
    {"comboCurrency", S::Accessibility, nullptr, {"", ""}},
    {"lblSelectValue", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "Select Value / Unit", "")},
    {"txtCurrencyValue", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditUnitsScreenClass", "0", "")},
};
const TextRow kProfileEditTracksScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblApplyToAll", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditTracksScreenClass", "Apply to All Profiles", "")},
    {"lblMapOptions_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditTracksScreenClass", "Tracks", "")},
    {"comboLogMode", S::Accessibility, nullptr, {"", ""}},
    {"comboLogModeDetail", S::Accessibility, nullptr, {"", ""}},
    {"lblLogMode", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditTracksScreenClass", "Logging Mode", "")},
};
const TextRow kProfileEditSensorsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblApplyToAll", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditSensorsScreenClass", "Apply to All Profiles", "")},
    {"lblProfileName", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditSensorsScreenClass", "Sensors", "")},
    {"comboCompass", S::Accessibility, nullptr, {"", ""}},
    {"comboBarometer", S::Accessibility, nullptr, {"", ""}},
    {"lblCompass", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditSensorsScreenClass", "Electronic compass", "")},
    {"lblBarometer", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditSensorsScreenClass", "Barometer", "")},
    {"lblSpeedThresh", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditSensorsScreenClass", "Switch to GPS Compass at the following Speed:", "")},
    {"comboSpeedThresh", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kProfileEditMapOptionsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblNavionicsChartOptions", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Marine Charts", "")},
    {"lblMapOptions_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Map Options", "")},
    {"lblOrientation", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Orientation", "")},
    {"comboOrientation", S::Accessibility, nullptr, {"", ""}},
    {"lblMapFields", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Map Fields", "")},
    {"comboMapFields", S::Accessibility, nullptr, {"", ""}},
    {"lblQuickInfo", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Quick Info", "")},
    {"comboQuickInfo", S::Accessibility, nullptr, {"", ""}},
    {"lblPosDestLine", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Position Destination Line", "")},
    {"comboPosDestLine", S::Accessibility, nullptr, {"", ""}},
    {"lblOriginDestLine", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Origin Destination Line", "")},
    {"comboOriginDestLine", S::Accessibility, nullptr, {"", ""}},
    {"lblShowTracks", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Show Tracks", "")},
    {"comboShowTracks", S::Accessibility, nullptr, {"", ""}},
    {"lblMapDetail", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Map Detail", "ComboBox Caption")},
    {"comboMapDetail", S::Accessibility, nullptr, {"", ""}},
    {"lblTopoLines", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Topo Lines", "")},
    {"comboTopoLines", S::Accessibility, nullptr, {"", ""}},
    {"lblShadedRelief", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Shaded Relief", "")},
    {"comboShadedRelief", S::Accessibility, nullptr, {"", ""}},
    {"lblGeocaches", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Geocaches", "")},
    {"comboGeocachesFilter", S::Accessibility, nullptr, {"", ""}},
    {"comboGeocaches", S::Accessibility, nullptr, {"", ""}},
    {"lbWaypoints", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Waypoints", "")},
    {"comboWaypoints", S::Accessibility, nullptr, {"", ""}},
    {"lbPOI", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "POI", "")},
    {"comboPOI", S::Accessibility, nullptr, {"", ""}},
    {"lbCurLocIcon", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Current Location Icon", "")},
    {"comboCurLocIcon", S::Accessibility, nullptr, {"", ""}},
    {"lbAutoZoom", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Auto Zoom", "")},
    {"comboAutoZoom", S::Accessibility, nullptr, {"", ""}},
    {"lbMapDrawMode", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsScreenClass", "Map Draw Mode", "")},
    {"comboMapDrawMode", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kProfileEditAlarmsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblApplyToAll", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Apply to All Profiles", "")},
    {"lblMapOptions_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Alarms", "")},
    {"lblOffCourse", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Off Course", "")},
    {"comboOffCourse", S::Accessibility, nullptr, {"", ""}},
    {"lblArrival", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Arrival", "")},
    {"comboArrival", S::Accessibility, nullptr, {"", ""}},
    {"lblArrivalDistance", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Arrival Distance", "")},
    {"comboArrivalDistance", S::Accessibility, nullptr, {"", ""}},
    {"lblWaypointProximity", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Waypoint Proximity", "")},
    {"comboWaypointProximity", S::Accessibility, nullptr, {"", ""}},
    {"lblGeocacheProximity", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Geocache Proximity", "")},
    {"comboGeocacheProximity", S::Accessibility, nullptr, {"", ""}},
    {"lblPlaceProximity", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Place Proximity", "")},
    {"comboPlaceProximity", S::Accessibility, nullptr, {"", ""}},
    {"lblGPSFixAcquired", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "GPS Fix Acquired", "")},
    {"comboGPSFixAcquired", S::Accessibility, nullptr, {"", ""}},
    {"lblGPSFixLost", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "GPS Fix Lost", "")},
    {"comboGPSFixLost", S::Accessibility, nullptr, {"", ""}},
    {"lblAnchor", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Anchor", "")},
    {"comboAnchor", S::Accessibility, nullptr, {"", ""}},
    {"lblAlarmTone", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Alarm Tone", "")},
    {"comboAlarmTone", S::Accessibility, nullptr, {"", ""}},
    {"lblAlarmVolume", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditAlarmsScreenClass", "Alarm Volume", "")},
    {"comboAlarmVolume", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kBarometerCalibScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("BarometerCalibScreenClass", "Calibrate Barometer", "")},
    {"lblSeeLevelPress", S::Content, nullptr, QT_TRANSLATE_NOOP3("BarometerCalibScreenClass", "Sea Level Pressure", "")},
    {"lblCurrentElev", S::Content, nullptr, QT_TRANSLATE_NOOP3("BarometerCalibScreenClass", "Current Elevation", "")},
    {"lblCurBarAlt", S::Content, nullptr, QT_TRANSLATE_NOOP3("BarometerCalibScreenClass", "Barometric Altitude", "")},
};
const TextRow kCompassCalibrateScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("CompassCalibrateScreenClass", "Calibrate Compass", "")},
    {"lblInstructions", S::Content, nullptr, QT_TRANSLATE_NOOP3("CompassCalibrateScreenClass", "Hold the device level and turn it slowly, as the picture shows.", "")},
};
const TextRow kProfileEditMapOptionsNavionicsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"lblMapOptions_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Marine Chart Options", "")},
    {"lblChartBoundaries", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Chart Boundaries", "")},
    {"comboChartBoundaries", S::Accessibility, nullptr, {"", ""}},
    {"lblContourLineSpacing", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Contour Line Spacing", "")},
    {"comboContourLineSpacing", S::Accessibility, nullptr, {"", ""}},
    {"lblSafetyDepth", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Safety Depth", "")},
    {"comboSafetyDepth", S::Accessibility, nullptr, {"", ""}},
    {"lblPresentation", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Presentation", "")},
    {"comboPresentation", S::Accessibility, nullptr, {"", ""}},
    {"lblDepthUnits", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Depth Units", "")},
    {"comboDepthUnits", S::Accessibility, nullptr, {"", ""}},
    {"lblHideCharts", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProfileEditMapOptionsNavionicsScreenClass", "Hide Charts", "")},
    {"comboHideCharts", S::Accessibility, nullptr, {"", ""}},
};
const TextRow kToolsProfilesScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("ToolsProfilesScreenClass", "Profiles", "")},
};
const TextRow kAwardsScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("AwardsScreenClass", "Awards", "")},
    {"lblShowAwards", S::Content, nullptr, QT_TRANSLATE_NOOP3("AwardsScreenClass", "Show Awards", "")},
};
const TextRow kTideCurrCalendarScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("TideCurrCalendarScreenClass", "Change Date/Time", "")},
};
const TextRow kMediaDetailsScreenTexts[] = {
    {"fixtxtDuration", S::Content, nullptr, QT_TRANSLATE_NOOP3("MediaDetailsScreenClass", "Duration:", "")},
    {"fixtxtSize", S::Content, nullptr, QT_TRANSLATE_NOOP3("MediaDetailsScreenClass", "Size:", "")},
};
const TextRow kMediaSettingsScreenTexts[] = {
    {"lblSortBy", S::Content, nullptr, QT_TRANSLATE_NOOP3("MediaSettingsScreenClass", "Sort By", "")},
};
const TextRow kImagesScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("ImagesScreenClass", "Form", "")},
    {"lblPress", S::Content, nullptr, QT_TRANSLATE_NOOP3("ImagesScreenClass", "No Image", "")},
};
const TextRow kGcSummaryScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("GcSummaryScreenClass", "Geocache Summary", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
    {"labelNumber", S::Content, nullptr, {"", ""}},
};
const TextRow kGcSummaryItemTexts[] = {
    {"cvnListButton", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kAreaCalcScreenTexts[] = {
    {"cvnPopup", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("AreaCalcScreenClass", "AreaCalcScreen", "")},
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalcScreenClass", "Area Calculation", "")},
    {"txtInfo", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalcScreenClass", "Clear Active Track?", "")},
    {"textCancel", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalcScreenClass", "No", "")},
    {"textButton", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCalcScreenClass", "Yes", "")},
};
const TextRow kAreaCaclulateScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("AreaCaclulateScreenClass", "AreaCaclulateScreen", "")},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCaclulateScreenClass", "Area Calculation", "")},
    {"textBoxWA", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCaclulateScreenClass", "Walk around the perimeter", "")},
    {"textBoxSP", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCaclulateScreenClass", "Select Points", "")},
    {"textBoxSVU", S::Content, nullptr, QT_TRANSLATE_NOOP3("AreaCaclulateScreenClass", "Select Value / Unit", "")},
};
const TextRow kAlarmClockListScreenTexts[] = {
    {"labelTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("AlarmClockListScreenClass", "Alarms", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
};
const TextRow kAlarmClockDetailScreenTexts[] = {
    {"lblSave", S::Content, nullptr, QT_TRANSLATE_NOOP3("AlarmClockDetailScreenClass", "Save", "")},
    {"comboBoxChime", S::Accessibility, nullptr, {"", ""}},
    {"textBoxState", S::Content, nullptr, QT_TRANSLATE_NOOP3("AlarmClockDetailScreenClass", "OFF", "")},
};
const TextRow kDashboardFieldsListScrTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("DashboardFieldsListScrClass", "Fields", "")},
};
const TextRow kTrackHeaderItemTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("TrackHeaderItemClass", "Form", "")},
};
const TextRow kPOIHeaderItemTexts[] = {
    {"POIHeaderItemIcon", S::WindowTitle, nullptr, QT_TRANSLATE_NOOP3("POIHeaderItemClass", "POIHeaderItem", "")},
};
const TextRow kPinTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
};
const TextRow kGeocacheHeaderWidgetTexts[] = {
    {"textBy", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocacheHeaderWidgetClass", "By", "")},
};
const TextRow kAnimatedHighlightTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"AnimatedHighlightClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kTurnListScreenTexts[] = {
    {"lblSortType", S::Content, nullptr, {"", ""}},
    {"txtLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("TurnListScreenClass", "Turn List", "")},
};
const TextRow kNearestObjectsListScreenTexts[] = {
    {"txtObjects", S::Content, nullptr, QT_TRANSLATE_NOOP3("NearestObjectsListScreenClass", "Nearest Objects", "")},
};
const TextRow kMapViewScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
};
const TextRow kMapVehicleRouteScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"curManeuver", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapVehicleRouteScreenClass", "CURRENT STREET NAME", "")},
    {"distance", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapVehicleRouteScreenClass", "#DIST", "")},
};
const TextRow kMapVehicleModeScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"curStreet", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapVehicleModeScreenClass", "CURRENT STREET NAME", "")},
};
const TextRow kMapRegularScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"compass", S::Property, "strCardinalNorth", QT_TRANSLATE_NOOP3("MapRegularScreenClass", "N", "")},
    {"compass", S::Property, "strCardinalSouth", QT_TRANSLATE_NOOP3("MapRegularScreenClass", "S", "")},
    {"compass", S::Property, "strCardinalWest", QT_TRANSLATE_NOOP3("MapRegularScreenClass", "W", "")},
    {"compass", S::Property, "strCardinalEast", QT_TRANSLATE_NOOP3("MapRegularScreenClass", "E", "")},
};
const TextRow kMapPreviewScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"addressBkg", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: qlineargradient(spread:pad, x1:0.5, y1:0.8, x2:0.5, y2:1, stop:0 rgba(0, 0, 0, 180), stop:1 rgba(0,0,0, 0));", "")},
    {"Name", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"Description", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"iconArea", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: qlineargradient(spread:pad, x1:0.5, y1:0.8, x2:0.5, y2:1, stop:0 rgba(0, 0, 0, 180), stop:1 rgba(0,0,0, 0));", "")},
    {"txtArea", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"txtArea", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "Area", "")},
    {"txtAreaValue", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"txtPerimeter", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"txtPerimeter", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "Perimeter", "")},
    {"txtPerimeterValue", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapPreviewScreenClass", "GO", "")},
};
const TextRow kMapPanScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
};
const TextRow kMapMultiPointsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
};
const TextRow kMapControlsScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
};
const TextRow kMapAreaScreenTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, {"", ""}},
    {"iconLatLong", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "background-color: qlineargradient(spread:pad, x1:0.5, y1:0.8, x2:0.5, y2:1, stop:0 rgba(0, 0, 0, 180), stop:1 rgba(0,0,0, 0));", "")},
    {"txtArea", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"txtArea", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "Area", "")},
    {"txtAreaValue", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"txtPerimeter", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
    {"txtPerimeter", S::Content, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "Perimeter", "")},
    {"txtPerimeterValue", S::StyleSheet, nullptr, QT_TRANSLATE_NOOP3("MapAreaScreenClass", "background-color: rgba(0, 0, 0, 0);", "")},
};
const TextRow kGeocachePopUpTexts[] = {
    {"GeocachePopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
    {"txtDiffTerr", S::Content, nullptr, QT_TRANSLATE_NOOP3("GeocachePopUpClass", "(Dif/Terr)", "")},
};
const TextRow kWaypointPopUpTexts[] = {
    {"WaypointPopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kMediaPopUpTexts[] = {
    {"MediaPopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kTrackPopUpTexts[] = {
    {"TrackPopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kPOIPopUpTexts[] = {
    {"POIPopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kPointOnMapPopUpTexts[] = {
    {"PointOnMapPopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kObjectQuickInfoPopUpTexts[] = {
    {"ObjectQuickInfoPopUpCtrl", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kTurnListItemTexts[] = {
    {"txtName", S::Content, nullptr, {"", ""}},
    {"txtAdd", S::Content, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarWaypointTexts[] = {
    {"QuickInfoBarWaypointClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarTrackTexts[] = {
    {"QuickInfoBarTrackClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarPointTexts[] = {
    {"QuickInfoBarPointClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarPOITexts[] = {
    {"QuickInfoBarPOIClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarObjectTexts[] = {
    {"QuickInfoBarObjectClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarMediaTexts[] = {
    {"QuickInfoBarMediaClass", S::WindowTitle, nullptr, {"", ""}},
};
const TextRow kQuickInfoBarGeocacheTexts[] = {
    {"QuickInfoBarGeocacheClass", S::WindowTitle, nullptr, {"", ""}},
    {"txtDiffTerr", S::Content, nullptr, QT_TRANSLATE_NOOP3("QuickInfoBarGeocacheClass", "(Dif/Terr)", "")},
};
const TextRow kWptCreateFromProjectionScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "Projection from current Location", "")},
    {"labelDegrees", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "Degrees", "")},
    {"labelDistance", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "Distance:", "")},
    {"labelBearing", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "Bearing:", "")},
    {"txtBoxBearingInput", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "0", "")},
    {"txtBoxDistanceInput", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "0", "")},
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("WptCreateFromProjectionScreenClass", "Next>", "")},
};
const TextRow kTextInputScreenTexts[] = {
    {"lblEditedFieldName", S::Content, nullptr, QT_TRANSLATE_NOOP3("TextInputScreenClass", "Location", "")},
};
const TextRow kSunMoonScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("SunMoonScreenClass", "Sun and Moon", "")},
    {"txtRises", S::Content, nullptr, QT_TRANSLATE_NOOP3("SunMoonScreenClass", "Rises", "")},
    {"txtSets", S::Content, nullptr, QT_TRANSLATE_NOOP3("SunMoonScreenClass", "Sets", "")},
    {"txtMoonRise", S::DocumentTitle, nullptr, {"", ""}},
};
const TextRow kStartupScreenTexts[] = {
    {"txtCopyright", S::PlainText, nullptr, {"", ""}},
};
const TextRow kProgressScreenTexts[] = {
    {"txtPleaseWait", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProgressScreenClass", "Please Wait...", "")},
    {"txtProgressText", S::Content, nullptr, QT_TRANSLATE_NOOP3("ProgressScreenClass", "Loading...", "")},
};
const TextRow kMainMenuScreenTexts[] = {
    {"label_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Map", "")},
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Start", "")},
    {"label_8", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Save", "")},
    {"label_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Tracks", "")},
    {"label_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Waypoints", "")},
    {"label_5", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Geocaches", "")},
    {"label_6", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Routes", "")},
    {"labelDashBoard", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Dashboard", "")},
    {"labelAddress", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Address", "")},
    {"labelMedia", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Media", "")},
    {"labelPoi", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "POI", "")},
    {"labelTools", S::Content, nullptr, QT_TRANSLATE_NOOP3("MainMenuScreenClass", "Tools", "")},
};
const TextRow kLockScreenTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("LockScreenClass", "Locked", "")},
    {"txtTitle_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("LockScreenClass", "Hold Menu button", "")},
    {"txtTitle_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("LockScreenClass", "down to disable", "")},
    {"txtTitle_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("LockScreenClass", "Keylock", "")},
};
const TextRow kIconSelectorScreenTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("IconSelectorScreenClass", "Select Icon", "")},
};
const TextRow kHTMLViewerScreenTexts[] = {
    {"labelName", S::Content, nullptr, {"", ""}},
    {"txtHtmlArea", S::PlainText, nullptr, {"", ""}},
};
const TextRow kFishHuntScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("FishHuntScreenClass", "Fish and Hunt", "")},
    {"labelPage", S::Content, nullptr, {"", ""}},
    {"lblExellent", S::Content, nullptr, QT_TRANSLATE_NOOP3("FishHuntScreenClass", "Excellent", "")},
    {"lblGood", S::Content, nullptr, QT_TRANSLATE_NOOP3("FishHuntScreenClass", "Good", "")},
};
const TextRow kEULAScreenTexts[] = {
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("EULAScreenClass", "End User License Agreement", "")},
    {"label", S::Content, nullptr, QT_TRANSLATE_NOOP3("EULAScreenClass", "Accept", "")},
    {"label_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("EULAScreenClass", "Decline", "")},
    {"txt", S::PlainText, nullptr, {"", ""}},
};
const TextRow kCvnDashboardDataFieldTexts[] = {
    {nullptr, S::TargetWindowTitle, nullptr, QT_TRANSLATE_NOOP3("CvnDashboardDataFieldClass", "Form", "")},
};
const TextRow kCoordEntryScreenTexts[] = {
    {"CoordSystemLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("CoordEntryScreenClass", "Primary: ", "")},
    {"CoordSystem", S::Content, nullptr, {"", ""}},
    {"DatumLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("CoordEntryScreenClass", "Datum: ", "")},
    {"Datum", S::Content, nullptr, {"", ""}},
    {"labelName", S::Content, nullptr, QT_TRANSLATE_NOOP3("CoordEntryScreenClass", "Coordinate Entry", "")},
};
const TextRow kCalcPosScreenTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Calculating", "")},
    {"txtTitle_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Calculating average position.", "")},
    {"txtWait", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Please wait...", "")},
    {"txtTimeUnit", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "sec", "")},
    {"txtTitle_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Position", "")},
    {"txtLabelDone", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Done", "")},
    {"txtAccuracyLabel", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Estimated Accuracy:", "")},
    {"coordTypeHeader", S::Content, nullptr, QT_TRANSLATE_NOOP3("CalcPosScreenClass", "Primary:", "")},
    {"txtData3", S::Content, nullptr, {"", ""}},
    {"txtData2", S::Content, nullptr, {"", ""}},
};
const TextRow kBrightnessPopupScreenTexts[] = {
    {"cvnPopup", S::WindowTitle, nullptr, {"", ""}},
    {"lblVolume", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Volume", "")},
    {"lblBrightness", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Brightness", "")},
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Options", "")},
    {"lblConnectToPC", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Connect to PC", "")},
    {"lblSuspend", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Suspend", "")},
    {"lblSleep", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Sleep", "")},
    {"lblPowerOff", S::Content, nullptr, QT_TRANSLATE_NOOP3("BrightnessPopupScreenClass", "Power OFF", "")},
};
const TextRow kTescaTitleBarTexts[] = {
    {"txtTime", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaTitleBarClass", "HH:MM", "")},
};
const TextRow kTescaMessageBoxTexts[] = {
    {"textBox", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaMessageBoClassx320", "OK", "")},
    {"textBox_2", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaMessageBoClassx320", "Yes", "")},
    {"textBox_3", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaMessageBoClassx320", "No", "")},
    {"textBox_4", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaMessageBoClassx320", "Cancel", "")},
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaMessageBoClassx320", "Message", "")},
};
const TextRow kTescaContextMenuTexts[] = {
    {"txtTitle", S::Content, nullptr, QT_TRANSLATE_NOOP3("TescaContextMenuClass", "Options", "")},
};

}  // namespace

// Registration order. The pop-ups, the turn list row and the bars build their trees from
// their row tables; the other build steps come with each screen's own widgets.
const LayoutRecord kLayouts[kLayoutCount] = {
    {"RouteSimulationMenuScreen", "RouteSimulationMenuScreenClass", 240, 320, &kRouteSimulationMenuScreenLayout, kRouteSimulationMenuScreenTexts, std::size(kRouteSimulationMenuScreenTexts)},
    {"RecordLogMenueScreen", "RecordLogMenueScreenClass", 240, 320, &kRecordLogMenueScreenLayout, kRecordLogMenueScreenTexts, std::size(kRecordLogMenueScreenTexts)},
    {"PlayLogMenuScreen", "PlayLogMenuScreenClass", 240, 320, &kPlayLogMenuScreenLayout, kPlayLogMenuScreenTexts, std::size(kPlayLogMenuScreenTexts)},
    {"HiddenSirfSettingScreen", "HiddenSirfSettingScreenClass", 240, 400, &kHiddenSirfSettingScreenLayout, kHiddenSirfSettingScreenTexts, std::size(kHiddenSirfSettingScreenTexts)},
    {"HiddenMenuScreen", "HiddenMenuScreenClass", 240, 320, &kHiddenMenuScreenLayout, kHiddenMenuScreenTexts, std::size(kHiddenMenuScreenTexts)},
    {"HiddenAutoTestScreen", "HiddenAutoTestScreenClass", 240, 400, &kHiddenAutoTestScreenLayout, kHiddenAutoTestScreenTexts, std::size(kHiddenAutoTestScreenTexts)},
    {"FileListItem", "FileListItemClass", 230, 36, &kFileListItemLayout, kFileListItemTexts, std::size(kFileListItemTexts)},
    {"CoordEditor", "CoordEditorClass", 240, 320, &kCoordEditorLayout, kCoordEditorTexts, std::size(kCoordEditorTexts)},
    {"VideoTestScreen", "VideoTestScreenClass", 240, 320, &kVideoTestScreenLayout, kVideoTestScreenTexts, std::size(kVideoTestScreenTexts)},
    {"SettingsUserGridScreen", "SettingsUserGridScreenClass", 240, 320, &kSettingsUserGridScreenLayout, kSettingsUserGridScreenTexts, std::size(kSettingsUserGridScreenTexts)},
    {"SettingsUserDatumScreen", "SettingsUserDatumScreenClass", 240, 320, &kSettingsUserDatumScreenLayout, kSettingsUserDatumScreenTexts, std::size(kSettingsUserDatumScreenTexts)},
    {"SettingsTimeZoneScreen", "SettingsTimeZoneScreenClass", 240, 320, &kSettingsTimeZoneScreenLayout, kSettingsTimeZoneScreenTexts, std::size(kSettingsTimeZoneScreenTexts)},
    {"SettingsScreen", "SettingsScreenClass", 240, 320, &kSettingsScreenLayout, kSettingsScreenTexts, std::size(kSettingsScreenTexts)},
    {"SettingsRouteOptionsScreen", "SettingsRouteOptionsScreenClass", 240, 320, &kSettingsRouteOptionsScreenLayout, kSettingsRouteOptionsScreenTexts, std::size(kSettingsRouteOptionsScreenTexts)},
    {"SettingsProductInfoScreen", "SettingsProductInfoScreenClass", 240, 320, &kSettingsProductInfoScreenLayout, kSettingsProductInfoScreenTexts, std::size(kSettingsProductInfoScreenTexts)},
    {"SettingsPowerScreen", "SettingsPowerScreenClass", 240, 320, &kSettingsPowerScreenLayout, kSettingsPowerScreenTexts, std::size(kSettingsPowerScreenTexts)},
    {"SettingsNightModeScreen", "SettingsNightModeScreenClass", 240, 320, &kSettingsNightModeScreenLayout, kSettingsNightModeScreenTexts, std::size(kSettingsNightModeScreenTexts)},
    {"SettingsNavigationScreen", "SettingsNavigationScreenClass", 240, 320, &kSettingsNavigationScreenLayout, kSettingsNavigationScreenTexts, std::size(kSettingsNavigationScreenTexts)},
    {"SettingsMemoryScreen", "SettingsMemoryScreenClass", 240, 320, &kSettingsMemoryScreenLayout, kSettingsMemoryScreenTexts, std::size(kSettingsMemoryScreenTexts)},
    {"SettingsLanguageScreen", "SettingsLanguageScreenClass", 240, 320, &kSettingsLanguageScreenLayout, kSettingsLanguageScreenTexts, std::size(kSettingsLanguageScreenTexts)},
    {"SettingsJoystickScreen", "SettingsJoystickScreenClass", 240, 320, &kSettingsJoystickScreenLayout, kSettingsJoystickScreenTexts, std::size(kSettingsJoystickScreenTexts)},
    {"SettingsGpsScreen", "SettingsGpsScreenClass", 240, 320, &kSettingsGpsScreenLayout, kSettingsGpsScreenTexts, std::size(kSettingsGpsScreenTexts)},
    {"SettingsDiagnosticScreen", "SettingsDiagnosticScreenClass", 240, 320, &kSettingsDiagnosticScreenLayout, kSettingsDiagnosticScreenTexts, std::size(kSettingsDiagnosticScreenTexts)},
    {"SettingsDateTimeScreen", "SettingsDateTimeScreenClass", 240, 320, &kSettingsDateTimeScreenLayout, kSettingsDateTimeScreenTexts, std::size(kSettingsDateTimeScreenTexts)},
    {"SettingsConnectivityScreen", "SettingsConnectivityScreenClass", 240, 320, &kSettingsConnectivityScreenLayout, kSettingsConnectivityScreenTexts, std::size(kSettingsConnectivityScreenTexts)},
    {"SettingsBrightnessVolumeScreen", "SettingsBrightnessVolumeScreenClass", 240, 320, &kSettingsBrightnessVolumeScreenLayout, kSettingsBrightnessVolumeScreenTexts, std::size(kSettingsBrightnessVolumeScreenTexts)},
    {"SettingsBackgroundScreen", "SettingsBackgroundScreenClass", 240, 320, &kSettingsBackgroundScreenLayout, kSettingsBackgroundScreenTexts, std::size(kSettingsBackgroundScreenTexts)},
    {"POISelectionItem", "POISelectionItemClass", 226, 53, &kPOISelectionItemLayout, kPOISelectionItemTexts, std::size(kPOISelectionItemTexts)},
    {"POISelection", "POISelectionClass", 240, 320, &kPOISelectionLayout, kPOISelectionTexts, std::size(kPOISelectionTexts)},
    {"KeypadTestScreen", "KeypadTestScreenClass", 240, 320, &kKeypadTestScreenLayout, kKeypadTestScreenTexts, std::size(kKeypadTestScreenTexts)},
    {"CompassBkgndScreen", "CompassBkgndScreenClass", 240, 320, &kCompassBkgndScreenLayout, kCompassBkgndScreenTexts, std::size(kCompassBkgndScreenTexts)},
    {"AudioTestScreen", "AudioTestScreenClass", 240, 320, &kAudioTestScreenLayout, kAudioTestScreenTexts, std::size(kAudioTestScreenTexts)},
    {"SearchNearbyListScreen", "SearchNearbyListScreenClass", 240, 320, &kSearchNearbyListScreenLayout, kSearchNearbyListScreenTexts, std::size(kSearchNearbyListScreenTexts)},
    {"NearByTypeScreen", "NearByTypeScreenClass", 240, 320, &kNearByTypeScreenLayout, kNearByTypeScreenTexts, std::size(kNearByTypeScreenTexts)},
    {"ImportListScreen", "ImportListScreenClass", 240, 320, &kImportListScreenLayout, kImportListScreenTexts, std::size(kImportListScreenTexts)},
    {"ImportFromScreen", "ImportFromScreenClass", 240, 320, &kImportFromScreenLayout, kImportFromScreenTexts, std::size(kImportFromScreenTexts)},
    {"AreaPointsScreen", "AreaPointsScreenClass", 240, 320, &kAreaPointsScreenLayout, kAreaPointsScreenTexts, std::size(kAreaPointsScreenTexts)},
    {"POIRegionInfoScreen", "POIRegionInfoScreenClass", 240, 400, &kPOIRegionInfoScreenLayout, nullptr, 0},
    {"POILocationScreen", "POILocationScreenClass", 240, 320, &kPOILocationScreenLayout, kPOILocationScreenTexts, std::size(kPOILocationScreenTexts)},
    {"POIListScreen", "POIListScreenClass", 240, 320, &kPOIListScreenLayout, kPOIListScreenTexts, std::size(kPOIListScreenTexts)},
    {"POIListItem", "POIListItemClass", 226, 53, &kPOIListItemLayout, kPOIListItemTexts, std::size(kPOIListItemTexts)},
    {"POIDetailScreen", "POIDetailScreenClass", 240, 320, &kPOIDetailScreenLayout, kPOIDetailScreenTexts, std::size(kPOIDetailScreenTexts)},
    {"POIDescriptionScreen", "POIDescriptionScreenClass", 240, 320, &kPOIDescriptionScreenLayout, kPOIDescriptionScreenTexts, std::size(kPOIDescriptionScreenTexts)},
    {"POIDDEScreen", "POIDDEScreenClass", 240, 320, &kPOIDDEScreenLayout, kPOIDDEScreenTexts, std::size(kPOIDDEScreenTexts)},
    {"POICategoryListScreen", "POICategoryListScreenClass", 241, 320, &kPOICategoryListScreenLayout, kPOICategoryListScreenTexts, std::size(kPOICategoryListScreenTexts)},
    {"POICategoryListItem", "POICategoryListItemClass", 226, 53, &kPOICategoryListItemLayout, kPOICategoryListItemTexts, std::size(kPOICategoryListItemTexts)},
    {"RouteVPScreen", "RouteVPScreenClass", 240, 320, &kRouteVPScreenLayout, kRouteVPScreenTexts, std::size(kRouteVPScreenTexts)},
    {"RouteSortAndSearchScreen", "RouteSortAndSearchScreenClass", 240, 320, &kRouteSortAndSearchScreenLayout, kRouteSortAndSearchScreenTexts, std::size(kRouteSortAndSearchScreenTexts)},
    {"RoutePointsScreen", "RoutePointsScreenClass", 240, 320, &kRoutePointsScreenLayout, kRoutePointsScreenTexts, std::size(kRoutePointsScreenTexts)},
    {"RoutePointItem", "RoutePointItemClass", 226, 53, &kRoutePointItemLayout, kRoutePointItemTexts, std::size(kRoutePointItemTexts)},
    {"RouteOptionsScreen", "RouteOptionsScreenClass", 240, 400, &kRouteOptionsScreenLayout, kRouteOptionsScreenTexts, std::size(kRouteOptionsScreenTexts)},
    {"RouteMediaScreen", "RouteMediaScreenClass", 240, 320, &kRouteMediaScreenLayout, nullptr, 0},
    {"RouteListScreen", "RouteListScreenClass", 240, 320, &kRouteListScreenLayout, kRouteListScreenTexts, std::size(kRouteListScreenTexts)},
    {"RouteListItem", "RouteListItemClass", 226, 53, &kRouteListItemLayout, kRouteListItemTexts, std::size(kRouteListItemTexts)},
    {"RouteDetailsScreen", "RouteDetailsScreenClass", 240, 320, &kRouteDetailsScreenLayout, kRouteDetailsScreenTexts, std::size(kRouteDetailsScreenTexts)},
    {"RouteDescriptionScreen", "RouteDescriptionScreenClass", 240, 320, &kRouteDescriptionScreenLayout, kRouteDescriptionScreenTexts, std::size(kRouteDescriptionScreenTexts)},
    {"RouteDDEScreen", "RouteDDEScreenClass", 240, 320, &kRouteDDEScreenLayout, kRouteDDEScreenTexts, std::size(kRouteDDEScreenTexts)},
    {"RouteAreaScreen", "RouteAreaScreenClass", 240, 320, &kRouteAreaScreenLayout, kRouteAreaScreenTexts, std::size(kRouteAreaScreenTexts)},
    {"GotoRoutePtListScreen", "GotoRoutePtListScreenClass", 240, 320, &kGotoRoutePtListScreenLayout, kGotoRoutePtListScreenTexts, std::size(kGotoRoutePtListScreenTexts)},
    {"GotoRoutePtListItem", "GotoRoutePtListItemClass", 240, 53, &kGotoRoutePtListItemLayout, nullptr, 0},
    {"WptSortByScreen", "WptSortByScreenClass", 240, 320, &kWptSortByScreenLayout, kWptSortByScreenTexts, std::size(kWptSortByScreenTexts)},
    {"WptLocationScreen", "WptLocationScreenClass", 240, 320, &kWptLocationScreenLayout, kWptLocationScreenTexts, std::size(kWptLocationScreenTexts)},
    {"WptListScreen", "WptListScreenClass", 240, 320, &kWptListScreenLayout, kWptListScreenTexts, std::size(kWptListScreenTexts)},
    {"WptListItem", "WptListItemClass", 226, 50, &kWptListItemLayout, nullptr, 0},
    {"WptDetailScreen", "WptDetailScreenClass", 240, 320, &kWptDetailScreenLayout, kWptDetailScreenTexts, std::size(kWptDetailScreenTexts)},
    {"WptDescriptionScreen", "WptDescriptionScreenClass", 240, 320, &kWptDescriptionScreenLayout, kWptDescriptionScreenTexts, std::size(kWptDescriptionScreenTexts)},
    {"WptDDEScreen", "WptDDEScreenClass", 240, 320, &kWptDDEScreenLayout, kWptDDEScreenTexts, std::size(kWptDDEScreenTexts)},
    {"WptCreateScreen", "WptCreateScreenClass", 240, 320, &kWptCreateScreenLayout, kWptCreateScreenTexts, std::size(kWptCreateScreenTexts)},
    {"VerticalProfileTrackScreen", "VerticalProfileTrackScreenClass", 240, 320, &kVerticalProfileTrackScreenLayout, kVerticalProfileTrackScreenTexts, std::size(kVerticalProfileTrackScreenTexts)},
    {"TrackVPScreen", "TrackVPScreenClass", 240, 320, &kTrackVPScreenLayout, kTrackVPScreenTexts, std::size(kTrackVPScreenTexts)},
    {"TrackSortScreen", "TrackSortScreenClass", 240, 320, &kTrackSortScreenLayout, kTrackSortScreenTexts, std::size(kTrackSortScreenTexts)},
    {"TrackOptionsScreen", "TrackOptionsScreenClass", 240, 320, &kTrackOptionsScreenLayout, kTrackOptionsScreenTexts, std::size(kTrackOptionsScreenTexts)},
    {"TrackMediaScreen", "TrackMediaScreenClass", 240, 320, &kTrackMediaScreenLayout, nullptr, 0},
    {"TrackListScreen", "TrackListScreenClass", 240, 320, &kTrackListScreenLayout, kTrackListScreenTexts, std::size(kTrackListScreenTexts)},
    {"TrackListItem", "TrackListItemClass", 226, 53, &kTrackListItemLayout, kTrackListItemTexts, std::size(kTrackListItemTexts)},
    {"TrackDetailsScreen", "TrackDetailsScreenClass", 240, 320, &kTrackDetailsScreenLayout, kTrackDetailsScreenTexts, std::size(kTrackDetailsScreenTexts)},
    {"TrackDescriptionScreen", "TrackDescriptionScreenClass", 240, 320, &kTrackDescriptionScreenLayout, kTrackDescriptionScreenTexts, std::size(kTrackDescriptionScreenTexts)},
    {"TrackDDEScreen", "TrackDDEScreenClass", 240, 320, &kTrackDDEScreenLayout, nullptr, 0},
    {"TrackDDEInfoContainer", "TrackDDEInfoContainerClass", 220, 659, &kTrackDDEInfoContainerLayout, kTrackDDEInfoContainerTexts, std::size(kTrackDDEInfoContainerTexts)},
    {"PlayTrackScreen", "PlayTrackScreenClass", 240, 320, &kPlayTrackScreenLayout, kPlayTrackScreenTexts, std::size(kPlayTrackScreenTexts)},
    {"AreaCalculationScreen", "AreaCalculationScreenClass", 240, 320, &kAreaCalculationScreenLayout, kAreaCalculationScreenTexts, std::size(kAreaCalculationScreenTexts)},
    {"MapSel_TypeListScreen", "MapSel_TypeListScreenClass", 240, 320, &kMapSel_TypeListScreenLayout, kMapSel_TypeListScreenTexts, std::size(kMapSel_TypeListScreenTexts)},
    {"MapSel_SubTypeListScreen", "MapSel_SubTypeListScreenClass", 240, 320, &kMapSel_SubTypeListScreenLayout, kMapSel_SubTypeListScreenTexts, std::size(kMapSel_SubTypeListScreenTexts)},
    {"MapSel_SubTypeListItem", "MapSel_SubTypeListItemClass", 226, 35, &kMapSel_SubTypeListItemLayout, kMapSel_SubTypeListItemTexts, std::size(kMapSel_SubTypeListItemTexts)},
    {"MapSel_FileListScreen", "MapSel_FileListScreenClass", 240, 320, &kMapSel_FileListScreenLayout, kMapSel_FileListScreenTexts, std::size(kMapSel_FileListScreenTexts)},
    {"MapSel_DetailsScreen", "MapSel_DetailsScreenClass", 240, 320, &kMapSel_DetailsScreenLayout, kMapSel_DetailsScreenTexts, std::size(kMapSel_DetailsScreenTexts)},
    {"MapSel_ButtonItem", "MapSel_ButtonItemClass", 226, 53, &kMapSel_ButtonItemLayout, kMapSel_ButtonItemTexts, std::size(kMapSel_ButtonItemTexts)},
    {"GeocacheStatusScreen", "GeocacheStatusScreenClass", 240, 320, &kGeocacheStatusScreenLayout, kGeocacheStatusScreenTexts, std::size(kGeocacheStatusScreenTexts)},
    {"GeocachePicturesScreen", "GeocachePicturesScreenClass", 240, 320, &kGeocachePicturesScreenLayout, kGeocachePicturesScreenTexts, std::size(kGeocachePicturesScreenTexts)},
    {"GeocacheOptionsScreen", "GeocacheOptionsScreenClass", 240, 320, &kGeocacheOptionsScreenLayout, kGeocacheOptionsScreenTexts, std::size(kGeocacheOptionsScreenTexts)},
    {"GeocacheLogScreen", "GeocacheLogScreenClass", 240, 320, &kGeocacheLogScreenLayout, kGeocacheLogScreenTexts, std::size(kGeocacheLogScreenTexts)},
    {"GeocacheLocationScreen", "GeocacheLocationScreenClass", 240, 320, &kGeocacheLocationScreenLayout, kGeocacheLocationScreenTexts, std::size(kGeocacheLocationScreenTexts)},
    {"GeoCacheListScreen", "GeoCacheListScreenClass", 240, 320, &kGeoCacheListScreenLayout, kGeoCacheListScreenTexts, std::size(kGeoCacheListScreenTexts)},
    {"GeoCacheListItem", "GeoCacheListItemClass", 226, 51, &kGeoCacheListItemLayout, nullptr, 0},
    {"GeocacheHistoryScreen", "GeocacheHistoryScreenClass", 240, 320, &kGeocacheHistoryScreenLayout, kGeocacheHistoryScreenTexts, std::size(kGeocacheHistoryScreenTexts)},
    {"GeocacheHintScreen", "GeocacheHintScreenClass", 240, 320, &kGeocacheHintScreenLayout, kGeocacheHintScreenTexts, std::size(kGeocacheHintScreenTexts)},
    {"GeocacheFilterTypeItem", "GeocacheFilterTypeItemClass", 230, 44, &kGeocacheFilterTypeItemLayout, nullptr, 0},
    {"GeocacheFilterType", "GeocacheFilterTypeClass", 240, 320, &kGeocacheFilterTypeLayout, kGeocacheFilterTypeTexts, std::size(kGeocacheFilterTypeTexts)},
    {"GeocacheFiltersScreen", "GeocacheFiltersScreenClass", 240, 320, &kGeocacheFiltersScreenLayout, kGeocacheFiltersScreenTexts, std::size(kGeocacheFiltersScreenTexts)},
    {"GeocacheFilterSortBy", "GeocacheFilterSortByClass", 240, 320, &kGeocacheFilterSortByLayout, kGeocacheFilterSortByTexts, std::size(kGeocacheFilterSortByTexts)},
    {"GeocacheFilterShowScreen", "GeocacheFilterShowScreenClass", 240, 320, &kGeocacheFilterShowScreenLayout, kGeocacheFilterShowScreenTexts, std::size(kGeocacheFilterShowScreenTexts)},
    {"GeocacheDetailsScreen", "GeocacheDetailsScreenClass", 240, 320, &kGeocacheDetailsScreenLayout, kGeocacheDetailsScreenTexts, std::size(kGeocacheDetailsScreenTexts)},
    {"GeocacheDescriptionScreen", "GeocacheDescriptionScreenClass", 240, 320, &kGeocacheDescriptionScreenLayout, kGeocacheDescriptionScreenTexts, std::size(kGeocacheDescriptionScreenTexts)},
    {"GeocacheDDEScreen", "GeocacheDDEScreenClass", 240, 320, &kGeocacheDDEScreenLayout, kGeocacheDDEScreenTexts, std::size(kGeocacheDDEScreenTexts)},
    {"GeocacheCreateScreen", "GeocacheCreateScreenClass", 240, 320, &kGeocacheCreateScreenLayout, kGeocacheCreateScreenTexts, std::size(kGeocacheCreateScreenTexts)},
    {"GcAttributesScreen", "GcAttributesScreenClass", 240, 320, &kGcAttributesScreenLayout, kGcAttributesScreenTexts, std::size(kGcAttributesScreenTexts)},
    {"GcAttributeItem", "GcAttributeItemClass", 210, 40, &kGcAttributeItemLayout, kGcAttributeItemTexts, std::size(kGcAttributeItemTexts)},
    {"DashboardStripCompassScr", "DashboardStripCompassScrClass", 240, 320, &kDashboardStripCompassScrLayout, nullptr, 0},
    {"DashboardScr", "DashboardScrClass", 240, 320, &kDashboardScrLayout, kDashboardScrTexts, std::size(kDashboardScrTexts)},
    {"DashboardSatelliteScreen", "DashboardSatelliteScreenClass", 240, 320, &kDashboardSatelliteScreenLayout, nullptr, 0},
    {"DashboardRoadCompassScr", "DashboardRoadCompassScrClass", 240, 320, &kDashboardRoadCompassScrLayout, nullptr, 0},
    {"DashboardNavFieldsScreen", "DashboardNavFieldsScreenClass", 240, 320, &kDashboardNavFieldsScreenLayout, nullptr, 0},
    {"DashboardMenuScreen", "DashboardMenuScreenClass", 240, 320, &kDashboardMenuScreenLayout, kDashboardMenuScreenTexts, std::size(kDashboardMenuScreenTexts)},
    {"DashboardCompassScr", "DashboardCompassScrClass", 240, 320, &kDashboardCompassScrLayout, kDashboardCompassScrTexts, std::size(kDashboardCompassScrTexts)},
    {"DashboardBarometerScr", "DashboardBarometerScrClass", 240, 320, &kDashboardBarometerScrLayout, kDashboardBarometerScrTexts, std::size(kDashboardBarometerScrTexts)},
    {"TripSummaryScreen", "TripSummaryScreenClass", 240, 320, &kTripSummaryScreenLayout, kTripSummaryScreenTexts, std::size(kTripSummaryScreenTexts)},
    {"TripSummaryItem", "TripSummaryItemClass", 226, 55, &kTripSummaryItemLayout, kTripSummaryItemTexts, std::size(kTripSummaryItemTexts)},
    {"ToolsScreen", "ToolsScreenClass", 240, 320, &kToolsScreenLayout, kToolsScreenTexts, std::size(kToolsScreenTexts)},
    {"ToolsOwnerInfoScreen", "ToolsOwnerInfoScreenClass", 240, 320, &kToolsOwnerInfoScreenLayout, kToolsOwnerInfoScreenTexts, std::size(kToolsOwnerInfoScreenTexts)},
    {"ToolsListItem", "ToolsListItemClass", 231, 53, &kToolsListItemLayout, kToolsListItemTexts, std::size(kToolsListItemTexts)},
    {"ToolsHelpScreen", "ToolsHelpScreenClass", 240, 320, &kToolsHelpScreenLayout, kToolsHelpScreenTexts, std::size(kToolsHelpScreenTexts)},
    {"ScreenCapture", "ScreenCaptureClass", 240, 320, &kScreenCaptureLayout, kScreenCaptureTexts, std::size(kScreenCaptureTexts)},
    {"ProfileEditUnitsScreen", "ProfileEditUnitsScreenClass", 240, 320, &kProfileEditUnitsScreenLayout, kProfileEditUnitsScreenTexts, std::size(kProfileEditUnitsScreenTexts)},
    {"ProfileEditTracksScreen", "ProfileEditTracksScreenClass", 240, 320, &kProfileEditTracksScreenLayout, kProfileEditTracksScreenTexts, std::size(kProfileEditTracksScreenTexts)},
    {"ProfileEditSensorsScreen", "ProfileEditSensorsScreenClass", 240, 320, &kProfileEditSensorsScreenLayout, kProfileEditSensorsScreenTexts, std::size(kProfileEditSensorsScreenTexts)},
    {"ProfileEditMapOptionsScreen", "ProfileEditMapOptionsScreenClass", 240, 320, &kProfileEditMapOptionsScreenLayout, kProfileEditMapOptionsScreenTexts, std::size(kProfileEditMapOptionsScreenTexts)},
    {"ProfileEditAlarmsScreen", "ProfileEditAlarmsScreenClass", 240, 320, &kProfileEditAlarmsScreenLayout, kProfileEditAlarmsScreenTexts, std::size(kProfileEditAlarmsScreenTexts)},
    {"ImagesScreen", "ImagesScreenClass", 240, 320, &kImagesScreenLayout, kImagesScreenTexts, std::size(kImagesScreenTexts)},
    {"GcSummaryScreen", "GcSummaryScreenClass", 240, 320, &kGcSummaryScreenLayout, kGcSummaryScreenTexts, std::size(kGcSummaryScreenTexts)},
    {"GcSummaryItem", "GcSummaryItemClass", 226, 53, &kGcSummaryItemLayout, kGcSummaryItemTexts, std::size(kGcSummaryItemTexts)},
    {"AreaCalcScreen", "AreaCalcScreenClass", 240, 320, &kAreaCalcScreenLayout, kAreaCalcScreenTexts, std::size(kAreaCalcScreenTexts)},
    {"AreaCaclulateScreen", "AreaCaclulateScreenClass", 240, 320, &kAreaCaclulateScreenLayout, kAreaCaclulateScreenTexts, std::size(kAreaCaclulateScreenTexts)},
    {"AlarmClockListScreen", "AlarmClockListScreenClass", 240, 320, &kAlarmClockListScreenLayout, kAlarmClockListScreenTexts, std::size(kAlarmClockListScreenTexts)},
    {"AlarmClockListItem", "AlarmClockListItemClass", 226, 53, &kAlarmClockListItemLayout, nullptr, 0},
    {"AlarmClockDetailScreen", "AlarmClockDetailScreenClass", 240, 320, &kAlarmClockDetailScreenLayout, kAlarmClockDetailScreenTexts, std::size(kAlarmClockDetailScreenTexts)},
    {"NavFieldsListItem", "NavFieldsListItemClass", 226, 53, &kNavFieldsListItemLayout, nullptr, 0},
    {"DashboardFieldsListScr", "DashboardFieldsListScrClass", 240, 320, &kDashboardFieldsListScrLayout, kDashboardFieldsListScrTexts, std::size(kDashboardFieldsListScrTexts)},
    {"TrackHeaderItem", "TrackHeaderItemClass", 244, 47, &kTrackHeaderItemLayout, kTrackHeaderItemTexts, std::size(kTrackHeaderItemTexts)},
    {"RouteHeaderItem", "RouteHeaderItemClass", 241, 49, &kRouteHeaderItemLayout, nullptr, 0},
    {"POIHeaderItem", "POIHeaderItemClass", 241, 52, &kPOIHeaderItemLayout, kPOIHeaderItemTexts, std::size(kPOIHeaderItemTexts)},
    {"Pin", "PinClass", 78, 53, &kPinLayout, kPinTexts, std::size(kPinTexts)},
    {"GeocacheHeaderWidget", "GeocacheHeaderWidgetClass", 240, 46, &kGeocacheHeaderWidgetLayout, kGeocacheHeaderWidgetTexts, std::size(kGeocacheHeaderWidgetTexts)},
    {"AnimatedHighlight", "AnimatedHighlightClass", 100, 100, &kAnimatedHighlightLayout, kAnimatedHighlightTexts, std::size(kAnimatedHighlightTexts)},
    {"ActiveTrackHeaderItem", "ActiveTrackHeaderItemClass", 240, 46, &kActiveTrackHeaderItemLayout, nullptr, 0},
    {"WaypointPopUp", "WaypointPopUpClass", 222, 75, &kWaypointPopUpLayout, kWaypointPopUpTexts, std::size(kWaypointPopUpTexts)},
    {"TurnListScreen", "TurnListScreenClass", 240, 320, &kTurnListScreenLayout, kTurnListScreenTexts, std::size(kTurnListScreenTexts)},
    {"TurnListItem", "TurnListItemClass", 226, 53, &kTurnListItemLayout, kTurnListItemTexts, std::size(kTurnListItemTexts)},
    {"TrackPopUp", "TrackPopUpClass", 222, 75, &kTrackPopUpLayout, kTrackPopUpTexts, std::size(kTrackPopUpTexts)},
    {"QuickInfoBarWaypoint", "QuickInfoBarWaypointClass", 240, 76, &kQuickInfoBarWaypointLayout, kQuickInfoBarWaypointTexts, std::size(kQuickInfoBarWaypointTexts)},
    {"QuickInfoBarTrack", "QuickInfoBarTrackClass", 240, 76, &kQuickInfoBarTrackLayout, kQuickInfoBarTrackTexts, std::size(kQuickInfoBarTrackTexts)},
    {"QuickInfoBarPoint", "QuickInfoBarPointClass", 240, 76, &kQuickInfoBarPointLayout, kQuickInfoBarPointTexts, std::size(kQuickInfoBarPointTexts)},
    {"QuickInfoBarPOI", "QuickInfoBarPOIClass", 240, 76, &kQuickInfoBarPOILayout, kQuickInfoBarPOITexts, std::size(kQuickInfoBarPOITexts)},
    {"QuickInfoBarObject", "QuickInfoBarObjectClass", 240, 76, &kQuickInfoBarObjectLayout, kQuickInfoBarObjectTexts, std::size(kQuickInfoBarObjectTexts)},
    {"QuickInfoBarMedia", "QuickInfoBarMediaClass", 240, 76, &kQuickInfoBarMediaLayout, kQuickInfoBarMediaTexts, std::size(kQuickInfoBarMediaTexts)},
    {"QuickInfoBarGeocache", "QuickInfoBarGeocacheClass", 240, 76, &kQuickInfoBarGeocacheLayout, kQuickInfoBarGeocacheTexts, std::size(kQuickInfoBarGeocacheTexts)},
    {"POIPopUp", "POIPopUpClass", 222, 75, &kPOIPopUpLayout, kPOIPopUpTexts, std::size(kPOIPopUpTexts)},
    {"PointOnMapPopUp", "PointOnMapPopUpClass", 222, 75, &kPointOnMapPopUpLayout, kPointOnMapPopUpTexts, std::size(kPointOnMapPopUpTexts)},
    {"ObjectQuickInfoPopUp", "ObjectQuickInfoPopUpClass", 222, 75, &kObjectQuickInfoPopUpLayout, kObjectQuickInfoPopUpTexts, std::size(kObjectQuickInfoPopUpTexts)},
    {"NearestObjectsListScreen", "NearestObjectsListScreenClass", 240, 320, &kNearestObjectsListScreenLayout, kNearestObjectsListScreenTexts, std::size(kNearestObjectsListScreenTexts)},
    {"MediaPopUp", "MediaPopUpClass", 222, 75, &kMediaPopUpLayout, kMediaPopUpTexts, std::size(kMediaPopUpTexts)},
    {"MapViewScreen", "MapViewScreenClass", 240, 320, &kMapViewScreenLayout, kMapViewScreenTexts, std::size(kMapViewScreenTexts)},
    {"MapVehicleRouteScreen", "MapVehicleRouteScreenClass", 240, 320, &kMapVehicleRouteScreenLayout, kMapVehicleRouteScreenTexts, std::size(kMapVehicleRouteScreenTexts)},
    {"MapVehicleModeScreen", "MapVehicleModeScreenClass", 240, 320, &kMapVehicleModeScreenLayout, kMapVehicleModeScreenTexts, std::size(kMapVehicleModeScreenTexts)},
    {"MapRegularScreen", "MapRegularScreenClass", 240, 320, &kMapRegularScreenLayout, kMapRegularScreenTexts, std::size(kMapRegularScreenTexts)},
    {"MapPreviewScreen", "MapPreviewScreenClass", 240, 320, &kMapPreviewScreenLayout, kMapPreviewScreenTexts, std::size(kMapPreviewScreenTexts)},
    {"MapPanScreen", "MapPanScreenClass", 240, 320, &kMapPanScreenLayout, kMapPanScreenTexts, std::size(kMapPanScreenTexts)},
    {"MapMultiPointsScreen", "MapMultiPointsScreenClass", 240, 320, &kMapMultiPointsScreenLayout, kMapMultiPointsScreenTexts, std::size(kMapMultiPointsScreenTexts)},
    {"MapControlsScreen", "MapControlsScreenClass", 240, 320, &kMapControlsScreenLayout, kMapControlsScreenTexts, std::size(kMapControlsScreenTexts)},
    {"MapAreaScreen", "MapAreaScreenClass", 240, 320, &kMapAreaScreenLayout, kMapAreaScreenTexts, std::size(kMapAreaScreenTexts)},
    {"GeocachePopUp", "GeocachePopUpClass", 222, 75, &kGeocachePopUpLayout, kGeocachePopUpTexts, std::size(kGeocachePopUpTexts)},
    {"WptCreateFromProjectionScreen", "WptCreateFromProjectionScreenClass", 240, 320, &kWptCreateFromProjectionScreenLayout, kWptCreateFromProjectionScreenTexts, std::size(kWptCreateFromProjectionScreenTexts)},
    {"TextInputScreen", "TextInputScreenClass", 240, 320, &kTextInputScreenLayout, kTextInputScreenTexts, std::size(kTextInputScreenTexts)},
    {"SunMoonScreen", "SunMoonScreenClass", 240, 320, &kSunMoonScreenLayout, kSunMoonScreenTexts, std::size(kSunMoonScreenTexts)},
    {"StartupScreen", "StartupScreenClass", 240, 320, &kStartupScreenLayout, kStartupScreenTexts, std::size(kStartupScreenTexts)},
    {"ProgressScreen", "ProgressScreenClass", 240, 320, &kProgressScreenLayout, kProgressScreenTexts, std::size(kProgressScreenTexts)},
    {"MainMenuScreen", "MainMenuScreenClass", 240, 320, &kMainMenuScreenLayout, kMainMenuScreenTexts, std::size(kMainMenuScreenTexts)},
    {"LockScreen", "LockScreenClass", 240, 320, &kLockScreenLayout, kLockScreenTexts, std::size(kLockScreenTexts)},
    {"IconSelectorScreen", "IconSelectorScreenClass", 240, 320, &kIconSelectorScreenLayout, kIconSelectorScreenTexts, std::size(kIconSelectorScreenTexts)},
    {"HTMLViewerScreen", "HTMLViewerScreenClass", 240, 320, &kHTMLViewerScreenLayout, kHTMLViewerScreenTexts, std::size(kHTMLViewerScreenTexts)},
    {"FishHuntScreen", "FishHuntScreenClass", 240, 320, &kFishHuntScreenLayout, kFishHuntScreenTexts, std::size(kFishHuntScreenTexts)},
    {"EULAScreen", "EULAScreenClass", 240, 320, &kEULAScreenLayout, kEULAScreenTexts, std::size(kEULAScreenTexts)},
    {"CvnDashboardDataField", "CvnDashboardDataFieldClass", 400, 300, &kCvnDashboardDataFieldLayout, kCvnDashboardDataFieldTexts, std::size(kCvnDashboardDataFieldTexts)},
    {"CoordEntryScreen", "CoordEntryScreenClass", 240, 320, &kCoordEntryScreenLayout, kCoordEntryScreenTexts, std::size(kCoordEntryScreenTexts)},
    {"ContextMenuItem", "ContextMenuItemClass", 193, 51, &kContextMenuItemLayout, nullptr, 0},
    {"CalcPosScreen", "CalcPosScreenClass", 240, 320, &kCalcPosScreenLayout, kCalcPosScreenTexts, std::size(kCalcPosScreenTexts)},
    {"BrightnessPopupScreen", "BrightnessPopupScreenClass", 240, 319, &kBrightnessPopupScreenLayout, kBrightnessPopupScreenTexts, std::size(kBrightnessPopupScreenTexts)},
    {"TescaTitleBar", "TescaTitleBarClass", 240, 28, &kTescaTitleBarLayout, kTescaTitleBarTexts, std::size(kTescaTitleBarTexts)},
    {"TescaMessageBox", "TescaMessageBoClassx320", 240, 320, &kTescaMessageBoxLayout, kTescaMessageBoxTexts, std::size(kTescaMessageBoxTexts)},
    {"TescaMainFrame", "TescaMainFrameClass", 240, 320, &kTescaMainFrameLayout, nullptr, 0},
    {"TescaInfoPopup", "TescaInfoPopupClass", 240, 320, &kTescaInfoPopupLayout, nullptr, 0},
    {"TescaContextMenu", "TescaContextMenuClass", 240, 320, &kTescaContextMenuLayout, kTescaContextMenuTexts, std::size(kTescaContextMenuTexts)},
    {"ImageFlickingScreen", "ImageFlickingScreenClass", 240, 320, &kImageFlickingScreenLayout, nullptr, 0},
    {"ToolsProfilesScreen", "ToolsProfilesScreenClass", 240, 320, &kToolsProfilesScreenLayout, kToolsProfilesScreenTexts, std::size(kToolsProfilesScreenTexts)},
    {"ProfileListItem", "ProfileListItemClass", 226, 53, &kProfileListItemLayout, nullptr, 0},
    {"ProfileEditScreen", "ProfileEditScreenClass", 240, 320, &kProfileEditScreenLayout, nullptr, 0},
    {"ProfileEditMapOptionsNavionicsScreen", "ProfileEditMapOptionsNavionicsScreenClass", 240, 320, &kProfileEditMapOptionsNavionicsScreenLayout, kProfileEditMapOptionsNavionicsScreenTexts, std::size(kProfileEditMapOptionsNavionicsScreenTexts)},
    {"BarometerCalibScreen", "BarometerCalibScreenClass", 240, 320, &kBarometerCalibScreenLayout, kBarometerCalibScreenTexts, std::size(kBarometerCalibScreenTexts)},
    {"CompassCalibrateScreen", "CompassCalibrateScreenClass", 240, 320, &kCompassCalibrateScreenLayout, kCompassCalibrateScreenTexts, std::size(kCompassCalibrateScreenTexts)},
    {"AwardsScreen", "AwardsScreenClass", 240, 320, &kAwardsScreenLayout, kAwardsScreenTexts, std::size(kAwardsScreenTexts)},
    {"NavCurrentsScreen", "NavCurrentsScreenClass", 240, 320, &kNavCurrentsScreenLayout, nullptr, 0},
    {"TideCurrentScreen", "TideCurrentScreenClass", 240, 320, &kTideCurrentScreenLayout, nullptr, 0},
    {"TideCurrCalendarScreen", "TideCurrCalendarScreenClass", 240, 320, &kTideCurrCalendarScreenLayout, kTideCurrCalendarScreenTexts, std::size(kTideCurrCalendarScreenTexts)},
    {"CurrTblScreen", "CurrTblScreenClass", 240, 320, &kCurrTblScreenLayout, nullptr, 0},
    {"TideTblScreen", "TideTblScreenClass", 240, 320, &kTideTblScreenLayout, nullptr, 0},
    {"CurrTblItem", "CurrTblItemClass", 220, 188, &kCurrTblItemLayout, nullptr, 0},
    {"TideTblItem", "TideTblItemClass", 220, 164, &kTideTblItemLayout, nullptr, 0},
    {"MediaPhotoViewScreen", "MediaPhotoViewScreenClass", 240, 400, &kMediaPhotoViewScreenLayout, nullptr, 0},
    {"MediaPhotoPadScreen", "MediaPhotoPadScreenClass", 240, 400, &kMediaPhotoPadScreenLayout, nullptr, 0},
    {"MediaDetailsScreen", "MediaDetailsScreenClass", 240, 320, &kMediaDetailsScreenLayout, kMediaDetailsScreenTexts, std::size(kMediaDetailsScreenTexts)},
    {"MediaCameraScreen", "MediaCameraScreenClass", 240, 400, &kMediaCameraScreenLayout, nullptr, 0},
    {"MediaPlayVideoScreen", "MediaPlayVideoScreenClass", 240, 400, &kMediaPlayVideoScreenLayout, nullptr, 0},
    {"MediaVideoThumbScreen", "MediaVideoThumbScreenClass", 240, 400, &kMediaVideoThumbScreenLayout, nullptr, 0},
    {"MediaVoiceMemoRecScreen", "MediaVoiceMemoRecScreenClass", 240, 400, &kMediaVoiceMemoRecScreenLayout, nullptr, 0},
    {"MediaVoiceMemoListScreen", "MediaVoiceMemoListScreenClass", 240, 320, &kMediaVoiceMemoListScreenLayout, nullptr, 0},
    {"MediaVoiceMemoListItem", "MediaVoiceMemoListItemClass", 226, 53, &kMediaVoiceMemoListItemLayout, nullptr, 0},
    {"MediaVoiceMemoDetailsScreen", "MediaVoiceMemoDetailsScreenClass", 240, 320, &kMediaVoiceMemoDetailsScreenLayout, nullptr, 0},
    {"MediaScreen", "MediaScreenClass", 240, 400, &kMediaScreenLayout, nullptr, 0},
    {"MediaSettingsScreen", "MediaSettingsScreenClass", 240, 320, &kMediaSettingsScreenLayout, kMediaSettingsScreenTexts, std::size(kMediaSettingsScreenTexts)},
    {"POIOptionsScreen", "POIOptionsScreenClass", 240, 320, &kPOIOptionsScreenLayout, kPOIOptionsScreenTexts, std::size(kPOIOptionsScreenTexts)},
    {"POIPicturesScreen", "POIPicturesScreenClass", 240, 400, &kPOIPicturesScreenLayout, nullptr, 0},
    {"WptOptionsScreen", "WptOptionsScreenClass", 240, 320, &kWptOptionsScreenLayout, kWptOptionsScreenTexts, std::size(kWptOptionsScreenTexts)},
    {"WptPicturesScreen", "WptPicturesScreenClass", 240, 320, &kWptPicturesScreenLayout, kWptPicturesScreenTexts, std::size(kWptPicturesScreenTexts)},
    {"GeocacheFieldNoteInputScreen", "GeocacheFieldNoteInputScreenClass", 240, 320, &kGeocacheFieldNoteInputScreenLayout, nullptr, 0},
    {"EmotionSymbolsListItem", "EmotionSymbolsListItemClass", 226, 36, &kEmotionSymbolsListItemLayout, nullptr, 0},
};

}  // namespace cvnLayoutKestra
