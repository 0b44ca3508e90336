// The map selection model over a real map manager and settings store: the first start, the
// stored texts restored onto the tree and written back, the files to load, a rebuild when a card
// comes, deleting all maps; and, over the demo device started as the program does, a selection
// saved through the model reaching the map database and a map deleted through a node.
#include "MapSelectionModel.h"

#include "CMapDbSet.h"
#include "CMapList.h"
#include "DemoDeviceTest.h"
#include "DemoRoot.h"
#include "FileUtils.h"
#include "MapManager.h"
#include "MapManagerTestIni.h"
#include "MapProviders.h"
#include "SettingsStoreFixture.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnCManager.h"
#include "cvnZephraManager.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

using ns_MapManager::CMapSel_SignalHandling;
using ns_MapManager::CPresentationList;
using ns_MapManager::IMapSelectionModel;
using ns_MapManager::IPresentation;
using ns_MapManager::MapManager;
using ns_MapManager::MapManagerServices;
using settingstest::Text;

constexpr const char* kIni = kMapManagerTestIni;

constexpr uint32_t kTypes = CMapSel_SignalHandling::kMapTypesSetting;
constexpr uint32_t kProducts = CMapSel_SignalHandling::kMapProductsSetting;
constexpr uint32_t kProdFiles = CMapSel_SignalHandling::kMapProdFilesSetting;
constexpr uint32_t kFiles = MapManager::kMapFilesSetting;

QString Q(const char* text) { return QString::fromUtf8(text); }

IPresentation* Child(CPresentationList* list, const QString& key)
{
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        if (list->At(i)->GetKey() == key)
            return list->At(i);
    }
    return nullptr;
}

// The node at the end of the keys, from the map types down; null when one is missing.
IPresentation* Node(IMapSelectionModel& model, std::initializer_list<const char*> keys)
{
    CPresentationList* list = &model.GetTypes();
    IPresentation* node = nullptr;
    for (const char* key : keys) {
        node = Child(list, Q(key));
        if (node == nullptr)
            return nullptr;
        list = node->GetChildren();
    }
    return node;
}

[[maybe_unused]] QString Dump(CPresentationList* list, int depth = 0)
{
    QString out;
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        out += QString(depth * 2, QLatin1Char(' ')) + list->At(i)->GetKey() + QStringLiteral(" ") + QString::number(list->At(i)->GetState()) + QLatin1Char('\n');
        out += Dump(list->At(i)->GetChildren(), depth + 1);
    }
    return out;
}

int StateOf(IMapSelectionModel& model, std::initializer_list<const char*> keys)
{
    IPresentation* node = Node(model, keys);
    return node != nullptr ? node->GetState() : -1;
}

// What the screens connect, in order of arrival; and whether the old tree was still there when
// the change was announced.
class Receiver : public QObject {
    Q_OBJECT
public:
    explicit Receiver(IMapSelectionModel& model) : m_model(model) {}
    QStringList events;
    int typesAtChanging = -1;

public slots:
    void OnDataStateChanged() { events.append(QStringLiteral("state")); }
    void OnDataChanging()
    {
        events.append(QStringLiteral("changing"));
        typesAtChanging = m_model.GetTypes().Count();
    }
    void OnDataChanged() { events.append(QStringLiteral("changed")); }

private:
    IMapSelectionModel& m_model;
};

// Providers that take every chart and OSM file, so that the scan lists them.
class FakeCharts final : public ns_MapManager::IChartProvider {
public:
    void SetCharts(const QStringList&) override {}
    bool AcceptsChart(const QString&) override { return true; }
    bool DescribeChart(const QString&, QStringList&) override { return true; }
    int ToolsQuery() override { return 0; }
};

class FakeOsm final : public ns_MapManager::IOsmProvider {
public:
    QString FilePattern() override { return QStringLiteral("*.osm"); }
    bool Open(const QString&, const void*, const QString&) override { return true; }
    void Close() override {}
};

class MapSelectionModelTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        WriteIni(kIni);
        WriteHost("HDD/Media/.keep", "");
        ns_MapManager::SetChartProvider(&charts);
        ns_MapManager::SetOsmProvider(&osm);
    }
    void TearDown() override
    {
        model.reset();
        manager.reset();
        ns_MapManager::SetChartProvider(nullptr);
        ns_MapManager::SetOsmProvider(nullptr);
        SettingsStoreTest::TearDown();
    }

    void WriteIni(const std::string& ini)
    {
        WriteHost("HDD/App/Tesca.ini", ini);
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
    }
    // The store with the entries, the manager on it, and a model over the manager.
    void Start(const settingstest::Entries& entries)
    {
        StartStore(entries);
        MapManagerServices services;
        services.mediaRoot = [] { return QStringLiteral("\\HDD\\Media\\"); };
        services.isSdCardPresent = [] { return false; };
        services.currentSdSerial = [] { return QByteArray("1"); };
        services.rememberedSdSerial = [] { return QByteArray("1"); };
        services.reloadDelayMs = 50;
        manager = std::make_unique<MapManager>(services);
        ASSERT_TRUE(manager->Init());
        QObject::connect(manager.get(), &MapManager::MapsReloaded, [this] { ++reloads; });
        model = std::make_unique<CMapSel_SignalHandling>(manager.get());
    }
    // A new model, as the next visit of the screens makes it.
    void Reopen()
    {
        model.reset();
        model = std::make_unique<CMapSel_SignalHandling>(manager.get());
    }
    // Saves and waits for the reload a new file choice brings.
    bool SaveAndReload()
    {
        const int before = reloads;
        model->Save();
        return settingstest::ProcessUntil([&] { return reloads > before; });
    }
    QString Stored(uint32_t id)
    {
        const cvnCSettingValue value = store->GetValue(id);
        return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
    }
    bool HasValue(uint32_t id) { return store->GetValue(id).GetKind() != cvnCSettingValue::kEmpty; }
    // Runs the loop for a while, for what must not come.
    static void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        settingstest::ProcessUntil([&] { return timer.elapsed() > 300; });
    }

    FakeCharts charts;
    FakeOsm osm;
    std::unique_ptr<MapManager> manager;
    std::unique_ptr<CMapSel_SignalHandling> model;
    int reloads = 0;
};

// ---- First start --------------------------------------------------------------------------

// The same choice as the scan writes the paths and in another letter case: neither is
// written again.
class MapSelectionModelFirstStart : public MapSelectionModelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MapSelectionModelFirstStart, TheLoadedFilesAreCheckedAndTheirChoiceIsLeftAlone)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    WriteHost("HDD/Maps/Aerial.rmp", "");
    WriteHost("HDD/Maps/Sat.rmp", "");
    WriteHost("HDD/Maps/Pois.poi", "");
    const QString choice = Q(GetParam());
    const std::u16string wide = choice.toStdU16String();
    Start({{kFiles, Text(wide.c_str())}});

    // Sorted by type number; every loaded file checked with its groups.
    CPresentationList& types = model->GetTypes();
    ASSERT_EQ(types.Count(), 4);
    QStringList keys;
    for (int i = 0; i < types.Count(); ++i)
        keys.append(types.At(i)->GetKey());
    EXPECT_EQ(keys, (QStringList{Q("Type_1"), Q("Type_2"), Q("Type_6"), Q("Type_7")}));
    EXPECT_EQ(StateOf(*model, {"Type_1", "Type_1", "\\HDD\\Maps\\Town.cvi", "\\HDD\\Maps\\Town.cvi"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", "Alps.imi"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Aerial.rmp"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_7"}), 1);
    // Not loaded: the group stays unchecked, its available file checked; a type without a
    // loaded file starts unchecked.
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Sat.rmp"}), 0);
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Sat.rmp", "\\HDD\\Maps\\Sat.rmp"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_6"}), 0);
    EXPECT_EQ(model->GetAllStorageFlags(), ns_MapManager::kInMapData);

    model->Save();
    EXPECT_EQ(Stored(kTypes), Q("Type_1`|Type_2`|Type_7"));
    EXPECT_EQ(Stored(kProducts), Q("Type_1`|`|Type_1`|\\HDD\\Maps\\Town.cvi`|`|`|Type_2`|`|SubType_2`|Alps.imi"
                                   "`|`|`|Type_7`|`|[Unknown provider]`|Aerial.rmp"));
    EXPECT_FALSE(HasValue(kProdFiles)) << "nothing unchecked: the empty text is not written";
    // Written to the file.
    ASSERT_TRUE(settingstest::ProcessUntil([] {
        const auto value = settingstest::ReadSetting(settingstest::kSettingsFile, kTypes);
        return value.has_value() && value->GetText() != nullptr;
    }));
    Settle();
    EXPECT_EQ(Stored(kFiles), choice);
    EXPECT_EQ(reloads, 0);
}

INSTANTIATE_TEST_SUITE_P(MapSelectionModel, MapSelectionModelFirstStart,
                         ::testing::Values("\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\Alps.imi||\\HDD\\Maps\\Aerial.rmp||||||",
                                           "\\hdd\\maps\\town.cvi|\\hdd\\maps\\ALPS.IMI||\\hdd\\maps\\aerial.rmp||||||"));

// ---- Stored texts ------------------------------------------------------------------------

TEST_F(MapSelectionModelTest, AStoredChartTypeAfterTheDetailedTypeWinsAndDropsTheDetailedMaps)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    WriteHost("HDD/Media/charts/Sea.nv2", "x");
    Start({{kFiles, Text(u"\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\Alps.imi||||||||")}, {kTypes, Text(u"Type_2`|Type_8")}});
    EXPECT_EQ(StateOf(*model, {"Type_8"}), 1) << Dump(&model->GetTypes()).toStdString();
    EXPECT_EQ(StateOf(*model, {"Type_2"}), 0) << "the chart type unchecks it";
    EXPECT_EQ(StateOf(*model, {"Type_1"}), 1) << "world maps go with charts";

    ASSERT_TRUE(SaveAndReload());
    EXPECT_EQ(Stored(kTypes), Q("Type_1`|Type_8"));
    // The chart's group was never checked: no chart is loaded.
    EXPECT_EQ(Stored(kFiles), Q("\\HDD\\Maps\\Town.cvi||||||||"));
    EXPECT_EQ(manager->GetVectorMaps(), QStringList{Q("\\HDD\\Maps\\Town.cvi")});
}

TEST_F(MapSelectionModelTest, AFileSwitchedOffInACheckedGroupIsStoredWithItsAccentAndRestored)
{
    // One group of two image maps (same file name); one folder holds a grave accent.
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/a/Sat.rmp", "");
    WriteHost("HDD/Maps/b`/Sat.rmp", "");
    Start({{kFiles, Text(u"\\HDD\\Maps\\Town.cvi||\\HDD\\Maps\\a\\Sat.rmp|\\HDD\\Maps\\b`\\Sat.rmp||||||")}});
    IPresentation* accented = Node(*model, {"Type_7", "[Unknown provider]", "Sat.rmp", "\\HDD\\Maps\\b`\\Sat.rmp"});
    ASSERT_NE(accented, nullptr);
    ASSERT_EQ(accented->GetState(), 1);
    accented->SetChecked(false);
    ASSERT_TRUE(SaveAndReload());
    const QString stored = Stored(kProdFiles);
    EXPECT_EQ(stored, Q("Type_7`|`|`|[Unknown provider]`|`|Sat.rmp`|\\HDD\\Maps\\b`'\\Sat.rmp"));
    EXPECT_FALSE(stored.contains(QChar(u'\u00B6')));
    EXPECT_EQ(manager->GetRasterMaps(), QStringList{Q("\\HDD\\Maps\\a\\Sat.rmp")});

    // The next visit: the file is available and would start checked; the stored text switches
    // it off again, the group stays checked, and nothing needs loading anew.
    Reopen();
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Sat.rmp"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Sat.rmp", "\\HDD\\Maps\\a\\Sat.rmp"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Sat.rmp", "\\HDD\\Maps\\b`\\Sat.rmp"}), 0);
    const QString choice = Stored(kFiles);
    model->Save();
    Settle();
    EXPECT_EQ(Stored(kFiles), choice);
    EXPECT_EQ(Stored(kProdFiles), stored);
}

TEST_F(MapSelectionModelTest, WithoutAWorldMapTheEmptyMapComesFirst)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    Start({{kFiles, Text(u"\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\Alps.imi||||||||")}});
    IPresentation* world = Node(*model, {"Type_1"});
    ASSERT_NE(world, nullptr);
    world->SetChecked(false);
    ASSERT_TRUE(SaveAndReload());
    EXPECT_EQ(Stored(kFiles), Q("\\HDD\\Maps\\empty.cvi|\\HDD\\Maps\\Alps.imi||||||||"));
    EXPECT_EQ(Stored(kTypes), Q("Type_2"));
}

TEST_F(MapSelectionModelTest, SavingTwiceWritesWhatTheTreeHoldsEachTime)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Aerial.rmp", "");
    Start({{kFiles, Text(u"\\HDD\\Maps\\Town.cvi||\\HDD\\Maps\\Aerial.rmp||||||")}, {kTypes, Text(u"Type_1`|Type_7")}});
    IPresentation* images = Node(*model, {"Type_7"});
    ASSERT_NE(images, nullptr);
    images->SetChecked(false);
    ASSERT_TRUE(SaveAndReload());
    EXPECT_EQ(Stored(kTypes), Q("Type_1"));
    // Back to the text read at the start: it must still reach the store.
    images->SetChecked(true);
    ASSERT_TRUE(SaveAndReload());
    EXPECT_EQ(Stored(kTypes), Q("Type_1`|Type_7"));
}

// ---- Rebuilds and deleting -----------------------------------------------------------------

TEST_F(MapSelectionModelTest, ACardWithMapsRebuildsTheTreeAndKeepsTheUsersChanges)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    WriteHost("HDD/Maps/Aerial.rmp", "");
    WriteHost("HDD/Maps/Sat.rmp", "");
    WriteHost("SD Card/Maps/Card.imi", "");
    Start({{kFiles, Text(u"\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\Alps.imi||\\HDD\\Maps\\Aerial.rmp||||||")}});
    Receiver receiver(*model);
    model->ConnectDataStateChanged(&receiver, SLOT(OnDataStateChanged()));
    model->ConnectDataChanging(&receiver, SLOT(OnDataChanging()));
    model->ConnectDataChanged(&receiver, SLOT(OnDataChanged()));

    Node(*model, {"Type_7", "[Unknown provider]", "Sat.rmp"})->SetChecked(true);
    Node(*model, {"Type_2"})->SetChecked(false);
    Node(*model, {"Type_7", "[Unknown provider]", "Aerial.rmp", "\\HDD\\Maps\\Aerial.rmp"})->SetChecked(false);
    ASSERT_FALSE(receiver.events.isEmpty());
    EXPECT_EQ(receiver.events.count(Q("state")), receiver.events.size());
    receiver.events.clear();

    manager->onSdCardInsert(Q("\\SD Card"));
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return receiver.events.contains(Q("changed")); }));
    EXPECT_EQ(receiver.events, (QStringList{Q("changing"), Q("changed")}));
    EXPECT_EQ(receiver.typesAtChanging, 3) << "the old tree is still there when the screens let go";

    ASSERT_NE(Node(*model, {"Type_2", "SubType_2", "Card.imi"}), nullptr);
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", "Card.imi"}), 0);
    EXPECT_EQ(StateOf(*model, {"Type_2"}), 0);
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", "Alps.imi"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Sat.rmp"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_7", "[Unknown provider]", "Aerial.rmp"}), 0)
        << "its only file is off, and so is the group";
    EXPECT_EQ(StateOf(*model, {"Type_1"}), 1);
    EXPECT_EQ(model->GetAllStorageFlags(), ns_MapManager::kInMapData | ns_MapManager::kOutsideMapData);

    ASSERT_TRUE(SaveAndReload());
    EXPECT_EQ(Stored(kFiles), Q("\\HDD\\Maps\\Town.cvi||\\HDD\\Maps\\Sat.rmp||||||"));

    // A change to a card's map outlives the card: out and in again, it comes back.
    Node(*model, {"Type_2", "SubType_2", "Card.imi"})->SetChecked(true);
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", "Alps.imi"}), 0) << "one detailed product at a time";
    for (bool in : {false, true}) {
        receiver.events.clear();
        if (in)
            manager->onSdCardInsert(Q("\\SD Card"));
        else
            manager->onSdCardRemove(Q("\\SD Card"));
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return receiver.events.contains(Q("changed")); })) << in;
        EXPECT_EQ(Node(*model, {"Type_2", "SubType_2", "Card.imi"}) != nullptr, in);
    }
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", "Card.imi"}), 1);
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", "Alps.imi"}), 0);
    EXPECT_EQ(StateOf(*model, {"Type_2"}), 1);
}

TEST_F(MapSelectionModelTest, DeletingAllMapsSparesTheDefaultCollectionChartsOsmAndKml)
{
    std::string ini = kIni;
    const std::string standard = "\\HDD\\Maps\\Town.cvi";
    ini.replace(ini.find(standard), standard.size(), "\\HDD\\Maps\\col\\set.mdc");
    WriteIni(ini);
    WriteHost("HDD/Maps/col/set.mdc", "[BASE]\r\n0=Base.cvi\r\n1=Detail.imi\r\n");
    WriteHost("HDD/Maps/col/Base.cvi", "");
    WriteHost("HDD/Maps/col/Detail.imi", "");
    const char* doomed[] = {"HDD/Maps/Alps.imi", "HDD/Maps/Aerial.rmp", "HDD/Maps/Pois.poi", "HDD/Media/Town.cvi"};
    const char* spared[] = {"HDD/Maps/col/Base.cvi", "HDD/Maps/col/Detail.imi", "HDD/Media/charts/Sea.nv2", "HDD/Maps/x.osm",
                            "HDD/Media/POI/y.kml"};
    for (const char* file : doomed)
        WriteHost(file, "x");
    for (const char* file : spared)
        WriteHost(file, "x");
    Start({{kFiles, Text(u"Default")}});
    for (const char* type : {"Type_8", "Type_9", "Type_10"})
        ASSERT_NE(Node(*model, {type}), nullptr) << type << " listed, so that sparing it means something";
    EXPECT_EQ(model->GetAllStorageFlags(), ns_MapManager::kInMapData | ns_MapManager::kOutsideMapData);
    QSignalSpy changed(model.get(), &CMapSel_SignalHandling::DataChanged);

    EXPECT_TRUE(model->DeleteAllMaps());
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return changed.count() > 0; }));
    for (const char* file : doomed)
        EXPECT_FALSE(ExistsHost(file)) << file;
    for (const char* file : spared)
        EXPECT_TRUE(ExistsHost(file)) << file;
    EXPECT_EQ(Node(*model, {"Type_2", "SubType_2", "Alps.imi"}), nullptr) << "rebuilt without it";
}

TEST_F(MapSelectionModelTest, ANodeHandsItsFilesOverAndTheTreeOutlivesTheCall)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Spare.imi", "");
    Start({{kFiles, Text(u"\\HDD\\Maps\\Town.cvi||||||||")}});
    QSignalSpy changed(model.get(), &CMapSel_SignalHandling::DataChanged);
    IPresentation* spare = Node(*model, {"Type_2", "SubType_2", "Spare.imi"});
    ASSERT_NE(spare, nullptr);
    // Not loaded, so the manager deletes it at once and announces a new file set: the rebuild
    // must wait until the node has returned.
    EXPECT_TRUE(spare->DeleteFiles());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Node(*model, {"Type_2", "SubType_2", "Spare.imi"}), spare);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return changed.count() == 1; }));
    EXPECT_FALSE(ExistsHost("HDD/Maps/Spare.imi"));
    EXPECT_EQ(Node(*model, {"Type_2"}), nullptr);
    EXPECT_TRUE(ExistsHost("HDD/Maps/Town.cvi"));
}

TEST(MapSelectionModelWithoutManager, IsEmptyAndSavesNothing)
{
    CMapSel_SignalHandling model(nullptr);
    EXPECT_EQ(model.GetTypes().Count(), 0);
    EXPECT_EQ(model.GetAllStorageFlags(), 0);
    EXPECT_TRUE(model.DeleteAllMaps());
    model.Save();
    // Outside a started program the factory has no manager either.
    const std::shared_ptr<IMapSelectionModel> made = ns_MapManager::CreateMapSelectionModel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypes().Count(), 0);
}

// ---- The program over the demo device ------------------------------------------------------

using MapSelectionModelDemo = DemoDeviceTest;

TEST_F(MapSelectionModelDemo, ASelectionSavedThroughTheModelIsOpenedAndANodeDeletesItsMap)
{
    // The program's instance: the factory finds the map manager through it.
    SystemManager* system = SystemManager::Instance();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    QSignalSpy complete(system, &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));
    ASSERT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;

    {
        std::shared_ptr<IMapSelectionModel> model = ns_MapManager::CreateMapSelectionModel();
        const char* town = cvnDemoRoot::kTownMapPath;
        const char* second = cvnDemoRoot::kSecondMapPath;
        ASSERT_NE(Node(*model, {"Type_1", "Type_1", second}), nullptr) << Dump(&model->GetTypes()).toStdString();
        EXPECT_EQ(StateOf(*model, {"Type_1", "Type_1", town}), 1);
        EXPECT_EQ(StateOf(*model, {"Type_1", "Type_1", second}), 0);

        // One world map at a time: checking the second unchecks the town.
        QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
        Node(*model, {"Type_1", "Type_1", second})->SetChecked(true);
        EXPECT_EQ(StateOf(*model, {"Type_1", "Type_1", town}), 0);
        model->Save();
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
        // The town's streets, a detailed map, stay checked.
        EXPECT_EQ(maps->GetVectorMaps(), (QStringList{Q(second), Q(cvnDemoRoot::kStreetMapPath)}));
        EXPECT_TRUE(IsOpen(second));
        EXPECT_FALSE(IsOpen(town));

        // The loaded map deleted through its node: gone once the reload let go of it.
        IPresentation* file = Node(*model, {"Type_1", "Type_1", second, second});
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->DeleteFiles());
        EXPECT_TRUE(FileExists(Q(second))) << "handed over, not yet deleted";
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return !FileExists(Q(second)); }));
        EXPECT_FALSE(IsOpen(second));
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return Node(*model, {"Type_1", "Type_1", second}) == nullptr; }));
        EXPECT_TRUE(FileExists(Q(town)));
    }
}

TEST_F(MapSelectionModelDemo, AWorldMapAndADetailedMapCheckedThroughTheModelAreBothOpened)
{
    SystemManager* system = SystemManager::Instance();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    QSignalSpy complete(system, &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDetailedDemoMap(root_, error)) << error;

    std::shared_ptr<IMapSelectionModel> model = ns_MapManager::CreateMapSelectionModel();
    const char* town = cvnDemoRoot::kTownMapPath;
    const char* detail = cvnDemoRoot::kDetailedMapPath;
    IPresentation* file = Node(*model, {"Type_2", "SubType_2", cvnDemoRoot::kDetailedProduct, detail});
    ASSERT_NE(file, nullptr) << Dump(&model->GetTypes()).toStdString();
    EXPECT_EQ(file->GetState(), 1) << "an available file starts checked";
    EXPECT_EQ(StateOf(*model, {"Type_2", "SubType_2", cvnDemoRoot::kDetailedProduct}), 0) << "nothing of it is loaded";
    QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
    Node(*model, {"Type_2", "SubType_2", cvnDemoRoot::kDetailedProduct})->SetChecked(true);
    EXPECT_EQ(StateOf(*model, {"Type_1", "Type_1", town}), 1) << "world and detailed maps go together";
    model->Save();
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
    EXPECT_EQ(maps->GetVectorMaps(), (QStringList{Q(town), Q(detail)}));
    ASSERT_NE(cvnZephraManager::GetDbEngine(), nullptr);
    EXPECT_EQ(cvnZephraManager::GetDbEngine()->GetCount(), 2);
    EXPECT_TRUE(IsOpen(town));
    EXPECT_TRUE(IsOpen(detail));
}

}  // namespace

#include "MapSelectionModelTest.moc"
