// The pages of one waypoint over the layouts library: filled from a waypoint (doubles with real
// position information, and a waypoint of a real store), driven by taps and keys as a person
// would, with an owner that records the flow slots they reach and answers their questions.
#include "WptDataScreen.h"
#include "WptLocationScreen.h"
#include "WptOptionsScreen.h"
#include "WptPicturesScreen.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "IUnitFormatter.h"
#include "ProductConfig.h"
#include "SettingsServices.h"
#include "WptListDoubles.h"
#include "WptScreensFixture.h"
#include "cvnCSettingValue.h"
#include "cvnCoordDataProvider.h"
#include "cvnCoordEntryWidget.h"
#include "cvnFakeCommonSettings.h"
#include "cvnTestUserStore.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace wptpagestest {

using wptscreentest::FakeWaypoint;
using wptscreentest::PlainRelations;

// The attachments' counts by kind.
class CountedMedia : public UserDataObjects::CMediaAttachments {
public:
    QMap<int, int> counts;
    QMap<int, int> GetMediaTypeCounts() override { return counts; }
    UgdsGpxRecord* GetRecord() override { return nullptr; }
};

// A waypoint double with the page's other fields.
class PageWaypoint : public FakeWaypoint {
public:
    using FakeWaypoint::FakeWaypoint;
    bool child = false;
    QString childCode;
    QString comment;
    QString time = QStringLiteral("12/31/2026 17:30:00");
    QString file = QStringLiteral("\\HDD\\USR\\WP\\Trip.gpx");
    CountedMedia media;

    bool IsChildWaypoint() override { return child; }
    QString GetChildCode() override { return childCode; }
    QString GetComment() override { return comment; }
    QString GetTimeText() override { return time; }
    QString GetFilePath() override { return file; }
    UserDataObjects::CMediaAttachments* Media() override { return &media; }
};

// The routing settings the options page reads and writes, with the coordinate sides.
class PageSettings final : public cvnCommonScreensTesting::CommonSettingsStub {
public:
    int method = 0;
    int vehicle = 0;
    std::vector<std::string> writes;
    int primarySystem = 0;
    int secondarySystem = 1;
    QString primaryZone;
    QString secondaryZone;

    QStringList GetRoutingMethodNames() override
    {
        return {QStringLiteral("Hike (Off Road)"), QStringLiteral("Pedestrian (On Road)"),
                QStringLiteral("Bike (On Road)"), QStringLiteral("Vehicle (On Road)")};
    }
    int GetRoutingMethod() override { return method; }
    void SetRoutingMethod(int value) override
    {
        method = value;
        writes.push_back("method " + std::to_string(value));
    }
    QStringList GetVehicleRoutingNames() override
    {
        return {QStringLiteral("Fastest (default)"), QStringLiteral("Shortest"), QStringLiteral("Mostly Freeways"),
                QStringLiteral("Least Use of Freeways")};
    }
    int GetVehicleRouting() override { return vehicle; }
    void SetVehicleRouting(int value) override
    {
        vehicle = value;
        writes.push_back("vehicle " + std::to_string(value));
    }
    int GetPrimaryCoordinateSystem() override { return primarySystem; }
    QString GetPrimaryZone() override { return primaryZone; }
    int GetSecondaryCoordinateSystem() override { return secondarySystem; }
    QString GetSecondaryZone() override { return secondaryZone; }
};

// The data manager the overview asks for its counters: it hands back what it opens.
class OpeningManager : public Waypoints::IWaypointsDataManager {
public:
    int opened = 0;
    Waypoints::IWaypointListPtr CreateList(const QString&) override { return {}; }
    Waypoints::IWaypointPtr GetObject(UserDataObjects::UdoID_t) override { return {}; }
    Waypoints::IWaypointPtr EditObject(Waypoints::IWaypointPtr object) override
    {
        ++opened;
        return object;
    }
    Waypoints::IWaypointPtr CreateObject() override { return {}; }
    bool DeleteAll() override { return false; }
    bool HasFreeSpace() override { return true; }
    bool IsBelowLimit() override { return true; }
    Waypoints::IWaypointPtr CreateWaypoint(double, double, double, const QString&) override { return {}; }
    bool ConnectPointInfoChanged(const QObject*, const char*) override { return true; }
    bool DisconnectPointInfoChanged(const QObject*, const char*) override { return true; }
    bool ConnectPositionAveraged(const QObject*, const char*) override { return true; }
    bool DisconnectPositionAveraged(const QObject*, const char*) override { return true; }
};

// The flow's side of the pages: every slot they reach, in order, and its answers.
class PageOwner : public QWidget {
    Q_OBJECT
public:
    explicit PageOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    std::vector<std::string> calls;
    ICommonSettings* settings = nullptr;
    Waypoints::IWaypointsDataManagerPtr manager;
    Waypoints::IWaypointPtr waypoint;
    std::vector<TEditionInformation> edits;

    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    Q_INVOKABLE void QueryInterface(ICommonSettings** out)
    {
        if (out != nullptr)
            *out = settings;
    }
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointsDataManagerPtr* out)
    {
        if (out != nullptr)
            *out = manager;
    }
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointPtr* out)
    {
        if (out != nullptr)
            *out = waypoint;
    }

public slots:
    void OnEditField(TEditionInformation info)
    {
        edits.push_back(info);
        calls.push_back("Edit " + std::to_string(info->kind) + " " + info->label.toStdString());
    }
    void OnWptDetailIconClick() { calls.push_back("Icon"); }
    void OnCtxMenuSave() { calls.push_back("Save"); }
    void OnWptDetailBackClicked() { calls.push_back("DetailBack"); }
    void OnDDEButtonClick() { calls.push_back("DDE"); }
    void OnDescriptionBtnClick() { calls.push_back("Description"); }
    void OnLocationClick() { calls.push_back("Location"); }
    void OnOptionsClick() { calls.push_back("Options"); }
    void OnPicturiesClick() { calls.push_back("Pictures"); }
    void OnWptDDEBackBtnClick() { calls.push_back("DDEBack"); }
    void OnWptDescriptionScreenBackBtnClick() { calls.push_back("DescriptionBack"); }
    void OnContextMenuClick() { calls.push_back("Menu"); }
    void OnPreviewOnMap() { calls.push_back("Map"); }
    void OnWaypointGo() { calls.push_back("Go"); }
    void OnWptLocationNextClick() { calls.push_back("LocationNext"); }
    void OnWptLocationBackClick() { calls.push_back("LocationBack"); }
    void OnCoordEntryClicked(bool primary) { calls.push_back(primary ? "Coords primary" : "Coords secondary"); }
    void onEditElevation() { calls.push_back("Elevation"); }
    void OnWptOptionsBackClick() { calls.push_back("OptionsBack"); }
    void OnWaypointDelete() { calls.push_back("Delete"); }
    void OnWptPicturesBackClick() { calls.push_back("PicturesBack"); }
};

class WptPagesTest : public wptscreentest::WptScreensTest {
protected:
    void SetUp() override
    {
        UseModel(ProductConfig::kSelectedModelKind);
        WptScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        SetUnitFormatter(&formatter_);
        SetMapDisplayStateSource([this] { return mapState_; });
        pages_ = new PageOwner(host_);
        pages_->settings = &settings_;
        pages_->show();
        waypoint_ = QSharedPointer<PageWaypoint>::create(0x21, QStringLiteral("Camp 12"), 46.509, 7.259, 1234.0,
                                                         &relations_, &formatter_);
        waypoint_->comment = QStringLiteral("Spring behind the hut");
        pages_->waypoint = waypoint_;
    }
    void TearDown() override
    {
        delete pages_;
        pages_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMapDisplayStateSource({});
        SetUnitFormatter(nullptr);
        WptScreensTest::TearDown();
        ProductConfig::ResetForTest();
    }

    // Built now: building it applies the model's keypad setting, which each test sets itself.
    static void UseModel(int kind)
    {
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
    }
    template <typename Page, typename... Args>
    Page* Make(Args&&... args)
    {
        auto* page = new Page(pages_, pages_, std::forward<Args>(args)...);
        page->setGeometry(0, 0, 240, 320);
        page->show();
        Settle();
        return page;
    }
    static void ClickOn(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Settle();
    }
    // The visibility that counts: shown within the page, whatever the window.
    static bool Visible(const QWidget* page, const char* name)
    {
        const auto* widget = cvnLayoutHostTesting::Find<QWidget>(page, name);
        return widget != nullptr && widget->isVisibleTo(page);
    }
    static int Status(const QWidget* page, const char* name)
    {
        const auto* indicator = cvnLayoutHostTesting::Find<CvnStatusIndicator>(page, name);
        return indicator != nullptr ? indicator->status() : -1;
    }
    static QWidget* Focus(const TescaBaseScreen* page)
    {
        QWidget* focus = nullptr;
        const_cast<TescaBaseScreen*>(page)->GetFocusedWidget(&focus);
        return focus;
    }
    static std::string FocusName(const TescaBaseScreen* page)
    {
        QWidget* focus = Focus(page);
        return focus != nullptr ? focus->objectName().toStdString() : std::string("(none)");
    }

    UnitFormatter formatter_;
    PlainRelations relations_;
    PageSettings settings_;
    int mapState_ = 1;
    PageOwner* pages_ = nullptr;
    QSharedPointer<PageWaypoint> waypoint_;
};

// ---- the overview and the data-field page --------------------------------------------------------

// Standing still the direction is the compass point of the bearing; moving, an arrow relative to
// the heading. Both pages, from the same waypoint, north-east of the current position.
TEST_F(WptPagesTest, DirectionIsACompassPointStandingAndAnArrowMoving)
{
    pages_->manager = QSharedPointer<OpeningManager>::create();
    waypoint_->favorite = true;
    waypoint_->media.counts = {{1, 3}, {2, 1}, {4, 2}};
    settings_.method = 2;
    auto* detail = Make<WptDetailScreen>(waypoint_, false);
    detail->ShowWaypoint(waypoint_, false);
    auto* dde = Make<WptDDEScreen>(waypoint_);
    dde->ShowWaypoint(waypoint_, false);
    Settle();

    const QString name = QStringLiteral("Camp 12");
    for (const QWidget* page : {static_cast<QWidget*>(detail), static_cast<QWidget*>(dde)}) {
        EXPECT_EQ(Text(page, "labelName"), name);
        EXPECT_EQ(Text(page, "labelNameCover"), name);
        EXPECT_EQ(Text(page, "labelDateTimeCover"), QStringLiteral("12/31/2026 17:30:00"));
        EXPECT_TRUE(Visible(page, "iconFavoriteCover"));
        EXPECT_FALSE(Visible(page, "mediaIconCover"));
    }
    EXPECT_EQ(Text(detail, "labelDescription"), QStringLiteral("Spring behind the hut"));
    const QSharedPointer<UserDataObjects::CPositionInfo> info = waypoint_->GetPositionInfo();
    EXPECT_EQ(Text(detail, "labelLocation"), info->GetCoordinatesText(true));
    EXPECT_EQ(Text(detail, "labelHeight"), info->GetAltitudeText());
    EXPECT_NE(Text(detail, "labelHeight"), UnitFormatter::MissingText());
    // Only pictures are counted on a model without media.
    EXPECT_EQ(Text(detail, "labelPicturesCounter"), QStringLiteral("(3)"));
    EXPECT_EQ(Text(detail, "labelVideoCounter"), QString());
    EXPECT_FALSE(Visible(detail, "buttonPictures"));
    SaveScreen(*detail, QStringLiteral("WptDetailScreen_view"));

    struct Case {
        const char* name;
        bool moving;
        // The relative sector: the bearing (north-east, 1) less the course.
        int course;
        int arrow;
    };
    const Case cases[] = {{"standing", false, 0, 0}, {"moving north", true, 0, 2}, {"moving east", true, 90, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relations_.moving = c.moving;
        struct Course : UserDataObjects::INavigationFields {
            int course;
            explicit Course(int value) : course(value) {}
            double ApplyNorthReference(double bearing, int) override { return bearing; }
            int32_t CourseValue() override { return course; }
            int HardwareFlag() override { return 0; }
        } fields(c.course);
        struct Access : UserDataObjects::INavigationFieldsAccess {
            UserDataObjects::INavigationFields* fields;
            UserDataObjects::INavigationFields* Acquire() override { return fields; }
            void Release(UserDataObjects::INavigationFields*) override {}
        } access;
        access.fields = &fields;
        waypoint_->GetPositionInfo()->SetNavigation(&access);
        detail->UpdateDirection();
        dde->UpdateDirection();
        const QSharedPointer<UserDataObjects::CPositionInfo> now = waypoint_->GetPositionInfo();
        EXPECT_EQ(Text(detail, "labelDistance"), now->GetDistanceText());
        EXPECT_EQ(Text(dde, "txtDistance"), now->GetDistanceText());
        EXPECT_EQ(Text(dde, "txtTitleDistance"), now->GetDistanceText());
        EXPECT_EQ(Text(dde, "txtBearing"), QStringLiteral("NE ") + now->GetBearingText());
        if (!c.moving) {
            EXPECT_EQ(Text(detail, "labelDirection"), QStringLiteral("NE"));
            EXPECT_TRUE(Visible(detail, "labelDirection"));
            EXPECT_FALSE(Visible(detail, "indicatorDirection"));
            EXPECT_EQ(Text(dde, "txtTitleDirection"), QStringLiteral("NE"));
            EXPECT_TRUE(Visible(dde, "txtTitleDirection"));
            EXPECT_FALSE(Visible(dde, "iconDirection"));
            EXPECT_FALSE(Visible(dde, "iconDirectionBig"));
        } else {
            EXPECT_FALSE(Visible(detail, "labelDirection"));
            EXPECT_TRUE(Visible(detail, "indicatorDirection"));
            EXPECT_EQ(Status(detail, "indicatorDirection"), c.arrow);
            EXPECT_FALSE(Visible(dde, "txtTitleDirection"));
            EXPECT_EQ(Status(dde, "iconDirection"), c.arrow);
            EXPECT_EQ(Status(dde, "iconDirectionBig"), c.arrow);
            EXPECT_TRUE(Visible(dde, "iconDirectionBig"));
        }
        waypoint_->GetPositionInfo()->SetNavigation(nullptr);
    }
    SaveScreen(*dde, QStringLiteral("WptDDEScreen_view"));
}

// A waypoint stored without elevation, in a real store: the elevation texts are " ----- ", the
// counters "(0)"; on a media model every counter is written.
TEST_F(WptPagesTest, AStoredWaypointWithoutElevationShowsDashesAndZeroCounters)
{
    cvnScreensTesting::TestUserStore store(Host(""));
    QString error;
    ASSERT_TRUE(store.Open(&error)) << error.toStdString();
    const QVector<UserDataObjects::UdoID_t> ids = store.Store({{QStringLiteral("Birch"), 46.52, 7.25, true}});
    ASSERT_NE(ids.value(0), 0u);
    Waypoints::CreateWaypointsDataManager(pages_->manager);
    const Waypoints::IWaypointPtr birch = pages_->manager->GetObject(ids[0]);
    ASSERT_TRUE(birch);
    for (const int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        UseModel(kind);
        auto* detail = Make<WptDetailScreen>(birch, false);
        detail->ShowWaypoint(birch, false);
        detail->hide();
        detail->show();
        Settle();
        EXPECT_EQ(Text(detail, "labelName"), QStringLiteral("Birch"));
        EXPECT_EQ(Text(detail, "labelHeight"), UnitFormatter::MissingText());
        EXPECT_EQ(Text(detail, "labelPicturesCounter"), QStringLiteral("(0)"));
        const bool media = ProductConfig::HasMedia();
        EXPECT_EQ(Text(detail, "labelVideoCounter"), media ? QStringLiteral("(0)") : QString());
        EXPECT_EQ(Text(detail, "labelMemoCounter"), media ? QStringLiteral("(0)") : QString());
        EXPECT_EQ(Visible(detail, "buttonPictures"), media);
        auto* dde = Make<WptDDEScreen>(birch);
        dde->ShowWaypoint(birch, false);
        EXPECT_EQ(Text(dde, "txtTitleElevation"), UnitFormatter::MissingText());
        EXPECT_EQ(Text(dde, "txtElevationChange"), UnitFormatter::MissingText());
        EXPECT_EQ(Text(dde, "txtTotalAscent"), UnitFormatter::MissingText());
        if (kind == 1) {
            SaveScreen(*detail, QStringLiteral("WptDetailScreen_stored"));
            SaveScreen(*dde, QStringLiteral("WptDDEScreen_stored"));
        }
        delete dde;
        delete detail;
    }
}

// The overview's buttons reach the flow; the bars follow the mode. With keypad navigation the
// options button is gone and, in view mode, Left and Right are Map and Go.
TEST_F(WptPagesTest, TheOverviewsButtonsAndBarsFollowModeAndKeypad)
{
    auto* detail = Make<WptDetailScreen>(waypoint_, true);
    detail->ShowWaypoint(waypoint_, true);
    Settle();
    EXPECT_FALSE(Visible(detail, "statusBarButtonsView"));
    EXPECT_TRUE(Visible(detail, "statusBarButtonsWptCreation"));
    SaveScreen(*detail, QStringLiteral("WptDetailScreen_creation"));
    const std::pair<const char*, const char*> taps[] = {
        {"buttonDDE", "DDE"}, {"buttonDescription", "Description"}, {"buttonLocation", "Location"},
        {"buttonOption", "Options"}, {"btnSave", "Save"}, {"btnBack", "DetailBack"}, {"btnMenu", "Menu"}};
    for (const auto& [button, call] : taps) {
        pages_->calls.clear();
        Click(detail, button);
        EXPECT_EQ(pages_->calls, std::vector<std::string>{call}) << button;
    }
    detail->ShowWaypoint(waypoint_, false);
    EXPECT_TRUE(Visible(detail, "statusBarButtonsView"));
    EXPECT_FALSE(Visible(detail, "statusBarButtonsWptCreation"));
    pages_->calls.clear();
    Click(detail, "btnMap");
    Click(detail, "btnGo");
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"Map", "Go"}));
    delete detail;

    CorvanaControls::SetKeypadNavigation(true);
    detail = Make<WptDetailScreen>(waypoint_, false);
    detail->ShowWaypoint(waypoint_, false);
    Settle();
    EXPECT_FALSE(Visible(detail, "buttonOption"));
    pages_->calls.clear();
    // From the header cover, nothing lies left or right: the keys become Map and Go.
    Key(detail, Qt::Key_Left);
    Key(detail, Qt::Key_Right);
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"Map", "Go"}));
}

// The header: a tap on the name asks for "Waypoint name" editing, on the symbol for the icon
// selector; Return on the cover shows the two buttons, Escape and Up go back to the cover. A
// geocache's child waypoint offers none of it and shows its identifier.
TEST_F(WptPagesTest, TheHeaderEditsNameAndSymbolButNotForAChildWaypoint)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* dde = Make<WptDDEScreen>(waypoint_);
    dde->ShowWaypoint(waypoint_, false);
    Settle();
    ASSERT_EQ(FocusName(dde), "btnCover");
    EXPECT_FALSE(Visible(dde, "nameButton"));
    Key(dde, Qt::Key_Return);
    EXPECT_EQ(FocusName(dde), "nameButton");
    EXPECT_TRUE(Visible(dde, "nameButton"));
    EXPECT_TRUE(Visible(dde, "iconButton"));
    EXPECT_FALSE(Visible(dde, "btnCover"));
    Key(dde, Qt::Key_Escape);
    EXPECT_EQ(FocusName(dde), "btnCover");
    EXPECT_TRUE(pages_->calls.empty()) << "Escape on the header goes nowhere";
    Key(dde, Qt::Key_Return);
    // Up returns to the cover, then the focus moves on from there.
    Key(dde, Qt::Key_Up);
    EXPECT_FALSE(Visible(dde, "nameButton"));
    EXPECT_TRUE(Visible(dde, "btnCover"));
    EXPECT_NE(FocusName(dde), "nameButton");

    CorvanaControls::SetKeypadNavigation(false);
    auto* description = Make<WptDescriptionScreen>(waypoint_);
    description->ShowWaypoint(waypoint_, false);
    pages_->calls.clear();
    Click(description, "nameButton");
    Click(description, "iconButton");
    ClickOn(description->findChild<CvnTextArea*>(QStringLiteral("description"))->viewport());
    EXPECT_EQ(pages_->calls,
              (std::vector<std::string>{"Edit 0 Waypoint name", "Icon", "Edit 1 Description"}));
    ASSERT_EQ(pages_->edits.size(), 2u);
    EXPECT_EQ(pages_->edits[0]->screen, description);
    EXPECT_EQ(pages_->edits[0]->widget, cvnLayoutHostTesting::Find<QWidget>(description, "labelName"));
    EXPECT_EQ(pages_->edits[1]->widget, cvnLayoutHostTesting::Find<QWidget>(description, "description"));
    EXPECT_EQ(Text(description, "labelDescription"), QStringLiteral("Spring behind the hut"));
    EXPECT_EQ(cvnLayoutHostTesting::Find<CvnTextArea>(description, "description")->toPlainText(),
              QStringLiteral("Spring behind the hut"));
    SaveScreen(*description, QStringLiteral("WptDescriptionScreen_view"));

    waypoint_->child = true;
    waypoint_->childCode = QStringLiteral("GC1A2B3");
    CorvanaControls::SetKeypadNavigation(true);
    auto* child = Make<WptDescriptionScreen>(waypoint_);
    child->ShowWaypoint(waypoint_, false);
    Settle();
    EXPECT_EQ(Text(child, "labelChildWptID"), QStringLiteral("GC1A2B3"));
    Key(child, Qt::Key_Return);
    EXPECT_FALSE(Visible(child, "nameButton"));
    pages_->calls.clear();
    pages_->edits.clear();
    for (const char* button : {"nameButton", "iconButton"}) {
        auto* widget = cvnLayoutHostTesting::Find<QWidget>(child, button);
        ASSERT_NE(widget, nullptr);
        widget->show();
        Click(child, button);
    }
    ClickOn(child->findChild<CvnTextArea*>(QStringLiteral("description"))->viewport());
    EXPECT_TRUE(pages_->calls.empty());
}

// In creation mode the data-field and description pages leave the viewing buttons out; with
// keys the key hints go too (saving is then in the menu).
TEST_F(WptPagesTest, CreationModeLeavesTheViewingButtonsOutOfTheOtherPages)
{
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad);
        CorvanaControls::SetKeypadNavigation(keypad);
        auto* dde = Make<WptDDEScreen>(waypoint_);
        dde->ShowWaypoint(waypoint_, true);
        auto* description = Make<WptDescriptionScreen>(waypoint_);
        description->ShowWaypoint(waypoint_, true);
        Settle();
        for (const QWidget* page : {static_cast<QWidget*>(dde), static_cast<QWidget*>(description)}) {
            EXPECT_FALSE(Visible(page, "statusBarButtonsView"));
            EXPECT_EQ(Visible(page, "previewIcon"), !keypad);
            EXPECT_EQ(Visible(page, "goIcon"), !keypad);
        }
        if (!keypad) {
            SaveScreen(*dde, QStringLiteral("WptDDEScreen_creation"));
            SaveScreen(*description, QStringLiteral("WptDescriptionScreen_creation"));
        }
        // Back in view mode the buttons return.
        dde->ShowWaypoint(waypoint_, false);
        EXPECT_TRUE(Shown(dde, "statusBarButtonsView"));
        delete dde;
        delete description;
    }
}

// ---- the location page ---------------------------------------------------------------------------

// Both coordinate systems with their datums, as the coordinate entry reads them; taps on either
// coordinate or the elevation ask the flow to edit them, except on a child waypoint.
TEST_F(WptPagesTest, TheLocationShowsBothSystemsAndAsksToEditThem)
{
    formatter_.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(int32_t(0)));
    formatter_.ApplySetting(UnitFormatter::kSecondarySystem, cvnCSettingValue(int32_t(1)));
    settings_.primarySystem = 0;
    settings_.secondarySystem = 1;
    auto* location = Make<WptLocationScreen>(waypoint_);
    location->SetWaypointLocation(waypoint_, &settings_, false, false);
    Settle();

    const QSharedPointer<UserDataObjects::CPositionInfo> info = waypoint_->GetPositionInfo();
    for (const bool primary : {true, false}) {
        SCOPED_TRACE(primary);
        QString line, system, datum, first, second, zone;
        int zoneIndex = -1;
        info->FormatForEntry(line, system, datum, first, second, zone, zoneIndex, primary);
        ASSERT_FALSE(line.isEmpty());
        // The system's name beside its label, on one line of its box; the position is the entry's.
        EXPECT_EQ(Text(location, primary ? "PrimaryCoord" : "SecondaryCoord"), system);
        EXPECT_FALSE(system.isEmpty());
        auto* coord = cvnLayoutHostTesting::Find<CvnTextBox>(location, primary ? "PrimaryCoord" : "SecondaryCoord");
        ASSERT_NE(coord, nullptr);
        EXPECT_LE(coord->fontMetrics().horizontalAdvance(system), coord->width()) << system.toStdString();
        EXPECT_EQ(Text(location, primary ? "PrimaryDatum" : "SecondaryDatum"), datum);
        EXPECT_FALSE(datum.isEmpty());
        cvnCoordDataProvider provider;
        provider.SetUnitFormatter(&formatter_);
        const int systemId = primary ? 0 : 1;
        // No zone set: the formatter writes Lat/Lon in degrees, minutes and seconds, and the entry
        // splits it in that form.
        const int format = provider.GetShownFormatIndex(systemId, QString());
        auto* entry = cvnLayoutHostTesting::Find<cvnCoordEntryWidget>(location, primary ? "PrimaryCoordEW"
                                                                                        : "SecondaryCoordEW");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(int(entry->coordType()), format);
        // As a coordinate entry shows the fields the coordinate entry screen would compute.
        cvnCoordEntryWidget reference;
        reference.setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(format));
        reference.setCoords(provider.GetEntryFields(first, second, zone, format, systemId, 0));
        const QVector<CoordData> expected = reference.getCoords();
        const QVector<CoordData> shown = entry->getCoords();
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].text, expected[i].text) << i;
        // Every figure of the line is in a field: none is cut off by a form with fewer fields.
        QString fields;
        for (const CoordData& field : shown)
            fields += field.text;
        QString figures = zone + first + second;
        figures.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        fields.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        EXPECT_EQ(fields, figures) << line.toStdString();
    }
    EXPECT_NE(Text(location, "PrimaryCoord"), Text(location, "SecondaryCoord"));
    EXPECT_EQ(Text(location, "labelElevation"), info->GetAltitudeText());
    EXPECT_EQ(Text(location, "labelLocation"), info->GetCoordinatesText(true));
    EXPECT_FALSE(Visible(location, "btnNext"));
    EXPECT_TRUE(Visible(location, "btnMenu"));
    EXPECT_TRUE(Visible(location, "statusBarButtonsView"));
    SaveScreen(*location, QStringLiteral("WptLocationScreen_view"));

    pages_->calls.clear();
    Click(location, "PrimaryCoordEW");
    Click(location, "SecondaryCoordEW");
    Click(location, "labelElevation");
    Click(location, "btnTitle");
    // Shown again: still one connection to the back slot.
    location->SetWaypointLocation(waypoint_, &settings_, false, false);
    Click(location, "btnBack");
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"Coords primary", "Coords secondary", "Elevation",
                                                       "LocationBack", "LocationBack"}));

    // The creation mode's Save, then the step of typing coordinates: Next, no menu, no bars, and
    // the title no longer goes back.
    location->SetWaypointLocation(waypoint_, &settings_, false, true);
    EXPECT_FALSE(Visible(location, "statusBarButtonsView"));
    EXPECT_TRUE(Visible(location, "statusBarButtonsWptCreation"));
    SaveScreen(*location, QStringLiteral("WptLocationScreen_creation"));
    location->SetWaypointLocation(waypoint_, &settings_, true, true);
    Settle();
    EXPECT_TRUE(Visible(location, "btnNext"));
    EXPECT_FALSE(Visible(location, "btnMenu"));
    EXPECT_FALSE(Visible(location, "statusBarButtonsView"));
    EXPECT_FALSE(Visible(location, "statusBarButtonsWptCreation"));
    pages_->calls.clear();
    Click(location, "btnTitle");
    Click(location, "btnNext");
    Click(location, "btnBack");
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"LocationNext", "LocationBack"}));
    SaveScreen(*location, QStringLiteral("WptLocationScreen_entry"));

    waypoint_->child = true;
    auto* child = Make<WptLocationScreen>(waypoint_);
    child->SetWaypointLocation(waypoint_, &settings_, false, false);
    pages_->calls.clear();
    Click(child, "PrimaryCoordEW");
    Click(child, "labelElevation");
    child->OnEditCoord();
    EXPECT_TRUE(pages_->calls.empty());
}

// With keypad navigation Up and Down walk the ring cover, title, primary, secondary, elevation,
// Save, Next, stepping over a hidden Save or Next; "+" and "-" jump to its ends.
TEST_F(WptPagesTest, TheKeypadRingStepsOverHiddenButtons)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* location = Make<WptLocationScreen>(waypoint_);
    struct Case {
        const char* name;
        bool entryStep;  // Next shown
        const char* from;
        int key;
        const char* to;
    };
    const Case cases[] = {
        {"down wraps past hidden Save and Next", false, "btnElevation", Qt::Key_Down, "btnCover"},
        {"up wraps the same way", false, "btnCover", Qt::Key_Up, "btnElevation"},
        {"down from the cover", false, "btnCover", Qt::Key_Down, "btnTitle"},
        {"down from the title", false, "btnTitle", Qt::Key_Down, "btnPrimary"},
        {"down to the secondary", false, "btnPrimary", Qt::Key_Down, "btnSecondary"},
        {"up from the primary", false, "btnPrimary", Qt::Key_Up, "btnTitle"},
        {"down to a shown Next", true, "btnElevation", Qt::Key_Down, "btnNext"},
        {"down from Next wraps", true, "btnNext", Qt::Key_Down, "btnCover"},
        {"up from the cover to Next", true, "btnCover", Qt::Key_Up, "btnNext"},
        {"minus with Next hidden", false, "btnTitle", Qt::Key_Minus, "btnElevation"},
        {"minus with Next shown", true, "btnTitle", Qt::Key_Minus, "btnNext"},
        // On a value button the key is the base's: the first control of the scroll area.
        {"plus on a value", false, "btnSecondary", Qt::Key_Plus, "btnPrimary"},
        {"plus from Next", true, "btnNext", Qt::Key_Plus, "btnCover"},
    };
    auto* area = cvnLayoutHostTesting::Find<QScrollArea>(location, "scrollArea");
    ASSERT_NE(area, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        location->SetWaypointLocation(waypoint_, &settings_, c.entryStep, false);
        Settle();
        auto* from = cvnLayoutHostTesting::Find<QWidget>(location, c.from);
        ASSERT_NE(from, nullptr);
        location->SetFocusedWidget(from);
        Key(location, c.key);
        EXPECT_EQ(FocusName(location), c.to);
        if (std::string(c.to) == "btnElevation") {
            EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
        }
        if (std::string(c.to) == "btnPrimary") {
            EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        }
    }
    // Return on a value button edits it.
    location->SetWaypointLocation(waypoint_, &settings_, false, false);
    pages_->calls.clear();
    for (const char* button : {"btnPrimary", "btnSecondary", "btnElevation"}) {
        location->SetFocusedWidget(cvnLayoutHostTesting::Find<QWidget>(location, button));
        Click(location, button);
    }
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"Coords primary", "Coords secondary", "Elevation"}));
    // A tap on the coordinates' figures, which lie on their buttons and take a tap themselves,
    // edits them the same; so does one on the elevation.
    pages_->calls.clear();
    for (const char* face : {"PrimaryCoordEW", "SecondaryCoordEW"}) {
        auto* entry = cvnLayoutHostTesting::Find<cvnCoordEntryWidget>(location, face);
        ASSERT_NE(entry, nullptr) << face;
        auto* figures = entry->findChild<cvnInputWidget*>();
        ASSERT_NE(figures, nullptr) << face;
        area->ensureWidgetVisible(figures);
        Settle();
        // At the window, as a finger: the widget under the point takes it.
        QWidget* top = figures->window();
        ASSERT_NE(top->windowHandle(), nullptr);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          figures->mapTo(top, figures->rect().center()));
        Settle();
    }
    Click(location, "labelElevation");
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"Coords primary", "Coords secondary", "Elevation"}));
}

// ---- the options page ----------------------------------------------------------------------------

// The combos show the device's routing method and vehicle routing and change them device-wide;
// the vehicle choice only for a vehicle; without a routing map set both are gone.
TEST_F(WptPagesTest, TheOptionsCombosChangeTheDevicesRouting)
{
    settings_.method = 1;
    settings_.vehicle = 2;
    auto* options = Make<WptOptionsScreen>(waypoint_);
    options->SetWaypointOptions(waypoint_, false, &settings_);
    Settle();
    auto* type = cvnLayoutHostTesting::Find<CvnComboBox>(options, "cmbRouteType");
    auto* vehicle = cvnLayoutHostTesting::Find<CvnComboBox>(options, "cmbRouteMethod");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(type->count(), 4);
    EXPECT_EQ(type->currentText(), QStringLiteral("Pedestrian (On Road)"));
    EXPECT_EQ(vehicle->currentText(), QStringLiteral("Mostly Freeways"));
    EXPECT_TRUE(Visible(options, "cmbRouteType"));
    EXPECT_FALSE(Visible(options, "cmbRouteMethod"));
    EXPECT_EQ(Status(options, "iconOptions"), 2);
    EXPECT_EQ(cvnLayoutHostTesting::Find<CvnTextArea>(options, "txtWaypointSource")->toPlainText(),
              QStringLiteral("\\HDD\\USR\\WP\\Trip.gpx"));
    EXPECT_TRUE(Visible(options, "statusBarButtonsView"));
    SaveScreen(*options, QStringLiteral("WptOptionsScreen_view"));

    struct Step {
        const char* name;
        CvnComboBox* combo;
        int index;
        bool vehicleShown;
        int icon;
        const char* write;
    };
    const Step steps[] = {
        {"vehicle", type, 3, true, 4, "method 3"},
        {"its routing", vehicle, 1, true, 4, "vehicle 1"},
        {"back to hiking", type, 0, false, 1, "method 0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        settings_.writes.clear();
        // As a tap on the popup's row does.
        step.combo->setNewItem(step.index);
        Settle();
        EXPECT_EQ(settings_.writes, std::vector<std::string>{step.write});
        EXPECT_EQ(Visible(options, "cmbRouteMethod"), step.vehicleShown);
        EXPECT_EQ(Status(options, "iconOptions"), step.icon);
    }
    pages_->calls.clear();
    for (const char* button : {"btnBack", "btnTitle", "btnDelete", "btnMenu", "btnMap", "btnGo"})
        Click(options, button);
    EXPECT_EQ(pages_->calls,
              (std::vector<std::string>{"OptionsBack", "OptionsBack", "Delete", "Menu", "Map", "Go"}));
    // No tools flow answers for the profile's settings: the page stays.
    Click(options, "btnOptions");
    EXPECT_TRUE(options->isVisible());

    mapState_ = 0;
    options->SetWaypointOptions(waypoint_, true, &settings_);
    EXPECT_FALSE(Visible(options, "cmbRouteType"));
    EXPECT_FALSE(Visible(options, "cmbRouteMethod"));
    EXPECT_EQ(Status(options, "iconOptions"), 1) << "left as it was";
    EXPECT_FALSE(Visible(options, "statusBarButtonsView"));
    EXPECT_TRUE(Visible(options, "statusBarButtonsWptCreation"));
    SaveScreen(*options, QStringLiteral("WptOptionsScreen_creation"));
}

// ---- the pictures page ---------------------------------------------------------------------------

// The page takes the waypoint from its flow when its layout loads, shows the header, and in
// creation mode has one Save connection however often it is set up.
TEST_F(WptPagesTest, ThePicturesPageTakesTheWaypointFromItsFlow)
{
    waypoint_->media.counts = {{1, 2}};
    auto* pictures = new WptPicturesScreen(pages_, pages_);
    pictures->setGeometry(0, 0, 240, 320);
    pictures->show();
    Settle();
    EXPECT_EQ(pictures->Waypoint(), Waypoints::IWaypointPtr(waypoint_));
    pictures->SetWaypointMedia(waypoint_, false);
    Settle();
    EXPECT_EQ(Text(pictures, "labelNameCover"), QStringLiteral("Camp 12"));
    EXPECT_TRUE(Visible(pictures, "statusBarButtonsView"));
    EXPECT_FALSE(Visible(pictures, "statusBarButtonsWptCreation"));
    SaveScreen(*pictures, QStringLiteral("WptPicturesScreen_view"));

    pictures->SetWaypointMedia(waypoint_, true);
    pictures->SetWaypointMedia(waypoint_, true);
    Settle();
    EXPECT_FALSE(Visible(pictures, "statusBarButtonsView"));
    EXPECT_TRUE(Visible(pictures, "statusBarButtonsWptCreation"));
    SaveScreen(*pictures, QStringLiteral("WptPicturesScreen_creation"));
    pages_->calls.clear();
    for (const char* button : {"btnSave", "btnBack", "btnMediaAttachment", "btnMenu"})
        Click(pictures, button);
    auto* name = cvnLayoutHostTesting::Find<QWidget>(pictures, "nameButton");
    ASSERT_NE(name, nullptr);
    name->show();
    Click(pictures, "nameButton");
    EXPECT_EQ(pages_->calls, (std::vector<std::string>{"Save", "PicturesBack", "PicturesBack", "Menu",
                                                       "Edit 0 Waypoint name"}));
    delete pictures;

    // A child waypoint's name is not edited; no waypoint at all leaves the buttons unbound.
    waypoint_->child = true;
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none);
        pages_->waypoint = none ? Waypoints::IWaypointPtr() : Waypoints::IWaypointPtr(waypoint_);
        pictures = new WptPicturesScreen(pages_, pages_);
        pictures->setGeometry(0, 0, 240, 320);
        pictures->show();
        Settle();
        pages_->calls.clear();
        for (const char* button : {"nameButton", "iconButton"}) {
            cvnLayoutHostTesting::Find<QWidget>(pictures, button)->show();
            Click(pictures, button);
        }
        EXPECT_TRUE(pages_->calls.empty());
        delete pictures;
    }
}

}  // namespace wptpagestest

#include "WptPagesTest.moc"
