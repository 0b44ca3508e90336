// The vehicle information provider between doubles of the route manager and the route
// calculation manager, with a recording positioning node that sees the road-mode commands and
// the unit formatter double.
#include "VehicleInfoProvider.h"

#include "FakeActiveRouteServices.h"
#include "FakeUnitFormatter.h"
#include "LdpCommandsManager.h"
#include "ProviderTestBus.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnRecordingComponent.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QObject>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vehicleinfotest {

namespace Key = SettingsSchema::Key;

using providertest::BusManager;
using providertest::KeepComponent;

class FakeManeuverTable : public IRouteManeuverTable {
public:
    int Count() const override { return static_cast<int>(records.size()); }
    bool Read(int index, RouteManeuverRecord& record) const override
    {
        ++reads;
        if (index < 0 || index >= Count() || failing.count(index) != 0)
            return false;
        record = records[static_cast<size_t>(index)];
        return true;
    }
    void Add(const char* name, int32_t distance, int32_t time, int type, int subType = 0, int flag = 0)
    {
        records.push_back({QString::fromLatin1(name), distance, time, type, subType, flag});
    }

    std::vector<RouteManeuverRecord> records;
    std::set<int> failing;
    mutable int reads = 0;
};

// Distances in a unit the test changes, as a change of DISTANCE_UNITS would.
class UnitsFormatter : public FakeUnitFormatter {
public:
    QString FormatDistanceText(double metres, bool compact) override
    {
        return QStringLiteral("%1 %2%3").arg(metres).arg(unit).arg(compact ? "c" : "");
    }
    QString unit = QStringLiteral("m");
};

class VehicleReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<int> modes;
    std::vector<QString> streets;
    std::vector<IVehicleInfo::Maneuver> maneuvers;
    std::vector<int> indices;
public slots:
    void onMode(IVehicleInfo::VNmode_e mode) { modes.push_back(mode); }
    void onStreet(QString street) { streets.push_back(street); }
    void onManeuver(IVehicleInfo::Maneuver maneuver) { maneuvers.push_back(maneuver); }
    void onIndex(int index) { indices.push_back(index); }
};

constexpr const char* kModeSlot = "1onMode(IVehicleInfo::VNmode_e)";
constexpr const char* kStreetSlot = "1onStreet(QString)";
constexpr const char* kManeuverSlot = "1onManeuver(IVehicleInfo::Maneuver)";
constexpr const char* kIndexSlot = "1onIndex(int)";

// A command the positioning component received: its identifier and, for the map-matching
// mode, the mode it carries (else -1).
using Command = std::pair<uint32_t, int>;
constexpr uint32_t kGuidedOn = 0x02001005;
constexpr uint32_t kMatchingOn = 0x02003001;
constexpr uint32_t kMatchingOff = 0x02003002;
constexpr uint32_t kMatchingMode = 0x02003005;

class VehicleInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        positioning.onData = [this](cvnData* item) {
            int mode = -1;
            uint8_t* bytes = nullptr;
            uint32_t length = 0;
            uint16_t tag = 0;
            if (item->GetDataID() == kMatchingMode && item->ToBytes(bytes, length, tag) == 0 && length >= 4) {
                int32_t value = 0;
                std::memcpy(&value, bytes, 4);
                mode = value;
            }
            delete[] bytes;
            commands.emplace_back(item->GetDataID(), mode);
        };
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, &positioning, &KeepComponent), 0);
        SetActiveRouteServices(&services);
        ForgetRoadMode();
    }
    void TearDown() override
    {
        provider.reset();
        SetActiveRouteServices(nullptr);
        BusManager().Shutdown();
    }

    // The commands manager remembers the guided flag process-wide: start each case from 0.
    void ForgetRoadMode()
    {
        LdpCommandsManager().SetRoadMode(0, 0);
        commands.clear();
    }
    void MakeProvider() { provider = std::make_unique<VehicleInfoProvider>(); }

    // A settings delivery, then the queued mode change it may start.
    void Setting(int key, int32_t value)
    {
        const uint32_t id = SettingsSchema::CurrentSettingId(key);
        auto* item = dynamic_cast<SettingItem*>(provider->FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(value);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(id), 0);
        QCoreApplication::sendPostedEvents(provider.get(), QEvent::MetaCall);
    }
    void Street(const char16_t* name, int length = -1)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnStreetName_t>*>(
            provider->FindData(VehicleInfoProvider::kCurrentStreetId, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().Assign(name);
        if (length >= 0)
            item->Record().length = static_cast<uint8_t>(length);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(VehicleInfoProvider::kCurrentStreetId), 0);
    }
    void Maneuver(int type, int subType, int flag, const char16_t* text = nullptr, int32_t distance = 0,
                  int32_t time = 0, int16_t index = 0)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnCurrentManeuver_t>*>(
            provider->FindData(VehicleInfoProvider::kCurrentManeuverId, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        cvnCurrentManeuver_t& record = item->Record();
        record.type = type;
        record.subType = subType;
        record.flag = static_cast<uint8_t>(flag);
        record.SetText(text);
        record.distance = distance;
        record.time = time;
        record.index = index;
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(VehicleInfoProvider::kCurrentManeuverId), 0);
    }
    QStringList Texts(const QList<IVehicleInfo::Maneuver>& list)
    {
        QStringList texts;
        for (const IVehicleInfo::Maneuver& m : list)
            texts << m.text + "|" + m.distance + "|" + m.time + "|" + QString::number(m.icon);
        return texts;
    }

    RecordingComponent positioning;
    std::vector<Command> commands;
    FakeActiveRouteServices services;
    UnitsFormatter formatter;
    std::unique_ptr<VehicleInfoProvider> provider;
    VehicleReceiver receiver;
};

// The mode from the routing method and the trip status, and the road mode it sends: guided
// for bikes and vehicles along a calculated route, map matching on for every on-road method.
TEST_F(VehicleInfoTest, ModeFollowsMethodAndTripStatusAndSendsTheRoadMode)
{
    const std::vector<Command> offRoad = {{kMatchingOff, -1}};
    const std::vector<Command> onRoad = {{kMatchingOn, -1}, {kMatchingMode, 2}};
    const std::vector<Command> guided = {{kGuidedOn, -1}, {kMatchingOn, -1}, {kMatchingMode, 1}};
    struct Case {
        const char* name;
        int method;  // -1: no setting arrived yet
        int status;
        int mode;
        std::vector<Command> sent;
    };
    const Case cases[] = {
        {"method not yet known, route calculated", -1, 3, 2, offRoad},
        {"method not yet known, no trip", -1, 0, 1, offRoad},
        {"hike, route calculated", 0, 3, 0, offRoad},
        {"hike, maneuvers available", 0, 7, 0, offRoad},
        {"hike, no trip", 0, 0, 0, offRoad},
        {"pedestrian, route calculated", 1, 3, 2, onRoad},
        {"bike, trip started only", 2, 1, 1, onRoad},
        {"vehicle, route calculated", 3, 7, 2, guided},
        {"vehicle, calculated but not started", 3, 2, 1, onRoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.tripStatus = c.status;
        MakeProvider();
        if (c.method >= 0)
            Setting(Key::ROUTING_METHOD, c.method);
        ForgetRoadMode();
        VehicleReceiver modes;
        ASSERT_TRUE(provider->ConnectVNmode(&modes, kModeSlot));
        EXPECT_EQ(modes.modes, std::vector<int>{c.mode});
        EXPECT_EQ(commands, c.sent);
        provider.reset();
    }
}

// A routing method that changes reaches the mode through the event loop; one that repeats
// itself changes nothing.
TEST_F(VehicleInfoTest, ARoutingMethodChangeRecomputesTheModeOnce)
{
    services.tripStatus = 3;
    MakeProvider();
    ASSERT_TRUE(provider->ConnectVNmode(&receiver, kModeSlot));
    Setting(Key::ROUTING_METHOD, 0);
    Setting(Key::ROUTING_METHOD, 0);
    Setting(Key::ROUTING_METHOD, 2);
    EXPECT_EQ(receiver.modes, (std::vector<int>{2, 0, 2}));
    EXPECT_TRUE(provider->DisconnectVNmode(&receiver, kModeSlot));
    Setting(Key::ROUTING_METHOD, 0);
    EXPECT_EQ(receiver.modes.size(), 3u);
}

TEST_F(VehicleInfoTest, StreetTextFollowsTheTripStatus)
{
    MakeProvider();
    ASSERT_TRUE(provider->ConnectCurrentStreet(&receiver, kStreetSlot));
    Street(u"Bahnhofstrasse");
    ASSERT_EQ(receiver.streets, std::vector<QString>{QStringLiteral("Bahnhofstrasse")});
    const QString calculating = QStringLiteral("Calculating Route...");
    const struct {
        int status;
        QString text;
    } cases[] = {
        {1, calculating}, {5, "Bahnhofstrasse"}, {7, "Bahnhofstrasse"}, {3, calculating}, {0, "Bahnhofstrasse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        emit services.calculation.ActiveTripStatus(c.status);
        ASSERT_FALSE(receiver.streets.empty());
        EXPECT_EQ(receiver.streets.back(), c.text);
    }

    // A writer that left a count past the 80 units gets 80 of them, and nothing beyond.
    Street(std::u16string(80, u'x').c_str(), 200);
    EXPECT_EQ(receiver.streets.back(), QString(80, QLatin1Char('x')));
}

TEST_F(VehicleInfoTest, ASecondStreetReceiverGetsTheCurrentStreetAtOnce)
{
    MakeProvider();
    VehicleReceiver second;
    ASSERT_TRUE(provider->ConnectCurrentStreet(&receiver, kStreetSlot));
    EXPECT_TRUE(provider->IsItemSubscribed(VehicleInfoProvider::kCurrentStreetId));
    EXPECT_TRUE(receiver.streets.empty());  // the first one waits for the next update
    Street(u"Seestrasse");
    ASSERT_TRUE(provider->ConnectCurrentStreet(&second, kStreetSlot));
    EXPECT_EQ(second.streets, std::vector<QString>{QStringLiteral("Seestrasse")});
    EXPECT_EQ(receiver.streets.size(), 2u);

    EXPECT_TRUE(provider->DisconnectCurrentStreet(&second, kStreetSlot));
    EXPECT_TRUE(provider->IsItemSubscribed(VehicleInfoProvider::kCurrentStreetId));
    EXPECT_TRUE(provider->DisconnectCurrentStreet(&receiver, kStreetSlot));
    EXPECT_FALSE(provider->IsItemSubscribed(VehicleInfoProvider::kCurrentStreetId));
    EXPECT_FALSE(provider->ConnectCurrentStreet(&receiver, "1noSuchSlot(QString)"));
}

TEST_F(VehicleInfoTest, CurrentManeuverCarriesItsTextsIconAndIndex)
{
    MakeProvider();
    ASSERT_TRUE(provider->ConnectCurrentManeuver(&receiver, kManeuverSlot));
    ASSERT_TRUE(provider->ConnectCurrentManeuverIDX(&receiver, kIndexSlot));
    EXPECT_EQ(receiver.indices, std::vector<int>{0});
    Maneuver(7, 1, 0, u"Turn left onto Seestrasse", 250, 30, 4);
    ASSERT_EQ(receiver.maneuvers.size(), 1u);
    EXPECT_EQ(receiver.maneuvers[0].text, QStringLiteral("Turn left onto Seestrasse"));
    EXPECT_EQ(receiver.maneuvers[0].distance, QStringLiteral("250 mc"));
    EXPECT_EQ(receiver.maneuvers[0].time, QStringLiteral("30s"));
    EXPECT_EQ(receiver.maneuvers[0].icon, 4);
    EXPECT_EQ(receiver.indices, (std::vector<int>{0, 4}));

    struct Row {
        int type, subType, flag, icon;
    };
    const Row rows[] = {
        {0, 0, 0, 1},   {23, 0, 0, 1},  {-3, 0, 0, 1},  {14, 4, 0, 5},  {14, 3, 0, 4},  {15, 0, 0, 1},
        {16, 4, 0, 5},  {17, 3, 0, 4},  {1, 0, 0, 19},  {3, 0, 0, 10},  {4, 0, 1, 1},   {5, 0, 1, 15},
        {6, 0, 0, 16},  {7, 2, 0, 8},   {7, 0, 0, 2},   {8, 1, 0, 5},   {8, 2, 0, 9},   {8, 0, 0, 3},
        {9, 0, 1, 6},   {9, 0, 0, 7},   {10, 5, 0, 14}, {10, 0, 0, 11}, {11, 5, 0, 13}, {11, 0, 0, 12},
        {18, 0, 1, 18}, {18, 0, 0, 17}, {21, 0, 0, 20}, {22, 0, 0, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << " sub-type " << r.subType << " flag " << r.flag);
        Maneuver(r.type, r.subType, r.flag);
        EXPECT_EQ(receiver.maneuvers.back().icon, r.icon);
    }
}

// Arrival types: the point-to-point route's next point unless its last one is the target.
TEST_F(VehicleInfoTest, ArrivalIconsLookAtTheActiveRoute)
{
    MakeProvider();
    ASSERT_TRUE(provider->ConnectCurrentManeuver(&receiver, kManeuverSlot));
    struct Row {
        const char* name;
        bool active;
        int kind, current, count, icon;
    };
    const Row rows[] = {
        {"no active route", false, 1, 0, 3, 21},
        {"first of three points", true, 1, 0, 3, 20},
        {"second of three", true, 1, 1, 3, 20},
        {"last of three", true, 1, 2, 3, 21},
        {"go-to route", true, 0, 0, 3, 21},
        {"other kind", true, 2, 0, 3, 21},
    };
    for (const Row& r : rows) {
        services.active = r.active;
        services.state.kind = r.kind;
        services.state.currentPointIndex = r.current;
        services.state.pointCount = r.count;
        for (int type : {19, 20}) {
            SCOPED_TRACE(testing::Message() << r.name << ", type " << type);
            Maneuver(type, 0, 0);
            EXPECT_EQ(receiver.maneuvers.back().icon, r.icon);
        }
    }
}

// The turn list grows with the table without reading an entry twice, starts again with a new
// table or a new distance unit, and waits for the maneuvers of the active trip.
TEST_F(VehicleInfoTest, TurnListGrowsWithTheTableAndIsRebuiltForANewUnit)
{
    auto table = std::make_shared<FakeManeuverTable>();
    table->Add("Seestrasse", 120, 15, 7, 1);
    table->Add("Bahnhofstrasse", 300, 40, 10, 5);
    table->Add("Dorfplatz", 50, 5, 23);
    services.table = table;
    services.tripStatus = 3;
    MakeProvider();
    EXPECT_TRUE(provider->GetManeuverList().isEmpty());  // maneuvers not yet available
    EXPECT_EQ(table->reads, 0);

    emit services.calculation.ActiveTripStatus(7);
    EXPECT_EQ(Texts(provider->GetManeuverList()),
              (QStringList{"Seestrasse|120 mc|15s|4", "Bahnhofstrasse|300 mc|40s|14", "Dorfplatz|50 mc|5s|1"}));
    EXPECT_EQ(table->reads, 3);

    // Two more, of which the first cannot be read: skipped, and not read again.
    table->Add("Unreadable", 10, 1, 3);
    table->Add("Kirchgasse", 80, 9, 18, 0, 1);
    table->failing.insert(3);
    EXPECT_EQ(provider->GetManeuverList().size(), 4);
    EXPECT_EQ(provider->GetManeuverList().size(), 4);
    EXPECT_EQ(Texts(provider->GetManeuverList()).last(), QStringLiteral("Kirchgasse|80 mc|9s|18"));
    EXPECT_EQ(table->reads, 5);

    // A new distance unit: every entry again, in the new unit.
    formatter.unit = QStringLiteral("ft");
    Setting(Key::DISTANCE_UNITS, 1);
    const QStringList rebuilt = Texts(provider->GetManeuverList());
    ASSERT_EQ(rebuilt.size(), 4);
    EXPECT_EQ(rebuilt.first(), QStringLiteral("Seestrasse|120 ftc|15s|4"));
    EXPECT_EQ(table->reads, 10);

    // While the trip is recalculated the list stays as it is.
    emit services.calculation.ActiveTripStatus(3);
    auto next = std::make_shared<FakeManeuverTable>();
    next->Add("Hafenweg", 700, 60, 21);
    services.table = next;
    EXPECT_EQ(provider->GetManeuverList().size(), 4);
    emit services.calculation.ActiveTripStatus(7);
    EXPECT_EQ(Texts(provider->GetManeuverList()), QStringList{"Hafenweg|700 ftc|60s|20"});
}

// The screens connect by signature text: the provider's own methods, in their order.
TEST(VehicleInfoMetaObject, SignalsAndSlotsAreTheOnesTheScreensName)
{
    const QMetaObject& meta = VehicleInfoProvider::staticMetaObject;
    QStringList own;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        own << QString::fromLatin1(meta.method(i).methodSignature());
    EXPECT_EQ(own, (QStringList{"VNmode(IVehicleInfo::VNmode_e)", "CurrentStreet(QString)",
                                "CurrentManeuver(IVehicleInfo::Maneuver)", "CurrentManeuverIDX(int)",
                                "SigPrivateRouteModeChanged(int)", "OnDataArrived(int,int)", "OnActiveTripStatus(int)",
                                "OnRouteModeChanged(int)"}));
}

}  // namespace vehicleinfotest

#include "VehicleInfoProviderTest.moc"
