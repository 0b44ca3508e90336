// The demo device as the program starts on it: the ini file in the program's folder and what
// it names, the platform's start-up opening the default map and giving the settings store its
// files, the sets' descriptors, and the map list changed to the placeholder and a second set.
#include "CMapDbSet.h"
#include "CMapList.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "DemoRoot.h"
#include "LookupMapSetDescriptor.h"
#include "SettingsSchema.h"
#include "cvnFileList_t.h"
#include "cvnHost.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"
#include "testing/cvnHostTestRoot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// As the program names its ini file: its own folder "\HDD\APP" in the device's spelling.
constexpr const char16_t* kProgramIni = u"\\HDD\\APP\\Tesca.ini";
constexpr uint32_t MM_MAP_FILES = 0x1B001173;
constexpr const char* kCardFolder = "SD Card/Maps";
// A layer a stage of the town scene, in every set.
constexpr uint32_t kTownLayers = 6;

// The application's part of the platform: the maps the test lists, else the ini file's
// default map, as the map manager chooses them.
class DemoManager : public cvnZephraManager {
public:
    int GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count) override
    {
        std::vector<std::string> list = maps;
        if (list.empty())
            list = {GetIniValue("ZANTRO_IMAGES", "DefaultMap")};
        if (files.Resize(static_cast<uint32_t>(list.size())) != 0)
            return -1;
        for (uint32_t i = 0; i < list.size(); ++i) {
            if (files.SetName(i, list[i].c_str()) != 0)
                return -1;
        }
        count = static_cast<uint32_t>(list.size());
        return 0;
    }
    int GetLanguageCode() override { return 0; }
    int GetWorldRegion() override { return 0; }

    std::vector<std::string> maps;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class DemoRootTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoDevice(root_, error)) << error;
        EXPECT_EQ(cvnHost::DeviceRoot(), root_) << "the writers leave the device root as they found it";
        CMapDbSet::InstallMaker();
    }
    void TearDown() override
    {
        manager_.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        EngInstallMapDbSetMaker(nullptr);
        DeviceRootTest::TearDown();
    }
    // The program's start-up on the ini file, the settings store named by the schema.
    void Start()
    {
        SettingsSchema::RegisterSettingsSchema();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        ASSERT_EQ(manager_.Initialize(kProgramIni), 0);
    }
    // The descriptor's map type and product, read as the user interface reads them.
    static std::pair<int32_t, std::string> Describe(const std::string& path)
    {
        CMapSetDescriptorRef* ref = nullptr;
        LookupMapSetDescriptor(&ref, path.c_str());
        if (ref == nullptr || ref->Get() == nullptr) {
            if (ref != nullptr)
                ref->Release();
            return {-1, "no descriptor"};
        }
        const std::pair<int32_t, std::string> facts{ref->Get()->GetMapType(),
                                                    ref->Get()->GetText(CMapSetDescriptor::kProduct)};
        ref->Release();
        return facts;
    }
    // The open list holds exactly the paths, with the layers given, and lends a handle. Only the
    // first base map of a list brings its layers; a set opened alone is the base map.
    static void ExpectOpen(const std::vector<std::string>& paths, uint32_t layers)
    {
        CMapList* list = cvnZephraManager::GetDbEngine();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), paths.size());
        for (const std::string& path : paths)
            EXPECT_NE(list->FindByName(path.c_str()), nullptr) << path;
        if (paths.size() == 1) {
            EXPECT_EQ(list->GetBaseMap(), list->FindByName(paths[0].c_str()));
        }
        EXPECT_EQ(list->GetTotalLayerCount(), layers);
        // Kept until the maps close: the engine refuses to take back the first map it lent.
        CMapHandle* handle = nullptr;
        EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
        EXPECT_NE(handle, nullptr);
    }

    DemoManager manager_;
};

TEST_F(DemoRootTest, TheIniFileNamesTheDemoDevice)
{
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* names;   // "folder", "file", "nothing" (yet) or "" for a plain value
    };
    const Case cases[] = {
        {"PATH", "HddRoot", "\\HDD\\", "folder"},
        {"PATH", "MapData", "\\HDD\\Maps\\", "folder"},
        {"PATH", "MediaRoot", "\\HDD\\Media\\", "folder"},
        {"ZANTRO_IMAGES", "DefaultMap", "\\HDD\\Maps\\town.cvi", "file"},
        {"ZANTRO_IMAGES", "EmptyMapName", "\\HDD\\Maps\\empty.cvi", "file"},
        {"ZANTRO", "HeapSize", "0x2000000", ""},
        {"ZANTRO", "TrafficHeapSize", "0x0", ""},
        {"COMMON", "INITIONAL_DB_HANDLS_NUMBER", "2", ""},
        {"SKIN", "DefaultSkinPath", "\\HDD\\App\\Skins\\", "folder"},
        {"SKIN", "CustomSkinPath", "\\HDD\\Maps\\Skins\\", "folder"},
        {"SETTINGMANAGER", "DefaultFile", "\\HDD\\App\\DefaultSettings.xml", "file"},
        // The program starts it from the defaults.
        {"SETTINGMANAGER", "File", "\\HDD\\App\\Settings.xml", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        const std::string value = cvnCManager::GetIniValue(c.section, c.key);
        EXPECT_EQ(value, c.value);
        if (c.names[0] == '\0')
            continue;
        const std::optional<std::string> host = cvnHost::ResolvePath(cvnHost::ToUtf16(value));
        ASSERT_TRUE(host.has_value());
        const std::string names = !std::filesystem::exists(*host)        ? "nothing"
                                  : std::filesystem::is_directory(*host) ? "folder"
                                                                         : "file";
        EXPECT_EQ(names, c.names);
    }

    // One spelling a folder: the device would see two folders that differ in case as one.
    std::map<std::string, std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        const std::string path = entry.path().lexically_relative(root_).string();
        const auto [at, added] = seen.emplace(Lower(path), path);
        EXPECT_TRUE(added) << path << " beside " << at->second;
    }
}

TEST_F(DemoRootTest, TheStartUpOpensTheDefaultMapAndTakesTheDefaultSettings)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ExpectOpen({cvnDemoRoot::kTownMapPath}, kTownLayers));
    EXPECT_EQ(Describe(cvnDemoRoot::kTownMapPath),
              std::make_pair(CMapSetDescriptor::kTypeBase, std::string("Demo Town")));

    const cvnCSettingValue files = cvnSavedSettingsComponent::Instance()->GetValue(MM_MAP_FILES);
    ASSERT_NE(files.GetText(), nullptr);
    EXPECT_EQ(std::u16string(files.GetText()), u"Default");
}

TEST_F(DemoRootTest, TheMapListChangesToThePlaceholderAndToASecondSet)
{
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, kCardFolder, error)) << error;
    EXPECT_EQ(cvnDemoRoot::SecondDemoMapPath(cvnDemoRoot::kMapFolder), cvnDemoRoot::kSecondMapPath);
    const std::string card = cvnDemoRoot::SecondDemoMapPath(kCardFolder);
    EXPECT_EQ(card, "\\SD Card\\Maps\\town2.cvi");
    ASSERT_NO_FATAL_FAILURE(Start());

    struct Case {
        const char* name;
        std::vector<std::string> maps;
        uint32_t layers;
    };
    const Case cases[] = {
        {"placeholder alone", {cvnDemoRoot::kEmptyMapPath}, kTownLayers},
        {"placeholder before the town", {cvnDemoRoot::kEmptyMapPath, cvnDemoRoot::kTownMapPath}, kTownLayers},
        {"second set", {cvnDemoRoot::kSecondMapPath}, kTownLayers},
        {"second set on the card", {card}, kTownLayers},
        {"the town again", {cvnDemoRoot::kTownMapPath}, kTownLayers},
    };
    const std::map<std::string, std::string> products = {{cvnDemoRoot::kTownMapPath, "Demo Town"},
                                                         {cvnDemoRoot::kSecondMapPath, "Demo Town 2"},
                                                         {card, "Demo Town 2"},
                                                         {cvnDemoRoot::kEmptyMapPath, "Empty Base Map"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager_.maps = c.maps;
        ASSERT_EQ(manager_.ChangeZantroDB(), 0);
        ASSERT_NO_FATAL_FAILURE(ExpectOpen(c.maps, c.layers));
        for (const std::string& path : c.maps)
            EXPECT_EQ(Describe(path), std::make_pair(CMapSetDescriptor::kTypeBase, products.at(path))) << path;
    }
}

}  // namespace
