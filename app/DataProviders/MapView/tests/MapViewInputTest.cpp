// The map view's keys, touches and position following on the town map: the keypad cursor and
// the pan steps the renderer takes, and which of the two position sources (each fix, or the
// dead-reckoned position on the 100 ms timer) the view follows.
#include "MapViewProviderFixture.h"

#include "CorvanaControls.h"
#include "MapViewZoom.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnFakeReceiver.h"
#include "cvnHostSerial.h"
#include "cvnManualKineticTimebase.h"
#include "cvnPVTData.h"
#include "cvnPositioningTestSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using mapviewtest::kLatitude;
using mapviewtest::kLongitude;
using mapviewtest::MapViewProviderTest;
using mapviewtest::Now;

constexpr uint32_t kPvtId = 0x02000003;

class MapViewInput : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        // Before any provider: drags and flings move only when the test says.
        timebase_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        MapViewProviderTest::SetUp();
        keypadNavigation_ = CorvanaControls::IsKeypadNavigation();
        CorvanaControls::SetKeypadNavigation(false);
    }
    void TearDown() override
    {
        CorvanaControls::SetKeypadNavigation(keypadNavigation_);
        MapViewProviderTest::TearDown();
    }

    void Press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        provider().KeyPress(&event);
    }
    void Release(int key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        provider().KeyRelease(&event);
    }
    QPoint PendingPan() { return QPoint(engine().PendingPan().x, engine().PendingPan().y); }

    bool keypadNavigation_ = false;
    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> timebase_;
};

TEST_F(MapViewInput, AHeldDirectionKeyMovesTheCursorFasterAndAReleaseStartsAgainSlowly)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    provider().SetCursorBounds(0, 1000, 0, 1000);
    const std::vector<int> expected = {3, 3, 6, 6, 9, 9, 12, 12, 15, 15, 15};
    std::vector<int> moves;
    for (size_t i = 0; i < expected.size(); ++i) {
        const int before = provider().KeypadCursor().x();
        Press(Qt::Key_6);
        moves.push_back(provider().KeypadCursor().x() - before);
    }
    EXPECT_EQ(moves, expected);
    // The cursor moved within its limits: the view leaves the position, the map does not pan.
    EXPECT_TRUE(provider().IsPanned());
    EXPECT_EQ(PendingPan(), QPoint(0, 0));

    Release(Qt::Key_6);
    const QPoint before = provider().KeypadCursor();
    Press(Qt::Key_2);
    EXPECT_EQ(provider().KeypadCursor() - before, QPoint(0, 3));
}

TEST_F(MapViewInput, WithoutCursorLimitsEveryDirectionKeyPansTheMapAndTheCursorStaysAtZero)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    struct Case {
        int key;
        QPoint move;   // of the map's window, in steps
    };
    const Case cases[] = {
        {Qt::Key_1, {-1, 1}},  {Qt::Key_2, {0, 1}},     {Qt::Key_Down, {0, 1}},  {Qt::Key_3, {1, 1}},
        {Qt::Key_4, {-1, 0}},  {Qt::Key_Left, {-1, 0}}, {Qt::Key_6, {1, 0}},     {Qt::Key_Right, {1, 0}},
        {Qt::Key_7, {-1, -1}}, {Qt::Key_8, {0, -1}},    {Qt::Key_Up, {0, -1}},   {Qt::Key_9, {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QPoint before = PendingPan();
        Press(c.key);
        EXPECT_EQ(PendingPan() - before, -c.move * 3);
        EXPECT_EQ(provider().KeypadCursor(), QPoint(0, 0));
        Release(c.key);
    }
    EXPECT_TRUE(provider().IsPanned());
}

TEST_F(MapViewInput, AtItsLimitTheCursorStaysAndTheMapPansAwayFromItTheOtherWayTheCursorMoves)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    const QPoint anchor = provider().KeypadCursor();
    provider().SetCursorBounds(0, anchor.x(), 0, 320);

    Press(Qt::Key_6);
    EXPECT_EQ(provider().KeypadCursor(), anchor);
    EXPECT_EQ(PendingPan(), QPoint(-3, 0));
    Release(Qt::Key_6);

    Press(Qt::Key_4);
    EXPECT_EQ(provider().KeypadCursor(), anchor - QPoint(3, 0));
    EXPECT_EQ(PendingPan(), QPoint(-3, 0));
}

TEST_F(MapViewInput, KeysWithoutAMoveLeaveTheViewAlone)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    provider().SetCursorBounds(0, 1000, 0, 1000);
    const QPoint cursor = provider().KeypadCursor();
    for (int key : {int(Qt::Key_5), int(Qt::Key_0), int(Qt::Key_A), int(Qt::Key_Return)}) {
        SCOPED_TRACE(key);
        Press(key);
        Release(key);
        EXPECT_EQ(provider().KeypadCursor(), cursor);
        EXPECT_EQ(PendingPan(), QPoint(0, 0));
        EXPECT_FALSE(provider().IsPanned());
        EXPECT_EQ(provider().StepTicker().Modes(), 0u);
    }
}

TEST_F(MapViewInput, EscapeEndsPanModeUnlessTheDeviceNavigatesByKeys)
{
    for (bool keypad : {false, true}) {
        SCOPED_TRACE(keypad);
        provider_.reset();
        Make();
        ASSERT_NE(provider().MapDraw(), nullptr);
        CorvanaControls::SetKeypadNavigation(keypad);
        const QPoint anchor = provider().KeypadCursor();
        provider().SetCursorBounds(0, 1000, 0, 1000);
        Press(Qt::Key_6);
        Release(Qt::Key_6);
        ASSERT_TRUE(provider().IsPanMode());
        // Cursor mode comes with key navigation only.
        EXPECT_EQ(provider().IsCursorMode(), keypad);
        QSignalSpy ended(&provider(), &CvnMapViewProvider::PanModeEnded);

        Press(Qt::Key_Escape);
        EXPECT_EQ(provider().IsPanned(), keypad);
        EXPECT_EQ(ended.count(), keypad ? 0 : 1);
        EXPECT_EQ(provider().KeypadCursor(), keypad ? anchor + QPoint(3, 0) : anchor);
    }
}

TEST_F(MapViewInput, KeysWithoutARendererDoNothingAndDoNotCountAsRepeats)
{
    mapsOpen = false;
    Make();
    ASSERT_EQ(provider().MapDraw(), nullptr);
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_6);
    Press(Qt::Key_Plus);
    EXPECT_FALSE(provider().StepTicker().IsActive());

    // The maps come: the first press moves by the first step.
    mapsOpen = true;
    provider().OnMapsReloaded();
    ASSERT_NE(provider().MapDraw(), nullptr);
    provider().SetCursorBounds(0, 1000, 0, 1000);
    const QPoint before = provider().KeypadCursor();
    Press(Qt::Key_6);
    EXPECT_EQ(provider().KeypadCursor() - before, QPoint(3, 0));
}

TEST_F(MapViewInput, PlusAndMinusStepTheZoomUntilReleased)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    CMapStepTicker& ticker = provider().StepTicker();
    Press(Qt::Key_Plus);
    EXPECT_EQ(ticker.Modes(), CMapStepTicker::kZoomInMode);
    EXPECT_EQ(ticker.PendingSteps(), -1);
    Release(Qt::Key_Plus);
    EXPECT_EQ(ticker.Modes(), 0u);

    // Minus takes over from a plus still held.
    Press(Qt::Key_Plus);
    Press(Qt::Key_Minus);
    EXPECT_EQ(ticker.Modes(), CMapStepTicker::kZoomOutMode);
    EXPECT_EQ(ticker.PendingSteps(), -1);
    Release(Qt::Key_Minus);
    EXPECT_EQ(ticker.Modes(), 0u);

    // A desktop's shifted "+" whose Shift came up first is released as "=" on the same key.
    constexpr quint32 kEqualsKey = 21;
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, kEqualsKey, 0, 0, QStringLiteral("+"));
    provider().KeyPress(&plus);
    EXPECT_EQ(ticker.Modes(), CMapStepTicker::kZoomInMode);
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
    provider().KeyRelease(&other);
    EXPECT_EQ(ticker.Modes(), CMapStepTicker::kZoomInMode);
    QKeyEvent equals(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kEqualsKey, 0, 0, QStringLiteral("="));
    provider().KeyRelease(&equals);
    EXPECT_EQ(ticker.Modes(), 0u);
}

TEST_F(MapViewInput, ATapClicksTheMapUnlessItWasALongPressAndADragPansIt)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    QSignalSpy clicked(&provider(), &CvnMapViewProvider::MapClicked);
    QSignalSpy longPressed(&provider(), &CvnMapViewProvider::MapLongPress);
    const QPointF at(100, 150);
    auto mouse = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, pos, Qt::LeftButton, buttons, Qt::NoModifier);
        switch (type) {
        case QEvent::MouseButtonPress: provider().MousePress(&event); break;
        case QEvent::MouseMove: provider().MouseMove(&event); break;
        default: provider().MouseRelease(&event); break;
        }
    };

    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toPoint(), at.toPoint());

    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    QMouseEvent hold(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    provider().LongPress(&hold);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(longPressed.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    // The long press is over with its release: a drag moves the map with the finger.
    ASSERT_FALSE(provider().IsPanned());
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseMove, at + QPointF(30, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, at + QPointF(60, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at + QPointF(60, 0), Qt::NoButton);
    EXPECT_TRUE(provider().IsPanned());
    EXPECT_TRUE(provider().IsPanMode());
    EXPECT_EQ(clicked.count(), 1);
}

// A fast drag glides on after the release only in the flat view, and not before the view mode
// has said which view it is.
TEST_F(MapViewInput, AFlingGlidesOnlyOnceTheViewModeChoseTheFlatView)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    const auto flings = [this] {
        const QPointF at(100, 150);
        auto mouse = [this](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, pos, Qt::LeftButton, buttons, Qt::NoModifier);
            if (type == QEvent::MouseButtonPress)
                provider().MousePress(&event);
            else if (type == QEvent::MouseMove)
                provider().MouseMove(&event);
            else
                provider().MouseRelease(&event);
        };
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseMove, at + QPointF(30, 0), Qt::LeftButton);
        timebase_->Advance(150);
        mouse(QEvent::MouseMove, at + QPointF(90, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at + QPointF(90, 0), Qt::NoButton);
        const bool gliding = timebase_->AnyRunning();
        timebase_->TickUntilIdle();
        return gliding;
    };
    struct Step {
        const char* what;
        int viewMode;  // -1: no value yet
        bool glides;
    };
    const Step steps[] = {
        {"before any view mode", -1, false},
        {"the flat view", 0, true},
        {"the perspective view", 1, false},
        {"the flat view again", 0, true},
    };
    for (const Step& step : steps) {
        if (step.viewMode >= 0)
            Setting(SettingsSchema::Key::MAP_VIEW_MODE, step.viewMode);
        EXPECT_EQ(flings(), step.glides) << step.what;
    }
}

TEST_F(MapViewInput, ADoubleClickToursTheTestPositionsThroughEveryLevelAndLogsThem)
{
    std::filesystem::create_directories(root_ + "/HDD");
    {
        std::ofstream file(root_ + "/HDD/to_test.pos");
        file << "2\n801200,4701600,5\n802000,4702000,7\n";
    }
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    ASSERT_EQ(MapDrawEngine::minZoomLevel, 4);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    provider().MouseDoubleClick(&click);
    ASSERT_TRUE(provider().IsTourActive());
    EXPECT_TRUE(provider().IsFollowingByTimer());

    // Ten frames from each level's upper neighbour's scale towards its own, level 26 down to
    // the lowest, then the next position.
    const auto scale = [](int level) { return MapDrawEngine::kZoomScales[static_cast<size_t>(level)]; };
    std::vector<double> scales;
    std::vector<double> longitudes;
    int ticks = 0;
    while (provider().IsTourActive() && ticks < 1000) {
        provider().StepTicker().Tick();
        ++ticks;
        scales.push_back(engine().Scale());
        longitudes.push_back(provider().LastPosition().position.longitude);
    }
    const int perPosition = (26 - 4 + 1) * 10;
    ASSERT_EQ(ticks, 2 * perPosition + 1);
    EXPECT_EQ(scales[0], scale(27));
    EXPECT_NEAR(scales[9], scale(26) + (scale(27) - scale(26)) * 0.1, 1e-6);
    EXPECT_EQ(scales[10], scale(26));
    EXPECT_NEAR(scales[perPosition - 1], scale(4) + (scale(5) - scale(4)) * 0.1, 1e-6);
    EXPECT_EQ(scales[perPosition], scale(27));
    EXPECT_DOUBLE_EQ(longitudes[perPosition - 1], 8.012);
    EXPECT_DOUBLE_EQ(longitudes[perPosition], 8.02);

    // Over: the fixes are followed again from the lowest level there is without a route.
    EXPECT_FALSE(provider().IsFollowingByTimer());
    EXPECT_EQ(MapDrawEngine::minZoomLevel, 1);
    std::ifstream file(root_ + "/HDD/to_test_pos.log");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("\n8.01200:47.01600,5,2D"), std::string::npos) << log;
    EXPECT_NE(log.find("\n8.02000:47.02000,7,2D"), std::string::npos) << log;
}

// The bus: a positioning component holding one fix, so that the position item can be
// subscribed and its value arrives as the subscription is made.
class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

class PvtProducer : public cvnBCComponent {
public:
    PvtProducer(double longitude, double latitude) : item(kPvtId, true)
    {
        item.Record().position.longitude = longitude;
        item.Record().position.latitude = latitude;
        item.Record().fixType = 0;
        SetDataObject(kPvtId, &item);
    }
    cvnData* GetDataObject(uint32_t id) override { return id == kPvtId ? &item : nullptr; }
    cvnCDataItem<cvnPVTData_t> item;
};

class PositionFollowing : public MapViewInput {
protected:
    static constexpr double kFixLongitude = kLongitude + 0.001;
    static constexpr double kFixLatitude = kLatitude + 0.001;

    void SetUp() override
    {
        MapViewInput::SetUp();
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, new PvtProducer(kFixLongitude, kFixLatitude)), 0);
    }
    void TearDown() override
    {
        MapViewInput::TearDown();
        manager_.Shutdown();
    }
    void DeadReckoned(double longitude, double latitude, float heading)
    {
        deadReckoning.position.longitude = longitude;
        deadReckoning.position.latitude = latitude;
        deadReckoning.heading = heading;
    }
    bool FollowsFixes() { return provider().IsSubscribed(0); }
    double Longitude() { return provider().LastPosition().position.longitude; }
    double Latitude() { return provider().LastPosition().position.latitude; }

    TestManager manager_;
};

TEST_F(PositionFollowing, ARoutingMethodPollsTheDeadReckonedPositionAndNoneSubscribesTheFixesAgain)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    ASSERT_TRUE(FollowsFixes());
    EXPECT_EQ(Longitude(), kFixLongitude);
    EXPECT_FALSE(provider().IsFollowingByTimer());

    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    EXPECT_TRUE(provider().IsFollowingByTimer());
    EXPECT_FALSE(FollowsFixes());
    EXPECT_EQ(MapDrawEngine::minZoomLevel, 4);
    EXPECT_TRUE(provider().StepTicker().IsActive());

    DeadReckoned(kLongitude, kLatitude, 90.7f);
    provider().StepTicker().Tick();
    EXPECT_EQ(deadReckoningReads, 1);
    EXPECT_EQ(Longitude(), kLongitude);
    EXPECT_EQ(Latitude(), kLatitude);
    EXPECT_EQ(provider().LastPosition().course, 90.0f);
    EXPECT_EQ(provider().SkippedFrames(), 0);

    // The same position and whole heading again: no frame.
    DeadReckoned(kLongitude, kLatitude, 90.2f);
    provider().StepTicker().Tick();
    EXPECT_EQ(provider().SkippedFrames(), 1);

    Setting(SettingsSchema::Key::ROUTING_METHOD, 0);
    EXPECT_TRUE(FollowsFixes());
    EXPECT_FALSE(provider().IsFollowingByTimer());
    EXPECT_EQ(MapDrawEngine::minZoomLevel, 1);
    // The held fix came with the subscription.
    EXPECT_EQ(Longitude(), kFixLongitude);
    provider().StepTicker().Tick();
    EXPECT_EQ(deadReckoningReads, 2);
    EXPECT_FALSE(provider().StepTicker().IsActive());
}

TEST_F(PositionFollowing, ADeadReckonedRecordWithoutAPositionOrNoneAtAllLeavesTheLastPosition)
{
    Make();
    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    const int skipped = provider().SkippedFrames();

    DeadReckoned(0.0, 0.0, 45.0f);
    provider().StepTicker().Tick();
    EXPECT_EQ(Longitude(), kFixLongitude);
    EXPECT_EQ(Latitude(), kFixLatitude);

    DeadReckoned(kLongitude, kLatitude, 45.0f);
    deadReckoningAvailable = false;
    provider().StepTicker().Tick();
    EXPECT_EQ(Longitude(), kFixLongitude);
    EXPECT_EQ(provider().SkippedFrames(), skipped + 2);
}

TEST_F(PositionFollowing, FollowingOnRouteRaisesAViewBelowTheLowestLevelToIt)
{
    Make();
    ASSERT_NE(provider().MapDraw(), nullptr);
    Setting(SettingsSchema::Key::ROUTING_METHOD, 0);
    draw().SetZoomLevel(2);
    ASSERT_EQ(draw().GetZoomLevel(), 2);

    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    EXPECT_EQ(engine().Scale(), MapDrawEngine::kZoomScales[4]);
}

TEST_F(PositionFollowing, DuringAReplayTheRoutingMethodWaitsForTheReplaysEnd)
{
    Make();
    int asked = 0;
    provider().StartTrackReplay(7, [&](double&, double&) {
        ++asked;
        return false;
    });
    // The replay follows on the timer whatever the routing method.
    EXPECT_TRUE(provider().IsFollowingByTimer());
    EXPECT_FALSE(FollowsFixes());
    const int32_t lowest = MapDrawEngine::minZoomLevel;

    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    EXPECT_EQ(MapDrawEngine::minZoomLevel, lowest);
    Setting(SettingsSchema::Key::ROUTING_METHOD, 0);
    EXPECT_TRUE(provider().IsFollowingByTimer());
    EXPECT_FALSE(FollowsFixes());
    provider().StepTicker().Tick();
    EXPECT_EQ(asked, 1);

    provider().StopTrackReplay();
    EXPECT_FALSE(provider().IsFollowingByTimer());
    EXPECT_TRUE(FollowsFixes());
    EXPECT_EQ(MapDrawEngine::minZoomLevel, 1);
}

// Following on route, the view left to the fixes by a caller: a replay still moves its marker
// on the timer, and its end gives the route's rule again.
TEST_F(PositionFollowing, AReplayAfterTheMapWasLeftToTheFixesMovesItsMarkerOnTheTimer)
{
    Make();
    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    provider().StartFollowingPosition();
    ASSERT_FALSE(provider().IsFollowingByTimer());
    int asked = 0;
    provider().StartTrackReplay(7, [&](double& longitude, double& latitude) {
        ++asked;
        longitude = kLongitude;
        latitude = kLatitude;
        return true;
    });
    EXPECT_TRUE(provider().IsFollowingByTimer());
    EXPECT_FALSE(FollowsFixes());
    provider().StepTicker().Tick();
    EXPECT_EQ(asked, 1) << "the tick asks the replay for the marker's place";

    provider().StopTrackReplay();
    EXPECT_TRUE(provider().IsFollowingByTimer()) << "on route the timer follows";
    EXPECT_FALSE(FollowsFixes());
}

// The real positioning component over a receiver on a pseudo-terminal: the provider is made
// without a dead-reckoning reader of its own, so that the timer's reads are the program's
// requests to the component.
class DeadReckoningFromTheReceiver : public MapViewInput {
protected:
    // Counts the component's completed epochs: each one publishes the position once.
    struct EpochCounter : cvnBCComponent {
        cvnDataCallback GetCallback(uint32_t) override { return &EpochCounter::Count; }
        static int Count(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData*)
        {
            ++static_cast<EpochCounter*>(consumer)->epochs;
            return 0;
        }
        std::atomic<int> epochs{0};
    };

    void SetUp() override
    {
        MapViewInput::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(receiver_.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver_.DevicePath());
        // The town's view made the test's folder the device root.
        std::filesystem::create_directories(root_ + "/App");
        std::ofstream(root_ + "/App/Tesca.ini") << "[LDP]\nGpsNoActivityTimeout=2000\n";
        positioning_ = std::make_unique<cvnCLDP_COM>(u"\\App\\Tesca.ini", 2);
        ASSERT_EQ(cvnCManager::RegisterComponent(cvnCLDP_COM::kComponentId, positioning_.get(),
                                                 &cvntest::KeepComponent),
                  0);
        ASSERT_EQ(positioning_->Init(), 0);
        started_ = true;
        ASSERT_EQ(counter_.Subscribe(positioning_.get(), 0x02000002, CVN_DEFAULT_PRIORITY), 0);
        subscribed_ = true;
    }
    void TearDown() override
    {
        // The provider's requests and subscriptions end before the component does.
        provider_.reset();
        if (subscribed_)
            counter_.Unsubscribe(positioning_.get(), 0x02000002);
        if (started_)
            positioning_->Uninit();
        manager_.Shutdown();
        positioning_.reset();
        cvnHost::SetSerialDevice(u"COM1:", "");
        MapViewInput::TearDown();
    }

    // Plays the epochs and waits, processing events, until the component has taken them all.
    bool PlayEpochs(const std::vector<std::string>& epochs)
    {
        const int wanted = counter_.epochs.load() + static_cast<int>(epochs.size());
        for (const std::string& epoch : epochs)
            receiver_.Play(epoch, ++seed_, 40);
        return QTest::qWaitFor([&] { return counter_.epochs.load() >= wanted; }, 20000);
    }
    static std::string Epoch(const std::string& time, bool fix)
    {
        const auto line = [](const std::string& body) { return cvntest::Sentence(body) + "\r\n"; };
        if (!fix)
            return line("GPGGA," + time + ",,,,,0,00,99.9,,M,,M,,") + line("GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9") +
                   line("GPRMC," + time + ",V,,,,,,,291226,,") + line("GPVTG,,T,,M,,N,,K");
        return line("GPGGA," + time + ",4701.0320,N,00800.7860,E,1,07,1.0,430.0,M,47.0,M,,") +
               line("GPGSA,A,3,02,05,09,12,15,17,21,,,,,,1.7,1.0,1.3") +
               line("GPRMC," + time + ",A,4701.0320,N,00800.7860,E,0.00,90.00,291226,,") +
               line("GPVTG,90.00,T,,M,0.00,N,0.00,K");
    }

    // Where the log's fixes are: 47 deg 01.0320 min N, 8 deg 00.7860 min E, in the town.
    static constexpr double kLogLatitude = 47.0172;
    static constexpr double kLogLongitude = 8.0131;
    // The sentences' four minute decimals, and the component's micro-degrees.
    static constexpr double kPrecision = 0.0001 / 60.0 + 1e-6;

    TestManager manager_;
    cvntest::FakeReceiver receiver_;
    std::unique_ptr<cvnCLDP_COM> positioning_;
    EpochCounter counter_;
    bool started_ = false;
    bool subscribed_ = false;
    uint32_t seed_ = 0;
};

TEST_F(DeadReckoningFromTheReceiver, TheTimerFollowsTheComponentsPositionOnceTheReceiverHasAFix)
{
    MapViewProviderServices services = Services();
    services.readDeadReckoning = nullptr;
    Make(services);
    ASSERT_NE(provider().MapDraw(), nullptr);
    // The view starts on a fix of its own, away from the log's position.
    Fix(kLongitude, kLatitude);
    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    ASSERT_TRUE(provider().IsFollowingByTimer());
    ASSERT_FALSE(provider().Render(screen).isNull());
    const cvnPVTData_t start = provider().LastPosition();
    const PositionRecord startCentre = engine().ViewCentre();
    ASSERT_EQ(start.position.longitude, kLongitude);
    ASSERT_NEAR(startCentre.longitude, kLongitude, 1e-9);

    // No fix yet: the component's answer holds no position; the view stays where it was and
    // every tick is a frame skipped.
    ASSERT_TRUE(PlayEpochs({Epoch("120000.000", false), Epoch("120001.000", false), Epoch("120002.000", false)}));
    const int skipped = provider().SkippedFrames();
    for (int i = 0; i < 3; ++i)
        provider().StepTicker().Tick();
    EXPECT_EQ(provider().SkippedFrames(), skipped + 3);
    EXPECT_EQ(provider().LastPosition().position.longitude, start.position.longitude);
    EXPECT_EQ(provider().LastPosition().position.latitude, start.position.latitude);
    ASSERT_FALSE(provider().Render(screen).isNull());
    EXPECT_EQ(engine().ViewCentre().longitude, startCentre.longitude);
    EXPECT_EQ(engine().ViewCentre().latitude, startCentre.latitude);

    // The fix: the next tick takes the log's position and the frame centres the view on it.
    // The follower's own timer ticks while the receiver's lines come in (each read ends only
    // when the line has gone quiet for its interval), skipping frames until the first fix's
    // item arrives; it may take that item too, and the tick then skips its frame.
    ASSERT_TRUE(PlayEpochs({Epoch("120003.000", true), Epoch("120004.000", true)}));
    const int beforeTick = provider().SkippedFrames();
    provider().StepTicker().Tick();
    const int afterFix = provider().SkippedFrames();
    EXPECT_GE(afterFix, skipped + 3);
    EXPECT_LE(afterFix, beforeTick + 1);
    EXPECT_NEAR(provider().LastPosition().position.longitude, kLogLongitude, kPrecision);
    EXPECT_NEAR(provider().LastPosition().position.latitude, kLogLatitude, kPrecision);
    ASSERT_FALSE(provider().Render(screen).isNull());
    EXPECT_NEAR(engine().ViewCentre().longitude, kLogLongitude, kPrecision);
    EXPECT_NEAR(engine().ViewCentre().latitude, kLogLatitude, kPrecision);

    // A standing receiver: the same position again is no new frame.
    provider().StepTicker().Tick();
    EXPECT_EQ(provider().SkippedFrames(), afterFix + 1);
}

}  // namespace
