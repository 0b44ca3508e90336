// The dashboard root screen provider between doubles: the active route, the geocaches data
// manager, a guidance producer that counts subscriptions, the unit formatter double and the
// model kind of the product configuration.
#include "DashboardRootScreenProvider.h"

#include "FakeActiveRouteServices.h"
#include "FakeUnitFormatter.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsStoreFixture.h"
#include "cvnCManager.h"

#include <QCoreApplication>
#include <QObject>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Provider = DashboardRootScreenProvider;
constexpr uint32_t kGuidanceId = Provider::kGuidanceId;
using Texts = std::pair<QString, QString>;

class FakeGeocache : public Geocaches::IGeocacheHeaderInfo {
public:
    explicit FakeGeocache(uint32_t id) : id(id) {}
    QString GetName() override { return QString::number(id); }
    QString GetOwner() override { return {}; }
    Geocaches::GeocacheStatus GetStatus() override { return Geocaches::Found; }
    QPixmap GetIcon(int, int) override { return {}; }
    bool HasTrackables() override { return false; }
    bool HasMedia() override { return false; }
    uint32_t id;
};

class FakeGeocaches : public DashboardServices::IGeocacheSource {
public:
    std::shared_ptr<Geocaches::IGeocacheHeaderInfo> MakeGeocache(uint32_t objectId) override
    {
        return std::make_shared<FakeGeocache>(objectId);
    }
};

// The guidance side: publishes the record, keeps none for a later subscriber, and counts the
// subscriptions it is asked for.
class GuidanceNode : public providertest::RecordNode<cvnOffRoadGuidanceData_t> {
public:
    GuidanceNode() { givesHeldValue = false; }
    void PublishDistance(uint32_t metres)
    {
        cvnOffRoadGuidanceData_t record;
        record.distanceToTarget = metres;
        record.valid = 1;
        Send(kGuidanceId, record);
    }
};

class DistanceReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<Texts> texts;
public slots:
    void OnDistance(const QString& value, const QString& unit) { texts.emplace_back(value, unit); }
};

PointInfo Point(int32_t objectType, uint32_t objectId)
{
    PointInfo point;
    point.objectType = objectType;
    point.objectId = objectId;
    return point;
}

class DashboardRootScreen : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        SetActiveRouteServices(&routes);
        DashboardServices::SetGeocacheSourceMaker([] { return std::make_shared<FakeGeocaches>(); });
        node = new GuidanceNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, node), 0);
    }
    void TearDown() override
    {
        provider.reset();
        DashboardServices::SetGeocacheSourceMaker({});
        SetActiveRouteServices(nullptr);
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        SettingsStoreTest::TearDown();  // its manager shutdown deletes the node
    }
    void Make(int modelKind)
    {
        ProductConfig::ResetForTest(modelKind);
        provider = std::make_unique<Provider>();
    }
    void Connect(DistanceReceiver& receiver)
    {
        provider->ConnectDistance(&receiver, SLOT(OnDistance(QString, QString)));
    }

    FakeActiveRouteServices routes;
    FakeUnitFormatter formatter;
    GuidanceNode* node = nullptr;
    std::unique_ptr<Provider> provider;
    DistanceReceiver receiver;
};

const Texts kNoDistance{QStringLiteral("-----"), QString()};

TEST_F(DashboardRootScreen, ConnectingFollowsTheGuidanceOrAnnouncesNoDistance)
{
    const struct {
        int modelKind;
        bool routeActive;
        bool toGeocache;
        bool follows;
    } cases[] = {
        // Kinds 1 and 2: any active route.
        {1, false, false, false},
        {1, true, false, true},
        {2, true, false, true},
        {2, false, false, false},
        // The others: only a geocache destination.
        {0, true, false, false},
        {0, true, true, true},
        {3, true, true, true},
        {3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.modelKind << " route " << c.routeActive << " geocache "
                                        << c.toGeocache);
        routes.active = c.routeActive;
        routes.state.currentPointIndex = 1;
        routes.points = {{1, Point(c.toGeocache ? 1 : 2, 5)}};
        node->subscribed.clear();
        receiver.texts.clear();
        Make(c.modelKind);
        EXPECT_EQ(node->subscribed[kGuidanceId], 0);  // not before the screen connects
        Connect(receiver);
        EXPECT_EQ(node->subscribed[kGuidanceId], c.follows ? 1 : 0);
        EXPECT_EQ(provider->IsSubscribed(0), c.follows);
        EXPECT_EQ(receiver.texts, c.follows ? std::vector<Texts>{} : std::vector<Texts>{kNoDistance});
        provider.reset();
    }
}

TEST_F(DashboardRootScreen, OnlyTheFirstReceiverIsConnected)
{
    Make(1);
    DistanceReceiver second;
    Connect(receiver);
    Connect(second);
    EXPECT_EQ(receiver.texts, std::vector<Texts>{kNoDistance});
    EXPECT_TRUE(second.texts.empty());

    // Also while guidance arrives.
    routes.active = true;
    Make(1);
    receiver.texts.clear();
    Connect(receiver);
    Connect(second);
    EXPECT_EQ(node->subscribed[kGuidanceId], 1);
    node->PublishDistance(250);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.texts, (std::vector<Texts>{{QStringLiteral("250"), QStringLiteral("m")}}));
    EXPECT_TRUE(second.texts.empty());
}

TEST_F(DashboardRootScreen, TheDestinationGeocacheIsTheTargetsObject)
{
    routes.active = true;
    routes.points = {{-1, Point(1, 7)}, {2, Point(1, 77)}, {3, Point(0, 78)}, {4, PointInfo()}};

    // No target: the point is not asked for and there is no geocache.
    routes.state.currentPointIndex = -1;
    Make(0);
    EXPECT_TRUE(routes.asked.empty());
    EXPECT_EQ(provider->GetDestinationGeocache(), nullptr);
    Connect(receiver);
    EXPECT_EQ(node->subscribed[kGuidanceId], 0);
    EXPECT_EQ(receiver.texts, std::vector<Texts>{kNoDistance});

    routes.state.currentPointIndex = 2;
    Make(0);
    EXPECT_EQ(routes.asked, std::vector<int>{2});
    auto geocache = std::dynamic_pointer_cast<FakeGeocache>(provider->GetDestinationGeocache());
    ASSERT_NE(geocache, nullptr);
    EXPECT_EQ(geocache->id, 77u);

    // A waypoint, and a plain point (whose further kind field is 1), are no geocaches.
    for (const int target : {3, 4}) {
        SCOPED_TRACE(target);
        routes.state.currentPointIndex = target;
        Make(0);
        EXPECT_EQ(provider->GetDestinationGeocache(), nullptr);
    }

    // Taken at construction: a later route change is not followed.
    routes.state.currentPointIndex = 2;
    Make(0);
    routes.active = false;
    EXPECT_NE(provider->GetDestinationGeocache(), nullptr);

    // Without a geocaches data manager there is no object to give.
    DashboardServices::SetGeocacheSourceMaker({});
    routes.active = true;
    Make(0);
    EXPECT_EQ(provider->GetDestinationGeocache(), nullptr);
}

TEST_F(DashboardRootScreen, GuidanceArrivalsSendTheFormattersTexts)
{
    routes.active = true;
    routes.state.currentPointIndex = 0;
    routes.points = {{0, Point(1, 9)}};
    for (const int modelKind : {1, 0}) {
        SCOPED_TRACE(modelKind);
        node->subscribed.clear();
        node->unsubscribed.clear();
        receiver.texts.clear();
        Make(modelKind);
        Connect(receiver);
        ASSERT_EQ(node->subscribed[kGuidanceId], 1);
        node->PublishDistance(1234);
        node->PublishDistance(87);
        QCoreApplication::processEvents();
        EXPECT_EQ(receiver.texts, (std::vector<Texts>{{QStringLiteral("1234"), QStringLiteral("m")},
                                                      {QStringLiteral("87"), QStringLiteral("m")}}));
        provider.reset();
        EXPECT_EQ(node->unsubscribed[kGuidanceId], 1);
    }
}

TEST_F(DashboardRootScreen, ActiveRouteTypeIsTheStoredSettingAsDecimalText)
{
    Make(1);
    EXPECT_EQ(provider->GetActiveRouteType(), QStringLiteral("0"));  // no store

    const uint32_t id = SettingsSchema::SettingId(SettingsSchema::kCurrentRouteInternal, 0);
    EXPECT_EQ(id, 0x1B001200u);
    StartStore({{id, settingstest::Int(2)}});
    EXPECT_EQ(provider->GetActiveRouteType(), QStringLiteral("2"));
    ASSERT_EQ(store->SetValue(id, settingstest::Int(-13)), 0);
    EXPECT_EQ(provider->GetActiveRouteType(), QStringLiteral("-13"));
}

}  // namespace

#include "DashboardRootScreenTest.moc"
