// Geofencing settings: the two stored texts, the map areas of a written drawing-resource file,
// the scan over a map double, reconciliation, one-geofence editing and the Update kinds.
#include "GeofencingMapView.h"
#include "GeofencingSettingsImpl.h"
#include "MapServiceLinks.h"
#include "SettingsAccessors.h"
#include "SettingsStoreFixture.h"
#include "cvnAlarmsComponent.h"
#include "cvnDrawResourceWriter.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace SettingsSchema;
using settingstest::Int;
using settingstest::ProcessUntil;
using settingstest::Text;
using Kind = IGeofencingSettings::eUpdateKind;

constexpr uint32_t kListId = cvnAlarmsComponent::SM_SETTING_ALARMS_GEOFENCE_SETTINGS;
const uint32_t kShowId = CurrentSettingId(Key::GEOFENCE_SHOW_SETTINGS);
const uint32_t kUnitsId = CurrentSettingId(Key::DISTANCE_UNITS);

class MapManager : public QObject {
    Q_OBJECT
signals:
    void MapsReloading();
    void MapsReloaded();
};

class Receiver : public QObject {
    Q_OBJECT
public:
    std::vector<int> kinds;
public slots:
    void OnUpdate(IGeofencingSettings::eUpdateKind kind) { kinds.push_back(kind); }
};

// The loaded maps as the scan reads them; it counts the views it opens and those still open.
struct FakeMaps {
    struct Layer {
        int32_t geometry;
        uint16_t map;
        int32_t count;
        std::vector<uint16_t> ids;
    };
    std::vector<Layer> layers;
    std::vector<int32_t> mapKinds;
    int opened = 0;
    int live = 0;
    GeofencingViewParams params;
    std::string client;
};

class FakeView : public IGeofencingMapView {
public:
    explicit FakeView(FakeMaps& maps) : m_maps(maps) { ++m_maps.live; }
    ~FakeView() override { --m_maps.live; }
    uint16_t GetLayerCount() override { return static_cast<uint16_t>(m_maps.layers.size()); }
    void QueryLayer(uint16_t layer, GeofencingLayerRecord& out) override
    {
        const FakeMaps::Layer& l = m_maps.layers.at(layer);
        out.geometryKind = l.geometry;
        out.mapPosition = l.map;
        out.count = l.count;
    }
    int32_t QueryMapKind(uint16_t map) override { return m_maps.mapKinds.at(map); }
    const uint16_t* GetAreaIdList(uint16_t layer, int32_t& count) override
    {
        const std::vector<uint16_t>& ids = m_maps.layers.at(layer).ids;
        count = static_cast<int32_t>(ids.size());
        return ids.empty() ? nullptr : ids.data();
    }

private:
    FakeMaps& m_maps;
};

// Table 3 in name order: Forest 12, Lake 40 (shown as "Lake shore"), Park 7, Zone 55.
const std::vector<cvnDrawResourceWriter::Entry> kAreas = {
    {"Forest", "", "", 12}, {"Lake", "", "Lake shore", 40}, {"Park", "", "", 7}, {"Zone", "", "", 55}};

// Forest on one layer of its own; Lake and Park share layers; Zone only on a map of kind 1
// and on a line layer; unknown identifiers and a layer without a list.
std::vector<FakeMaps::Layer> ScanLayers()
{
    return {{1, 0, 3, {40, 7}},  {1, 0, 5, {12}},     {1, 1, 100, {55}}, {2, 0, 9, {55}},
            {1, 0, 2, {40, 999}}, {1, 0, 4, {7}},     {1, 0, 8, {}}};
}

class GeofencingSettings : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        maps.layers = ScanLayers();
        maps.mapKinds = {2, 1};
        SetGeofencingDbHandleSource([](CMapHandle*& handle) {
            handle = reinterpret_cast<CMapHandle*>(&kHandleMark);
            return 0;
        });
        SetGeofencingMapViewOpener([this](CMapHandle* handle, const GeofencingViewParams& params) {
            EXPECT_EQ(handle, reinterpret_cast<CMapHandle*>(&kHandleMark));
            ++maps.opened;
            maps.params = params;
            maps.client = params.clientName;
            return std::make_unique<FakeView>(maps);
        });
        WriteAreas(kAreas);
    }
    void TearDown() override
    {
        SetGeofencingMapViewOpener(nullptr);
        SetGeofencingDbHandleSource(nullptr);
        SetMapManagerObject(nullptr);
        SettingsStoreTest::TearDown();
    }
    void WriteAreas(const std::vector<cvnDrawResourceWriter::Entry>& areas)
    {
        std::vector<cvnDrawResourceWriter::Entry> tables[6];
        tables[0] = {{"Other", "", "", 12}};
        tables[GeofencingSettingsImpl::kAreaTable] = areas;
        WriteHost("HDD/APP/draw_res.bin", cvnDrawResourceWriter::Bytes(cvnDrawResourceWriter::Lay(tables)));
    }
    QString Stored(uint32_t id)
    {
        const cvnCSettingValue value = store->GetValue(id);
        const char16_t* text = value.GetText();
        return text != nullptr ? QString::fromUtf16(text) : QString();
    }
    // Sets the value and waits for the object to have read it (signals counted by the spy).
    void Arrive(uint32_t id, const char16_t* text, QSignalSpy& spy, int expected)
    {
        const qsizetype before = spy.count();
        ASSERT_EQ(store->SetValue(id, Text(text)), 0);
        ASSERT_TRUE(ProcessUntil([&] { return spy.count() >= before + expected; }));
    }
    static std::vector<int> Kinds(const QSignalSpy& spy)
    {
        std::vector<int> kinds;
        for (const QList<QVariant>& args : spy)
            kinds.push_back(args.at(0).value<Kind>());
        return kinds;
    }
    static std::vector<uint16_t> Ids(IGeofencingSettings& settings)
    {
        std::vector<uint16_t> ids;
        for (int i = 0; i < settings.GetGeofenceCount(); ++i)
            ids.push_back(settings.GetGeofence(i)->identifier);
        return ids;
    }
    static QStringList FreeNames(IGeofencingSettings& settings)
    {
        QStringList names;
        for (int i = 0; i < settings.GetFreeAreaCount(); ++i)
            names.append(settings.GetFreeArea(i)->GetName());
        return names;
    }

    static inline int kHandleMark = 0;
    FakeMaps maps;
};

TEST(GeofenceTexts, EntriesParseByTheReadingRulesAndWriteBack)
{
    const std::vector<Geofence> two = ParseGeofenceListText(QStringLiteral("1|1,12,1,0,300|1,40,0,1,75"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].identifier, 40);
    EXPECT_FALSE(two[1].borderAlert);
    EXPECT_TRUE(two[1].proximityAlert);
    EXPECT_EQ(two[1].proximityDistance, 75);
    EXPECT_EQ(GeofenceListText(two), QStringLiteral("1|1,12,1,0,300|1,40,0,1,75"));
    std::vector<Geofence> shown = two;
    shown[0].showOnMap = true;
    shown[1].showOnMap = true;
    shown[1].proximityAlert = false;
    EXPECT_EQ(GeofenceShowText(shown), QStringLiteral("1|1,12,1|1,40,0"));
    EXPECT_EQ(GeofenceShowText(two), QStringLiteral("1"));
    EXPECT_EQ(GeofenceListText({}), QStringLiteral("1"));

    struct Case {
        const char* text;
        size_t count;
        uint16_t id;  // of the first geofence
        bool border;
        int32_t distance;
    };
    const Case cases[] = {
        {"1", 0, 0, false, 0},
        {"", 0, 0, false, 0},
        {"1|2,12,1,0,300", 1, 0, false, 300},     // entry version 2: default fields
        {"1|1,12,1,0", 1, 0, false, 300},         // four fields
        {"1|1,12,1,0,300,5", 1, 0, false, 300},   // six fields
        {"1|1,65548,1,0,x", 1, 12, true, 0},      // low 16 bits; a distance that does not read
        {"1|1,12,7,0,-5", 1, 12, true, -5},
        {"1||1,40,0,1,75", 2, 0, false, 300},     // an empty part is an entry too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<Geofence> got = ParseGeofenceListText(QString::fromUtf8(c.text));
        ASSERT_EQ(got.size(), c.count);
        if (c.count == 0)
            continue;
        EXPECT_EQ(got[0].identifier, c.id);
        EXPECT_EQ(got[0].borderAlert, c.border);
        EXPECT_EQ(got[0].proximityDistance, c.distance);
        EXPECT_TRUE(got[0].name.isEmpty());
        EXPECT_TRUE(got[0].single);
        EXPECT_FALSE(got[0].showOnMap);
    }
}

TEST_F(GeofencingSettings, TheScanCountsAreasOnDetailedMapsAndListsTheFreeOnesAscending)
{
    StartStore();
    GeofencingSettingsImpl settings;
    EXPECT_EQ(maps.opened, 1);
    EXPECT_EQ(maps.live, 0) << "the scan's view is deleted";
    EXPECT_EQ(maps.params.first, 62.0);
    EXPECT_EQ(maps.params.second, 62.0);
    EXPECT_EQ(maps.client, "Geofencing UI");
    EXPECT_EQ(maps.params.flags, 1);
    EXPECT_EQ(settings.qt_metacast("IGeofencingSettings"), static_cast<IGeofencingSettings*>(&settings));
    EXPECT_EQ(settings.qt_metacast("GeofencingSettingsImpl"), &settings);

    ASSERT_EQ(settings.MapAreas().size(), 4u);
    const std::vector<GeofencingMapArea>& areas = settings.MapAreas();
    EXPECT_EQ(areas[1].GetName(), QStringLiteral("Lake shore"));
    EXPECT_EQ(areas[0].count, 5);
    EXPECT_TRUE(areas[0].single);
    EXPECT_EQ(areas[1].count, 5);   // 3 + 2
    EXPECT_FALSE(areas[1].single);
    EXPECT_EQ(areas[2].count, 7);   // 3 + 4: one shared layer is enough
    EXPECT_FALSE(areas[2].single);
    EXPECT_EQ(areas[3].count, 0);   // kind-1 map and line layer not taken
    EXPECT_TRUE(areas[3].single);

    // Found in the order 40, 7, 12; listed in drawing-resource order.
    EXPECT_EQ(FreeNames(settings), QStringList({QStringLiteral("Forest"), QStringLiteral("Lake shore"),
                                                QStringLiteral("Park")}));
    EXPECT_EQ(settings.GetFreeArea(0)->GetDetailText(), QStringLiteral("5"));
    EXPECT_EQ(settings.GetFreeArea(1)->GetDetailText(), QStringLiteral("Presented"));
    EXPECT_EQ(settings.GetFreeArea(0)->GetIconPath(), QStringLiteral(":/Icons/i_MenuIcon_Maps.mif"));

    // A reload clears the counts; the reloaded maps are scanned anew.
    MapManager manager;
    SetMapManagerObject(&manager);
    GeofencingSettingsImpl watching;
    QSignalSpy spy(&watching, &GeofencingSettingsImpl::Update);
    emit manager.MapsReloading();
    EXPECT_EQ(watching.MapAreas()[0].count, 0);
    EXPECT_TRUE(watching.MapAreas()[1].single);
    EXPECT_EQ(watching.GetFreeAreaCount(), 3) << "the list stays until the scan";
    maps.layers = {{1, 0, 6, {55}}};
    emit manager.MapsReloaded();
    EXPECT_EQ(Kinds(spy), std::vector<int>({0x01}));
    EXPECT_EQ(FreeNames(watching), QStringList({QStringLiteral("Zone")}));
    EXPECT_EQ(watching.MapAreas()[3].count, 6);
    EXPECT_EQ(maps.live, 0);
}

TEST_F(GeofencingSettings, StoredListReconcilesWithTheMapsAndSavesUnchanged)
{
    StartStore({{kListId, Text(u"1|1,12,1,0,300|1,40,0,1,75")}, {kShowId, Text(u"1|1,40,1")}});
    GeofencingSettingsImpl settings;
    ASSERT_EQ(settings.GetGeofenceCount(), 2);
    const Geofence* forest = settings.GetGeofence(0);
    EXPECT_EQ(forest->GetName(), QStringLiteral("Forest"));
    EXPECT_TRUE(forest->borderAlert);
    EXPECT_FALSE(forest->proximityAlert);
    EXPECT_EQ(forest->proximityDistance, 300);
    EXPECT_EQ(forest->GetStatusText(), QStringLiteral("ON"));
    EXPECT_EQ(forest->GetDetailText(), QStringLiteral("5"));
    EXPECT_FALSE(forest->showOnMap);
    const Geofence* lake = settings.GetGeofence(1);
    EXPECT_EQ(lake->GetName(), QStringLiteral("Lake shore"));
    EXPECT_EQ(lake->GetDetailText(), QStringLiteral("Presented"));
    EXPECT_TRUE(lake->showOnMap);
    EXPECT_EQ(FreeNames(settings), QStringList({QStringLiteral("Park")}));

    QSignalSpy spy(&settings, &GeofencingSettingsImpl::Update);
    settings.Save();
    EXPECT_EQ(Stored(kListId), QStringLiteral("1|1,12,1,0,300|1,40,0,1,75"));
    EXPECT_EQ(Stored(kShowId), QStringLiteral("1|1,40,1"));
    // Both come back: the list is read again and reconciled, the flags set again.
    ASSERT_TRUE(ProcessUntil([&] { return spy.count() >= 2; }));
    ProcessUntil([&] { return settings.GetGeofenceCount() == 2 && settings.GetGeofence(1)->showOnMap; });
    EXPECT_EQ(Kinds(spy), std::vector<int>({0x10, 0x11}));
    EXPECT_EQ(Ids(settings), std::vector<uint16_t>({12, 40}));
    EXPECT_TRUE(settings.GetGeofence(1)->showOnMap);
    EXPECT_EQ(settings.GetFreeAreaCount(), 1);
}

TEST_F(GeofencingSettings, EntriesWithoutAMapAreaAreDroppedAndAnEmptyListSignalsOnce)
{
    StartStore();
    GeofencingSettingsImpl settings;
    QSignalSpy spy(&settings, &GeofencingSettingsImpl::Update);
    Arrive(kListId, u"1|1,12,1,0,300|1,99,0,0,6|1,40,0,1,75", spy, 2);
    EXPECT_EQ(Ids(settings), std::vector<uint16_t>({12, 40}));
    EXPECT_EQ(settings.GetGeofence(1)->GetName(), QStringLiteral("Lake shore"));

    // Show flags: an unknown area changes nothing; the third field is not read.
    Arrive(kShowId, u"1|1,40,0|1,77,1|2,12,1", spy, 0);
    ASSERT_TRUE(ProcessUntil([&] { return settings.GetGeofence(1)->showOnMap; }));
    EXPECT_FALSE(settings.GetGeofence(0)->showOnMap);

    spy.clear();
    Arrive(kListId, u"1|1,99,1,0,300|2,12,1,0,300|1,12,1,0", spy, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.GetGeofenceCount(), 0);
    EXPECT_EQ(Kinds(spy), std::vector<int>({0x10})) << "no 0x11 for an empty list";

    spy.clear();
    settings.Save();
    EXPECT_EQ(Stored(kListId), QStringLiteral("1"));
    EXPECT_EQ(Stored(kShowId), QStringLiteral("1"));
}

TEST_F(GeofencingSettings, WithoutDrawingResourcesOrAStartedDatabaseNothingIsOffered)
{
    std::filesystem::remove(Host("HDD/APP/draw_res.bin"));
    StartStore({{kListId, Text(u"1|1,12,1,0,300")}});
    {
        GeofencingSettingsImpl settings;
        EXPECT_TRUE(settings.MapAreas().empty());
        EXPECT_EQ(settings.GetGeofenceCount(), 0);
        EXPECT_EQ(settings.GetFreeAreaCount(), 0);
        EXPECT_EQ(Stored(kListId), QStringLiteral("1|1,12,1,0,300")) << "kept until a save";
    }

    // Latin-1 names; the platform's own handle source: the database has not started.
    WriteAreas({{"Wald\xE4", "", "", 12}});
    SetGeofencingDbHandleSource(nullptr);
    maps.opened = 0;
    GeofencingSettingsImpl settings;
    ASSERT_EQ(settings.MapAreas().size(), 1u);
    EXPECT_EQ(settings.MapAreas()[0].GetName(), QStringLiteral("Wald\u00E4"));
    EXPECT_EQ(maps.opened, 0);
    EXPECT_EQ(settings.GetFreeAreaCount(), 0);
    EXPECT_EQ(settings.GetGeofenceCount(), 1);
    QSignalSpy spy(&settings, &GeofencingSettingsImpl::Update);
    settings.DeleteAllGeofences();
    EXPECT_EQ(Kinds(spy), std::vector<int>({0x10})) << "the scan stops before its signal";

    // A started database whose view cannot be opened shows no layers.
    WriteAreas(kAreas);
    SetGeofencingDbHandleSource([](CMapHandle*& handle) {
        handle = reinterpret_cast<CMapHandle*>(&kHandleMark);
        return 0;
    });
    GeofencingSettingsImpl scanned;
    ASSERT_EQ(scanned.GetFreeAreaCount(), 2);   // Forest has its stored geofence
    SetGeofencingMapViewOpener([](CMapHandle*, const GeofencingViewParams&) { return nullptr; });
    QSignalSpy scans(&scanned, &GeofencingSettingsImpl::Update);
    scanned.DeleteAllGeofences();
    EXPECT_EQ(Kinds(scans), std::vector<int>({0x10, 0x01}));
    EXPECT_EQ(scanned.GetFreeAreaCount(), 0);
    EXPECT_EQ(scanned.MapAreas()[0].count, 0);
}

TEST_F(GeofencingSettings, CommitAndDeleteMoveAreasBetweenTheLists)
{
    StartStore();
    GeofencingSettingsImpl settings;
    Receiver receiver;
    ASSERT_TRUE(settings.ConnectUpdate(&receiver, SLOT(OnUpdate(IGeofencingSettings::eUpdateKind))));

    Geofence* fresh = settings.StartNewGeofence(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->identifier, 40);
    EXPECT_TRUE(settings.IsNewGeofence());
    EXPECT_EQ(fresh->proximityDistance, 300);
    settings.SetProximityAlert(true);
    settings.SetProximityDistance(9);
    EXPECT_EQ(fresh->proximityDistance, 300);
    settings.SetProximityDistance(1);
    settings.CommitEditedGeofence();
    EXPECT_EQ(settings.GetGeofenceCount(), 1);
    EXPECT_FALSE(settings.IsNewGeofence());
    EXPECT_EQ(FreeNames(settings), QStringList({QStringLiteral("Forest"), QStringLiteral("Park")}));
    settings.SetBorderAlert(0);
    settings.CommitEditedGeofence();  // the edit stays open: the same geofence again
    EXPECT_EQ(settings.GetGeofenceCount(), 1);
    EXPECT_TRUE(settings.GetGeofence(0)->borderAlert);
    EXPECT_EQ(settings.GetGeofence(0)->proximityDistance, 15);
    EXPECT_EQ(receiver.kinds, std::vector<int>({0x10, 0x10, 0x10, 0x11, 0x10, 0x11}));

    ASSERT_NE(settings.StartEditGeofence(0), nullptr);
    settings.DeleteEditedGeofence();
    EXPECT_EQ(settings.GetGeofenceCount(), 0);
    EXPECT_EQ(settings.GetEditedGeofence(), nullptr);
    EXPECT_EQ(FreeNames(settings), QStringList({QStringLiteral("Forest"), QStringLiteral("Lake shore"),
                                                QStringLiteral("Park")}));
    EXPECT_EQ(receiver.kinds.back(), 0x11);

    // A new geofence deleted before its commit leaves its area listed once.
    settings.StartNewGeofence(2);
    settings.DeleteEditedGeofence();
    EXPECT_EQ(settings.GetFreeAreaCount(), 3);

    // All alerts and flags, then all geofences gone: the areas as after construction.
    settings.StartNewGeofence(0);
    settings.CommitEditedGeofence();
    settings.SetAllAlerts(true);
    settings.SetAllShowOnMap(true);
    EXPECT_EQ(settings.GetGeofence(0)->GetStatusText(), QStringLiteral("ON"));
    EXPECT_TRUE(settings.GetGeofence(0)->showOnMap);
    receiver.kinds.clear();
    settings.DeleteAllGeofences();
    EXPECT_EQ(receiver.kinds, std::vector<int>({0x10, 0x01}));
    EXPECT_EQ(settings.GetFreeAreaCount(), 3);
    EXPECT_EQ(settings.GetFreeArea(0)->GetDetailText(), QStringLiteral("5"));
    EXPECT_EQ(maps.live, 0);
}

TEST_F(GeofencingSettings, PositionsOutsideTheListsStartNothing)
{
    StartStore({{kListId, Text(u"1|1,12,1,0,300")}});
    GeofencingSettingsImpl settings;
    ASSERT_EQ(settings.GetGeofenceCount(), 1);
    ASSERT_EQ(settings.GetFreeAreaCount(), 2);
    for (int position : {-1, 2, 1, -1000}) {
        SCOPED_TRACE(position);
        ASSERT_NE(settings.StartEditGeofence(0), nullptr);
        if (position >= settings.GetGeofenceCount() || position < 0) {
            EXPECT_EQ(settings.GetGeofence(position), nullptr);
            EXPECT_EQ(settings.StartEditGeofence(position), nullptr);
            EXPECT_EQ(settings.GetEditedGeofence(), nullptr) << "the edit ended";
        }
        ASSERT_NE(settings.StartNewGeofence(0), nullptr);
        if (position >= settings.GetFreeAreaCount() || position < 0) {
            EXPECT_EQ(settings.GetFreeArea(position), nullptr);
            EXPECT_EQ(settings.StartNewGeofence(position), nullptr);
            EXPECT_EQ(settings.GetEditedGeofence(), nullptr);
            EXPECT_FALSE(settings.IsNewGeofence());
        }
    }

    // Without an edit the field operations do nothing and the getters give 0.
    QSignalSpy spy(&settings, &GeofencingSettingsImpl::Update);
    settings.SetBorderAlert(0);
    settings.SetProximityDistance(2);
    settings.SetProximityAlert(true);
    settings.SetShowOnMap(true);
    settings.CommitEditedGeofence();
    settings.DeleteEditedGeofence();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(settings.GetBorderAlert(), 0);
    EXPECT_EQ(settings.GetProximityDistance(), 0);
    EXPECT_FALSE(settings.GetProximityAlert());
    EXPECT_FALSE(settings.GetShowOnMap());
    EXPECT_EQ(settings.GetGeofenceCount(), 1);

    // An edited field: a distance outside the list reads as its last; a negative position
    // names none.
    settings.StartEditGeofence(0)->proximityDistance = 100;
    EXPECT_EQ(settings.GetProximityDistance(), 5);
    EXPECT_EQ(settings.GetBorderAlert(), 0);
    settings.SetBorderAlert(1);
    EXPECT_EQ(settings.GetBorderAlert(), 1);
    settings.SetProximityDistance(-1);
    EXPECT_EQ(settings.GetEditedGeofence()->proximityDistance, 100);
}

TEST_F(GeofencingSettings, ACommitAfterTheListShrankWritesNothing)
{
    StartStore({{kListId, Text(u"1|1,12,1,0,300|1,40,0,1,75")}});
    GeofencingSettingsImpl settings;
    ASSERT_NE(settings.StartEditGeofence(1), nullptr);
    QSignalSpy spy(&settings, &GeofencingSettingsImpl::Update);
    Arrive(kListId, u"1|1,12,0,0,6", spy, 2);
    spy.clear();
    settings.GetEditedGeofence()->proximityDistance = 30;
    settings.CommitEditedGeofence();
    EXPECT_EQ(settings.GetGeofenceCount(), 1);
    EXPECT_EQ(settings.GetGeofence(0)->proximityDistance, 6);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(GeofencingSettings, DistanceNamesFollowTheUnits)
{
    StartStore();
    struct Case {
        int units;
        const char* first;
        const char* last;
    };
    const Case cases[] = {{0, "6 m", "300 m"},   {3, "6 m", "300 m"},     {1, "20 ft", "1000 ft"},
                          {4, "20 ft", "1000 ft"}, {2, "7 yd", "330 yd"}, {5, nullptr, nullptr},
                          {-1, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ASSERT_EQ(store->SetValue(kUnitsId, Int(c.units)), 0);
        GeofencingSettingsImpl settings;  // takes the current value when it subscribes
        const QStringList names = settings.GetProximityDistanceNames();
        if (c.first == nullptr) {
            EXPECT_TRUE(names.isEmpty());
            continue;
        }
        ASSERT_EQ(names.size(), 6);
        EXPECT_EQ(names.front(), QString::fromUtf8(c.first));
        EXPECT_EQ(names.back(), QString::fromUtf8(c.last));
    }
    GeofencingSettingsImpl settings;
    EXPECT_EQ(settings.GetBorderAlertNames(), QStringList({QStringLiteral("On"), QStringLiteral("Off")}));
}

TEST_F(GeofencingSettings, ConnectingTwiceDeliversTwiceAndTheAccessorKeepsOneObject)
{
    StartStore();
    GeofencingSettingsImpl settings;
    Receiver receiver;
    const char* slot = SLOT(OnUpdate(IGeofencingSettings::eUpdateKind));
    ASSERT_TRUE(settings.ConnectUpdate(&receiver, slot));
    ASSERT_TRUE(settings.ConnectUpdate(&receiver, slot));
    settings.SetAllAlerts(false);
    EXPECT_EQ(receiver.kinds, std::vector<int>({0x10, 0x10}));

    GetSettingsRef();
    IGeofencingSettings* first = GetGeofencingSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetGeofencingSettings(), first);
    QPointer<QObject> kept = KeepSettingsObject(first);
    ReleaseSettingsRef();
    ASSERT_TRUE(ProcessUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return kept.isNull();
    }));
}

}  // namespace

#include "GeofencingSettingsTest.moc"
