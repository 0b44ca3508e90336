// The compass pages and their common base, driven as a person drives them: the compass's place
// for each number of fields, the strip compass fed from the heading and the route, the keypad
// editing of the fields, the bar's changes in the field settings, the dashboard page's geocache
// panel, and the pages that go when closed.
#include "DashboardPageFixture.h"

#include "AwardsFlowMngr.h"
#include "CvnDashboardDataField.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "DashboardCompassPages.h"
#include "IAwardsProvider.h"
#include "RoadCompassProvider.h"
#include "cvnCompass.h"
#include "cvnStripCompass.h"

#include <QTest>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace dashboardtest {
namespace {

constexpr int kHeadingField = 0;
constexpr int kBearingField = 7;

template <class T>
T* Child(QWidget* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

bool Shows(QWidget* page, const char* name)
{
    QWidget* child = Child<QWidget>(page, name);
    return child != nullptr && child->isVisible();
}

using DashboardCompassPages = DashboardPageTest;

TEST_F(DashboardCompassPages, CompassYPosPlacesTheCompassForEachNumberOfFields)
{
    // The compass stands at y 100 when the positions are read; counts 0, 1, 2 and 5.
    struct Case {
        const char* text;  // null: no property
        std::array<int, 4> y;
    };
    const Case cases[] = {
        {"y0=60; y1=80; y2=80", {60, 80, 80, 80}},
        {"y0=10;y1=20;y2=30", {10, 20, 30, 30}},
        {"  y2 = -5 ;; y1=7", {100, 7, -5, -5}},
        {"y3=5", {100, 100, 100, 100}},
        {"y0=60; y3=5", {60, 100, 100, 100}},
        {"y1=8,0", {100, 100, 100, 100}},
        {"y1=8,0; y2=40", {100, 100, 40, 40}},
        {"y1=", {100, 100, 100, 100}},
        {nullptr, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "absent");
        auto* page = Open<DashboardCompassScr>();
        auto* compass = page->findChild<cvnCompass*>();
        ASSERT_NE(compass, nullptr);
        compass->move(compass->x(), 100);
        page->setProperty("CompassYPos", c.text != nullptr ? QVariant(QString::fromLatin1(c.text)) : QVariant());
        page->OnLayoutLoaded();
        const int counts[] = {0, 1, 2, 5};
        for (int i = 0; i < 4; ++i) {
            page->onChangeNumberOfDataFields(counts[i]);
            EXPECT_EQ(compass->y(), c.y[static_cast<size_t>(i)]) << counts[i] << " fields";
        }
        delete page;
    }
}

TEST_F(DashboardCompassPages, TheBarsCountMovesTheCompassAndIsStoredInItsRow)
{
    auto* page = Open<DashboardCompassScr>();
    auto* compass = page->findChild<cvnCompass*>();
    CvnDashboardDataFieldsBar* bar = page->FieldsBar();
    ASSERT_NE(compass, nullptr);
    ASSERT_NE(bar, nullptr);
    // The layout's own positions: 60 without a field, 80 with one or two.
    bar->SetNumberOfFields(0);
    EXPECT_EQ(compass->y(), 60);
    EXPECT_EQ(fieldSettings_->GetFieldCount(1), 0);
    SaveScreen(*page, QStringLiteral("DashboardCompassScr_noFields"));
    bar->SetNumberOfFields(1);
    EXPECT_EQ(compass->y(), 80);
    EXPECT_EQ(fieldSettings_->GetFieldCount(1), 1);
    // The bar lies above the compass it overlaps.
    QWidget* parent = compass->parentWidget();
    ASSERT_EQ(parent, bar->parentWidget());
    EXPECT_GT(parent->children().indexOf(bar), parent->children().indexOf(compass));
    bar->SetNumberOfFields(2);
    SaveScreen(*page, QStringLiteral("DashboardCompassScr_twoFields"));
}

// Without the compass's data the page stops before placing it: the layout's place stays.
TEST_F(DashboardCompassPages, CompassPageWithoutCompassDataKeepsTheLayoutsPlace)
{
    fieldSettings_->SetFieldCount(1, 0);
    struct Case {
        bool data;
        int y;
    };
    for (const Case& c : {Case{true, 60}, Case{false, 80}}) {
        SCOPED_TRACE(c.data ? "with data" : "without data");
        flow_->compass = c.data ? &compass_ : nullptr;
        auto* page = Open<DashboardCompassScr>();
        auto* compass = page->findChild<cvnCompass*>();
        ASSERT_NE(compass, nullptr);
        EXPECT_EQ(compass->GetCompassInterface(), c.data ? &compass_ : nullptr);
        EXPECT_EQ(compass->y(), c.y);
        delete page;
        Settle();
    }
}

// The awards as the awards file holds them: the chosen compass background and the found totals.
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
    int GetFoundTotals(int& regularOut, int& apeOut) override
    {
        regularOut = regular;
        apeOut = ape;
        return (regular > 0 ? 1 : 0) + (ape > 0 ? 1 : 0);
    }
    int CountNonZeroTotals() override { return 0; }
    const GeocacheTypeInfo* GetGeocacheTypes() override { return nullptr; }
    int GetGeocacheTypeCount() override { return 0; }
    bool SetValueAndSave(const QByteArray&, int) override { return false; }
    void SetValue(const QByteArray&, int) override {}
    int GetValue(const QByteArray&, int fallback) override { return fallback; }
};

// The award icons show the found totals only while an award's compass background is chosen;
// the compass's own data does not matter for them.
TEST_F(DashboardCompassPages, TheCompassShowsTheAwardIconsOfAnAwardBackground)
{
    struct Case {
        const char* name;
        bool provider;
        bool awardCompass;
        bool data;
        int regular;
        int ape;
    };
    const Case cases[] = {
        {"no awards", false, false, true, 0, 0},
        {"plain background", true, false, true, 0, 0},
        {"award background", true, true, true, 7, 2},
        {"award background, no compass data", true, true, false, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompassAwards awards;
        awards.awardCompass = c.awardCompass;
        awards.regular = 7;
        awards.ape = 2;
        SetAwardsProvider(c.provider ? &awards : nullptr);
        flow_->compass = c.data ? &compass_ : nullptr;
        auto* page = Open<DashboardCompassScr>();
        auto* compass = page->findChild<cvnCompass*>();
        ASSERT_NE(compass, nullptr);
        EXPECT_EQ(compass->RegularAwardsShown(), c.regular);
        EXPECT_EQ(compass->ApeAwardsShown(), c.ape);
        delete page;
        Settle();
        SetAwardsProvider(nullptr);
    }
}

// Each page edits its own row; the bar's positions count from 0, the settings' from 1.
TEST_F(DashboardCompassPages, TheBarsChangesAreStoredInThePagesRow)
{
    struct Case {
        const char* page;
        int row;
        std::function<DashboardPublicScreen*()> open;
    };
    flow_->root = new FakeRootScreen;
    std::unique_ptr<FakeRootScreen> root(static_cast<FakeRootScreen*>(flow_->root));
    const Case cases[] = {
        {"dashboard", 0, [this] { return Open<DashboardScr>(); }},
        {"compass", 1, [this] { return Open<DashboardCompassScr>(); }},
        {"strip compass", 2, [this] { return Open<DashboardStripCompassScr>(); }},
        {"road compass", 3, [this] { return Open<DashboardRoadCompassScr>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        DashboardPublicScreen* page = c.open();
        CvnDashboardDataFieldsBar* bar = page->FieldsBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(page->FieldRow(), c.row);
        const QList<int> before = fieldSettings_->GetFieldTypes(c.row);
        ASSERT_GE(before.size(), 2);
        bar->SetNumberOfFields(2);
        ASSERT_EQ(bar->Count(), 2);
        EXPECT_EQ(fieldSettings_->GetFieldCount(c.row), 2);

        // A tap on the second field asks the flow for another type; the choice lands there.
        const int tapsBefore = flow_->Calls("onChangeDataField");
        CvnDashboardDataField* field = bar->Field(1);
        ASSERT_NE(field, nullptr);
        auto* face = field->findChild<CvnPushButton*>(QStringLiteral("background"));
        ASSERT_NE(face, nullptr);
        QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
        Settle();
        EXPECT_EQ(flow_->Calls("onChangeDataField"), tapsBefore + 1);
        const int chosen = before[1] == 12 ? 13 : 12;
        bar->ChangeSelectedFieldType(chosen);
        QList<int> expected = before;
        expected[1] = chosen;
        EXPECT_EQ(fieldSettings_->GetFieldTypes(c.row), expected);
        page->close();
        delete page;
        Settle();
    }
}

TEST_F(DashboardCompassPages, AHeadingWhileHiddenIsStoredButUpdatesNothing)
{
    routes_.active = true;
    auto* page = Open<DashboardStripCompassScr>();
    auto* strip = page->findChild<cvnStripCompass*>();
    ASSERT_NE(strip, nullptr);
    navFields_.SendValue(kBearingField, 370.0);
    page->hide();
    navFields_.SendValue(kHeadingField, 45.5);
    EXPECT_FLOAT_EQ(page->Heading(), 45.5f);
    EXPECT_FALSE(page->IsRouteActive());
    EXPECT_FALSE(strip->goalVisible);
    EXPECT_FALSE(strip->IsSteering());

    page->show();
    Settle();
    navFields_.SendValue(kHeadingField, 50.0);
    EXPECT_TRUE(page->IsRouteActive());
    EXPECT_TRUE(strip->goalVisible);
    EXPECT_TRUE(strip->IsSteering());
    EXPECT_FLOAT_EQ(static_cast<float>(strip->goalHeading()), 10.0f);
}

TEST_F(DashboardCompassPages, StripCompassFollowsTheRouteAndTheSunAndMoon)
{
    auto* page = Open<DashboardStripCompassScr>();
    auto* strip = page->findChild<cvnStripCompass*>();
    ASSERT_NE(strip, nullptr);
    // The instrument draws the sun and moon: the layout's icons go.
    EXPECT_FALSE(Shows(page, "iconSun"));
    EXPECT_FALSE(Shows(page, "iconMoon"));
    EXPECT_EQ(sunMoon_.connections, 1);
    EXPECT_EQ(sunMoon_.lastMember, QByteArray("1onSunMoonPos(cvnSunMoonAzEl_t)"));
    page->onSunMoonPos(cvnSunMoonAzEl_t{400, 10, -30, 5});

    struct Case {
        bool route;
        double bearing;
    };
    for (const Case& c : {Case{true, 120.0}, Case{false, 200.0}, Case{true, -90.0}}) {
        SCOPED_TRACE(c.route ? "route" : "no route");
        routes_.active = c.route;
        navFields_.SendValue(kBearingField, c.bearing);
        navFields_.SendValue(kHeadingField, 10.0);
        EXPECT_EQ(strip->goalVisible, c.route);
        EXPECT_EQ(strip->IsSteering(), c.route);
        if (c.route) {
            EXPECT_FLOAT_EQ(static_cast<float>(strip->goalHeading()), cvnStripCompass::normalizeDegree(float(c.bearing)));
        }
        EXPECT_FLOAT_EQ(static_cast<float>(strip->sunAz()), 40.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(strip->moonAz()), 330.0f);
    }
    page->hide();
    EXPECT_EQ(sunMoon_.connections, 0);
}

TEST_F(DashboardCompassPages, RoadCompassOpenedAndClosedFiftyTimesLeavesNoProvider)
{
    for (int i = 0; i < 50; ++i) {
        auto* page = Open<DashboardRoadCompassScr>();
        ASSERT_NE(page->Provider(), nullptr);
        ASSERT_TRUE(page->close());
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(flow_->findChildren<DashboardRoadCompassScr*>().isEmpty());
    EXPECT_EQ(guidance_->subscribed[RoadCompassProvider::kGuidanceId], 50);
    EXPECT_EQ(guidance_->unsubscribed[RoadCompassProvider::kGuidanceId], 50);
    EXPECT_EQ(navFields_.references, 0);
    EXPECT_EQ(sunMoon_.connections, 0);
}

TEST_F(DashboardCompassPages, ButtonsReachTheFlowPerPage)
{
    flow_->root = new FakeRootScreen;
    std::unique_ptr<FakeRootScreen> root(static_cast<FakeRootScreen*>(flow_->root));
    struct Case {
        const char* page;
        const char* menuSlot;
        std::function<QWidget*()> open;
        bool instrumentBelowBar = false;  // the instrument reaches over the bottom bar's place
    };
    const Case cases[] = {
        {"dashboard", "OnDashboardCtxMenu", [this] { return Open<DashboardScr>(); }},
        {"compass", "OnDashboardCompassMenu", [this] { return Open<DashboardCompassScr>(); }},
        {"strip compass", "OnDashboardCtxMenu", [this] { return Open<DashboardStripCompassScr>(); }, true},
        {"road compass", "OnDashboardCtxMenu", [this] { return Open<DashboardRoadCompassScr>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        flow_->calls.clear();
        QWidget* page = c.open();
        // The strip compasses are tapped where the button shows: the instrument lies below it.
        for (const char* button : {"btnBack", "btnMenu", "btnToolBar"}) {
            auto* widget = Child<QWidget>(page, button);
            ASSERT_NE(widget, nullptr) << button;
            QWidget* hit = widget;
            const QPoint at = widget->mapTo(page, widget->rect().center());
            if (c.instrumentBelowBar) {
                hit = page->childAt(at);
                ASSERT_TRUE(hit == widget || widget->isAncestorOf(hit))
                    << button << " is covered by " << (hit != nullptr ? hit->objectName().toStdString() : "nothing");
            }
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(page, at));
        }
        EXPECT_EQ(flow_->calls, (std::map<std::string, int>{{"onBack", 1}, {c.menuSlot, 1}, {"OnDashboardMenu", 1}}));
        delete page;
        Settle();
    }
}

TEST_F(DashboardCompassPages, DashboardPageShowsTheTargetGeocache)
{
    struct Case {
        const char* name;
        std::optional<FakeGeocache> geocache;
        bool trackables, found, pictures;
    };
    auto cache = [](int status, bool bug, bool pictures) {
        FakeGeocache g;
        g.name = QStringLiteral("Old Mill");
        g.status = status;
        g.bug = bug;
        g.pictures = pictures;
        return g;
    };
    const Case cases[] = {
        {"none", std::nullopt, false, false, false},
        {"found, bug", cache(Geocaches::Found, true, false), true, true, false},
        {"not found, pictures", cache(Geocaches::NotFound, false, true), false, false, true},
        {"found needing care", cache(Geocaches::Found | Geocaches::NeedsMaintenance, false, false), false, true, false},
    };
    FakeRootScreen root;
    root.foundCaches = QStringLiteral("17");
    flow_->root = &root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FakeGeocache> geocache = c.geocache ? std::make_shared<FakeGeocache>(*c.geocache) : nullptr;
        root.geocache = geocache;
        auto* page = Open<DashboardScr>();
        EXPECT_EQ(Shows(page, "bkgdForGeocaches"), geocache != nullptr);
        EXPECT_EQ(Shows(page, "bkgdWithoutGeocaches"), geocache == nullptr);
        if (geocache != nullptr) {
            EXPECT_EQ(Shows(page, "iconGeocacheTrackables"), c.trackables);
            EXPECT_EQ(Shows(page, "iconGeocacheFound"), c.found);
            EXPECT_EQ(Shows(page, "iconGeocachePictureAttached"), c.pictures);
            EXPECT_EQ(Child<CvnTextBox>(page, "geocacheName")->content(), QStringLiteral("Old Mill"));
            auto* icon = Child<CvnIcon>(page, "iconGeocache");
            ASSERT_FALSE(geocache->iconSizes.empty());
            EXPECT_EQ(geocache->iconSizes.back(), std::make_pair(icon->width(), icon->height()));
        }
        EXPECT_EQ(Child<CvnTextBox>(page, "cachesFound")->content(), QStringLiteral("17"));
        emit root.distance(QStringLiteral("1.2"), QStringLiteral("km"));
        EXPECT_EQ(Child<CvnTextBox>(page, "distanceToCache")->content(), QStringLiteral("1.2"));
        EXPECT_EQ(Child<CvnTextBox>(page, "distanceToCacheUnits")->content(), QStringLiteral("km"));
        EXPECT_NE(page->FieldsBar(), nullptr);
        if (geocache != nullptr && c.found && c.trackables)
            SaveScreen(*page, QStringLiteral("DashboardScr_geocache"));
        if (geocache == nullptr)
            SaveScreen(*page, QStringLiteral("DashboardScr_noGeocache"));
        delete page;
        Settle();
    }
}

TEST_F(DashboardCompassPages, DashboardPageWithoutItsProviderStopsAfterTheCommonStep)
{
    auto* page = Open<DashboardScr>();
    EXPECT_EQ(page->FieldsBar(), nullptr);
    auto* back = Child<QWidget>(page, "btnBack");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    EXPECT_EQ(flow_->Calls("onBack"), 0);
    // The common step ran: the sun and moon come from the instrument.
    EXPECT_FALSE(Shows(page, "iconSun"));
}

TEST_F(DashboardCompassPages, ScreenshotsOfTheStripAndRoadCompass)
{
    routes_.active = true;
    for (const bool road : {false, true}) {
        DashboardStripCompassPublicScr* page = road ? static_cast<DashboardStripCompassPublicScr*>(Open<DashboardRoadCompassScr>())
                                                    : Open<DashboardStripCompassScr>();
        page->FieldsBar()->SetNumberOfFields(2);
        navFields_.SendValue(kBearingField, 30.0);
        navFields_.SendValue(kHeadingField, 0.0);
        SaveScreen(*page, road ? QStringLiteral("DashboardRoadCompassScr_route") : QStringLiteral("DashboardStripCompassScr_route"));
        delete page;
        Settle();
    }
}

// Keypad models: the flow's "edit fields" puts the focus on the first control; Escape then
// ends the editing instead of leaving, and the menu keys do not open the menu meanwhile.
class DashboardFieldEditing : public DashboardPageTest {
protected:
    void SetUp() override
    {
        keypad_ = true;
        DashboardPageTest::SetUp();
    }
};

TEST_F(DashboardFieldEditing, EscapeEndsEditingAndMenuKeysAreSwallowedWhileEditing)
{
    auto* page = Open<DashboardCompassScr>();
    page->activateWindow();
    page->setFocus();
    Settle();
    // Not editing: the menu key opens the page's menu, the arrows do nothing.
    Tap(page, Qt::Key_Alt);
    EXPECT_EQ(flow_->Calls("OnDashboardCompassMenu"), 1);
    QWidget* focusBefore = QApplication::focusWidget();
    Tap(page, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);

    QWidget* first = page->FindNextFocus(nullptr, Qt::Key_Down);
    ASSERT_NE(first, nullptr);
    flow_->EmitEditNavFields();
    Settle();
    EXPECT_TRUE(page->IsEditingFields());
    EXPECT_EQ(page->FocusedWidget(), first);
    EXPECT_TRUE(first->hasFocus());

    for (int key : {Qt::Key_Alt, Qt::Key_F1}) {
        Tap(page, key);
        EXPECT_EQ(flow_->Calls("OnDashboardCompassMenu"), 1) << key;
    }
    EXPECT_TRUE(page->IsEditingFields());

    // An auto-repeated Escape is not the end of editing.
    Key(page, QEvent::KeyRelease, Qt::Key_Escape, true);
    EXPECT_TRUE(page->IsEditingFields());
    Tap(page, Qt::Key_Escape);
    EXPECT_FALSE(page->IsEditingFields());
    EXPECT_EQ(flow_->Calls("onBack"), 0);
    EXPECT_EQ(page->FocusedWidget(), nullptr);
    EXPECT_TRUE(page->hasFocus());

    // Editing over, Escape leaves the page and the menu key opens the menu again.
    Tap(page, Qt::Key_Escape);
    EXPECT_EQ(flow_->Calls("onBack"), 1);
    Tap(page, Qt::Key_F1);
    EXPECT_EQ(flow_->Calls("OnDashboardCompassMenu"), 2);
}

// A key the editing took for itself leaves nothing pending in the screen: a Return released
// afterwards does not act on the focused field, while a whole Return does.
TEST_F(DashboardFieldEditing, AReturnReleasedAfterAKeyTheEditingTookDoesNothing)
{
    auto* page = Open<DashboardCompassScr>();
    page->activateWindow();
    page->setFocus();
    Settle();
    constexpr int kEditAgain = 0;  // the flow's "edit fields" again, focus on the first control
    struct Step {
        QEvent::Type type;
        int key;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int changes;  // the focused field's "change data field"
    };
    const Case cases[] = {
        {"a whole Return", {{QEvent::KeyPress, Qt::Key_Return}, {QEvent::KeyRelease, Qt::Key_Return}}, 1},
        {"the Escape that ended the editing",
         {{QEvent::KeyPress, Qt::Key_Escape},
          {QEvent::KeyRelease, Qt::Key_Escape},
          {QEvent::None, kEditAgain},
          {QEvent::KeyRelease, Qt::Key_Return}},
         0},
        {"a swallowed Alt",
         {{QEvent::KeyPress, Qt::Key_Return},
          {QEvent::KeyPress, Qt::Key_Alt},
          {QEvent::KeyRelease, Qt::Key_Alt},
          {QEvent::KeyRelease, Qt::Key_Return}},
         0},
        {"a swallowed F1",
         {{QEvent::KeyPress, Qt::Key_Return},
          {QEvent::KeyPress, Qt::Key_F1},
          {QEvent::KeyRelease, Qt::Key_F1},
          {QEvent::KeyRelease, Qt::Key_Return}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow_->EmitEditNavFields();
        Settle();
        ASSERT_TRUE(page->IsEditingFields());
        const int before = flow_->Calls("onChangeDataField");
        for (const Step& step : c.steps) {
            if (step.type == QEvent::None) {
                flow_->EmitEditNavFields();
                Settle();
                ASSERT_TRUE(page->IsEditingFields());
            } else {
                Key(page, step.type, step.key);
            }
        }
        EXPECT_EQ(flow_->Calls("onChangeDataField") - before, c.changes);
        EXPECT_EQ(flow_->Calls("OnDashboardCompassMenu"), 0);
        EXPECT_EQ(flow_->Calls("onBack"), 0);
        // The editing ended for the next case.
        if (page->IsEditingFields())
            Tap(page, Qt::Key_Escape);
        EXPECT_FALSE(page->IsEditingFields());
    }
}

TEST_F(DashboardFieldEditing, EveryPageReceivesTheEditCommandShownOrNot)
{
    flow_->root = new FakeRootScreen;
    std::unique_ptr<FakeRootScreen> root(static_cast<FakeRootScreen*>(flow_->root));
    auto* dashboard = Open<DashboardScr>();
    dashboard->hide();
    auto* strip = Open<DashboardStripCompassScr>();
    auto* compass = Open<DashboardCompassScr>();
    flow_->EmitEditNavFields();
    EXPECT_TRUE(dashboard->IsEditingFields());
    EXPECT_TRUE(strip->IsEditingFields());
    EXPECT_TRUE(compass->IsEditingFields());
    // A rebuilt layout does not connect the compass page twice.
    compass->OnLayoutLoaded();
    EXPECT_EQ(flow_->Receivers(SIGNAL(editNavFields())), 3);
}

}  // namespace
}  // namespace dashboardtest
