#include "DemoRoot.h"

#include "DemoDrive.h"

#include "CMapSetDescriptorWriter.h"
#include "CMapSetWriter.h"
#include "DemoSkin.h"
#include "SettingsSchema.h"
#include "TownMapSet.h"
#include "cvnBCLDP.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnSettingsDocument.h"

#include <exception>
#include <fstream>
#include <optional>
#include <system_error>

namespace cvnDemoRoot {

static_assert(kMapFilesSetting == SettingsSchema::CurrentSettingId(SettingsSchema::Key::MM_MAP_FILES));

namespace {

// The middle of the town's view, in degrees: the position the device saved last.
constexpr double kCentreLatitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
constexpr double kCentreLongitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;

// What the map manager shows of a set; MAP_TYPE by name, as the descriptor reader takes it.
cvnMapTesting::ContainerFile Descriptor(const std::string& name, const char* product, int layers, const char* type)
{
    cvnMapTesting::MapSetDescriptorText text;
    text.lines = {std::string("MAP_TYPE=") + type, "IMG_NAME=" + name, "IMG_VERSION=1.0", "IMG_DATE=2024-01-01",
                  std::string("PRODUCT=") + product, "PROVIDER=Kestra demo", "MAP_COUNT=1",
                  "LAYER_COUNT=" + std::to_string(layers)};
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
cvnMapTesting::MapSet TownSet(const town::Scene& scene, const std::string& folder, const char* container,
                              const char* product, const char* type = "BVDB_BASE_MAP")
{
    cvnMapTesting::MapSet set = town::BuildMapSet(scene);
    set.folder = folder;
    set.layerCache = false;
    cvnMapTesting::MapSetMap& map = set.maps.front();
    map.container = container;
    const std::string name = std::filesystem::path(container).stem().string();
    map.files.push_back(Descriptor(name, product, static_cast<int>(map.layers.size()), type));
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

bool MakeFolder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure)
        error = folder.string() + ": " + failure.message();
    return !failure;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteDemoMaps(const std::filesystem::path& root, std::string& error)
{
    // The placeholder is the town's layers without features: the engine opens no map without
    // layers.
    return WriteSet(root, TownSet(town::MakeScene(kTownSeed), kMapFolder, "town.cvi", kTownProduct), error) &&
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
                       "TrafficHeapSize=0x0\r\n"
                       "\r\n"
                       "[COMMON]\r\n"
                       "INITIONAL_DB_HANDLS_NUMBER=2\r\n"
                       "\r\n"
                       "[ZANTRO_IMAGES]\r\n";
    text += std::string("DefaultMap=") + kTownMapPath + "\r\n";
    text += std::string("EmptyMapName=") + kEmptyMapPath + "\r\n";
    text += "\r\n"
            "[SKIN]\r\n"
            "DefaultSkinPath=\\HDD\\App\\Skins\\\r\n"
            "CustomSkinPath=\\HDD\\Maps\\Skins\\\r\n"
            "\r\n"
            "[SETTINGMANAGER]\r\n";
    text += std::string("File=") + kSettingsPath + "\r\n";
    text += std::string("DefaultFile=") + kDefaultSettingsPath + "\r\n";

    for (const char* folder : {"HDD/Media", "HDD/App/Skins", "HDD/Maps/Skins"}) {
        if (!MakeFolder(root / folder, error))
            return false;
    }
    return WriteFile(root / kAppFolder / "Tesca.ini", text, error);
}

bool WriteDemoSkin(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path folder = root / kAppFolder / "Skins";
    return MakeFolder(folder, error) && WriteFile(folder / "TescaDay.msd", DaySkin(), error);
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
        // With the receiver off positioning drops every sentence, the replayed ones too.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::GPS_ON_OFF), cvnCSettingValue(int32_t{1})) != 0 ||
        // Two data fields under the map: the speed and the elevation of the drive.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::MAP_FIELDS), cvnCSettingValue(int32_t{2})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::MAP_FIELD_0_TYPE), cvnCSettingValue(int32_t{1})) != 0 ||
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::MAP_FIELD_1_TYPE), cvnCSettingValue(int32_t{2})) != 0 ||
        // Day mode: its arrival loads the day skin; without it the map draws with no skin.
        cvnSettingsDocument_SetValue(&document, SettingId(SettingsSchema::Key::NIGHT_MODE), cvnCSettingValue(int32_t{0})) != 0 ||
        cvnSettingsDocument_Write(&document) != 0) {
        error = std::string("cannot write the default settings ") + kDefaultSettingsPath;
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
    return MakeFolder(app / "Documents", error) && MakeFolder(app / "Lang", error) &&
           WriteFile(app / "Documents" / "Copyright.html", page, error) &&
           WriteFile(app / "Documents" / "EULA.html", licence, error) &&
           WriteFile(app / "Lang" / "Setting_English.xml", settings, error) &&
           WriteFile(app / "Setting.XML", settings, error);
}

bool WriteDemoDevice(const std::filesystem::path& root, std::string& error)
{
    return WriteDemoMaps(root, error) && WriteDemoIni(root, error) && WriteDemoSkin(root, error) &&
           WriteDemoDriveLog(root, error) && WriteDemoDocuments(root, error) && WriteDemoSettings(root, error);
}

}  // namespace cvnDemoRoot
