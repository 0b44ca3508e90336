// The map manager over the real settings store under a device root: the scan of its roots
// against find(1), the stored choice turned into the five lists, cards coming and going,
// deleting maps after the reload, a failed restart, charts chosen with a provider.
#include "MapManager.h"

#include "MapManagerTestIni.h"
#include "MapProviders.h"
#include "SettingsStoreFixture.h"
#include "FileUtils.h"
#include "cvnCManager.h"

#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using ns_MapManager::CMapFileInfo;
using ns_MapManager::MapManager;
using ns_MapManager::MapManagerServices;
using settingstest::Text;

constexpr const char* kIni = kMapManagerTestIni;

const QString kEmptyMap = QStringLiteral("\\HDD\\Maps\\empty.cvi");

// The ini with another default map.
std::string IniWith(const char* defaultMap)
{
    std::string ini = kIni;
    const std::string standard = "\\HDD\\Maps\\Town.cvi";
    ini.replace(ini.find(standard), standard.size(), defaultMap);
    return ini;
}

QString Q(const char* text) { return QString::fromUtf8(text); }

QStringList Sorted(QStringList list)
{
    list.sort(Qt::CaseSensitive);
    return list;
}

// What each signal of the manager gave, in order.
class SignalLog {
public:
    explicit SignalLog(MapManager& manager)
    {
        QObject::connect(&manager, &MapManager::MapsReloading, [this] { names.append(QStringLiteral("reloading")); });
        QObject::connect(&manager, &MapManager::MapsReloaded, [this] { names.append(QStringLiteral("reloaded")); });
        QObject::connect(&manager, &MapManager::MapsReloadingError, [this] { names.append(QStringLiteral("error")); });
        QObject::connect(&manager, &MapManager::FileSetChanged, [this] { names.append(QStringLiteral("changed")); });
    }
    int Count(const char* name) const { return static_cast<int>(names.count(QString::fromUtf8(name))); }
    QStringList names;
};

class FakeCharts final : public ns_MapManager::IChartProvider {
public:
    void SetCharts(const QStringList& list) override { charts = list; }
    bool AcceptsChart(const QString&) override { return true; }
    bool DescribeChart(const QString&, QStringList&) override { return true; }
    int ToolsQuery() override { return 7; }
    QStringList charts;
};

class MapManagerTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        WriteHost("HDD/App/Tesca.ini", kIni);
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
        WriteHost("HDD/Media/.keep", "");
    }
    void TearDown() override
    {
        // Off the settings component while it exists.
        owned.reset();
        ns_MapManager::SetChartProvider(nullptr);
        SettingsStoreTest::TearDown();
    }

    MapManagerServices Services()
    {
        MapManagerServices services;
        services.mediaRoot = [] { return QStringLiteral("\\HDD\\Media\\"); };
        services.isSdCardPresent = [this] { return cardPresent; };
        services.currentSdSerial = [this] { return currentSerial; };
        services.rememberedSdSerial = [this] { return rememberedSerial; };
        services.restartPlatform = [this, manager = &manager] {
            restarts.append(manager->GetVectorMaps());
            return restartResult;
        };
        services.setSelectedFiles = [this](const QStringList& files) { overlays = files; };
        services.reloadDelayMs = 50;
        return services;
    }
    // Stores the choice and runs the event loop until the reload it brings is done.
    bool Choose(const QString& value, SignalLog& log)
    {
        const int before = log.Count("reloaded");
        const std::u16string wide = value.toStdU16String();
        store->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str()));
        return settingstest::ProcessUntil([&] { return log.Count("reloaded") > before; });
    }
    QString StoredChoice()
    {
        const cvnCSettingValue value = store->GetValue(MapManager::kMapFilesSetting);
        return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
    }

    std::unique_ptr<MapManager> owned = std::make_unique<MapManager>();
    MapManager& manager = *owned;
    bool cardPresent = false;
    QByteArray currentSerial = "1234";
    QByteArray rememberedSerial = "1234";
    int restartResult = 0;
    QList<QStringList> restarts;
    QStringList overlays;
};

TEST(MapManagerPaths, AFolderHoldsOnlyWhatLiesBelowItByWholeNames)
{
    struct Case {
        const char* path;
        const char* folder;
        bool under;
    } cases[] = {
        {"\\SD Card\\maps\\a.cvi", "\\SD Card", true},
        {"\\SD Card\\maps\\a.cvi", "\\SD Card\\", true},
        {"\\sd card\\A.CVI", "\\SD Card\\", true},
        {"\\SD Card", "\\SD Card\\", true},
        {"\\SD Card2\\maps\\a.cvi", "\\SD Card", false},
        {"\\SD Card2\\maps\\a.cvi", "\\SD Card\\", false},
        {"\\SD Car", "\\SD Card", false},
        {"", "\\SD Card", false},
        {"\\SD Card\\a.cvi", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapManager::IsUnder(Q(c.path), Q(c.folder)), c.under) << c.path << " in " << c.folder;
}

TEST(MapManagerSetting, FiveGroupsJoinedAndSplitWithEmptyPartsKept)
{
    std::array<QStringList, MapManager::kListCount> lists;
    lists[0] = QStringList{Q("\\HDD\\Maps\\a.cvi"), Q("\\HDD\\Maps\\b.imi")};
    lists[4] = QStringList{Q("\\HDD\\POI\\x.kml")};
    const QString text = MapManager::JoinLists(lists);
    EXPECT_EQ(text, Q("\\HDD\\Maps\\a.cvi|\\HDD\\Maps\\b.imi||||||||\\HDD\\POI\\x.kml"));
    EXPECT_EQ(MapManager::JoinLists({}), Q("||||||||"));
    EXPECT_EQ(MapManager::SplitLists(text)[0], lists[0]);
    EXPECT_EQ(MapManager::SplitLists(text)[4], lists[4]);
    // An empty group is one empty entry, which validation rejects.
    EXPECT_EQ(MapManager::SplitLists(text)[1], QStringList{QString()});

    struct Case {
        const char* text;
        std::vector<int> sizes;  // of the five lists
    } cases[] = {
        {"\\HDD\\Maps\\a.cvi", {0, 0, 0, 0, 0}},  // one group names no list
        {"a||b", {1, 1, 0, 0, 0}},
        {"a|b||c|d|e||||||f||g", {2, 3, 1, 1, 1}},
        {"", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto split = MapManager::SplitLists(Q(c.text));
        for (int k = 0; k < MapManager::kListCount; ++k)
            EXPECT_EQ(split[k].size(), c.sizes[k]) << c.text << " list " << k;
    }
}

TEST_F(MapManagerTest, TheScanListsTheMapPatternsToThreeLevelsAsFindDoes)
{
    const char* tree[] = {
#include "scan_tree.inc"
    };
    const char* reference[] = {
#include "scan_reference.inc"
    };
    for (const char* file : tree)
        WriteHost(file, "");
    StartStore();
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());

    QStringList expected;
    for (const char* path : reference) {
        const QString file = Q(path);
        // Never the empty map; overlays only straight inside the custom POI folder.
        if (file.compare(kEmptyMap, Qt::CaseInsensitive) == 0)
            continue;
        const bool overlay = file.endsWith(Q(".kml"), Qt::CaseInsensitive) || file.endsWith(Q(".kmz"), Qt::CaseInsensitive);
        if (overlay && file.count(QLatin1Char('\\')) != 4)
            continue;
        if (overlay && !file.startsWith(Q("\\HDD\\Media\\POI\\")))
            continue;
        expected.append(file);
    }
    QStringList found;
    const QList<CMapFileInfo>& files = manager.GetMapFiles();
    for (const CMapFileInfo& info : files) {
        found.append(info.Path());
        EXPECT_EQ(info.InMapDataFolder(), info.Path().startsWith(Q("\\HDD\\Maps\\")) ? 1 : 0) << info.Path().toStdString();
    }
    EXPECT_EQ(Sorted(found), Sorted(expected));
    EXPECT_EQ(found.size(), 11);
    EXPECT_FALSE(manager.RootNeedsScan(Q("\\HDD\\Maps")));
    // A second call scans nothing again.
    EXPECT_EQ(manager.GetMapFiles().size(), files.size());
}

TEST_F(MapManagerTest, TheStoredChoiceBecomesTheListsAndWhatFailsIsRejected)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    WriteHost("HDD/Maps/Aerial.rmp", "");
    WriteHost("HDD/Maps/col/set.mdc", "[BASE]\r\n0=Base.cvi\r\n1=Detail.imi\r\n2=\r\n[IMAGE]\r\n0=Sat.rmp\r\n");
    WriteHost("HDD/Maps/col/Base.cvi", "");
    WriteHost("HDD/Maps/col/Detail.imi", "");
    WriteHost("HDD/Maps/col/Sat.rmp", "");
    WriteHost("HDD/Maps/zero.osm", "");
    WriteHost("HDD/Maps/max.osm", std::string(CMapFileInfo::kMaxOsmBytes, 'x'));
    WriteHost("HDD/Maps/over.osm", std::string(CMapFileInfo::kMaxOsmBytes + 1, 'x'));
    WriteHost("HDD/Maps/sea.nv2", "");
    WriteHost("HDD/Other/out.imi", "");
    StartStore({{MapManager::kMapFilesSetting, Text(u"Default")}});
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());
    SignalLog log(manager);
    // "Default" is the ini's default map alone; a base map needs no empty map before it.
    EXPECT_EQ(manager.GetVectorMaps(), QStringList{Q("\\HDD\\Maps\\Town.cvi")});
    EXPECT_TRUE(manager.GetRejectedFiles().isEmpty());

    struct Case {
        const char* value;
        const char* ini;          // a DefaultMap for this case, or null for the standard one
        std::vector<QStringList> lists;
        QStringList rejected;
    } cases[] = {
        {"\\HDD\\Maps\\Town.cvi", nullptr, {{kEmptyMap}, {}, {}, {}, {}}, {}},
        {"Default", "\\HDD\\Maps\\col\\set.mdc",
         {{Q("\\HDD\\Maps\\col\\Base.cvi"), Q("\\HDD\\Maps\\col\\Detail.imi")}, {Q("\\HDD\\Maps\\col\\Sat.rmp")}, {}, {}, {}},
         {}},
        {"Default", "\\HDD\\Maps\\col\\missing.mdc", {{kEmptyMap}, {}, {}, {}, {}}, {}},
        {"\\hdd\\maps\\alps.imi||\\HDD\\Maps\\Aerial.rmp||||\\HDD\\Maps\\zero.osm|\\HDD\\Maps\\max.osm|\\HDD\\Maps\\over.osm||",
         nullptr,
         {{kEmptyMap, Q("\\hdd\\maps\\alps.imi")}, {Q("\\HDD\\Maps\\Aerial.rmp")}, {}, {Q("\\HDD\\Maps\\max.osm")}, {}},
         {Q(""), Q("\\HDD\\Maps\\over.osm"), Q("\\HDD\\Maps\\zero.osm"), Q("")}},
        // Missing, outside every root, a chart without a provider; overlays only need a root.
        {"\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\gone.imi|\\HDD\\Other\\out.imi||||\\HDD\\Maps\\sea.nv2||||\\HDD\\Media\\x.kml|\\HDD\\Other\\y.kml",
         nullptr,
         {{Q("\\HDD\\Maps\\Town.cvi")}, {}, {}, {}, {Q("\\HDD\\Media\\x.kml")}},
         {Q("\\HDD\\Other\\out.imi"), Q("\\HDD\\Maps\\gone.imi"), Q(""), Q("\\HDD\\Maps\\sea.nv2"), Q(""), Q("\\HDD\\Other\\y.kml")}},
    };
    for (const Case& c : cases) {
        WriteHost("HDD/App/Tesca.ini", c.ini != nullptr ? IniWith(c.ini) : std::string(kIni));
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
        ASSERT_TRUE(Choose(Q(c.value), log)) << c.value;
        for (int k = 0; k < MapManager::kListCount; ++k)
            EXPECT_EQ(manager.GetList(k), c.lists[k]) << c.value << " list " << k;
        EXPECT_EQ(manager.GetRejectedFiles(), c.rejected) << c.value;
        // The platform restarts on the new list 0; the store gets the overlays.
        ASSERT_FALSE(restarts.isEmpty());
        EXPECT_EQ(restarts.last(), c.lists[0]);
        EXPECT_EQ(overlays, c.lists[4]);
        // Rejections are not written back.
        EXPECT_EQ(StoredChoice(), Q(c.value));
    }
    EXPECT_EQ(log.Count("reloading"), static_cast<int>(std::size(cases)));
    EXPECT_EQ(log.Count("error"), 0);
}

TEST_F(MapManagerTest, ANonTextChoiceLeavesTheEmptyMapAlone)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    StartStore({{MapManager::kMapFilesSetting, settingstest::Int(3)}});
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(manager.GetVectorMaps(), QStringList{kEmptyMap});
    for (int k = 1; k < MapManager::kListCount; ++k)
        EXPECT_TRUE(manager.GetList(k).isEmpty());
    EXPECT_TRUE(manager.Init()) << "a second call returns at once";
}

TEST_F(MapManagerTest, AFailedRestartIsReportedAfterTheReload)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    StartStore({{MapManager::kMapFilesSetting, Text(u"Default")}});
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());
    SignalLog log(manager);
    restartResult = -1;
    manager.ReloadMaps();
    EXPECT_EQ(log.names, (QStringList{Q("reloading"), Q("reloaded"), Q("error")}));
    restartResult = 0;
    manager.ReloadMaps();
    EXPECT_EQ(log.Count("error"), 1);
}

TEST_F(MapManagerTest, CardsReloadOnlyWhenTheirMapsAreInUse)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("SD Card/Maps/Card.imi", "");
    WriteHost("SD Card2/Maps/Other.imi", "");
    StartStore({{MapManager::kMapFilesSetting, Text(u"Default")}});
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());
    SignalLog log(manager);

    // A card nothing chose: listed, no reload.
    manager.onSdCardInsert(Q("\\SD Card"));
    manager.onSdCardInsert(Q("\\SD Card2"));
    EXPECT_EQ(log.names, (QStringList{Q("changed"), Q("changed")}));
    QStringList installed;
    for (const CMapFileInfo& info : manager.GetMapFiles())
        installed.append(info.Path());
    EXPECT_EQ(Sorted(installed), Sorted({Q("\\HDD\\Maps\\Town.cvi"), Q("\\SD Card\\Maps\\Card.imi"), Q("\\SD Card2\\Maps\\Other.imi")}));

    ASSERT_TRUE(Choose(Q("\\HDD\\Maps\\Town.cvi|\\SD Card\\Maps\\Card.imi||||||||"), log));
    log.names.clear();

    // The second card goes: the first card's files stay listed, nothing reloads.
    manager.onSdCardRemove(Q("\\SD Card2"));
    EXPECT_EQ(log.names, QStringList{Q("changed")});
    installed.clear();
    for (const CMapFileInfo& info : manager.GetMapFiles())
        installed.append(info.Path());
    EXPECT_EQ(Sorted(installed), Sorted({Q("\\HDD\\Maps\\Town.cvi"), Q("\\SD Card\\Maps\\Card.imi")}));
    EXPECT_EQ(manager.GetMapRoots(), (QStringList{Q("\\HDD\\Maps\\"), Q("\\HDD\\Media\\"), Q("\\SD Card")}));
    log.names.clear();

    // The card in use goes while the host still sees one, and comes back in time: one reload,
    // at the insertion.
    cardPresent = true;
    manager.onSdCardRemove(Q("\\SD Card"));
    EXPECT_TRUE(manager.IsReloadPending());
    EXPECT_TRUE(log.names.isEmpty());
    manager.onSdCardInsert(Q("\\SD Card"));
    EXPECT_FALSE(manager.IsReloadPending());
    EXPECT_EQ(log.names, (QStringList{Q("reloading"), Q("reloaded"), Q("changed")}));
    log.names.clear();

    // Gone for good while the host still sees a card: the reload comes with the timer.
    manager.onSdCardRemove(Q("\\SD Card"));
    ASSERT_TRUE(manager.IsReloadPending());
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return log.Count("reloaded") == 1; }));
    EXPECT_FALSE(manager.IsReloadPending());
    EXPECT_EQ(manager.GetVectorMaps(), QStringList{Q("\\HDD\\Maps\\Town.cvi")});
    EXPECT_TRUE(manager.GetRejectedFiles().contains(Q("\\SD Card\\Maps\\Card.imi")));
    log.names.clear();

    // Back with the rejected map: it reloads at once and the map is chosen again.
    cardPresent = false;
    manager.onSdCardInsert(Q("\\SD Card"));
    EXPECT_EQ(log.names, (QStringList{Q("reloading"), Q("reloaded"), Q("changed")}));
    EXPECT_EQ(manager.GetVectorMaps(), (QStringList{Q("\\HDD\\Maps\\Town.cvi"), Q("\\SD Card\\Maps\\Card.imi")}));
    log.names.clear();

    // Gone with no card left in the host: at once.
    manager.onSdCardRemove(Q("\\SD Card"));
    EXPECT_EQ(log.names, (QStringList{Q("reloading"), Q("reloaded"), Q("changed")}));
    EXPECT_EQ(manager.GetVectorMaps(), QStringList{Q("\\HDD\\Maps\\Town.cvi")});

    // Both cards in, the first goes: the second's files and root stay ("\SD Card2" is not below
    // "\SD Card").
    manager.onSdCardInsert(Q("\\SD Card2"));
    manager.onSdCardInsert(Q("\\SD Card"));
    EXPECT_EQ(manager.GetMapFiles().size(), 3);
    manager.onSdCardRemove(Q("\\SD Card"));
    installed.clear();
    for (const CMapFileInfo& info : manager.GetMapFiles())
        installed.append(info.Path());
    EXPECT_EQ(Sorted(installed), Sorted({Q("\\HDD\\Maps\\Town.cvi"), Q("\\SD Card2\\Maps\\Other.imi")}));
    EXPECT_EQ(manager.GetMapRoots(), (QStringList{Q("\\HDD\\Maps\\"), Q("\\HDD\\Media\\"), Q("\\SD Card2")}));
}

TEST_F(MapManagerTest, ASelectedMapIsDeletedOnlyAfterTheReload)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    WriteHost("HDD/Maps/Spare.imi", "");
    StartStore({{MapManager::kMapFilesSetting, Text(u"\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\Alps.imi||||||||")}});
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());
    ASSERT_EQ(manager.GetMapFiles().size(), 3);
    SignalLog log(manager);
    bool thereAtReload = false;
    QObject::connect(&manager, &MapManager::MapsReloaded, [&] { thereAtReload = FileExists(Q("\\HDD\\Maps\\Alps.imi")); });

    manager.DeleteMaps({Q("\\hdd\\maps\\alps.imi")});
    EXPECT_TRUE(FileExists(Q("\\HDD\\Maps\\Alps.imi"))) << "still loaded";
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return log.Count("reloaded") == 1; }));
    EXPECT_TRUE(thereAtReload) << "deleted in a later turn of the loop";
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return !FileExists(Q("\\HDD\\Maps\\Alps.imi")); }));
    EXPECT_EQ(manager.GetVectorMaps(), QStringList{Q("\\HDD\\Maps\\Town.cvi")});
    EXPECT_EQ(StoredChoice(), Q("\\HDD\\Maps\\Town.cvi||||||||"));
    EXPECT_EQ(log.Count("changed"), 1);
    EXPECT_EQ(manager.GetMapFiles().size(), 2) << "every root is scanned again";

    // A map nothing chose goes at once; a file that cannot be deleted changes nothing.
    log.names.clear();
    manager.DeleteMaps({Q("\\HDD\\Maps\\Spare.imi")});
    EXPECT_FALSE(FileExists(Q("\\HDD\\Maps\\Spare.imi")));
    EXPECT_EQ(log.names, QStringList{Q("changed")});
    manager.DeleteMaps({Q("\\HDD\\Maps\\never.imi")});
    EXPECT_EQ(log.names, QStringList{Q("changed")});
}

TEST_F(MapManagerTest, ChartsAreChosenOnlyWithAProviderAndForANewCard)
{
    WriteHost("HDD/Maps/Town.cvi", "");
    WriteHost("HDD/Maps/Alps.imi", "");
    WriteHost("HDD/Media/charts/Bay.nv2", "");
    StartStore({{MapManager::kMapFilesSetting, Text(u"\\HDD\\Maps\\Town.cvi|\\HDD\\Maps\\Alps.imi||||||||")}});
    currentSerial = "new card";
    {
        // Without a provider the charts would be rejected: the choice stays.
        MapManager plain;
        plain.SetServices(Services());
        ASSERT_TRUE(plain.Init());
        EXPECT_EQ(plain.GetVectorMaps(), (QStringList{Q("\\HDD\\Maps\\Town.cvi"), Q("\\HDD\\Maps\\Alps.imi")}));
        EXPECT_TRUE(plain.GetList(MapManager::kCharts).isEmpty());
        EXPECT_EQ(plain.ChartToolsQuery(), 0);
    }
    FakeCharts charts;
    ns_MapManager::SetChartProvider(&charts);
    manager.SetServices(Services());
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(manager.GetVectorMaps(), QStringList{Q("\\HDD\\Maps\\Town.cvi")});
    EXPECT_EQ(manager.GetList(MapManager::kCharts), QStringList{Q("\\HDD\\Media\\charts\\Bay.nv2")});
    EXPECT_EQ(charts.charts, manager.GetList(MapManager::kCharts));
    EXPECT_EQ(manager.ChartToolsQuery(), 7);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return StoredChoice() == Q("\\HDD\\Maps\\Town.cvi||||\\HDD\\Media\\charts\\Bay.nv2||||"); }));

    // The remembered card: no search, no change.
    SignalLog log(manager);
    rememberedSerial = currentSerial;
    WriteHost("SD Card/More.nv2", "");
    manager.onSdCardInsert(Q("\\SD Card"));
    EXPECT_EQ(log.names, QStringList{Q("changed")});
    EXPECT_EQ(manager.GetList(MapManager::kCharts), QStringList{Q("\\HDD\\Media\\charts\\Bay.nv2")});
}

}  // namespace
