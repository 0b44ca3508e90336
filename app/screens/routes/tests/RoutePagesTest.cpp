// The pages of one route and its profile screen over the layouts library and stored routes of a
// real store, driven by taps and keys under an owner that stands in for the route details flow:
// what each page shows of the route (the overview's scroll kept for the same route only, the
// description's edit hint, the options over the device-wide settings of a real settings store
// and hidden without a routing map set, the sort page's state), where the buttons lead, the
// route drawn into the area page by the map flow, and the profile's Back, Return, held arrows
// and repeated updates; screenshots of every page.
#include "CRouteVerticalProfile.h"
#include "CVerticalProfileController.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushRadioButton.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "EventLoopWait.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "RouteDetailPages.h"
#include "RouteInfoStub.h"
#include "RouteVPScreen.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SettingsServices.h"
#include "UIFlowMngr.h"
#include "cvnCSettingValue.h"
#include "cvnComboChoiceFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnPageSteps.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsStoreStart.h"
#include "cvnSimpleGraphView.h"
#include "cvnTestUserStore.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace routepagestest {

using Log = std::vector<std::string>;

// The route details flow's side: the objects it hands out and every slot a page reaches.
class RouteOwner : public QWidget {
    Q_OBJECT
public:
    explicit RouteOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    Routes::IRouteDataPtr route;
    IRouteVerticalProfile_Ptr profile;
    RouteManager::IRoutePtr drawn;
    Routes::IRoutesSSManagerPtr sortState;
    Log log;
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& line : log)
            n += line == call ? 1 : 0;
        return n;
    }

    Q_INVOKABLE void QueryInterface(Routes::IRouteDataPtr* out) { *out = route; }
    Q_INVOKABLE void QueryInterface(IRouteVerticalProfile_Ptr* out) { *out = profile; }
    Q_INVOKABLE void QueryInterface(RouteManager::IRoutePtr* out) { *out = drawn; }
    Q_INVOKABLE void QuerySSInterface(Routes::IRoutesSSManagerPtr* out) { *out = sortState; }

signals:
    void sigRouteIconChanged(const Routes::IRouteDataInfo* route);

public slots:
    void OnDDEClicked() { log.push_back("OnDDEClicked"); }
    void OnDescriptionClicked() { log.push_back("OnDescriptionClicked"); }
    void OnPointsClicked() { log.push_back("OnPointsClicked"); }
    void OnVerticalProfile() { log.push_back("OnVerticalProfile"); }
    void OnAreaCalcClicked() { log.push_back("OnAreaCalcClicked"); }
    void OnPicturesClicked() { log.push_back("OnPicturesClicked"); }
    void OnOptionsClicked() { log.push_back("OnOptionsClicked"); }
    void OnDetailsMenuClicked() { log.push_back("OnDetailsMenuClicked"); }
    void OnBackButton() { log.push_back("OnBackButton"); }
    void OnGo() { log.push_back("OnGo"); }
    void OnMap() { log.push_back("OnMap"); }
    void OnBackFromSubscreen() { log.push_back("OnBackFromSubscreen"); }
    void OnEditDescription() { log.push_back("OnEditDescription"); }
    void OnBackFromAreaScreen() { log.push_back("OnBackFromAreaScreen"); }
    void OnGoFromAreaScreen() { log.push_back("OnGoFromAreaScreen"); }
    void OnMenuFromAreaScreen() { log.push_back("OnMenuFromAreaScreen"); }
    void OnMapFromAreaScreen() { log.push_back("OnMapFromAreaScreen"); }
    void OnRouteDelete() { log.push_back("OnRouteDelete"); }
    void OnShowGlobalOptions() { log.push_back("OnShowGlobalOptions"); }
    void OnContextMenu() { log.push_back("OnContextMenu"); }
    void OnBackFromSortClick() { log.push_back("OnBackFromSortClick"); }
    void OnShowFavorites() { log.push_back("OnShowFavorites"); }
    void OnShowAll() { log.push_back("OnShowAll"); }
    void OnSortByNearest() { log.push_back("OnSortByNearest"); }
    void OnSortByDate() { log.push_back("OnSortByDate"); }
    void OnSortByName() { log.push_back("OnSortByName"); }
    void OnSearchByName() { log.push_back("OnSearchByName"); }
    void OnRouteIconChange() { log.push_back("OnRouteIconChange"); }
    void OnRouteNameChange() { log.push_back("OnRouteNameChange"); }
};

// The map flow ("MapFlow" / "MainMapFlow"): the area drawings it is asked for.
class RecordingMapFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingMapFlow(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void BeginShowRouteAreaOnMap(RouteManager::IRoutePtr route, QWidget* widget)
    {
        m_log->push_back(std::string("map: area ") + (route ? "route" : "null") + " in " +
                         (widget != nullptr ? widget->objectName().toStdString() : std::string("null")));
    }

private:
    Log* m_log;
};

// A route whose icon the flow announces changed: each icon drawn in the colour.
class IconRoute final : public routetest::RouteInfoStub {
public:
    QString GetName() override { return QStringLiteral("Icon"); }
    QPixmap GetIcon(int width, int height) override
    {
        QPixmap icon(qMax(width, 1), qMax(height, 1));
        icon.fill(Qt::magenta);
        return icon;
    }
};

// The route manager's object of the route, as the flow hands it to the map.
class DrawnRoute final : public RouteManager::IRoute {
public:
    int GetPointCount() const override { return 3; }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    int GetCurrentPointIndex() const override { return 0; }
};

struct Pt {
    double lat, lon, ele;
    const char* name;
};

using Base = cvnScreensTesting::PageSteps<
    cvnCommonScreensTesting::ComboChoiceTest<cvnCommonScreensTesting::MainFramePopupTest>>;

class RoutePagesTest : public Base {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(ProductConfig::kSelectedModelKind);
        ProductConfig::GetModelKind();
        Base::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        qRegisterMetaType<RouteManager::IRoutePtr>("RouteManager::IRoutePtr");
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store_->Open(&error)) << error.toStdString();
        Routes::CreateRoutesDataManager(routes_);
        ASSERT_TRUE(routes_);
        SetMapDisplayStateSource([this] { return mapState_; });
        RegisterFlowFactory(QStringLiteral("MapFlow"), [this]() -> UIFlowMngr* { return new RecordingMapFlow(&owner_->log); });
        owner_ = new RouteOwner(frame_);
        owner_->show();
        ridge_ = Store(QStringLiteral("Ridge Walk"), QStringLiteral("  Along the ridge to the hut  "),
                       {{46.5, 7.25, 500.0, "Start"}, {46.51, 7.26, 520.0, "Col"}, {46.52, 7.27, 560.0, "Hut"}});
        empty_ = Store(QStringLiteral("Empty Loop"), QString(), {});
        owner_->route = ridge_;
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& page : pages_)
            delete page.data();
        pages_.clear();
        delete owner_;
        owner_ = nullptr;
        if (UIFlowMngr* map = FindFlow(QString(), QStringLiteral("MainMapFlow")))
            delete map;
        RegisterFlowFactory(QStringLiteral("MapFlow"), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMapDisplayStateSource({});
        ridge_.reset();
        empty_.reset();
        routes_.reset();
        store_.reset();
        if (settingsStore_ != nullptr) {
            ReleaseSettingsRef();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            providertest::BusManager().Shutdown();
            cvnSavedSettingsComponent::DestroyInstance();
            cvnSavedSettingsComponent::SetNameResolver(nullptr);
            settingsStore_ = nullptr;
        }
        Base::TearDown();
        ProductConfig::ResetForTest();
    }

    Routes::IRouteDataPtr Store(const QString& name, const QString& description, const std::vector<Pt>& points)
    {
        Routes::IRouteDataPtr route = routes_->CreateObject();
        for (const Pt& p : points)
            EXPECT_TRUE(route->InsertPoint(route->CreatePoint(p.lat, p.lon, p.ele, QString::fromUtf8(p.name)), -1));
        route->SetName(name);
        route->SetComment(description);
        EXPECT_TRUE(route->Save()) << name.toStdString();
        // As a list hands it out: read back from the store.
        Routes::IRouteDataPtr stored = routes_->GetObject(route->GetId());
        EXPECT_TRUE(stored) << name.toStdString();
        return stored;
    }

    // The settings store with the routing method and vehicle routing, read by the common settings.
    void OpenSettings(int method, int vehicle)
    {
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &settingsStore_));
        StoreSetting(SettingsSchema::Key::ROUTING_METHOD, method);
        StoreSetting(SettingsSchema::Key::VEHICLE_ROUTING, vehicle);
        GetSettingsRef();
        ICommonSettings* settings = GetCommonSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(providertest::ProcessUntil(
            [&] { return settings->GetRoutingMethod() == method && settings->GetVehicleRouting() == vehicle; }));
    }
    void StoreSetting(int key, int value)
    {
        ASSERT_EQ(settingsStore_->SetValue(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(int32_t{value})), 0);
    }
    int StoredSetting(int key) const
    {
        return settingsStore_->GetValue(SettingsSchema::CurrentSettingId(key)).GetInt();
    }

    template <typename Page>
    Page* Open()
    {
        auto* page = new Page(owner_, owner_);
        pages_.push_back(page);
        page->setGeometry(0, 0, 240, 320);
        page->show();
        RunEvents();
        return page;
    }
    void Tap(QWidget* page, const char* name)
    {
        auto* widget = page->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->isVisibleTo(page)) << name;
        // A text area takes its taps on its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            widget = area->viewport();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        RunEvents();
    }
    QString FirstPointDistance() const
    {
        return ridge_->GetPoints()->GetPoint(0)->GetPositionInfo()->GetDistanceText();
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Routes::IRoutesDataManagerPtr routes_;
    Routes::IRouteDataPtr ridge_;
    Routes::IRouteDataPtr empty_;
    RouteOwner* owner_ = nullptr;
    std::vector<QPointer<QWidget>> pages_;
    cvnSavedSettingsComponent* settingsStore_ = nullptr;
    int mapState_ = 1;
};

TEST_F(RoutePagesTest, TheOverviewShowsTheRouteAndKeepsItsScrollOnlyForTheSameRoute)
{
    auto* page = Open<RouteDetailsScreen>();
    EXPECT_EQ(RouteDetailsScreen::LastShownRoute(), ridge_->GetId());
    EXPECT_EQ(Text(page, "textName"), QStringLiteral("Ridge Walk"));
    EXPECT_EQ(Text(page, "labelHeight"), ridge_->GetElevationDifferenceText());
    EXPECT_EQ(Text(page, "labelHeight2"), ridge_->GetElevationDifferenceText());
    EXPECT_NE(Text(page, "labelHeight").trimmed(), QStringLiteral("-----"));
    EXPECT_EQ(Text(page, "labelDistance"), FirstPointDistance());
    EXPECT_EQ(Text(page, "labelDistance2"), ridge_->GetLengthText());
    EXPECT_EQ(Text(page, "labelDescription"), QStringLiteral("Along the ridge to the hut"));
    EXPECT_EQ(Text(page, "txtPoints"), ridge_->GetPointCountText());
    EXPECT_EQ(Text(page, "txtArea"), ridge_->GetAreaText());
    Save(page, "RouteDetailsScreen_route");

    // The user scrolled down; the flow refreshes the same route: the position stays.
    auto* area = page->findChild<CvnScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_NE(area, nullptr);
    // The column fits the screen's area; a shorter area gives it something to scroll.
    area->resize(area->width(), 120);
    RunEvents();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QMetaObject::invokeMethod(page, "Update");
    EXPECT_EQ(bar->value(), scrolled);

    // Another route starts at the top; without points its distance keeps the earlier text.
    owner_->route = empty_;
    QMetaObject::invokeMethod(page, "Update");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(RouteDetailsScreen::LastShownRoute(), empty_->GetId());
    EXPECT_EQ(Text(page, "textName"), QStringLiteral("Empty Loop"));
    EXPECT_EQ(Text(page, "labelDistance"), FirstPointDistance());
    EXPECT_EQ(Text(page, "labelDescription"), QString());

    // A second overview of the same route: the shared last route says it is no other route.
    bar->setValue(bar->maximum());
    auto* again = Open<RouteDetailsScreen>();
    EXPECT_EQ(RouteDetailsScreen::LastShownRoute(), empty_->GetId());
    QMetaObject::invokeMethod(page, "Update");
    EXPECT_EQ(bar->value(), scrolled) << "the other page's fill of the same route moved this one";

    // The flow hands out no route: the texts stay.
    owner_->route.reset();
    QMetaObject::invokeMethod(again, "Update");
    EXPECT_EQ(Text(again, "textName"), QStringLiteral("Empty Loop"));
}

TEST_F(RoutePagesTest, TheDataPageShowsTheDistanceToTheRouteOnlyWhenItHasPoints)
{
    auto* page = Open<RouteDDEScreen>();
    EXPECT_EQ(Text(page, "txtDistance"), FirstPointDistance());
    EXPECT_EQ(Text(page, "txtDistanceToolBar"), FirstPointDistance());
    EXPECT_EQ(Text(page, "txtElevationChange"), ridge_->GetElevationDifferenceText());
    EXPECT_EQ(Text(page, "txtElevation"), ridge_->GetElevationDifferenceText());
    Save(page, "RouteDDEScreen_route");

    owner_->route = empty_;
    QMetaObject::invokeMethod(page, "Update");
    EXPECT_EQ(Text(page, "txtDistance"), QString());
    EXPECT_EQ(Text(page, "txtDistanceToolBar"), FirstPointDistance());
    EXPECT_EQ(Text(page, "txtElevation"), empty_->GetElevationDifferenceText());
}

TEST_F(RoutePagesTest, AnEmptyDescriptionShowsTheEditHintOnlyWithTouchAndEveryTextEndsInTwoBreaks)
{
    const QString breaks = QStringLiteral("\n\n");
    const struct {
        const char* name;
        bool emptyRoute;
        bool keypad;
        QString shown;
    } cases[] = {
        {"touch, description", false, false, QStringLiteral("Along the ridge to the hut")},
        {"keypad, description", false, true, QStringLiteral("Along the ridge to the hut")},
        {"touch, empty", true, false, QStringLiteral("[Click here to edit description]")},
        {"keypad, empty", true, true, QString()},
    };
    for (const auto& c : cases) {
        CorvanaControls::SetKeypadNavigation(c.keypad);
        owner_->route = c.emptyRoute ? empty_ : ridge_;
        auto* page = Open<RouteDescriptionScreen>();
        auto* text = page->findChild<CvnTextArea*>(QStringLiteral("txtDescription"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(), c.shown + breaks) << c.name;
        if (!c.keypad && c.emptyRoute)
            Save(page, "RouteDescriptionScreen_hint");
        delete page;
    }
}

TEST_F(RoutePagesTest, TheAreaPageShowsTheFiguresAndHasTheMapFlowDrawTheRouteIntoItsMapWidget)
{
    owner_->drawn = RouteManager::IRoutePtr(new DrawnRoute);
    auto* page = Open<RouteAreaScreen>();
    EXPECT_EQ(Text(page, "lbl_AreaVal"), ridge_->GetAreaText());
    EXPECT_EQ(Text(page, "lbl_PerimeterVal"), ridge_->GetPerimeterText());
    QString cost;
    QString rate;
    ridge_->GetAreaCostTexts(cost, rate);
    EXPECT_EQ(Text(page, "lbl_TotalValue"), cost);
    EXPECT_EQ(Text(page, "lbl_UnitCostVal"), rate);
    Save(page, "RouteAreaScreen_route");
    EXPECT_EQ(owner_->log, Log{"map: area route in MapWidget"});

    // No route object from the flow: nothing is drawn.
    owner_->log.clear();
    owner_->drawn.reset();
    QMetaObject::invokeMethod(page, "Update");
    EXPECT_EQ(owner_->log, Log{});
}

TEST_F(RoutePagesTest, TheOptionsChangeTheDeviceWideRoutingAndShowTheVehicleComboOnlyForVehicles)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettings(0, 2));
    ICommonSettings* settings = GetCommonSettings();
    auto* page = Open<RouteOptionsScreen>();
    EXPECT_EQ(Text(page, "txtWaypointSource"), ridge_->GetFilePath());
    EXPECT_EQ(Rows(page, "cmbRouteMethod"), settings->GetRoutingMethodNames());
    EXPECT_EQ(Rows(page, "cmbRouteVehicle"), settings->GetVehicleRoutingNames());
    EXPECT_TRUE(Visible(page, "cmbRouteMethod"));
    EXPECT_FALSE(Visible(page, "cmbRouteVehicle"));
    EXPECT_EQ(page->findChild<CvnStatusIndicator*>(QStringLiteral("iconOptions"))->status(), 1);
    EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("cmbRouteVehicle"))->currentIndex(), 2);

    // Each method as a person chooses it: the vehicle combo for "Vehicle (On Road)" alone.
    for (int method : {3, 1, 2, 3}) {
        ASSERT_NO_FATAL_FAILURE(Choose(page, "cmbRouteMethod", method));
        EXPECT_EQ(Visible(page, "cmbRouteVehicle"), method == RouteOptionsScreen::kVehicleMethod) << method;
        ASSERT_TRUE(providertest::ProcessUntil([&] { return StoredSetting(SettingsSchema::Key::ROUTING_METHOD) == method; }))
            << method;
    }
    Save(page, "RouteOptionsScreen_vehicle");
    ASSERT_NO_FATAL_FAILURE(Choose(page, "cmbRouteVehicle", 1));
    ASSERT_TRUE(providertest::ProcessUntil([&] { return StoredSetting(SettingsSchema::Key::VEHICLE_ROUTING) == 1; }));
    ASSERT_TRUE(providertest::ProcessUntil([&] { return settings->GetRoutingMethod() == 3; }));

    // A new page shows the stored choice.
    auto* again = Open<RouteOptionsScreen>();
    EXPECT_EQ(again->findChild<QComboBox*>(QStringLiteral("cmbRouteMethod"))->currentIndex(), 3);
    EXPECT_TRUE(Visible(again, "cmbRouteVehicle"));

    // Without a map set that routes: no combo box, and updates leave the settings alone.
    mapState_ = 0;
    StoreSetting(SettingsSchema::Key::ROUTING_METHOD, 1);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return settings->GetRoutingMethod() == 1; }));
    auto* hidden = Open<RouteOptionsScreen>();
    QMetaObject::invokeMethod(hidden, "Update");
    RunEvents();
    EXPECT_FALSE(Visible(hidden, "cmbRouteMethod"));
    EXPECT_FALSE(Visible(hidden, "cmbRouteVehicle"));
    EXPECT_EQ(StoredSetting(SettingsSchema::Key::ROUTING_METHOD), 1);
    EXPECT_EQ(StoredSetting(SettingsSchema::Key::VEHICLE_ROUTING), 1);
    Save(hidden, "RouteOptionsScreen_noRoutingMap");
}

TEST_F(RoutePagesTest, TheSortPageShowsTheSortModeAndTheFilterPageWhoseButtonAsksForTheOther)
{
    Routes::CreateRoutesSSManager(owner_->sortState);
    ASSERT_TRUE(owner_->sortState);
    const struct {
        int sort;
        bool favorites;
        const char* checked;
        const char* page;
        const char* filterButton;
        const char* asked;
    } cases[] = {
        {1, false, "btnNearestSort", "pageAll", "btnShowAll", "OnShowFavorites"},
        {2, true, "btnDateCreatedSort", "pageFavorites", "btnShowFavorites", "OnShowAll"},
        {3, false, "btnNameSort", "pageAll", "btnShowAll", "OnShowFavorites"},
    };
    for (const auto& c : cases) {
        owner_->sortState->SetSortKind(&c.sort);
        owner_->sortState->SetFavoritesOnly(&c.favorites);
        auto* page = Open<RouteSortAndSearchScreen>();
        for (const char* button : {"btnNearestSort", "btnDateCreatedSort", "btnNameSort"})
            EXPECT_EQ(page->findChild<CvnPushRadioButton*>(QLatin1String(button))->isChecked(),
                      std::string(button) == c.checked)
                << c.sort << " " << button;
        auto* stack = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->currentWidget()->objectName().toStdString(), c.page) << c.sort;
        owner_->log.clear();
        Tap(page, c.filterButton);
        EXPECT_EQ(owner_->log, Log{c.asked}) << c.sort;
        if (c.favorites)
            Save(page, "RouteSortAndSearchScreen_favorites");
        delete page;
    }
}

// Every button of every page, tapped: the flow slot it reaches.
TEST_F(RoutePagesTest, EachPagesButtonsAndHeaderReachTheFlow)
{
    struct Tapped {
        const char* button;
        const char* slot;
    };
    auto check = [&](QWidget* page, const char* name, std::initializer_list<Tapped> taps) {
        for (const Tapped& tap : taps) {
            owner_->log.clear();
            Tap(page, tap.button);
            EXPECT_EQ(owner_->log, Log{tap.slot}) << name << " " << tap.button;
        }
        // The header's name and icon, and the flow's notice of a new icon.
        owner_->log.clear();
        auto* header = page->findChild<QWidget*>(QStringLiteral("routeHeaderItem"));
        ASSERT_NE(header, nullptr) << name;
        ASSERT_NE(qobject_cast<RouteHeaderItem*>(header), nullptr) << name;
        for (const char* button : {"btnRouteName", "btnRouteIcon"}) {
            auto* b = header->findChild<QAbstractButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << name;
            b->click();
        }
        RunEvents();
        EXPECT_EQ(owner_->log, (Log{"OnRouteNameChange", "OnRouteIconChange"})) << name;
        IconRoute icon;
        emit owner_->sigRouteIconChanged(&icon);
        auto* image = header->findChild<CvnIcon*>(QStringLiteral("icon"));
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->image().toImage().pixelColor(0, 0), QColor(Qt::magenta)) << name;
    };
    check(Open<RouteDetailsScreen>(), "details",
          {{"buttonDDE", "OnDDEClicked"}, {"buttonDescription", "OnDescriptionClicked"},
           {"buttonPoints", "OnPointsClicked"}, {"buttonVerticalProfile", "OnVerticalProfile"},
           {"buttonAreaCalc", "OnAreaCalcClicked"}, {"btnContextMenu", "OnDetailsMenuClicked"},
           {"btnBack", "OnBackButton"}, {"btnGo", "OnGo"}, {"btnMap", "OnMap"}});
    check(Open<RouteDDEScreen>(), "data",
          {{"btnSubTitle", "OnBackFromSubscreen"}, {"btnBack", "OnBackFromSubscreen"}, {"btnGo", "OnGo"},
           {"btnContextMenu", "OnDetailsMenuClicked"}, {"btnMap", "OnMap"}});
    check(Open<RouteDescriptionScreen>(), "description",
          {{"btnDescription", "OnBackFromSubscreen"}, {"btnBack", "OnBackFromSubscreen"}, {"btnGo", "OnGo"},
           {"btnContextMenu", "OnDetailsMenuClicked"}, {"btnMap", "OnMap"}, {"txtDescription", "OnEditDescription"}});
    check(Open<RouteAreaScreen>(), "area",
          {{"btnBack", "OnBackFromAreaScreen"}, {"btnGo", "OnGoFromAreaScreen"},
           {"btnContextMenu", "OnMenuFromAreaScreen"}, {"btnMap", "OnMapFromAreaScreen"}});
    check(Open<RouteOptionsScreen>(), "options",
          {{"btnSubTitle", "OnBackFromSubscreen"}, {"btnDelete", "OnRouteDelete"},
           {"btnOptions", "OnShowGlobalOptions"}, {"btnBack", "OnBackFromSubscreen"}, {"btnGo", "OnGo"},
           {"btnContextMenu", "OnDetailsMenuClicked"}, {"btnMap", "OnMap"}});
    auto* media = Open<RouteMediaScreen>();
    EXPECT_EQ(Text(media, "textName"), QStringLiteral("Ridge Walk"));
    Save(media, "RouteMediaScreen_route");
    check(media, "media",
          {{"btnBack", "OnBackFromSubscreen"}, {"btnGo", "OnGo"}, {"btnContextMenu", "OnContextMenu"},
           {"btnMap", "OnMap"}});
    auto* sort = Open<RouteSortAndSearchScreen>();
    for (const Tapped& tap : std::initializer_list<Tapped>{{"btnBack", "OnBackFromSortClick"},
                                                           {"btnNearestSort", "OnSortByNearest"},
                                                           {"btnDateCreatedSort", "OnSortByDate"},
                                                           {"btnNameSort", "OnSortByName"},
                                                           {"btnSearch", "OnSearchByName"}}) {
        owner_->log.clear();
        Tap(sort, tap.button);
        EXPECT_EQ(owner_->log, Log{tap.slot}) << "sort " << tap.button;
    }
}

// ---- The profile -------------------------------------------------------------------------

class RouteVPScreenTest : public RoutePagesTest {
protected:
    void SetUp() override
    {
        RoutePagesTest::SetUp();
        if (HasFatalFailure())
            return;
        // Up and down a long climb: many columns for the markers.
        std::vector<Pt> points;
        for (int i = 0; i < 30; ++i)
            points.push_back({46.5 + 0.002 * i, 7.25 + 0.002 * i, 500.0 + 40.0 * (i % 10), "P"});
        hill_ = Store(QStringLiteral("Hill Climb"), QString(), points);
        ASSERT_TRUE(hill_);
        // The records exist once the points are loaded.
        ASSERT_TRUE(hill_->GetPoints());
        ASSERT_NE(hill_->GetPointRecords(), nullptr);
        owner_->route = hill_;
        // The profile's texts go through the process's formatter.
        SetUnitFormatter(&formatter_);
        owner_->profile = std::make_shared<CRouteVerticalProfile>(hill_->GetPointRecords()->GetRecords(), nullptr);
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& page : pages_)
            delete page.data();
        pages_.clear();
        hill_.reset();
        owner_->profile.reset();
        SetUnitFormatter(nullptr);
        RoutePagesTest::TearDown();
    }

    RouteVPScreen* OpenProfile()
    {
        auto* screen = Open<RouteVPScreen>();
        graph_ = screen->findChild<cvnSimpleGraphView*>(QStringLiteral("SimpleGraphView"));
        EXPECT_NE(graph_, nullptr);
        return screen;
    }
    static int Mode(RouteVPScreen* screen) { return static_cast<int>(screen->Controller()->GetMode()); }
    // With keypad navigation: from the sub-title Down enters the graph in panning mode.
    void FocusGraph(RouteVPScreen* screen)
    {
        screen->SetFocusedWidget(screen->findChild<QWidget*>(QStringLiteral("btnSubTitle")));
        Key(screen, Qt::Key_Down);
        ASSERT_EQ(screen->FocusedWidget(), graph_.data());
        ASSERT_EQ(Mode(screen), 1);
    }

    UnitFormatter formatter_;
    Routes::IRouteDataPtr hill_;
    QPointer<cvnSimpleGraphView> graph_;
};

TEST_F(RouteVPScreenTest, ShowsTheProfileAndBackWithAMarkedRangeStaysOnTheScreen)
{
    auto* screen = OpenProfile();
    ASSERT_FALSE(graph_->IsEmpty());
    EXPECT_EQ(Text(screen, "textName"), QStringLiteral("Hill Climb"));
    EXPECT_EQ(Text(screen, "labelElevationChange"), hill_->GetElevationDifferenceText());
    QString length;
    owner_->profile->GetDistanceText(&length);
    EXPECT_FALSE(length.isEmpty());
    EXPECT_EQ(Text(screen, "lbl_LengthVal"), length);
    QString label;
    owner_->profile->GetElevationLabel(&label);
    EXPECT_EQ(Text(screen, "lbl_NetChange"), label);
    Save(screen, "RouteVPScreen_view");

    QSignalSpy back(screen, &RouteVPScreen::BackSignal);
    // A tap on the graph starts panning; the panning bar offers the range selection.
    Tap(screen, "SimpleGraphView");
    EXPECT_EQ(Mode(screen), 1);
    Tap(screen, "btnZoomMode");
    EXPECT_EQ(Mode(screen), 2);
    ASSERT_TRUE(graph_->hasMarkedArea());
    Save(screen, "RouteVPScreen_zoom");
    screen->OnBackButton();
    EXPECT_EQ(back.count(), 0);
    // The bar's Back leaves the zoom mode first, then goes back.
    Tap(screen, "btnBack");
    EXPECT_EQ(Mode(screen), 0);
    EXPECT_EQ(owner_->Count("OnBackFromSubscreen"), 0);
    EXPECT_FALSE(graph_->hasMarkedArea());
    screen->OnBackButton();
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(owner_->Count("OnBackFromSubscreen"), 1);
    Tap(screen, "btnBack");
    EXPECT_EQ(owner_->Count("OnBackFromSubscreen"), 2);
}

TEST_F(RouteVPScreenTest, ReturnTogglesPanningAndZoomOnlyForAPressItSaw)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* screen = OpenProfile();
    ASSERT_NO_FATAL_FAILURE(FocusGraph(screen));
    screen->Controller()->SetMode(VerticalProfiles::evmNormal);
    const struct {
        bool repeat;
        bool press;
        int mode;  // after the release
    } steps[] = {
        {false, true, 1},   // view -> panning
        {false, true, 2},   // panning -> zoom
        {false, true, 1},   // zoom -> panning
        {true, true, 1},    // an auto-repeated release does nothing
        {false, false, 1},  // nor one whose press went elsewhere
        {false, true, 2},
        {false, true, 1},
    };
    int n = 0;
    for (const auto& s : steps) {
        Key(screen, Qt::Key_Return, s.repeat, s.press);
        EXPECT_EQ(Mode(screen), s.mode) << "step " << n++;
    }
    // The graph left with Up while panning: back to view mode, focus on the sub-title.
    Key(screen, Qt::Key_Up);
    EXPECT_EQ(Mode(screen), 0);
    EXPECT_EQ(screen->FocusedWidget(), screen->findChild<QWidget*>(QStringLiteral("btnSubTitle")));
}

TEST_F(RouteVPScreenTest, AHeldArrowMovesTheMarkerFurtherOnEachRepeatAndCommitsOnTheFinalRelease)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* screen = OpenProfile();
    ASSERT_NO_FATAL_FAILURE(FocusGraph(screen));
    Key(screen, Qt::Key_Return);
    ASSERT_EQ(Mode(screen), 2);
    QSignalSpy committedStart(graph_.data(), &cvnSimpleGraphView::markStartChanged);
    QSignalSpy committedEnd(graph_.data(), &cvnSimpleGraphView::markEndChanged);
    const int start = graph_->getMarkStart();
    ASSERT_GE(start, 0);

    // Right held: 1, 2, 3 on the repeats (uncommitted), then 4 more on the release, committed.
    const struct {
        bool repeat;
        int moved;  // from the start, after the release
        int committed;
        int nextStep;
    } held[] = {{true, 1, 0, 2}, {true, 3, 0, 3}, {true, 6, 0, 4}, {false, 10, 1, 1}, {false, 11, 2, 1}};
    for (const auto& h : held) {
        Key(screen, Qt::Key_Right, h.repeat);
        EXPECT_EQ(graph_->getMarkStart(), start + h.moved) << h.moved;
        EXPECT_EQ(committedStart.count(), h.committed) << h.moved;
        EXPECT_EQ(RouteVPScreen::MarkerStep(), h.nextStep) << h.moved;
    }
    // Up moves the end marker the same way: back by 1, 2, then 3 committed.
    const int end = graph_->getMarkEnd();
    Key(screen, Qt::Key_Up, true);
    Key(screen, Qt::Key_Up, true);
    EXPECT_EQ(committedEnd.count(), 0);
    Key(screen, Qt::Key_Up);
    EXPECT_EQ(graph_->getMarkEnd(), end - 6);
    EXPECT_EQ(committedEnd.count(), 1);
    EXPECT_EQ(RouteVPScreen::MarkerStep(), 1);
    // The focus stayed on the graph in zoom mode throughout.
    EXPECT_EQ(screen->FocusedWidget(), graph_.data());
    EXPECT_EQ(Mode(screen), 2);
    Save(screen, "RouteVPScreen_marked");
}

TEST_F(RouteVPScreenTest, ArrowsWalkTheFocusAroundTheGraphAndMoveItsCursorOutsideZoom)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* screen = OpenProfile();
    QWidget* subTitle = screen->findChild<QWidget*>(QStringLiteral("btnSubTitle"));
    QWidget* cover = screen->findChild<QWidget*>(QStringLiteral("btnCover"));
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(cover->isVisible());
    screen->SetFocusedWidget(subTitle);
    const struct {
        int key;
        QWidget* focus;
        int mode;
    } walk[] = {
        {Qt::Key_Up, cover, 0},               // sub-title up: the header
        {Qt::Key_Down, subTitle, 0},          // header down: the sub-title
        {Qt::Key_Up, cover, 0},
        {Qt::Key_Up, graph_.data(), 1},       // header up: into the graph, panning
        {Qt::Key_Down, cover, 0},             // graph down: the header, view mode
        {Qt::Key_Down, subTitle, 0},
        {Qt::Key_Down, graph_.data(), 1},     // sub-title down: into the graph
        {Qt::Key_Up, subTitle, 0},            // graph up: the sub-title
    };
    int n = 0;
    for (const auto& w : walk) {
        Key(screen, w.key);
        EXPECT_EQ(screen->FocusedWidget(), w.focus) << "step " << n;
        EXPECT_EQ(Mode(screen), w.mode) << "step " << n++;
    }
    // In the graph outside zoom mode Left and Right move the cursor (and switch to panning).
    Key(screen, Qt::Key_Down);
    screen->Controller()->SetMode(VerticalProfiles::evmNormal);
    const int cursor = graph_->cursorPos();
    Key(screen, Qt::Key_Right);
    EXPECT_EQ(Mode(screen), 1);
    EXPECT_EQ(graph_->cursorPos(), cursor + 1);
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(graph_->cursorPos(), cursor - 1);
    // Zoom keys do nothing outside zoom mode, and zoom in it.
    QSignalSpy zoomed(dynamic_cast<CVerticalProfile*>(owner_->profile.get()), &CVerticalProfile::ZoomedIn);
    Key(screen, Qt::Key_Plus);
    EXPECT_EQ(zoomed.count(), 0);
    Key(screen, Qt::Key_Return);
    ASSERT_EQ(Mode(screen), 2);
    Key(screen, Qt::Key_Plus);
    EXPECT_GT(zoomed.count(), 0);
}

TEST_F(RouteVPScreenTest, UpdatingTwiceLeavesOneConnectionPerButtonAndNotification)
{
    auto* screen = OpenProfile();
    QMetaObject::invokeMethod(screen, "Update");
    QMetaObject::invokeMethod(screen, "Update");
    RunEvents();

    Tap(screen, "SimpleGraphView");
    ASSERT_EQ(Mode(screen), 1);
    Tap(screen, "btnZoomMode");
    ASSERT_EQ(Mode(screen), 2);
    // Twice connected, Back would leave the zoom mode and at once ask to go back.
    Tap(screen, "btnBack");
    EXPECT_EQ(Mode(screen), 0);
    EXPECT_EQ(owner_->Count("OnBackFromSubscreen"), 0);
    Tap(screen, "SimpleGraphView");
    ASSERT_EQ(Mode(screen), 1);
    const int cursor = graph_->cursorPos();
    Tap(screen, "btnRight");
    EXPECT_EQ(graph_->cursorPos(), cursor + 1);
    Tap(screen, "btnLeft");
    EXPECT_EQ(graph_->cursorPos(), cursor);
    Tap(screen, "btnZoomMode");
    // What one zoom step from here announces (undone again), then the same from one tap.
    QSignalSpy zoomed(dynamic_cast<CVerticalProfile*>(owner_->profile.get()), &CVerticalProfile::ZoomedIn);
    owner_->profile->OnZoomIn();
    const int perZoom = static_cast<int>(zoomed.count());
    ASSERT_GT(perZoom, 0);
    owner_->profile->OnZoomOut();
    RunEvents();
    zoomed.clear();
    Tap(screen, "btnZoomIn");
    EXPECT_EQ(zoomed.count(), perZoom);
    Tap(screen, "btnSubTitle");
    EXPECT_EQ(owner_->Count("OnBackFromSubscreen"), 1);
    // A mark change refreshes the texts: once per change is all that can be told; the length
    // follows the marked range.
    graph_->moveMarkStart(graph_->getMarkStart() + 5, true);
    RunEvents();
    QString length;
    owner_->profile->GetDistanceText(&length);
    EXPECT_EQ(Text(screen, "lbl_LengthVal"), length);
}

}  // namespace routepagestest

#include "RoutePagesTest.moc"
