// The demo device's files below a host folder that stands for its device root: the town map
// set with its descriptor, its streets as a detailed map and a placeholder base map, the
// application's ini file, the day map skin and the default settings with the last position.
// The demo root writer and the tests that start on a demo device write them.
//
// The device matches names without case, the host does not: every folder is written in one
// spelling ("HDD/App", never "HDD/APP" beside it), so that no lookup meets two of them.
// Each function returns false with a one-line reason in error when a file cannot be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host folders below the root, "/"-separated.
constexpr const char* kMapFolder = "HDD/Maps";
constexpr const char* kAppFolder = "HDD/App";

// Device paths.
constexpr const char* kIniPath = "\\HDD\\App\\Tesca.ini";
constexpr const char* kTownMapPath = "\\HDD\\Maps\\town.cvi";
constexpr const char* kEmptyMapPath = "\\HDD\\Maps\\empty.cvi";
constexpr const char* kSecondMapName = "town2.cvi";
// The second set's path when it is written in kMapFolder.
constexpr const char* kSecondMapPath = "\\HDD\\Maps\\town2.cvi";
constexpr const char* kSettingsPath = "\\HDD\\App\\Settings.xml";
constexpr const char* kDefaultSettingsPath = "\\HDD\\App\\DefaultSettings.xml";
// The time-zone polygons, in the application folder where the time-zone lookup looks for the
// file the ini names ([TIME_ZONE_DATA] GeoDatTZ): one zone of Central European time over the
// town and its surroundings.
constexpr const char* kTimeZoneFileName = "TimeZones.dat";
constexpr double kTimeZoneOffsetHours = 1.0;
// The day map skin, where the resource manager looks for it by the ini file's [SKIN] keys.
constexpr const char* kDaySkinPath = "\\HDD\\App\\Skins\\TescaDay.msd";

// The town's streets as a detailed map over the town (its roads with their addresses, nothing
// else), which the device opens together with the town.
constexpr const char* kStreetMapName = "streets.imi";
constexpr const char* kStreetMapPath = "\\HDD\\Maps\\streets.imi";
// A detailed map beside the town (MAP_TYPE detailed): it loads together with a world map.
constexpr const char* kDetailedMapName = "detail.imi";
constexpr const char* kDetailedMapPath = "\\HDD\\Maps\\detail.imi";

// PRODUCT of each set's descriptor.
constexpr const char* kTownProduct = "Demo Town";
constexpr const char* kSecondProduct = "Demo Town 2";
constexpr const char* kEmptyProduct = "Empty Base Map";
constexpr const char* kDetailedProduct = "Demo Detail";
constexpr const char* kStreetProduct = "Demo Town Streets";
// Scenes of the two sets: the town is the benchmarks' scene.
constexpr uint32_t kTownSeed = 35;
constexpr uint32_t kSecondSeed = 36;

// The map manager's map-file selection (MM_MAP_FILES) and its default.
constexpr uint32_t kMapFilesSetting = 0x1B001173;
// The device's own choice: the town and its streets.
constexpr const char16_t* kMapFilesDefault = u"\\HDD\\Maps\\town.cvi|\\HDD\\Maps\\streets.imi||||||||";
// The interface language the device was set to (LANGUAGE): its translation file, as the
// language choice stores it.
constexpr const char16_t* kDemoLanguageFile = u"english.qm";
// The position format of both coordinate systems (PRIMARY_ZONE, SECONDARY_ZONE; Lat/Lon) and
// the manual time zone (TIME_ZONE, a row of the predefined zones: "(GMT) Dublin, London").
constexpr const char16_t* kDemoCoordinateFormat = u"Degree/Minute/Second";
constexpr int kDemoTimeZone = 26;
// The alarm clock's one alarm (ALARM_CLOCK_SETTINGS): every morning at this time, under this
// name. The model has no alarm clock screens; the alarm notifier (scripts/device.sh alarm)
// brings it up.
constexpr const char* kDemoAlarmName = "Wake Up";
constexpr int kDemoAlarmMinutes = 7 * 60;

// The town set ("town.cvi"), its streets (kStreetMapName) and the placeholder base map
// ("empty.cvi": the town's layers without features) in kMapFolder, each with its descriptor.
bool WriteDemoMaps(const std::filesystem::path& root, std::string& error);
// A second town of its own scene, "town2.cvi" in folder ("/"-separated below the root, such
// as kMapFolder or a card's "SD Card/Maps"); its device path is SecondDemoMapPath(folder).
bool WriteSecondDemoMap(const std::filesystem::path& root, const std::string& folder, std::string& error);
std::string SecondDemoMapPath(const std::string& folder);
// kDetailedMapName in kMapFolder: the second town's scene as a detailed map.
bool WriteDetailedDemoMap(const std::filesystem::path& root, std::string& error);
// kIniPath, and the folders it names that hold nothing yet (media, the maps' skins).
bool WriteDemoIni(const std::filesystem::path& root, std::string& error);
bool WriteDemoTimeZones(const std::filesystem::path& root, std::string& error);
// kUserSymbolsPath: the user-data symbol file (waypoint and geocache symbols, line symbols and
// route marks), read by the user-data manager at start-up.
constexpr const char* kUserSymbolsPath = "\\HDD\\App\\usr_symbols.bin";
bool WriteDemoUserSymbols(const std::filesystem::path& root, std::string& error);
// kDaySkinPath: a day map styling every class of the town.
bool WriteDemoSkin(const std::filesystem::path& root, std::string& error);
// The default settings file, replaced whole, with the last position at the town's centre, so
// that positioning starts there without a receiver. The current one (kSettingsPath) is left as
// it is: without it the program starts an empty one and takes every value from the defaults.
// Installs the settings schema's names in the settings documents (process-wide), as the
// program does. With playDriveLog the start-up plays the drive log (DemoDrive.h) in a loop.
bool WriteDemoSettings(const std::filesystem::path& root, std::string& error, bool playDriveLog = true);

// The screens' backgrounds for the 240 x 320 screen in kBackgroundsFolder: kDefaultBackgroundName,
// the one the program falls back to when no other is chosen, and the two reward pictures
// "bkgd_AntiqueMap.png" and "bkgd_TreasureMap.png".
constexpr const char* kBackgroundsFolder = "HDD/App/Backgrounds/240x320";
constexpr const char* kDefaultBackgroundName = "Default.png";
bool WriteDemoBackgrounds(const std::filesystem::path& root, std::string& error);

// The licence and copyright pages in "\HDD\App\Documents", the English language's settings
// file in the language folder and its copy "\HDD\App\Setting.XML", whose presence says that a
// language was chosen. The English translation naming them (demo/lang/English.ts) comes from the
// build, as the start-up pictures do.
bool WriteDemoDocuments(const std::filesystem::path& root, std::string& error);
// The tools' four geocaching help pages in "\HDD\App\Documents", named by their keys
// ("LANG_GC_GETTING_STARTED", "LANG_GC_GLOSSARY", "LANG_GC_TYPES", "LANG_GC_FAQ").
bool WriteDemoHelpPages(const std::filesystem::path& root, std::string& error);

// The user's data of a new device: the demo waypoints, routes, tracks and geocaches,
// then kDemoUserDataMarker. With the marker present nothing is written: what the user changed,
// deleted or added stays as it is (a file written again would bring back what was deleted).
constexpr const char* kDemoUserDataMarker = "DemoUserData.txt";
bool WriteDemoUserData(const std::filesystem::path& root, std::string& error);

// All of them: the maps, the ini file, the user symbols, the day skin, the receiver log (DemoDrive.h), the documents,
// the default settings, which play that log in a loop from start-up, the product demonstration's
// slides (DemoSlides.h) and the user's data of a new device.
bool WriteDemoDevice(const std::filesystem::path& root, std::string& error);

}  // namespace cvnDemoRoot
