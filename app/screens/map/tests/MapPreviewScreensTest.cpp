// The preview, area, view and controls screens over the town: the flow's map signals forwarded
// only while shown, the preview's texts, icon, area and Go button, the route options following
// the map display state, the live area of the active track, Return and the cursor at rest on the
// view screen, and the controls screen's dashboard picture and taps.
#include "MapScreenDrive.h"
#include "MapObjectPopUps.h"

#include "CvnIcon.h"
#include "CvnMapControl.h"
#include "CvnPushButton.h"
#include "FakeUnitFormatter.h"
#include "ICommonSettings.h"
#include "IRoutePreviewInfo.h"
#include "MapPreviewScreens.h"
#include "SettingsAccessors.h"
#include "SettingsServices.h"

#include <QAbstractButton>
#include <QPainter>
#include <QSignalSpy>

namespace {

using namespace mapscreentest;
using cvnLayoutHostTesting::Shows;

// The route manager's preview of one route, as the test sets it; each connect delivers the
// current value at once.
class ScriptedPreview : public QObject, public IRoutePreviewInfo {
    Q_OBJECT
public:
    bool ConnectDistance(QObject* receiver, const char* slot) override
    {
        return Join(SIGNAL(sigDistance(QString)), receiver, slot, [this] { emit sigDistance(distance); });
    }
    bool ConnectAddInfo(QObject* receiver, const char* slot) override
    {
        return Join(SIGNAL(sigAddInfo(QString)), receiver, slot, [this] { emit sigAddInfo(addInfo); });
    }
    bool ConnectDescription(QObject* receiver, const char* slot) override
    {
        return Join(SIGNAL(sigDescription(QString)), receiver, slot, [this] { emit sigDescription(description); });
    }
    bool ConnectName(QObject* receiver, const char* slot) override
    {
        return Join(SIGNAL(sigName(QString)), receiver, slot, [this] { emit sigName(name); });
    }
    bool ConnectDestIcon(QObject* receiver, const char* slot, int width, int height) override
    {
        iconSize = QSize(width, height);
        return Join(SIGNAL(sigDestIcon(QPixmap)), receiver, slot, [this] { emit sigDestIcon(icon); });
    }

    QString distance = QStringLiteral("7.1 mi");
    QString addInfo = QStringLiteral("+1457 ft");
    QString description = QStringLiteral("Quay 3, Old Harbour");
    QString name = QStringLiteral("Harbour Inn");
    QPixmap icon;
    QSize iconSize;
    int Receivers(const char* signal) const { return receivers(signal); }

signals:
    void sigDistance(QString text);
    void sigAddInfo(QString text);
    void sigDescription(QString text);
    void sigName(QString text);
    void sigDestIcon(QPixmap icon);

private:
    template <class Deliver>
    bool Join(const char* signal, QObject* receiver, const char* slot, Deliver deliver)
    {
        if (!connect(this, signal, receiver, slot))
            return false;
        deliver();
        return true;
    }
};

// A picture no layout uses: a red square.
QPixmap RedIcon(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::red);
    return picture;
}

std::vector<Forwarded> MapSignals(TestMapFlow* flow)
{
    return {
        {[flow] { emit flow->MapClicked(QPoint(30, 40)); }, "OnPanScreenClick"},
        {[flow] { emit flow->MapLongPress(QPoint(50, 60)); }, "OnPanScreenLongClick"},
    };
}

// Pans the map away from the position, as a drag would.
#define PAN_AWAY(offset)                                                           \
    do {                                                                           \
        provider().CenterOn(kTownLongitude + (offset), kTownLatitude, 12.0);       \
        provider().update();                                                       \
        ASSERT_TRUE(provider().IsPanMode());                                       \
    } while (false)

// ---- Preview.

class MapPreviewScreenTest : public MapScreenDrive<MapPreviewScreen> {
protected:
    void SetUp() override
    {
        MapScreenDrive::SetUp();
        SetMapDisplayStateSource([this] { return displayState_; });
        flow_->preview = &preview_;
    }
    void TearDown() override
    {
        SetMapDisplayStateSource({});
        MapScreenDrive::TearDown();
    }
    // Which of the widgets that an area's preview switches show.
    std::vector<bool> AreaSwitches() const
    {
        return {Visible("btnGo"), Visible("iconLatLong"), Visible("addressBkg"), Visible("iconArea")};
    }

    int displayState_ = 1;
    ScriptedPreview preview_;
};
using KeypadMapPreviewScreenTest = Keypad<MapPreviewScreenTest>;

TEST_F(MapPreviewScreenTest, ShowsForwardTheMapOnceAndItsButtonsReachTheFlow)
{
    MakeScreen();
    ShowRepeatedly();
    QSignalSpy canceled(flow_, &TestMapFlow::MapCanceled);
    // Go is the preview's own button; a tap starts the route once.
    ASSERT_TRUE(Visible("btnGo"));
    Click("btnGo");
    Click("btnRouteOptions");
    Click("btnBack");
    EXPECT_EQ(flow_->Calls("OnPreviewGoClicked"), 1);
    EXPECT_EQ(flow_->Calls("OnRouteOptions"), 1);
    EXPECT_EQ(flow_->Calls("OnClosePreview"), 1);
    EXPECT_EQ(canceled.count(), 1);
    ExpectForwardedOnceThenNot(MapSignals(flow_));
}

TEST_F(MapPreviewScreenTest, TheProvidersTextsAndIconFillTheirBoxes)
{
    preview_.icon = RedIcon(QSize(25, 22));
    MapPreviewScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    EXPECT_EQ(Text("txtDistance"), preview_.distance);
    EXPECT_EQ(Text("txtAddInfo"), preview_.addInfo);
    EXPECT_EQ(Text("Name"), preview_.name);
    EXPECT_EQ(Text("Description"), preview_.description);
    EXPECT_TRUE(Visible("iconLatLong"));
    EXPECT_TRUE(Visible("addressBkg"));
    EXPECT_TRUE(Visible("Name"));
    // The icon is made at the size of the layout's.
    auto* destIcon = Child<CvnIcon>("destIcon");
    ASSERT_NE(destIcon, nullptr);
    EXPECT_EQ(preview_.iconSize, QSize(25, 22));
    EXPECT_EQ(destIcon->image().toImage(), preview_.icon.toImage());
    EXPECT_TRUE(Shows(screen.DefaultDestIcon(), ":/Icons/i_PaneBtn_DestinationIcon.mif"));
    // A route preview shows no area.
    EXPECT_FALSE(Visible("iconArea"));
    SaveScreen(screen, QStringLiteral("MapPreviewScreen_route"));

    // Changes as the route calculation reports them.
    emit preview_.sigDistance(QStringLiteral("12 mi"));
    emit preview_.sigDescription(QString());
    emit preview_.sigName(QString());
    emit preview_.sigDestIcon(QPixmap());
    EXPECT_EQ(Text("txtDistance"), QStringLiteral("12 mi"));
    EXPECT_FALSE(Visible("addressBkg"));
    EXPECT_FALSE(Child("Name")->isVisibleTo(Child("addressBkg")));
    EXPECT_EQ(Text("Name"), QString());
    EXPECT_TRUE(Shows(destIcon->image(), ":/Icons/i_PaneBtn_DestinationIcon.mif"));
    emit preview_.sigDescription(QStringLiteral("Pier"));
    EXPECT_TRUE(Visible("addressBkg"));
    EXPECT_EQ(Text("Description"), QStringLiteral("Pier"));

    // A new layout asks again and is delivered once per change.
    screen.UnloadLayout();
    screen.EnsureLayout();
    Settle();
    EXPECT_EQ(Text("txtDistance"), preview_.distance);
    EXPECT_EQ(preview_.Receivers(SIGNAL(sigDistance(QString))), 1);
    EXPECT_EQ(preview_.Receivers(SIGNAL(sigDestIcon(QPixmap))), 1);
}

TEST_F(MapPreviewScreenTest, AnAreaReplacesTheRouteTextsAndGoUntilReset)
{
    MapPreviewScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    const std::vector<bool> route = {true, true, true, false};
    ASSERT_EQ(AreaSwitches(), route);
    screen.ShowArea(QString(), QString());
    EXPECT_EQ(AreaSwitches(), route);

    screen.ShowArea(QStringLiteral("2.4 ha"), QString());
    EXPECT_EQ(AreaSwitches(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Text("txtAreaValue"), QStringLiteral("2.4 ha"));
    screen.ShowArea(QStringLiteral("3.1 ha"), QStringLiteral("812 m"));
    EXPECT_EQ(Text("txtAreaValue"), QStringLiteral("3.1 ha"));
    EXPECT_EQ(Text("txtPerimeterValue"), QStringLiteral("812 m"));
    SaveScreen(screen, QStringLiteral("MapPreviewScreen_area"));

    // Kept over a new layout.
    screen.UnloadLayout();
    screen.EnsureLayout();
    Settle();
    EXPECT_EQ(AreaSwitches(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Text("txtPerimeterValue"), QStringLiteral("812 m"));

    // Back to a route: Go again, no area; the next route's texts bring their boxes back.
    screen.ResetPreview();
    EXPECT_TRUE(Visible("btnGo"));
    EXPECT_FALSE(Visible("iconArea"));
    emit preview_.sigDistance(QStringLiteral("1 mi"));
    emit preview_.sigDescription(QStringLiteral("Pier"));
    EXPECT_EQ(AreaSwitches(), route);
    screen.UnloadLayout();
    screen.EnsureLayout();
    Settle();
    EXPECT_EQ(AreaSwitches(), route);
}

TEST_F(MapPreviewScreenTest, TheMapDisplayStateSwitchesRouteOptionsAndTheBottomBar)
{
    displayState_ = 0;
    MapPreviewScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    auto* bottom = Child<CvnIcon>("panelBottom");
    ASSERT_NE(bottom, nullptr);
    const struct {
        int state;
        bool options;
        const char* picture;
    } cases[] = {
        {0, false, ":/Bkgd/bkgd_Map_Control_BottomLeftOnly2.mif"},
        {1, true, ":/Bkgd/bkgd_Map_Control_Bottom.mif"},
        {7, true, ":/Bkgd/bkgd_Map_Control_Bottom.mif"},
        {0, false, ":/Bkgd/bkgd_Map_Control_BottomLeftOnly2.mif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        displayState_ = c.state;
        screen.hide();
        screen.show();
        Settle();
        EXPECT_EQ(screen.MapDisplayState(), c.options);
        EXPECT_EQ(Visible("btnRouteOptions"), c.options);
        // The stand-in set may lack a picture: then the bar is as empty as the picture.
        EXPECT_EQ(bottom->image().toImage(), QPixmap(QLatin1String(c.picture)).toImage());
        EXPECT_EQ(Shows(bottom->image(), ":/Bkgd/bkgd_Map_Control_Bottom.mif"), c.options);
    }
    SaveScreen(screen, QStringLiteral("MapPreviewScreen_noRouteOptions"));
}

TEST_F(KeypadMapPreviewScreenTest, ReturnStartsTheRouteAndGoStaysHidden)
{
    MapPreviewScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    EXPECT_FALSE(Visible("btnGo"));
    EXPECT_FALSE(Visible("iconArea"));
    ExpectReturnOncePerPress("OnPreviewGoClicked");

    // Neither the flow's layout of the screen nor a reset shows it.
    screen.SetLatLongAndGoVisible(false, true);
    EXPECT_FALSE(Visible("btnGo"));
    screen.ResetPreview();
    EXPECT_FALSE(Visible("btnGo"));
    SaveScreen(screen, QStringLiteral("MapPreviewScreen_keypad"));
}

// ---- Area.

class MapAreaScreenTest : public MapScreenDrive<MapAreaScreen> {};

TEST_F(MapAreaScreenTest, ShowsFollowTheActiveTrackAndBackEndsPanModeUntilHidden)
{
    MapAreaScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    ShowRepeatedly();
    emit provider().ActiveTrackAreaPerimeterChanged(QStringLiteral("1.2 ha"), QStringLiteral("450 m"));
    EXPECT_EQ(Text("txtAreaValue"), QStringLiteral("1.2 ha"));
    EXPECT_EQ(Text("txtPerimeterValue"), QStringLiteral("450 m"));
    SaveScreen(screen, QStringLiteral("MapAreaScreen_track"));

    PAN_AWAY(0.01);
    Click("btnBack");
    EXPECT_FALSE(provider().IsPanMode());
    EXPECT_EQ(flow_->Calls("OnMapAfterMapAreaScreen"), 1);
    Click("btnContextMenu");
    EXPECT_EQ(flow_->Calls("OnContextMenu"), 1);
    ExpectForwardedOnceThenNot(MapSignals(flow_));

    emit provider().ActiveTrackAreaPerimeterChanged(QStringLiteral("9 ha"), QStringLiteral("9 km"));
    EXPECT_EQ(Text("txtAreaValue"), QStringLiteral("1.2 ha"));
    PAN_AWAY(0.02);
    qobject_cast<QAbstractButton*>(Child("btnBack"))->click();
    EXPECT_TRUE(provider().IsPanMode());
    EXPECT_EQ(flow_->Calls("OnMapAfterMapAreaScreen"), 2);
}

// ---- View.

class MapViewScreenTest : public MapScreenDrive<MapViewScreen> {};
using KeypadMapViewScreenTest = Keypad<MapViewScreenTest>;

TEST_F(MapViewScreenTest, ShowsForwardTheMapAndItsOwnSignalsOnce)
{
    MapViewScreen& screen = MakeScreen();
    EXPECT_FALSE(Visible("iconLatLong"));
    ShowRepeatedly();
    QSignalSpy canceled(flow_, &TestMapFlow::MapCanceled);
    PAN_AWAY(0.01);
    Click("btnBack");
    EXPECT_FALSE(provider().IsPanMode());
    EXPECT_EQ(canceled.count(), 1);
    Click("btnContextMenu");
    EXPECT_EQ(flow_->Calls("OnContextMenu"), 1);

    std::vector<Forwarded> cases = MapSignals(flow_);
    cases.push_back({[&] { emit screen.ShowQuickInfo(QPoint(70, 80)); }, "OnPanScreenClick"});
    cases.push_back({[&] { emit screen.HideQuickInfo(); }, "OnHidePopups"});
    cases.push_back({[&] { emit screen.ShowDetail(); }, "OnDetailsClicked"});
    ExpectForwardedOnceThenNot(cases);

    PAN_AWAY(0.02);
    qobject_cast<QAbstractButton*>(Child("btnBack"))->click();
    EXPECT_TRUE(provider().IsPanMode());
    EXPECT_EQ(canceled.count(), 2);
}

TEST_F(KeypadMapViewScreenTest, ReturnAsksForDetailsOnlyOverAPopUp)
{
    MapViewScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    Tap(Qt::Key_Return);
    EXPECT_EQ(flow_->Calls("OnDetailsClicked"), 0);
    // Return does not hide the pop-ups; the other keys do.
    EXPECT_EQ(flow_->Calls("OnHidePopups"), 0);

    auto* bubble = new PointOnMapPopUp(Child<CvnMapControl>("cvnMapControl"));
    bubble->show();
    Key(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(flow_->Calls("OnDetailsClicked"), 0);
    Tap(Qt::Key_Return);
    EXPECT_EQ(flow_->Calls("OnDetailsClicked"), 1);
    SaveScreen(screen, QStringLiteral("MapViewScreen_bubble"));
    delete bubble;
}

TEST_F(KeypadMapViewScreenTest, TheCursorAtRestAsksForTheQuickInformation)
{
    FakeUnitFormatter formatter;
    MapViewScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    Key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(flow_->Calls("OnHidePopups"), 1);
    Key(QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(flow_->Calls("OnHidePopups"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Right);
    ASSERT_NO_FATAL_FAILURE(ExpectFirstQuickInfoAfterRest(2000));
    screen.SetLatLongAndGoVisible(true, false);
    SaveScreen(screen, QStringLiteral("MapViewScreen_cursor"));

    // A press within the time stops it.
    Tap(Qt::Key_Down);
    clock_.Advance(1500);
    Key(QEvent::KeyPress, Qt::Key_Up);
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    screen.hide();
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 1);
}

// ---- Controls.

class MapControlsScreenTest : public MapScreenDrive<MapControlsScreen> {
protected:
    void SetUp() override
    {
        MapScreenDrive::SetUp();
        GetSettingsRef();
        settings_ = GetCommonSettings();
        ASSERT_NE(settings_, nullptr);
        flow_->commonSettings = settings_;
    }
    void TearDown() override
    {
        MapScreenDrive::TearDown();
        ReleaseSettingsRef();
    }
    // A tap where a finger lands: on the widget there, mouse events passing where it lets them.
    void TapAt(QPoint point)
    {
        QWidget* target = screen_->childAt(point);
        if (target == nullptr)
            target = screen_;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(screen_, point));
        Settle();
    }

    ICommonSettings* settings_ = nullptr;
};

TEST_F(MapControlsScreenTest, TheDashboardButtonShowsTheOpeningPage)
{
    MapControlsScreen& screen = MakeScreen();
    auto* button = Child<CvnPushButton>("btnDashBoard");
    ASSERT_NE(button, nullptr);
    const struct {
        int position;
        const char* normal;
        const char* pressed;
    } cases[] = {
        {0, ":/Icons/i_Map_RoadCompass.mif", ":/Icons/i_Map_RoadCompass_h.mif"},
        {1, ":/Icons/i_Map_Compass.mif", ":/Icons/i_Map_Compass_h.mif"},
        {2, ":/Icons/i_Map_Dashboard.mif", ":/Icons/i_Map_Dashboard_h.mif"},
        {3, ":/Icons/i_Map_Profiles.mif", ":/Icons/i_Map_Profiles_h.mif"},
        {4, ":/Icons/i_Map_Satellite.mif", ":/Icons/i_Map_Satellite_h.mif"},
        {5, ":/Icons/i_Map_DataFieldsOnly.mif", ":/Icons/i_Map_DataFieldsOnly_h.mif"},
        {6, ":/Icons/i_Map_StripCompass.mif", ":/Icons/i_Map_StripCompass_h.mif"},
        {7, ":/Icons/i_Map_Barometer.mif", ":/Icons/i_Map_Barometer_h.mif"},
        {8, ":/Icons/i_Map_Altimeter.mif", ":/Icons/i_Map_Altimeter_h.mif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        settings_->SetDashIconPos(c.position);
        screen.hide();
        screen.show();
        Settle();
        EXPECT_EQ(MapControlsScreen::DashboardPicture(c.position, false), std::string(c.normal));
        EXPECT_EQ(MapControlsScreen::DashboardPicture(c.position, true), std::string(c.pressed));
        // The stand-in set has the layout's pictures only: the others show as empty as they are.
        EXPECT_EQ(button->normal().toImage(), QPixmap(QLatin1String(c.normal)).toImage());
        EXPECT_EQ(button->pressed().toImage(), QPixmap(QLatin1String(c.pressed)).toImage());
        EXPECT_EQ(Shows(button->normal(), ":/Icons/i_Map_Dashboard.mif"), c.position == 2);
    }
    // Other values keep the pictures of a fresh layout.
    for (int position : {9, -1, 1000}) {
        SCOPED_TRACE(position);
        settings_->SetDashIconPos(position);
        screen.UnloadLayout();
        screen.hide();
        screen.show();
        Settle();
        button = Child<CvnPushButton>("btnDashBoard");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(Shows(button->normal(), ":/Icons/i_Map_Dashboard.mif"));
        EXPECT_TRUE(Shows(button->pressed(), ":/Icons/i_Map_Dashboard_h.mif"));
        EXPECT_EQ(MapControlsScreen::DashboardPicture(position, false), nullptr);
    }
}

TEST_F(MapControlsScreenTest, ATapOnTheMapReturnsAndTheButtonsReachTheFlow)
{
    settings_->SetDashIconPos(4);
    MapControlsScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    SaveScreen(screen, QStringLiteral("MapControlsScreen_shown"));
    QSignalSpy clicked(&screen, &MapControlsScreen::clicked);
    // On the open map and on the compass over it.
    TapAt(QPoint(40, 100));
    TapAt(QPoint(120, 200));
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(flow_->Calls("OnControlsScreenClick"), 2);

    const struct {
        const char* button;
        const char* slot;
    } cases[] = {
        {"btnDashBoard", "OnDashBoard"},
        {"btnOneTouch", "OnOneTouch"},
        {"btnMain", "OnMainMenu"},
        {"btnContextMenu", "OnContextMenu"},
    };
    for (const auto& c : cases) {
        Click(c.button);
        EXPECT_EQ(flow_->Calls(c.slot), 1) << c.button;
    }
    EXPECT_EQ(clicked.count(), 2);

    // A new layout: still one answer per tap.
    screen.UnloadLayout();
    screen.EnsureLayout();
    Settle();
    TapAt(QPoint(40, 100));
    EXPECT_EQ(flow_->Calls("OnControlsScreenClick"), 3);
}

}  // namespace

#include "MapPreviewScreensTest.moc"
