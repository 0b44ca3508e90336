#include "DemoRoot.h"

#include "DemoAddresses.h"
#include "DemoDrawResources.h"
#include "DemoDrive.h"
#include "DemoFiles.h"
#include "DemoPlaces.h"

#include "CMapSetDescriptorWriter.h"
#include "CMapSetWriter.h"
#include "CPlaceMapWriter.h"
#include "CTimeZoneFileWriter.h"
#include "DemoSkin.h"
#include "DemoGeocaches.h"
#include "DemoImports.h"
#include "DemoRoutes.h"
#include "DemoTracks.h"
#include "DemoWaypoints.h"
#include "CAlarmClockSettingsImp.h"
#include "ProfilePushes.h"
#include "SettingsSchema.h"
#include "TownMapSet.h"
#include "cvnBCLDP.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnSettingsDocument.h"
// After the writers' headers: Qt's keywords ("slots") would meet their names.
#include "DemoSlides.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QString>

#include "HarmonicStations.h"

#include <exception>
#include <stdexcept>
#include <optional>
#include <sstream>
#include <system_error>

namespace cvnDemoRoot {

static_assert(kMapFilesSetting == SettingsSchema::CurrentSettingId(SettingsSchema::Key::MM_MAP_FILES));

namespace {

// The middle of the town's view, in degrees: the position the device saved last.
constexpr double kCentreLatitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
constexpr double kCentreLongitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;

// What the map manager shows of a set; MAP_TYPE by name, as the descriptor reader takes it.
// A set with addresses lists its country for the address search (feature letter C), with the
// next-letter lists of its cities (D) and streets (N).
cvnMapTesting::ContainerFile Descriptor(const std::string& name, const char* product, int layers, const char* type,
                                        bool addresses = false)
{
    cvnMapTesting::MapSetDescriptorText text;
    text.lines = {std::string("MAP_TYPE=") + type, "IMG_NAME=" + name, "IMG_VERSION=1.0", "IMG_DATE=2024-01-01",
                  std::string("PRODUCT=") + product, "PROVIDER=Kestra demo", "MAP_COUNT=1",
                  "LAYER_COUNT=" + std::to_string(layers)};
    if (addresses)
        text.lines.push_back("FEATURE_SET=CDN");
    return cvnMapTesting::CMapSetDescriptorWriter::File(text);
}

bool WriteSet(const std::filesystem::path& root, const cvnMapTesting::MapSet& set, std::string& error)
{
    try {
        if (cvnMapTesting::CMapSetWriter::Write(set, root.string(), nullptr))
            return true;
        error = "cannot write the map set in " + (root / set.folder).string();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    return false;
}

// The scene as the container in folder. Without the set's layer start-up cache: the engine
// takes the cache beside the first map it opens for every map of the list, so a cache of one
// set would lend its layer headers to another set opened from the same folder.
// With roads, the set carries the town's road network, so that routes follow its streets.
cvnMapTesting::MapSet TownSet(const town::Scene& scene, const std::string& folder, const char* container,
                              const char* product, const char* type = "BVDB_BASE_MAP", bool roads = false)
{
    cvnMapTesting::MapSet set = roads ? town::BuildRoutingMapSet(scene) : town::BuildMapSet(scene);
    set.folder = folder;
    set.layerCache = false;
    cvnMapTesting::MapSetMap& map = set.maps.front();
    map.container = container;
    const std::string name = std::filesystem::path(container).stem().string();
    // The town's points of interest and addresses go with its streets.
    if (roads) {
        const cvnPlaceTesting::PlaceMap places = demo::TownPlaces(scene);
        if (!cvnPlaceTesting::CPlaceMapWriter::AddTo(places, map))
            throw std::logic_error("the town's configuration has no layers section");
        if (!demo::AddTownAddresses(scene, places, map))
            throw std::logic_error("the town's configuration lacks a section its addresses need");
        const QByteArray stations = tides::WriteStationFile(demo::TownStations(scene));
        map.files.push_back({tides::kStationFileName, stations.toStdString()});
    }
    map.files.push_back(Descriptor(name, product, static_cast<int>(map.layers.size()), type, roads));
    return set;
}

// A feature class the day skin has no style for.
constexpr int kUnstyledClass = 99;

// Removes the section (its header and its keys) from an ini text; false when it has none.
bool RemoveSection(std::string& text, const std::string& name)
{
    const size_t at = text.find("[" + name + "]\r\n");
    if (at == std::string::npos)
        return false;
    const size_t next = text.find("\r\n[", at);
    text.erase(at, next == std::string::npos ? std::string::npos : next + 2 - at);
    return true;
}

// Replaces one line of an ini text; false when it has none.
bool ReplaceLine(std::string& text, const std::string& line, const std::string& by)
{
    const size_t at = text.find(line + "\r\n");
    if (at == std::string::npos)
        return false;
    text.replace(at, line.size() + 2, by.empty() ? std::string() : by + "\r\n");
    return true;
}

// The town's streets as a detailed map over the town: its roads with their street table, zip
// table and name lists, laid out as in the town, and nothing else. The places, their table and
// the road network stay the town's alone; a place's address is read from the roads of the
// detailed maps around it.
cvnMapTesting::MapSet StreetSet(const town::Scene& scene)
{
    town::Scene roads;
    roads.stages[town::kRoads] = scene.stages[town::kRoads];
    cvnMapTesting::MapSet set = town::BuildRoutingMapSet(roads);
    set.folder = kMapFolder;
    set.layerCache = false;
    cvnMapTesting::MapSetMap& map = set.maps.front();
    map.container = kStreetMapName;
    // Without the arc layer and the routing section: the roads layer stays as the routing set
    // lays it out, where the street table finds each street's road.
    const std::string arcs = std::to_string(town::kArcLayer);
    map.layers.pop_back();
    std::erase_if(map.files, [&arcs](const cvnMapTesting::ContainerFile& file) {
        return file.name == "L" + arcs + ".clt" || file.name == "routing.cfg" || file.name == "rte_bm.cfg";
    });
    if (!RemoveSection(map.configuration, "ROUTING") ||
        !ReplaceLine(map.configuration, arcs + "=" + town::kArcLayerName + " L" + arcs, "") ||
        !ReplaceLine(map.configuration, "NUMBER=" + std::to_string(town::kArcLayer + 1),
                     "NUMBER=" + std::to_string(town::kArcLayer)))
        throw std::logic_error("the streets' configuration is not the routing set's");
    // Its roads of a class the skin leaves unstyled: the town draws them, this map only lends
    // them to the address search.
    const std::string roadsKey = std::to_string(static_cast<int>(town::kRoads)) + "=";
    const size_t group = map.configuration.find("\r\n" + roadsKey, map.configuration.find("[GROUPS]\r\n"));
    const size_t open = group != std::string::npos ? map.configuration.find('(', group) : std::string::npos;
    const size_t close = open != std::string::npos ? map.configuration.find(')', open) : std::string::npos;
    if (close == std::string::npos || map.configuration.find("\r\n", group + 2) < close)
        throw std::logic_error("the streets' configuration has no roads group");
    std::istringstream listed(map.configuration.substr(open + 1, close - open - 1));
    std::string classes = " ";
    for (std::string word; listed >> word;)
        classes += std::to_string(kUnstyledClass) + " ";
    map.configuration.replace(open + 1, close - open - 1, classes);
    const cvnPlaceTesting::PlaceMap noPlaces;
    if (!cvnPlaceTesting::CPlaceMapWriter::AddTo(noPlaces, map))
        throw std::logic_error("the streets' configuration has no layers section");
    if (!demo::AddTownAddresses(roads, noPlaces, map))
        throw std::logic_error("the streets' configuration lacks a section its addresses need");
    map.files.push_back(Descriptor(std::filesystem::path(kStreetMapName).stem().string(), kStreetProduct,
                                   static_cast<int>(map.layers.size()), "BVDB_DETAILED_MAP"));
    return set;
}

// Points the host layer at the root while device paths are written, then back.
class DeviceRootScope {
public:
    explicit DeviceRootScope(const std::filesystem::path& root) : m_previous(cvnHost::DeviceRoot())
    {
        cvnHost::SetDeviceRoot(std::filesystem::absolute(root).string());
    }
    ~DeviceRootScope() { cvnHost::SetDeviceRoot(m_previous); }
    DeviceRootScope(const DeviceRootScope&) = delete;
    DeviceRootScope& operator=(const DeviceRootScope&) = delete;

private:
    std::string m_previous;
};

uint32_t SettingId(int key)
{
    return SettingsSchema::CurrentSettingId(key);
}

// The vehicle profile's alarms as its Alarms page shows them, and the store's own alarm
// settings that the alarms component reads as activating the profile pushes them: without
// these the alarm checks keep their built-in values, every alarm on whatever the page says.
// The fix alarms are on (the "GPS Fix Acquired" alert of each start); the rest are off, off
// course above all: a go-to drives the streets while its distance off course is measured
// from the straight line to the point.
bool WriteDemoAlarms(cvnSettingsDocument& document)
{
    namespace Key = SettingsSchema::Key;
    int32_t values[ProfilePushes::kValueCount] = {};
    values[Key::ALARM_GPS_FIX_ACQUIRED] = 1;
    values[Key::ALARM_GPS_FIX_LOST] = 1;
    bool written = true;
    const auto write = [&](uint32_t id, int32_t value) {
        written = cvnSettingsDocument_SetValue(&document, id, cvnCSettingValue(value)) == 0 && written;
    };
    for (int key = Key::ALARM_OFF_COURSE; key <= Key::ALARM_ANCHOR; ++key)
        write(SettingsSchema::ProfileSettingId(SettingsSchema::kProfileVehicle, key), values[key]);
    ProfilePushes::AllAlarms(values, write);
    return written;
}

}  // namespace

bool WriteDemoMaps(const std::filesystem::path& root, std::string& error)
{
    // The placeholder is the town's layers without features: the engine opens no map without
    // layers.
    const town::Scene scene = town::MakeScene(kTownSeed);
    return WriteSet(root, TownSet(scene, kMapFolder, "town.cvi", kTownProduct, "BVDB_BASE_MAP", true), error) &&
           WriteSet(root, StreetSet(scene), error) &&
           WriteSet(root, TownSet(town::Scene{}, kMapFolder, "empty.cvi", kEmptyProduct), error);
}

bool WriteSecondDemoMap(const std::filesystem::path& root, const std::string& folder, std::string& error)
{
    return WriteSet(root, TownSet(town::MakeScene(kSecondSeed), folder, kSecondMapName, kSecondProduct), error);
}

bool WriteDetailedDemoMap(const std::filesystem::path& root, std::string& error)
{
    return WriteSet(root, TownSet(town::MakeScene(kSecondSeed), kMapFolder, kDetailedMapName, kDetailedProduct,
                                  "BVDB_DETAILED_MAP"),
                    error);
}

std::string SecondDemoMapPath(const std::string& folder)
{
    std::string path = "\\" + folder + "\\" + kSecondMapName;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

bool WriteDemoIni(const std::filesystem::path& root, std::string& error)
{
    // HeapSize: the engine's region for the town with room to spare (32 MiB, hexadecimal as
    // the platform reads it). No traffic area: the demo has no traffic images.
    std::string text = "[PATH]\r\n"
                       "HddRoot=\\HDD\\\r\n"
                       "MapData=\\HDD\\Maps\\\r\n"
                       "MediaRoot=\\HDD\\Media\\\r\n"
                       "\r\n"
                       "[ZANTRO]\r\n"
                       "HeapSize=0x2000000\r\n"
                       "TrafficHeapSize=0x0\r\n";
    text += std::string("DrawResPath=") + kDrawResourcesPath + "\r\n";
    text += "\r\n"
            "[COMMON]\r\n"
            "INITIONAL_DB_HANDLS_NUMBER=2\r\n"
            "\r\n"
            "[ZANTRO_IMAGES]\r\n";
    text += std::string("DefaultMap=") + kTownMapPath + "\r\n";
    text += std::string("EmptyMapName=") + kEmptyMapPath + "\r\n";
    // The error log, its debug lines among them, beside the program.
    text += "\r\n"
            "[SYSTEM_CONFIG]\r\n"
            "ERROR_LOG=\\HDD\\App\\Log\\\r\n";
    text += "\r\n"
            "[TIME_ZONE_DATA]\r\n";
    text += std::string("GeoDatTZ=") + kTimeZoneFileName + "\r\n";
    text += "\r\n"
            "[SKIN]\r\n"
            "DefaultSkinPath=\\HDD\\App\\Skins\\\r\n"
            "CustomSkinPath=\\HDD\\Maps\\Skins\\\r\n"
            "\r\n"
            "[SETTINGMANAGER]\r\n";
    text += std::string("File=") + kSettingsPath + "\r\n";
    text += std::string("DefaultFile=") + kDefaultSettingsPath + "\r\n";
    // The user data below \HDD\USR\ (and the card's USR folder): the store's files and the
    // folders it watches, each relative to the storage's root.
    text += "\r\n"
            "[UGDS]\r\n"
            "HddPath=HDD\\USR\r\n"
            "SdPath=SD Card\\USR\r\n"
            "BinFile=UGDS.BIN\r\n"
            // The active track where the track saver reads it, "\\HDD\\Tracks\\".
            "ActiveTrackFile=..\\Tracks\\Corvana_ActiveTrack.dat\r\n"
            "ActiveTrackMediaListFile=..\\Tracks\\ActiveTrackMediaList.xml\r\n"
            "ActiveTrackTemporaryFile=..\\Tracks\\Corvana_ActiveTrack.tmp\r\n"
            "GcExtensionsFile=GC\\Extensions.bin\r\n"
            "GcLogsFile=GC\\Logs.bin\r\n"
            "AddressBookFile=AB\\AddressBook.abx\r\n"
            "PrevDestFile=AB\\PrevDest.abx\r\n"
            "ItineraryFile=AB\\Itinerary.abx\r\n"
            "LogBookFile=AB\\LogBook.abx\r\n"
            "CPoiPictFile=POI\\Pictures.map\r\n"
            "WpFolder=WP\\\r\n"
            "GcFolder=GC\\\r\n"
            "TrkFolder=TRK\\\r\n"
            "RteFolder=RTE\\\r\n"
            "MediaImageFolder=IMG\\\r\n"
            "MediaSoundFolder=SND\\\r\n"
            "MediaVideoFolder=VID\\\r\n"
            "NewWpFile=WP\\Waypoints.gpx\r\n"
            "NewGcFile=GC\\Geocaches.gpx\r\n"
            "NewStFile=ST\\SpeedTraps.csv\r\n"
            "SpeedTrapsFolder=ST\\\r\n"
            "AddressBookFolder=AB\\\r\n";

    for (const char* folder : {"HDD/Media", "HDD/App/Log", "HDD/App/Skins", "HDD/Maps/Skins", "HDD/USR/WP", "HDD/USR/GC",
                               "HDD/USR/TRK", "HDD/USR/RTE", "HDD/USR/IMG", "HDD/USR/SND", "HDD/USR/VID", "HDD/USR/ST", "HDD/USR/AB",
                               "HDD/USR/POI", "HDD/Tracks"}) {
        if (!MakeFolder(root / folder, error))
            return false;
    }
    return WriteFile(root / kAppFolder / "Tesca.ini", text, error);
}

namespace {

void PutWord(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The file's layout: six counts, the text area's offset, 16-byte records (name, category and
// display-name offsets, id), then the texts. Each table sorted by name without regard to case.
std::string UserSymbolFile()
{
    const std::span<const UserSymbol> tables[6] = {UserPointSymbols(), UserLineSymbols(), {}, {}, {}, UserRouteMarks()};
    size_t records = 0;
    for (const std::span<const UserSymbol> table : tables)
        records += table.size();
    const size_t textStart = 28 + 16 * records;
    std::string bytes(textStart, '\0');
    std::string texts(1, '\0');
    const auto add = [&texts](const char* text) -> uint32_t {
        if (text[0] == '\0')
            return 0;
        const auto at = static_cast<uint32_t>(texts.size());
        texts += text;
        texts += '\0';
        return at;
    };
    size_t at = 28;
    for (size_t t = 0; t < 6; ++t) {
        PutWord(bytes, 4 * t, static_cast<uint32_t>(tables[t].size()));
        for (const UserSymbol& row : tables[t]) {
            PutWord(bytes, at, add(row.name));
            PutWord(bytes, at + 4, add(row.category));
            PutWord(bytes, at + 8, add(row.display));
            PutWord(bytes, at + 12, row.id);
            at += 16;
        }
    }
    PutWord(bytes, 24, static_cast<uint32_t>(textStart));
    return bytes + texts;
}

}  // namespace

bool WriteDemoUserSymbols(const std::filesystem::path& root, std::string& error)
{
    return MakeFolder(root / kAppFolder, error) && WriteFile(root / kAppFolder / "usr_symbols.bin", UserSymbolFile(), error);
}

bool WriteDemoSkin(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path folder = root / kAppFolder / "Skins";
    return MakeFolder(folder, error) && WriteFile(folder / "TescaDay.msd", DaySkin(), error) &&
           WriteFile(folder / "usr_attributes.msd", UserDataSkin(), error);
}

// The alarm clock's entries as the alarm clock screens store them.
std::u16string DemoAlarmClock()
{
    AlarmClockItem alarm(0);  // at a time of day
    alarm.SetName(QString::fromLatin1(kDemoAlarmName));
    alarm.SetChime(1);
    alarm.SetEnabled(true);
    alarm.SetMinutes(kDemoAlarmMinutes);
    return AlarmClockText({alarm}).toStdU16String();
}

bool WriteDemoSettings(const std::filesystem::path& root, std::string& error, bool playDriveLog)
{
    if (!MakeFolder(root / kAppFolder, error))
        return false;
    const DeviceRootScope scope(root);
    // Identifiers past the built-in groups are named by the schema only.
    cvnSettingsDocument_SetNameResolver(&SettingsSchema::ResolveSettingName);
    const std::optional<std::string> host = cvnHost::ResolvePath(cvnHost::ToUtf16(kDefaultSettingsPath));
    std::error_code ignored;
    if (host)
        std::filesystem::remove(*host, ignored);

    cvnSettingsDocument document;
    if (cvnSettingsDocument_Load(&document, kDefaultSettingsPath, 1) != 0 ||
        cvnSettingsDocument_SetValue(&document, kMapFilesSetting, cvnCSettingValue(kMapFilesDefault)) != 0 ||
        cvnSettingsDocument_SetValue(&document, cvnBCLDP::kLatitudeSetting, cvnCSettingValue(kCentreLatitude)) != 0 ||
        cvnSettingsDocument_SetValue(&document, cvnBCLDP::kLongitudeSetting, cvnCSettingValue(kCentreLongitude)) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::AUTO_PLAY_LOG),
                                     cvnCSettingValue(int32_t{playDriveLog ? 1 : 0})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::PLAY_LOG_NAME),
                                     cvnCSettingValue(cvnHost::ToUtf16(kDriveLogPath).c_str())) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::RE_PLAY_LOG), cvnCSettingValue(int32_t{1})) != 0 ||
        // Not a first start: no language choice and no licence question.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::FIRST_START), cvnCSettingValue(int32_t{0})) != 0 ||
        // What the first start's language choice stores: the English translation, whose arrival
        // also gives the program its font (without it every text takes the toolkit's wider one).
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::LANGUAGE),
                                     cvnCSettingValue(kDemoLanguageFile)) != 0 ||
        // With the receiver off positioning drops every sentence, the replayed ones too.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::GPS_ON_OFF), cvnCSettingValue(int32_t{1})) != 0 ||
        // Two data fields under the map: the speed and the elevation of the drive.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::MAP_FIELDS), cvnCSettingValue(int32_t{2})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::MAP_FIELD_0_TYPE), cvnCSettingValue(int32_t{1})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::MAP_FIELD_1_TYPE), cvnCSettingValue(int32_t{2})) != 0 ||
        // The vehicle profile: "Go" follows the town's streets rather than the straight line.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::ACTIVE_PROFILE),
                                     cvnCSettingValue(int32_t{SettingsSchema::kProfileVehicle})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::ROUTING_METHOD), cvnCSettingValue(int32_t{3})) != 0 ||
        // The position format the settings page offers and the positions are shown in: without
        // a stored one the page reads its first row, "Degree", over degrees, minutes and seconds.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::PRIMARY_ZONE),
                                     cvnCSettingValue(kDemoCoordinateFormat)) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::SECONDARY_ZONE),
                                     cvnCSettingValue(kDemoCoordinateFormat)) != 0 ||
        // The manual time zone whose shift the device holds (+0): row 0 would read "(-12) Eniwetok".
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::TIME_ZONE),
                                     cvnCSettingValue(int32_t{kDemoTimeZone})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::TIME_ZONE_SHIFT_M),
                                     cvnCSettingValue(int32_t{0})) != 0 ||
        // Day mode: its arrival loads the day skin; without it the map draws with no skin.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::NIGHT_MODE), cvnCSettingValue(int32_t{0})) != 0 ||
        // Without an alarm clock entry the alarm clock is never armed: an alarm that falls due
        // (the alarm notifier) brings nothing up.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::ALARM_CLOCK_SETTINGS),
                                     cvnCSettingValue(DemoAlarmClock().c_str())) != 0 ||
        // The finds counted where they were logged: a cache the device shows found is among them.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::GC_LIFE_TIME_FOUND),
                                     cvnCSettingValue(int32_t{DemoGeocachesFoundHere()})) != 0 ||
        !WriteDemoAlarms(document) || cvnSettingsDocument_Write(&document) != 0) {
        error = std::string("cannot write the default settings ") + kDefaultSettingsPath;
        return false;
    }
    return true;
}

bool WriteDemoBackgrounds(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path folder = root / kBackgroundsFolder;
    if (!MakeFolder(folder, error))
        return false;
    // The skin's bar colour fading into its ground, with a few faint contour lines: a picture
    // behind the screens' open parts, never plain black.
    QImage picture(240, 320, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        QLinearGradient shade(0, 0, 0, picture.height());
        shade.setColorAt(0, QColor(52, 76, 86));
        shade.setColorAt(1, QColor(24, 36, 41));
        p.fillRect(picture.rect(), shade);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(70, 98, 110, 90), 1.2));
        p.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 6; ++ring)
            p.drawEllipse(QPointF(170, 230), ring * 34.0, ring * 24.0);
    }
    const auto save = [&folder, &error](const QImage& image, const char* name) {
        const std::filesystem::path path = folder / name;
        if (!image.save(QString::fromStdString(path.string()), "PNG")) {
            error = "cannot write " + path.string();
            return false;
        }
        return true;
    };
    if (!save(picture, kDefaultBackgroundName))
        return false;
    // The others a device offers to choose from: the two parchment maps, which on models with
    // awards stay back until they are unlocked.
    const auto map = [](QColor ground, QColor ink, bool trail) {
        QImage image(240, 320, QImage::Format_RGB32);
        image.fill(ground);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1.4));
        for (int ring = 1; ring <= 8; ++ring)
            p.drawEllipse(QPointF(80, 110), ring * 22.0, ring * 16.0);
        if (trail) {
            p.setPen(QPen(ink, 3, Qt::DashLine));
            p.drawLine(QPointF(30, 290), QPointF(110, 200));
            p.drawLine(QPointF(110, 200), QPointF(190, 240));
            p.setPen(QPen(QColor(170, 30, 20), 5));
            p.drawLine(QPointF(180, 230), QPointF(200, 250));
            p.drawLine(QPointF(200, 230), QPointF(180, 250));
        }
        return image;
    };
    return save(map(QColor(206, 184, 140), QColor(120, 90, 52), false), "bkgd_AntiqueMap.png") &&
           save(map(QColor(214, 190, 132), QColor(110, 76, 40), true), "bkgd_TreasureMap.png");
}

bool WriteDemoHelpPages(const std::filesystem::path& root, std::string& error)
{
    // Named by the tools' document keys, which the English translation leaves as they are.
    struct Page {
        const char* key;
        const char* title;
        const char* text;
    };
    const Page pages[] = {
        {"LANG_GC_GETTING_STARTED", "Geocaching Getting Started",
         "Pick a cache from the list, go to it with the compass and log your find."},
        {"LANG_GC_GLOSSARY", "Geocaching Glossary of Terms",
         "<b>Cache</b>: a hidden container. <b>DNF</b>: did not find. <b>TFTC</b>: thanks for the cache."},
        {"LANG_GC_TYPES", "Geocaching Types", "Traditional, multi-cache, mystery, letterbox and event caches."},
        {"LANG_GC_FAQ", "Geocaching FAQs", "<b>Do I need a map?</b> The caches show on the demo town's map."},
    };
    const std::filesystem::path documents = root / kAppFolder / "Documents";
    for (const Page& help : pages) {
        const std::string html = std::string("<html><body><p><b>") + help.title + "</b></p><p>" + help.text +
                                 "</p></body></html>\n";
        if (!WriteFile(documents / help.key, html, error))
            return false;
    }
    return true;
}

bool WriteDemoDocuments(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path app = root / kAppFolder;
    const std::string page = "<html><body><p><b>Kestra demo device</b></p>"
                             "<p>Copyright &copy; the Kestra developers. Maps of an invented town.</p></body></html>\n";
    const std::string licence = "<html><body><p><b>Licence agreement</b></p>"
                                "<p>This demo device and its maps are for trying the software only.</p></body></html>\n";
    // The language's settings: nothing of its own yet beside the common defaults.
    const std::string settings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<cvnSettings>\n  <Group name=\"CURRENT_SETTINGS\"/>\n</cvnSettings>\n";
    if (!MakeFolder(app / "Documents", error) || !WriteDemoHelpPages(root, error))
        return false;
    return MakeFolder(app / "Lang", error) &&
           WriteFile(app / "Documents" / "Copyright.html", page, error) &&
           WriteFile(app / "Documents" / "EULA.html", licence, error) &&
           WriteFile(app / "Lang" / "Setting_English.xml", settings, error) &&
           WriteFile(app / "Setting.XML", settings, error);
}

bool WriteDemoUserData(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path marker = root / kDemoUserDataMarker;
    std::error_code failure;
    if (std::filesystem::exists(marker, failure))
        return true;
    return WriteDemoWaypoints(root, kCentreLatitude, kCentreLongitude, error) &&
           WriteDemoRoutes(root, kCentreLatitude, kCentreLongitude, error) &&
           WriteDemoTracks(root, kCentreLatitude, kCentreLongitude, error) &&
           WriteDemoGeocaches(root, kCentreLatitude, kCentreLongitude, error) &&
           WriteDemoImportFile(root, kCentreLatitude, kCentreLongitude, error) &&
           WriteFile(marker,
                     "The demo's waypoints, routes, tracks, geocaches and GPX file were written into this "
                     "device once; they are the user's now. scripts/run.sh --reset-demo writes a new device.\n",
                     error);
}

bool WriteDemoTimeZones(const std::filesystem::path& root, std::string& error)
{
    // A square of six degrees about the town, with the European daylight-saving rules.
    cvnProviderTesting::TimeZoneRecord central;
    central.offsetHours = kTimeZoneOffsetHours;
    central.startRule = cvnProviderTesting::CTimeZoneFileWriter::EuStart();
    central.endRule = cvnProviderTesting::CTimeZoneFileWriter::EuEnd();
    central.ring = cvnProviderTesting::CTimeZoneFileWriter::Square(static_cast<float>(town::kSouth),
                                                                   static_cast<float>(town::kWest), 3.0f);
    return WriteFile(root / kAppFolder / kTimeZoneFileName, cvnProviderTesting::CTimeZoneFileWriter::Build({central}),
                     error);
}

bool WriteDemoDevice(const std::filesystem::path& root, std::string& error)
{
    return WriteDemoMaps(root, error) && WriteDemoIni(root, error) && WriteDemoTimeZones(root, error) &&
           WriteDemoUserSymbols(root, error) &&
           WriteDemoDrawResources(root, error) && WriteDemoSkin(root, error) &&
           WriteDemoDriveLog(root, error) && WriteDemoDocuments(root, error) && WriteDemoBackgrounds(root, error) &&
           WriteDemoSettings(root, error) && WriteDemoSlides(root, error) &&
           WriteDemoUserData(root, error);
}

}  // namespace cvnDemoRoot
