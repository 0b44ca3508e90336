// The regular map screen on its own layout over the town map: the wiring it makes while shown,
// the data-field bar for 0 to 4 fields and what moves with it, the keys it tells the flow about
// (long and short Return, the arrows at rest, the menu keys, editing the fields), and pictures
// of the map following three fixes, the field counts, the panned map and the pop-ups.
#include "MapScreenDrive.h"
#include "MapObjectPopUps.h"
#include "MapQuickInfoBars.h"

#include "BaseMapBubble.h"
#include "BaseQuickInfoBar.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnMapControl.h"
#include "CvnNorthUpWidget.h"
#include "AwardsFlowMngr.h"
#include "CSystemSettingsImp.h"
#include "CvnTextBox.h"
#include "FakeUnitFormatter.h"
#include "IAwardsProvider.h"
#include "IMapQuickInfo.h"
#include "RegularMapScreen.h"
#include "ResourceManager.h"
#include "SystemManager.h"
#include "CvnStatusIndicator.h"
#include "WidgetsTransition.h"
#include "cvnCompass.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QShowEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace mapscreentest;

class RegularMapScreenTest : public MapScreenDrive<MapRegularScreen> {};

using KeypadRegularMapScreenTest = Keypad<RegularMapScreenTest>;

// ---- Wiring.

TEST_F(RegularMapScreenTest, ShowsWireTheFlowOnceAndAHideUnwiresAllButTheMapView)
{
    MapRegularScreen& screen = MakeScreen();
    QShowEvent again;
    QCoreApplication::sendEvent(&screen, &again);
    screen.hide();
    screen.show();
    QCoreApplication::sendEvent(&screen, &again);
    Settle();

    // The base's onMapClick and the flow's own slot.
    EXPECT_EQ(flow_->Receivers(SIGNAL(MapClicked(QPoint))), 2);
    EXPECT_EQ(flow_->Receivers(SIGNAL(PanModeStarted())), 2);
    EXPECT_EQ(flow_->Receivers(SIGNAL(PanModeEnded())), 1);
    EXPECT_EQ(flow_->Receivers(SIGNAL(EditNavFields())), 1);

    struct Case {
        std::function<void()> send;
        const char* slot;
    };
    const std::vector<Case> cases = {
        {[&] { emit flow_->MapClicked(QPoint(30, 40)); }, "OnRegularScreenClick"},
        {[&] { emit flow_->PanModeStarted(); }, "OnPanMap"},
        {[&] { emit screen.OnPressBack(); }, "OnPressBack"},
        {[&] { emit screen.OnPressMenu(); }, "OnContextMenu"},
        {[&] { emit screen.OnPressAction(); }, "OnDetailsClicked"},
        {[&] { emit screen.OnPressArrowKey(); }, "OnArrowKey"},
        {[&] { emit screen.KeyLongPress(); }, "OnLongPressKey"},
        {[&] { emit screen.ShowQuickInfo(QPoint(50, 60)); }, "OnPanScreenClick"},
        {[&] { emit screen.HideQuickInfo(); }, "OnHidePopups"},
    };
    for (const Case& c : cases) {
        const int before = flow_->Calls(c.slot);
        c.send();
        EXPECT_EQ(flow_->Calls(c.slot), before + 1) << c.slot;
    }
    EXPECT_EQ(flow_->points, (QList<QPoint>{QPoint(30, 40), QPoint(50, 60)}));
    // The pan signals show and hide the coordinates bar.
    EXPECT_TRUE(Child("iconLatLong")->isVisible());
    emit flow_->PanModeEnded();
    EXPECT_FALSE(Child("iconLatLong")->isVisible());

    screen.hide();
    EXPECT_EQ(flow_->Receivers(SIGNAL(MapClicked(QPoint))), 1);
    EXPECT_EQ(flow_->Receivers(SIGNAL(PanModeStarted())), 0);
    EXPECT_EQ(flow_->Receivers(SIGNAL(EditNavFields())), 0);
    for (const Case& c : cases) {
        const int before = flow_->Calls(c.slot);
        c.send();
        EXPECT_EQ(flow_->Calls(c.slot), before) << c.slot;
    }
    // Still on the map view: the scale follows while hidden.
    emit provider().ScaleChanged(QStringLiteral("7 km"));
    EXPECT_EQ(Text("txtScale"), QStringLiteral("7 km"));
    EXPECT_EQ(Text("txtScaleShadow"), QStringLiteral("7 km"));
}

// ---- The data-field bar.

TEST_F(RegularMapScreenTest, TheFieldCountPlacesTheBarAndWhatLiesAboveIt)
{
    extras_.fieldCount = 2;
    MapRegularScreen& screen = MakeScreen();
    CvnDashboardDataFieldsBar* bar = screen.FieldsBar();
    ASSERT_NE(bar, nullptr);
    // Built from the layout's own configuration: 0 to 4 fields, the single field the wide one.
    EXPECT_EQ(bar->Minimum(), 0);
    EXPECT_EQ(bar->Maximum(), 4);
    EXPECT_EQ(bar->Count(), 2);

    struct Case {
        int count;
        int top;
        int height;
        int shownCount;
    };
    // A count the bar cannot show, from damaged settings, shows as the nearest it can.
    const Case cases[] = {{0, 317, 0, 0}, {1, 271, 46, 1}, {2, 271, 46, 2}, {3, 225, 92, 3},
                          {4, 225, 92, 4}, {9, 225, 92, 4}, {-3, 317, 0, 0}};
    QWidget* scale = Child("widgetScale");
    QWidget* northUp = screen.findChild<CvnNorthUpWidget*>();
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(northUp, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        bar->SetNumberOfFields(c.count);
        EXPECT_EQ(bar->geometry(), QRect(6, c.top, 230, c.height));
        EXPECT_EQ(bar->Count(), c.shownCount);
        EXPECT_EQ(extras_.fieldCount, c.shownCount);
        EXPECT_EQ(scale->geometry().bottom() + 1, c.top);
        EXPECT_EQ(northUp->geometry().bottom() + 1, c.top);
        EXPECT_EQ(scale->x(), 160);
        EXPECT_EQ(northUp->x(), 0);
    }
    // The stored types go to the fields.
    bar->SetNumberOfFields(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->Field(i)->Type(), extras_.types[i]) << i;
    // The single field is the wide one.
    bar->SetNumberOfFields(1);
    EXPECT_EQ(bar->Field(0)->NormalImage(), QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_230x50.mif"));
}

// Two fields picked, the settings' other slots never: four fields show the bar's own types in
// those slots rather than blank fields.
TEST_F(RegularMapScreenTest, FieldsWhoseSlotsWereNeverPickedShowTheBarsOwnTypes)
{
    extras_.fieldCount = 2;
    extras_.types[2] = -1;
    extras_.types[3] = -1;
    CvnDashboardDataFieldsBar* bar = MakeScreen().FieldsBar();
    ASSERT_NE(bar, nullptr);
    int defaults = 0;
    const int* defaultTypes = CvnDashboardDataFieldsBar::GetDefaultFieldTypes(&defaults);
    ASSERT_GE(defaults, 4);
    bar->SetNumberOfFields(4);
    ASSERT_EQ(bar->Count(), 4);
    const int expected[] = {extras_.types[0], extras_.types[1], defaultTypes[2], defaultTypes[3]};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->Field(i)->Type(), expected[i]) << i;
}

TEST_F(RegularMapScreenTest, TheCursorPointIsTheCentreOfTheMapNoBarCovers)
{
    extras_.fieldCount = 2;
    MapRegularScreen& screen = MakeScreen();
    EXPECT_EQ(screen.GetCursorPoint(), QPoint(120, 145));
    screen.FieldsBar()->SetNumberOfFields(4);
    screen.OnShowLatLong();
    ASSERT_EQ(Child("iconLatLong")->height(), 38);
    EXPECT_EQ(screen.GetCursorPoint(), QPoint(120, 141));
    screen.FieldsBar()->SetNumberOfFields(0);
    screen.OnHideLatLong();
    EXPECT_EQ(screen.GetCursorPoint(), QPoint(120, (20 + 317) / 2));
}

TEST_F(RegularMapScreenTest, ViewModeOneHidesCompassAndScale)
{
    struct Case {
        bool viewModeOne;
        bool compassShown;
        bool compassVisible;
        bool scaleVisible;
    };
    const Case cases[] = {{false, true, true, true}, {false, false, false, true}, {true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewModeOne * 2 + c.compassShown);
        extras_.viewModeOne = c.viewModeOne;
        extras_.compassShown = c.compassShown;
        MapRegularScreen& screen = MakeScreen();
        auto* compass = screen.findChild<cvnCompass*>();
        ASSERT_NE(compass, nullptr);
        EXPECT_EQ(compass->isVisible(), c.compassVisible);
        EXPECT_EQ(Child("widgetScale")->isVisible(), c.scaleVisible);
        if (c.compassVisible) {
            // Centred on the map view's cursor point, at the layout's size.
            EXPECT_EQ(compass->size(), QSize(240, 240));
            EXPECT_EQ(compass->geometry().center() + QPoint(1, 1), provider().GetCursorPoint());
            EXPECT_EQ(compass->GetCompassInterface(), &compass_);
        }
        delete screen_;
        screen_ = nullptr;
    }
}

TEST_F(RegularMapScreenTest, AStripCompassSitsAtTheLayoutsPlacesAboveOrBelowTheCoordinatesBar)
{
    // The program's resource manager with a strip background of its own size.
    const QSize strip(240, 52);
    QImage picture(strip, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    WriteHost("HDD/App/bkgd_Compass_Strip_Test.png", "");
    ASSERT_TRUE(picture.save(QString::fromStdString(Host("HDD/App/bkgd_Compass_Strip_Test.png"))));
    ResourceManager* resources = SystemManager::Instance()->GetResourceManager();
    ASSERT_NE(resources, nullptr);
    auto* item = dynamic_cast<SettingItem*>(resources->FindData(ResourceManager::kCompassBackground, 0));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Lock(), 0);
    item->SetRecord(cvnCSettingValue(u"\\HDD\\App\\bkgd_Compass_Strip_Test.png"));
    item->Unlock();
    resources->OnDataArrived(static_cast<int>(ResourceManager::kCompassBackground), 0);
    ASSERT_TRUE(resources->IsStripCompass());

    MapRegularScreen& screen = MakeScreen();
    // The positions come from the layout's properties, set on the screen.
    screen.setProperty("StripCompassPositionY", 20);
    screen.setProperty("StripCompassShiftY", 58);
    screen.LoadLayout();
    Settle();
    auto* compass = screen.findChild<cvnCompass*>();
    ASSERT_NE(compass, nullptr);
    EXPECT_EQ(compass->geometry(), QRect(QPoint(0, 20), strip));
    screen.SetLatLongAndGoVisible(true, false);
    EXPECT_EQ(compass->pos(), QPoint(0, 58));
    screen.SetLatLongAndGoVisible(false, false);
    EXPECT_EQ(compass->pos(), QPoint(0, 20));
}

// ---- The award icons of the compass.

// The awards as far as the compass asks them.
class CompassAwards final : public IAwardsProvider {
public:
    bool awardCompass = false;
    int regular = 0;
    int ape = 0;
    void SetAwardsEnabled(int) override {}
    bool IsAwardsEnabled() override { return true; }
    CAwardsUpdater* GetAwardsUpdater() override { return nullptr; }
    bool IsAwardCompassSelected() override { return awardCompass; }
    QString GetAwardsFilePath() override { return {}; }
    void SetFoundCount(int, int) override {}
    int GetFoundCount(int) override { return 0; }
    int GetFoundTotals(int& outRegular, int& outApe) override
    {
        outRegular = regular;
        outApe = ape;
        return (regular > 0 ? 1 : 0) + (ape > 0 ? 1 : 0);
    }
    int CountNonZeroTotals() override { return 0; }
    const GeocacheTypeInfo* GetGeocacheTypes() override { return nullptr; }
    int GetGeocacheTypeCount() override { return 0; }
    bool SetValueAndSave(const QByteArray&, int) override { return false; }
    void SetValue(const QByteArray&, int) override {}
    int GetValue(const QByteArray&, int fallback) override { return fallback; }
};

// A model with awards (its keypad navigation is the fixture's).
class AwardsRegularMapScreenTest : public RegularMapScreenTest {
protected:
    void SetUp() override
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(3);
        ProductConfig::GetModelKind();
        RegularMapScreenTest::SetUp();
        // Made once the settings component is up, gone before it shuts down.
        systemSettings_ = std::make_unique<CSystemSettingsImp>();
        flow_->systemSettings = systemSettings_.get();
    }
    void TearDown() override
    {
        SetAwardsProvider(nullptr);
        delete flow_;
        flow_ = nullptr;
        systemSettings_.reset();
        RegularMapScreenTest::TearDown();
        ProductConfig::ResetForTest();
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    std::unique_ptr<CSystemSettingsImp> systemSettings_;
};

TEST_F(AwardsRegularMapScreenTest, TheCompassShowsTheFoundTotalsOnlyWithAnAwardCompass)
{
    ASSERT_TRUE(ProductConfig::HasAwards());
    struct Case {
        const char* name;
        bool provider;
        bool awardCompass;
        int regular;
        int ape;
    };
    const Case cases[] = {
        {"award compass", true, true, 3, 1},
        {"another compass", true, false, 0, 0},
        {"no awards provider", false, true, 0, 0},
    };
    CompassAwards awards;
    awards.regular = 3;
    awards.ape = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        awards.awardCompass = c.awardCompass;
        SetAwardsProvider(c.provider ? &awards : nullptr);
        MapRegularScreen& screen = MakeScreen();
        auto* compass = screen.findChild<cvnCompass*>();
        ASSERT_NE(compass, nullptr);
        EXPECT_EQ(compass->RegularAwardsShown(), c.regular);
        EXPECT_EQ(compass->ApeAwardsShown(), c.ape);
        if (c.regular != 0)
            SaveScreen(screen, QStringLiteral("MapRegularScreen_awardCompass"));
        delete screen_;
        screen_ = nullptr;
    }
}

// ---- The road models.

class VehicleRegularMapScreenTest : public RegularMapScreenTest {
protected:
    void SetUp() override
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(0);
        ProductConfig::GetModelKind();
        RegularMapScreenTest::SetUp();
        flow_->vehicle = &vehicle_;
    }
    void TearDown() override
    {
        RegularMapScreenTest::TearDown();
        ProductConfig::ResetForTest();
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
    }
    bool Has(const char* name) const { return Child(name) != nullptr; }

    FakeVehicleInfo vehicle_;
};

TEST_F(VehicleRegularMapScreenTest, TheModeChoosesTheLayoutAndWhatTheStreetAndManeuverShow)
{
    extras_.fieldCount = 2;
    MapRegularScreen& screen = MakeScreen();
    EXPECT_EQ(screen.LayoutName(), QStringLiteral("MapRegularScreen"));
    EXPECT_FALSE(vehicle_.StreetConnected());

    vehicle_.SendMode(IVehicleInfo::kOnRoad);
    Settle();
    EXPECT_EQ(screen.LayoutName(), QStringLiteral("MapVehicleModeScreen"));
    ASSERT_TRUE(vehicle_.StreetConnected());
    EXPECT_FALSE(vehicle_.ManeuverConnected());
    // The layout's own bar, rebuilt for the stored count.
    ASSERT_NE(screen.FieldsBar(), nullptr);
    EXPECT_EQ(screen.FieldsBar()->Count(), 2);
    vehicle_.SendStreet(QStringLiteral("Harbour Road"));
    EXPECT_TRUE(Child("icon")->isVisible());
    EXPECT_EQ(Text("curStreet"), QStringLiteral("Harbour Road"));
    // An empty name hides the bar and leaves the last street in it.
    vehicle_.SendStreet(QString());
    EXPECT_FALSE(Child("icon")->isVisible());
    EXPECT_EQ(Text("curStreet"), QStringLiteral("Harbour Road"));

    vehicle_.SendMode(IVehicleInfo::kOnRoadRoute);
    Settle();
    EXPECT_EQ(screen.LayoutName(), QStringLiteral("MapVehicleRouteScreen"));
    EXPECT_FALSE(Has("curStreet"));
    EXPECT_FALSE(vehicle_.StreetConnected());
    ASSERT_TRUE(vehicle_.ManeuverConnected());
    IVehicleInfo::Maneuver next;
    next.text = QStringLiteral("Turn left onto Quay");
    next.distance = QStringLiteral("300 m");
    next.icon = 7;
    vehicle_.SendManeuver(next);
    EXPECT_EQ(Text("curManeuver"), next.text);
    EXPECT_EQ(Text("distance"), next.distance);
    EXPECT_EQ(Child<CvnStatusIndicator>("manIndicator")->status(), 7);
    QTest::mouseClick(Child("button"), Qt::LeftButton);
    EXPECT_EQ(flow_->Calls("OnTurnList"), 1);

    // Hidden, neither text is followed; the same mode again reloads nothing.
    screen.hide();
    EXPECT_FALSE(vehicle_.ManeuverConnected());
    QWidget* bar = screen.FieldsBar();
    vehicle_.SendMode(IVehicleInfo::kOnRoadRoute);
    EXPECT_EQ(screen.FieldsBar(), bar);
    vehicle_.SendMode(IVehicleInfo::kOffRoad);
    EXPECT_EQ(screen.LayoutName(), QStringLiteral("MapRegularScreen"));
}

// ---- Keys.

TEST_F(KeypadRegularMapScreenTest, ReturnHeldOrTappedAndTheMenuKeys)
{
    MapRegularScreen& screen = MakeScreen();
    // Under keypad navigation the zoom buttons stay hidden; the flow clicks them.
    EXPECT_FALSE(Child("ZoomIn")->isVisible());
    EXPECT_FALSE(Child("ZoomOut")->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Child<CvnMapControl>("cvnMapControl"));

    Key(QEvent::KeyPress, Qt::Key_Return);
    clock_.Advance(999);
    EXPECT_EQ(flow_->Calls("OnLongPressKey"), 0);
    Key(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(flow_->Calls("OnDetailsClicked"), 1);
    EXPECT_EQ(flow_->Calls("OnLongPressKey"), 0);
    clock_.Advance(2000);
    EXPECT_EQ(flow_->Calls("OnLongPressKey"), 0);

    Key(QEvent::KeyPress, Qt::Key_Return);
    Key(QEvent::KeyPress, Qt::Key_Return, true);
    clock_.Advance(1000);
    EXPECT_EQ(flow_->Calls("OnLongPressKey"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(flow_->Calls("OnDetailsClicked"), 1);

    // Every press but an auto-repeat hides the pop-ups.
    EXPECT_EQ(flow_->Calls("OnHidePopups"), 2);

    for (int key : {Qt::Key_F1, Qt::Key_Alt}) {
        Tap(key);
        EXPECT_EQ(flow_->Calls("OnContextMenu"), key == Qt::Key_F1 ? 1 : 2);
    }
    Tap(Qt::Key_Escape);
    EXPECT_EQ(flow_->Calls("OnPressBack"), 1);
    (void)screen;
}

TEST_F(KeypadRegularMapScreenTest, AnArrowAtRestShowsTheQuickInformationAndAKeyInBetweenCancelsIt)
{
    FakeUnitFormatter formatter;
    MapRegularScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    Key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(flow_->Calls("OnArrowKey"), 1);
    Key(QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(flow_->Calls("OnArrowKey"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Right);
    ASSERT_NO_FATAL_FAILURE(ExpectFirstQuickInfoAfterRest(2000));

    // A press within the time stops it and hides the pop-ups instead.
    const int hides = flow_->Calls("OnHidePopups");
    Tap(Qt::Key_Down);
    clock_.Advance(1500);
    Key(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(flow_->Calls("OnHidePopups"), hides + 2);
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    clock_.Advance(2000);
    EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 2);
    (void)screen;
}

TEST_F(KeypadRegularMapScreenTest, TheKeypadCursorStaysInTheMapNoBarCovers)
{
    FakeUnitFormatter formatter;
    MapRegularScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    struct Case {
        int fields;
        bool latLong;
        int top;
        int bottom;
    };
    // Below the title bar (and the coordinates bar, 38 high), above the fields, 9 pixels in.
    const Case cases[] = {{0, false, 29, 308}, {2, true, 67, 262}, {4, false, 29, 216}, {4, true, 67, 216}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields * 2 + c.latLong);
        screen.FieldsBar()->SetNumberOfFields(c.fields);
        if (c.latLong)
            screen.OnShowLatLong();
        else
            screen.OnHideLatLong();
        for (int i = 0; i < 150; ++i)
            Tap(Qt::Key_Up);
        EXPECT_EQ(provider().KeypadCursor().y(), c.top);
        for (int i = 0; i < 150; ++i)
            Tap(Qt::Key_Down);
        EXPECT_EQ(provider().KeypadCursor().y(), c.bottom);
        for (int i = 0; i < 150; ++i)
            Tap(Qt::Key_Left);
        EXPECT_EQ(provider().KeypadCursor().x(), 9);
    }
}

TEST_F(KeypadRegularMapScreenTest, EditingFieldsArrowsMoveBetweenThemAndEscapeLeaves)
{
    extras_.fieldCount = 4;
    MapRegularScreen& screen = MakeScreen();
    emit flow_->EditNavFields();
    ASSERT_TRUE(screen.IsEditingFields());
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(screen.FieldsBar()->isAncestorOf(first));

    Tap(Qt::Key_Right);
    QWidget* second = QApplication::focusWidget();
    EXPECT_NE(second, first);
    EXPECT_TRUE(screen.FieldsBar()->isAncestorOf(second));
    EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 0);
    clock_.Advance(3000);
    EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 0);
    EXPECT_TRUE(Text("txtLatLon").isEmpty());

    // Plus and minus stay with the map: the base's jumps to the first or last control never run.
    Tap(Qt::Key_Minus);
    Tap(Qt::Key_Plus);
    EXPECT_EQ(QApplication::focusWidget(), second);

    Tap(Qt::Key_Escape);
    EXPECT_FALSE(screen.IsEditingFields());
    EXPECT_EQ(flow_->Calls("OnPressBack"), 0);
    EXPECT_EQ(QApplication::focusWidget(), Child<CvnMapControl>("cvnMapControl"));

    // The menu keys leave the editing too.
    emit flow_->EditNavFields();
    Tap(Qt::Key_F1);
    EXPECT_FALSE(screen.IsEditingFields());
    EXPECT_EQ(flow_->Calls("OnContextMenu"), 1);
}

// ---- Pictures.

// A bubble and a bar over a scripted object.
class ScriptedObject : public IMapQuickInfo {
public:
    QString GetName() override { return QStringLiteral("Harbour"); }
    unsigned GetBearingSector() override { return 2; }
    int GetReverseBearing() override { return 270; }
    QString GetDistanceBetweenText() override { return QStringLiteral("420 m"); }
    QString GetCoordinateText1() override { return QStringLiteral("5206751"); }
    QString GetCoordinateText2() override { return QStringLiteral("424749"); }
    QString GetCoordinateText3() override { return QStringLiteral("32T"); }
    QPoint GetScreenPoint() override { return point; }
    int GetQuickInfoMode() override { return 1; }
    QPoint point{100, 150};
};

TEST_F(RegularMapScreenTest, PicturesOfTheMapFollowingTheFixesAndOfTheOverlays)
{
    QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR));
    extras_.fieldCount = 2;
    // The compass overlay would hide most of the map.
    extras_.compassShown = false;
    MapRegularScreen& screen = MakeScreen();

    // A point deep in the sea at the first fix, found again where the view puts it after
    // each later fix; the position arrow stands at the view's cursor point.
    // South of the centre, so that the sea shows above the bar; each later fix further south.
    const double steps[][2] = {{0.0, -0.010}, {0.001, -0.011}, {0.002, -0.012}};
    Fix(kTownLongitude + steps[0][0], kTownLatitude + steps[0][1]);
    QImage shown = Shown(screen);
    QPoint sea;
    for (int y = 40; y < 260 && sea.isNull(); y += 2) {
        for (int x = 10; x < 170 && sea.isNull(); x += 2) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = PixelOf(shown, QPoint(x + dx, y + dy)) == kSeaColour;
            if (all)
                sea = QPoint(x, y);
        }
    }
    ASSERT_FALSE(sea.isNull()) << "no sea on the map";
    double seaPosition[3] = {0.0, 0.0, 0.0};
    draw().ScreenToGeo(seaPosition, sea.x(), sea.y());

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Fix(kTownLongitude + steps[i][0], kTownLatitude + steps[i][1]);
        shown = Shown(screen);
        EnginePoint seaNow;
        draw().GeoToScreen(&seaNow, seaPosition[0], seaPosition[1]);
        ASSERT_TRUE(QRect(0, 20, 180, 250).contains(seaNow.x, seaNow.y)) << seaNow.x << "," << seaNow.y;
        EXPECT_EQ(PixelOf(shown, QPoint(seaNow.x, seaNow.y)), kSeaColour);
        EnginePoint here;
        draw().GeoToScreen(&here, kTownLongitude + steps[i][0], kTownLatitude + steps[i][1]);
        const QPoint cursor = provider().GetCursorPoint();
        // The view keeps the position on its cursor point, to the renderer's few pixels.
        EXPECT_LE(std::abs(here.x - cursor.x()) + std::abs(here.y - cursor.y()), 6)
            << here.x << "," << here.y << " " << cursor.x() << "," << cursor.y();
        // The arrow: pixels of none of the map's colours around the cursor point.
        int arrow = 0;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                const uint16_t pixel = PixelOf(shown, cursor + QPoint(dx, dy));
                arrow += pixel != kSeaColour && pixel != kLandColour && pixel != kLineColour ? 1 : 0;
            }
        EXPECT_GT(arrow, 40);
        SaveScreen(screen, QStringLiteral("MapRegularScreen_fix%1").arg(i + 1));
    }

    for (int count : {0, 2, 4}) {
        screen.FieldsBar()->SetNumberOfFields(count);
        SaveScreen(screen, QStringLiteral("MapRegularScreen_fields%1").arg(count));
    }

    emit flow_->PanModeStarted();
    screen.SetLatLonText(QStringLiteral("47.01000\u00B0 N / 8.01000\u00B0 E"));
    SaveScreen(screen, QStringLiteral("MapRegularScreen_panned"));
    emit flow_->PanModeEnded();

    ScriptedObject object;
    auto* control = Child<CvnMapControl>("cvnMapControl");
    auto* bubble = new PointOnMapPopUp(control);
    bubble->SetQuickInfo(&object);
    bubble->show();
    EXPECT_EQ(bubble->pos(), object.point - bubble->Offset());
    SaveScreen(screen, QStringLiteral("MapRegularScreen_bubble"));
    delete bubble;

    auto* bar = new QuickInfoBarPoint(control);
    bar->SetQuickInfo(&object);
    bar->show();
    EXPECT_EQ(bar->pos(), QPoint(0, 20));
    SaveScreen(screen, QStringLiteral("MapRegularScreen_bar"));
    delete bar;
}

}  // namespace
