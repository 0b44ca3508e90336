// The track's profile page, the full profile screen and the dashboard's profile flow over the
// layouts library and tracks of a real store (the active track recorded point by point and a
// saved copy of it), driven by taps and keys: what the pages show for each kind of track, Back
// in each mode, the keypad's mode, cursor, mark and focus moves (held keys, then the final
// release), the flow's placeholder track and its rename, a second delivery; screenshots.
#include "CTrackVerticalProfile.h"
#include "CVerticalProfileController.h"
#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "ProductConfig.h"
#include "TrackOwnerDouble.h"
#include "TrackPageBase.h"
#include "TrackVPContentMngr.h"
#include "TrackVPScreen.h"
#include "UgdsApi.h"
#include "UiHelpers.h"
#include "VerticalProfileFlowMngr.h"
#include "VerticalProfileTrackScreen.h"
#include "cvnCommonPopupFixture.h"
#include "cvnPageSteps.h"
#include "cvnScriptedTextInput.h"
#include "cvnSimpleGraphView.h"
#include "cvnTestUserStore.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace trackprofiletest {

using Log = std::vector<std::string>;
using VerticalProfiles::EViewMode;

// The track details flow's side for the page, and the profile flow's slots for the screen.
class TrackOwner : public tracktesting::TrackOwnerBase {
    Q_OBJECT
public:
    using TrackOwnerBase::TrackOwnerBase;

    ITrackVerticalProfile_Ptr profile;
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& line : log)
            n += line == call ? 1 : 0;
        return n;
    }

    using TrackOwnerBase::QueryInterface;
    Q_INVOKABLE void QueryInterface(ITrackVerticalProfile_Ptr* out) { *out = profile; }

public slots:
    void OnNameClicked() { log.push_back("OnNameClicked"); }
    void OnToolBarClicked() { log.push_back("OnToolBarClicked"); }
    void OnCtxMenuClicked() { log.push_back("OnCtxMenuClicked"); }
    void OnBackClicked() { log.push_back("OnBackClicked"); }
};

// Up a hill and down again, one point a minute: enough columns for the marks to move.
std::vector<TrackPoint> HillPoints()
{
    std::vector<TrackPoint> points;
    for (int i = 0; i < 40; ++i) {
        UgdsStorePoint_t units;
        TrackPoint p;
        p.lat = UgdsApi::LatToStoreUnits(units, 46.5 + 0.001 * i);
        p.lon = UgdsApi::LonToStoreUnits(units, 7.25 + 0.0005 * i);
        p.time = 1000000u + 60u * static_cast<uint32_t>(i);
        const double elevation = i < 25 ? 500.0 + 12.0 * i : 800.0 - 20.0 * (i - 25);
        p.flags = static_cast<int32_t>(elevation * 256.0) << 8;
        points.push_back(p);
    }
    return points;
}

ITrackVerticalProfile_Ptr ProfileOf(const Tracks::ITrack_Ptr& track)
{
    std::vector<TrackPoint> points;
    if (Tracks::ITrackInfo* info = TrackPages::InfoOf(track))
        info->GetPoints(points);
    return CreateTrackVerticalProfile(QVector<TrackPoint>(points.begin(), points.end()));
}

QString ProfileText(const ITrackVerticalProfile_Ptr& profile, void (ITrackVerticalProfile::*getter)(QString*))
{
    QString text;
    (profile.get()->*getter)(&text);
    return text;
}

class TrackProfileTest : public cvnScreensTesting::PageSteps<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(ProductConfig::kSelectedModelKind);
        ProductConfig::GetModelKind();
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store_->Open(&error)) << error.toStdString();
        // The profile's texts go through the process's formatter.
        SetUnitFormatter(&formatter_);
        provider_ = Tracks::ITracksDataProvider_Ptr(Tracks::CreateTracksDataProvider());
        owner_ = new TrackOwner(frame_);
        owner_->show();
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& page : pages_)
            delete page.data();
        pages_.clear();
        delete owner_;
        owner_ = nullptr;
        cvnUICoreTesting::DeleteFlows(frame_);
        RegisterFlowFactory(QStringLiteral("VerticalProfileFlow"), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        active_.reset();
        saved_.reset();
        provider_.reset();
        SetUnitFormatter(nullptr);
        store_.reset();
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }

    // Records the hill into the active track; then the active track and a saved copy named
    // "Ridge Walk".
    void RecordTracks()
    {
        for (const TrackPoint& p : HillPoints())
            ASSERT_EQ(store_->Manager().Store()->TRK_AddActivePoint(p), 1);
        ASSERT_TRUE(provider_->ActiveTrackHasPoints());
        active_ = provider_->EditObject(provider_->GetObject(Tracks::kActiveTrackId));
        ASSERT_TRUE(active_);
        Tracks::ITrack_Ptr copy = provider_->CreateTrackCopy(Tracks::kActiveTrackId);
        ASSERT_TRUE(copy);
        copy->SetCreationTimeNow();
        copy->SetName(QStringLiteral("Ridge Walk"));
        ASSERT_EQ(copy->Save(), 1);
        const UserDataObjects::UdoID_t id = TrackPages::InfoOf(copy)->GetId();
        ASSERT_NE(id, 0u);
        saved_ = provider_->EditObject(provider_->GetObject(id));
        ASSERT_TRUE(saved_);
    }
    void Give(const Tracks::ITrack_Ptr& track)
    {
        owner_->track = track;
        owner_->profile = ProfileOf(track);
    }

    template <typename Page, typename... Args>
    Page* Open(Args... args)
    {
        auto* page = new Page(owner_, owner_, args...);
        pages_.push_back(page);
        page->setGeometry(0, 0, 240, 320);
        page->show();
        RunEvents();
        return page;
    }
    static QWidget* Child(const QWidget* page, const char* name)
    {
        return page->findChild<QWidget*>(QLatin1String(name));
    }
    void Tap(QWidget* page, const char* name)
    {
        QWidget* widget = Child(page, name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->isVisibleTo(page)) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        RunEvents();
    }
    static int Mode(TrackVPContentMngr* content) { return static_cast<int>(content->GetViewMode()); }

    UnitFormatter formatter_;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Tracks::ITracksDataProvider_Ptr provider_;
    Tracks::ITrack_Ptr active_;
    Tracks::ITrack_Ptr saved_;
    TrackOwner* owner_ = nullptr;
    std::vector<QPointer<QWidget>> pages_;
};


// ---- The profile page ---------------------------------------------------------------------

class TrackVPScreenTest : public TrackProfileTest {
protected:
    void SetUp() override
    {
        TrackProfileTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(RecordTracks());
    }
    TrackVPScreen* OpenPage(const Tracks::ITrack_Ptr& track)
    {
        Give(track);
        auto* page = Open<TrackVPScreen>();
        graph_ = page->findChild<cvnSimpleGraphView*>(QStringLiteral("chartPlot"));
        EXPECT_NE(graph_, nullptr);
        return page;
    }
    // One key of a walk through the range mode; the moves are from the marks' first positions,
    // after the release.
    struct MarkKey {
        int key;
        bool repeat;
        int startMoved;
        int endMoved;
        int startCommitted;
        int endCommitted;
        int nextStep;
    };
    // From a range of more than 20 columns, presses the keys in turn on the screen, checking the
    // marks, their commits and the screen kind's next mark step after each.
    void WalkMarks(QWidget* screen, const std::vector<MarkKey>& keys, int (*markStep)())
    {
        QSignalSpy startCommits(graph_.data(), &cvnSimpleGraphView::markStartChanged);
        QSignalSpy endCommits(graph_.data(), &cvnSimpleGraphView::markEndChanged);
        const int start = graph_->getMarkStart();
        const int end = graph_->getMarkEnd();
        ASSERT_GE(start, 0);
        ASSERT_GT(end, start + 20);
        int n = 0;
        for (const MarkKey& s : keys) {
            Key(screen, s.key, s.repeat);
            EXPECT_EQ(graph_->getMarkStart(), start + s.startMoved) << "step " << n;
            EXPECT_EQ(graph_->getMarkEnd(), end + s.endMoved) << "step " << n;
            EXPECT_EQ(startCommits.count(), s.startCommitted) << "step " << n;
            EXPECT_EQ(endCommits.count(), s.endCommitted) << "step " << n;
            EXPECT_EQ(markStep(), s.nextStep) << "step " << n++;
        }
    }
    // The zoom keys zoom the profile in and out.
    void ExpectZoomKeys(QWidget* screen)
    {
        auto* model = dynamic_cast<CVerticalProfile*>(owner_->profile.get());
        QSignalSpy zoomedIn(model, &CVerticalProfile::ZoomedIn);
        QSignalSpy zoomedOut(model, &CVerticalProfile::ZoomedOut);
        Key(screen, Qt::Key_Plus);
        EXPECT_GT(zoomedIn.count(), 0);
        Key(screen, Qt::Key_Minus);
        EXPECT_GT(zoomedOut.count(), 0);
    }
    // Keypad navigation: from the panel title Down enters the graph in cursor mode.
    void FocusGraph(TrackVPScreen* page)
    {
        page->SetFocusedWidget(Child(page, "btnVerticalProfile"));
        Key(page, Qt::Key_Down);
        ASSERT_EQ(page->FocusedWidget(), graph_.data());
        ASSERT_EQ(Mode(page->Content()), 1);
    }

    QPointer<cvnSimpleGraphView> graph_;
};

TEST_F(TrackVPScreenTest, ThePageShowsTheProfileUnderTheHeaderOfItsTracksKind)
{
    const struct {
        const char* track;
        bool newTrack;
        bool activeHeader;
        const char* name;
        const char* png;
    } cases[] = {
        {"active", true, true, "Active Track", "TrackVPScreen_active"},
        {"saved", false, false, "Ridge Walk", "TrackVPScreen_saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        const Tracks::ITrack_Ptr& track = std::string(c.track) == "active" ? active_ : saved_;
        owner_->newTrack = c.newTrack;
        TrackVPScreen* page = OpenPage(track);
        ASSERT_NE(page->Header(), nullptr);
        EXPECT_EQ(page->Header()->IsActiveTrack(), c.activeHeader);
        EXPECT_EQ(Text(page->Header(), "txtTrackName"), QString::fromUtf8(c.name));
        EXPECT_EQ(Text(page, "txtVPElevChange"), TrackPages::ElevationChangeOf(TrackPages::InfoOf(track)));
        ASSERT_FALSE(graph_->IsEmpty());
        // This layout has no descent row: one row shows net change or total ascent, as the
        // profile offers.
        const ITrackVerticalProfile_Ptr& profile = owner_->profile;
        const QString caption = ProfileText(profile, &ITrackVerticalProfile::GetElevationLabel);
        EXPECT_TRUE(caption == QStringLiteral("Net Change:") || caption == QStringLiteral("Total Ascent:"))
            << caption.toStdString();
        EXPECT_EQ(Text(page, "lbl_NetChange"), caption);
        EXPECT_EQ(Text(page, "lbl_NetChangeVal"), ProfileText(profile, &ITrackVerticalProfile::GetElevationText));
        EXPECT_FALSE(Text(page, "lbl_LengthVal").isEmpty());
        EXPECT_EQ(Text(page, "lbl_LengthVal"), ProfileText(profile, &ITrackVerticalProfile::GetDistanceText));
        EXPECT_EQ(Text(page, "lbl_TimeVal"), ProfileText(profile, &ITrackVerticalProfile::GetTimeText));
        EXPECT_FALSE(Visible(page, "btnToolBar"));
        EXPECT_EQ(Visible(page, "btnGo"), !c.newTrack);
        Save(page, c.png);
        delete page;
    }
}

TEST_F(TrackVPScreenTest, OnTheSmallestModelThePageTakesTheFullScreensLayoutWithItsDescentRow)
{
    ProductConfig::ResetForTest(0);
    CorvanaControls::SetKeypadNavigation(false);
    TrackVPScreen* page = OpenPage(saved_);
    EXPECT_EQ(page->LayoutName(), QStringLiteral("VerticalProfileTrackScreen"));
    const ITrackVerticalProfile_Ptr& profile = owner_->profile;
    EXPECT_EQ(Text(page, "txtTotalAscent"), ProfileText(profile, &ITrackVerticalProfile::GetTotalAscentText));
    EXPECT_EQ(Text(page, "txtTotalDescent"), ProfileText(profile, &ITrackVerticalProfile::GetTotalDescentText));
    // With a descent row of its own, the net change row shows the net change alone.
    EXPECT_EQ(Text(page, "lbl_NetChangeVal"), ProfileText(profile, &ITrackVerticalProfile::GetNetChangeText));
    EXPECT_EQ(Text(page, "lbl_NetChange"), QStringLiteral("Net Change:"));
    Save(page, "TrackVPScreen_model0");
}

TEST_F(TrackVPScreenTest, BackLeavesTheRangeAndCursorModesFirstAndOnlyThenThePage)
{
    TrackVPScreen* page = OpenPage(saved_);
    QSignalSpy backSignal(page, &TrackVPScreen::backSignal);
    const struct {
        int before;
        int after;
        int backs;  // the owner's back calls so far
    } cases[] = {{2, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        page->Content()->SetViewMode(static_cast<EViewMode>(c.before));
        ASSERT_EQ(Mode(page->Content()), c.before);
        EXPECT_EQ(graph_->hasMarkedArea(), c.before == 2);
        Tap(page, "btnBack");
        EXPECT_EQ(Mode(page->Content()), c.after) << c.before;
        EXPECT_EQ(owner_->Count("OnBackButtonClicked"), c.backs) << c.before;
    }
    // The panel title goes back too; the slot only signals.
    Tap(page, "btnVerticalProfile");
    EXPECT_EQ(owner_->Count("OnBackButtonClicked"), 2);
    page->OnBackButton();
    EXPECT_EQ(backSignal.count(), 1);
    EXPECT_EQ(owner_->Count("OnBackButtonClicked"), 2);
    // A tap on the graph enters cursor mode, the bar's keys the range mode and back.
    Tap(page, "chartPlot");
    EXPECT_EQ(Mode(page->Content()), 1);
    Tap(page, "btnZoomMode");
    EXPECT_EQ(Mode(page->Content()), 2);
    Tap(page, "btnPanMode");
    EXPECT_EQ(Mode(page->Content()), 1);
}

TEST_F(TrackVPScreenTest, OutsideTheRangeModeTheKeysWalkTheFocusToggleTheModeAndMoveTheCursor)
{
    CorvanaControls::SetKeypadNavigation(true);
    struct Step {
        int key;
        const char* focus;  // object name; "chartPlot" is the graph
        int mode;
    };
    // A saved track's header has buttons, the active track's none.
    const struct {
        const char* track;
        std::vector<Step> walk;
    } tracks[] = {
        {"saved",
            {
                {Qt::Key_Up, "btnCover", 0},              // title up: the header
                {Qt::Key_Down, "btnVerticalProfile", 0},  // header down: the title
                {Qt::Key_Up, "btnCover", 0},
                {Qt::Key_Up, "chartPlot", 1},             // header up: into the graph
                {Qt::Key_Down, "btnCover", 0},            // graph down: the header
                {Qt::Key_Down, "btnVerticalProfile", 0},
                {Qt::Key_Down, "chartPlot", 1},           // title down: into the graph
                {Qt::Key_Up, "btnVerticalProfile", 0},    // graph up: the title
            }},
        {"active",
            {
                {Qt::Key_Up, "chartPlot", 1},             // no header buttons: title up into the graph
                {Qt::Key_Down, "btnVerticalProfile", 0},  // and graph down to the title
                {Qt::Key_Down, "chartPlot", 1},
                {Qt::Key_Up, "btnVerticalProfile", 0},
            }},
    };
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.track);
        TrackVPScreen* page = OpenPage(std::string(t.track) == "active" ? active_ : saved_);
        EXPECT_EQ(Child(page, "btnCover") != nullptr, std::string(t.track) == "saved");
        page->SetFocusedWidget(Child(page, "btnVerticalProfile"));
        int n = 0;
        for (const Step& s : t.walk) {
            Key(page, s.key);
            EXPECT_EQ(page->FocusedWidget(), Child(page, s.focus)) << "step " << n;
            EXPECT_EQ(Mode(page->Content()), s.mode) << "step " << n++;
        }
        delete page;
    }

    TrackVPScreen* page = OpenPage(saved_);
    ASSERT_NO_FATAL_FAILURE(FocusGraph(page));
    // Return once per press seen: cursor and range modes in turn, from the initial mode the cursor.
    page->Content()->SetViewMode(VerticalProfiles::evmNormal);
    const struct {
        bool repeat;
        bool press;
        int mode;
    } returns[] = {{false, true, 1}, {false, true, 2}, {false, true, 1}, {true, true, 1}, {false, false, 1},
                   {false, true, 2}, {false, true, 1}};
    int n = 0;
    for (const auto& r : returns) {
        Key(page, Qt::Key_Return, r.repeat, r.press);
        EXPECT_EQ(Mode(page->Content()), r.mode) << "return " << n++;
    }
    // The arrows move the cursor, entering the cursor mode first; the zoom keys do nothing here.
    page->Content()->SetViewMode(VerticalProfiles::evmNormal);
    const int cursor = graph_->cursorPos();
    Key(page, Qt::Key_Right);
    EXPECT_EQ(Mode(page->Content()), 1);
    EXPECT_EQ(graph_->cursorPos(), cursor + 1);
    Key(page, Qt::Key_Left, true);
    Key(page, Qt::Key_Left);
    EXPECT_EQ(graph_->cursorPos(), cursor - 1);
    QSignalSpy zoomed(dynamic_cast<CVerticalProfile*>(owner_->profile.get()), &CVerticalProfile::ZoomedIn);
    Key(page, Qt::Key_Plus);
    EXPECT_EQ(zoomed.count(), 0);
    EXPECT_EQ(page->FocusedWidget(), graph_.data());
}

TEST_F(TrackVPScreenTest, InTheRangeModeHeldArrowsMoveTheMarksFasterAndCommitOnTheFinalRelease)
{
    CorvanaControls::SetKeypadNavigation(true);
    TrackVPScreen* page = OpenPage(active_);
    ASSERT_NO_FATAL_FAILURE(FocusGraph(page));
    Key(page, Qt::Key_Return);
    ASSERT_EQ(Mode(page->Content()), 2);
    ASSERT_NO_FATAL_FAILURE(WalkMarks(page,
              {
                  {Qt::Key_Right, true, 1, 0, 0, 0, 2},
                  {Qt::Key_Right, true, 3, 0, 0, 0, 3},
                  {Qt::Key_Right, true, 6, 0, 0, 0, 4},
                  {Qt::Key_Right, false, 10, 0, 1, 0, 1},  // the final release: once more, committed
                  {Qt::Key_Left, false, 9, 0, 2, 0, 1},
                  {Qt::Key_Up, true, 9, -1, 2, 0, 2},  // Up lowers the end
                  {Qt::Key_Up, false, 9, -3, 2, 1, 1},
                  {Qt::Key_Down, false, 9, -2, 2, 2, 1},  // Down raises it
              },
              &TrackVPScreen::MarkStep));
    EXPECT_EQ(page->FocusedWidget(), graph_.data());
    EXPECT_EQ(Mode(page->Content()), 2);
    // The marked range's texts follow the marks.
    EXPECT_EQ(Text(page, "lbl_LengthVal"), ProfileText(owner_->profile, &ITrackVerticalProfile::GetDistanceText));
    Save(page, "TrackVPScreen_marked");
    ExpectZoomKeys(page);
}

TEST_F(TrackVPScreenTest, ADifferentTrackThroughInitRebindsThePageAndTheSameTrackDoesNot)
{
    TrackVPScreen* page = OpenPage(active_);
    ASSERT_TRUE(page->Header()->IsActiveTrack());
    const ITrackVerticalProfile_Ptr first = owner_->profile;
    EXPECT_EQ(page->Content()->Profile(), first);
    // The same track again: the profile the owner now offers is not taken.
    owner_->profile = ProfileOf(active_);
    page->Init(owner_);
    EXPECT_EQ(page->Content()->Profile(), first);

    Give(saved_);
    page->Init(owner_);
    RunEvents();
    EXPECT_EQ(page->Track(), saved_);
    EXPECT_EQ(page->Content()->Profile(), owner_->profile);
    ASSERT_NE(page->Header(), nullptr);
    EXPECT_FALSE(page->Header()->IsActiveTrack());
    EXPECT_EQ(Text(page->Header(), "txtTrackNameCover"), QStringLiteral("Ridge Walk"));
    EXPECT_FALSE(graph_->IsEmpty());
    // The saved track's name notices reach the header; the flow's release lets the track go.
    saved_->SetName(QStringLiteral("Ridge Loop"));
    EXPECT_EQ(Text(page->Header(), "txtTrackNameCover"), QStringLiteral("Ridge Loop"));
    emit owner_->sigReleaseData();
    EXPECT_FALSE(page->Track());
}

// ---- The full profile screen --------------------------------------------------------------

class VerticalProfileTrackScreenTest : public TrackVPScreenTest {
protected:
    VerticalProfileTrackScreen* OpenScreen(const Tracks::ITrack_Ptr& track)
    {
        Give(track);
        auto* screen = Open<VerticalProfileTrackScreen>(owner_->profile, track);
        graph_ = screen->findChild<cvnSimpleGraphView*>(QStringLiteral("chartPlot"));
        EXPECT_NE(graph_, nullptr);
        return screen;
    }
};

TEST_F(VerticalProfileTrackScreenTest, TheScreenShowsTheWholeStatisticsAndUnderTheKeypadOnlyTheGraph)
{
    const struct {
        const char* track;
        bool keypad;
        bool activeHeader;
        const char* name;
        const char* png;
    } cases[] = {
        {"active", false, true, "Active Track", "VerticalProfileTrackScreen_active"},
        {"saved", false, false, "Ridge Walk", "VerticalProfileTrackScreen_saved"},
        {"saved", true, false, "Ridge Walk", "VerticalProfileTrackScreen_keypad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.png);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        const Tracks::ITrack_Ptr& track = std::string(c.track) == "active" ? active_ : saved_;
        VerticalProfileTrackScreen* screen = OpenScreen(track);
        TrackHeaderItemBase* header = screen->HeaderProvider()->Header();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->IsActiveTrack(), c.activeHeader);
        EXPECT_EQ(Text(header, "txtTrackName"), QString::fromUtf8(c.name));
        EXPECT_EQ(Text(screen, "txtVPElevChange"), TrackPages::ElevationChangeOf(TrackPages::InfoOf(track)));
        const ITrackVerticalProfile_Ptr& profile = owner_->profile;
        EXPECT_EQ(Text(screen, "txtTotalAscent"), ProfileText(profile, &ITrackVerticalProfile::GetTotalAscentText));
        EXPECT_EQ(Text(screen, "txtTotalDescent"), ProfileText(profile, &ITrackVerticalProfile::GetTotalDescentText));
        EXPECT_EQ(Text(screen, "lbl_NetChangeVal"), ProfileText(profile, &ITrackVerticalProfile::GetNetChangeText));
        EXPECT_EQ(Text(screen, "lbl_LengthVal"), ProfileText(profile, &ITrackVerticalProfile::GetDistanceText));
        EXPECT_FALSE(Text(screen, "lbl_LengthVal").isEmpty());
        EXPECT_FALSE(Visible(screen, "btnGo"));
        EXPECT_FALSE(Visible(screen, "btnMap"));
        EXPECT_EQ(screen->FocusedWidget(), graph_.data());
        // The keypad model shows neither the header, the panel title nor the bars.
        EXPECT_EQ(Visible(screen, "headerControl"), !c.keypad);
        EXPECT_EQ(Visible(screen, "btnVerticalProfile"), !c.keypad);
        EXPECT_EQ(Visible(screen, "statusBar"), !c.keypad);
        Save(screen, c.png);
        delete screen;
    }
}

TEST_F(VerticalProfileTrackScreenTest, BackLeavesTheModesFirstAndTheBarsKeysReachTheOwner)
{
    VerticalProfileTrackScreen* screen = OpenScreen(saved_);
    TrackVPContentMngr* content = screen->Content();
    ASSERT_NE(content, nullptr);
    const struct {
        int before;
        int after;
        int backs;
    } cases[] = {{2, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        content->SetViewMode(static_cast<EViewMode>(c.before));
        Tap(screen, "btnBack");
        EXPECT_EQ(Mode(content), c.after) << c.before;
        EXPECT_EQ(owner_->Count("OnBackClicked"), c.backs) << c.before;
    }
    Tap(screen, "btnToolBar");
    Tap(screen, "btnContextMenu");
    EXPECT_EQ(owner_->Count("OnToolBarClicked"), 1);
    EXPECT_EQ(owner_->Count("OnCtxMenuClicked"), 1);
    // The header's text and icon both ask for the rename.
    for (const char* button : {"btnClickableText", "btnClickableIcon"}) {
        auto* clickable = screen->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(clickable, nullptr) << button;
        clickable->click();
    }
    EXPECT_EQ(owner_->Count("OnNameClicked"), 2);
    // A reloaded layout connects each once again.
    screen->UnloadLayout();
    screen->EnsureLayout();
    RunEvents();
    screen->findChild<QAbstractButton*>(QStringLiteral("btnClickableIcon"))->click();
    EXPECT_EQ(owner_->Count("OnNameClicked"), 3);
    screen->Content()->SetViewMode(VerticalProfiles::evmNormal);
    Tap(screen, "btnBack");
    EXPECT_EQ(owner_->Count("OnBackClicked"), 2);
}

TEST_F(VerticalProfileTrackScreenTest, OutsideTheRangeModeReturnTogglesTheModesAndTheArrowsMoveTheCursor)
{
    CorvanaControls::SetKeypadNavigation(true);
    VerticalProfileTrackScreen* screen = OpenScreen(active_);
    TrackVPContentMngr* content = screen->Content();
    ASSERT_EQ(screen->FocusedWidget(), graph_.data());
    const int cursor = graph_->cursorPos();
    const struct {
        int key;
        bool repeat;
        bool press;
        int mode;
        int cursorMoved;
    } steps[] = {
        {Qt::Key_Return, false, true, 1, 0},   // initial: the cursor mode
        {Qt::Key_Return, false, true, 2, 0},   // cursor: the range
        {Qt::Key_Return, false, true, 1, 0},
        {Qt::Key_Return, true, true, 1, 0},    // a repeated release does nothing,
        {Qt::Key_Return, false, false, 1, 0},  // nor one without its press
        {Qt::Key_Right, true, true, 1, 1},     // the cursor key of the bar, repeats included
        {Qt::Key_Right, false, true, 1, 2},
        {Qt::Key_Left, false, true, 1, 1},
        {Qt::Key_Up, false, true, 1, 1},       // no marks to move outside the range mode
        {Qt::Key_Down, false, true, 1, 1},
        {Qt::Key_Plus, false, true, 1, 1},
    };
    int n = 0;
    for (const auto& s : steps) {
        Key(screen, s.key, s.repeat, s.press);
        EXPECT_EQ(Mode(content), s.mode) << "step " << n;
        EXPECT_EQ(graph_->cursorPos(), cursor + s.cursorMoved) << "step " << n;
        EXPECT_EQ(screen->FocusedWidget(), graph_.data()) << "step " << n++;
    }
    // From the initial mode an arrow enters the cursor mode first.
    content->SetViewMode(VerticalProfiles::evmNormal);
    const int aligned = graph_->cursorPos();
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(Mode(content), 1);
    EXPECT_EQ(graph_->cursorPos(), aligned - 1);
    // Without the graph's focus the table's keys are dropped.
    screen->SetFocusedWidget(nullptr);
    Key(screen, Qt::Key_Return);
    Key(screen, Qt::Key_Right);
    EXPECT_EQ(Mode(content), 1);
    EXPECT_EQ(graph_->cursorPos(), aligned - 1);
}

TEST_F(VerticalProfileTrackScreenTest, InTheRangeModeHeldArrowsMoveTheMarksFasterAndCommitOnTheFinalRelease)
{
    CorvanaControls::SetKeypadNavigation(true);
    VerticalProfileTrackScreen* screen = OpenScreen(saved_);
    Key(screen, Qt::Key_Return);
    Key(screen, Qt::Key_Return);
    ASSERT_EQ(Mode(screen->Content()), 2);
    ASSERT_NO_FATAL_FAILURE(WalkMarks(screen,
              {
                  {Qt::Key_Right, true, 1, 0, 0, 0, 2},
                  {Qt::Key_Right, true, 3, 0, 0, 0, 3},
                  {Qt::Key_Right, false, 6, 0, 1, 0, 1},
                  {Qt::Key_Up, true, 6, -1, 1, 0, 2},
                  {Qt::Key_Up, true, 6, -3, 1, 0, 3},
                  {Qt::Key_Up, false, 6, -6, 1, 1, 1},
                  {Qt::Key_Down, false, 6, -5, 1, 2, 1},
                  {Qt::Key_Left, false, 5, -5, 2, 2, 1},
              },
              &VerticalProfileTrackScreen::MarkStep));
    Save(screen, "VerticalProfileTrackScreen_marked");
    // The zoom keys press the bar's zoom buttons.
    ExpectZoomKeys(screen);
    EXPECT_EQ(Mode(screen->Content()), 2);
}

// ---- The profile flow ---------------------------------------------------------------------

class VerticalProfileFlowTest : public TrackProfileTest {
protected:
    void SetUp() override
    {
        TrackProfileTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterFlowFactory(QStringLiteral("VerticalProfileFlow"), CreateVerticalProfileFlow);
    }
    // As the dashboard opens it: made without start, handed the profile by signature, started.
    VerticalProfileFlowMngr* OpenFlow(const ITrackVerticalProfile_Ptr& profile)
    {
        const QString name = QStringLiteral("VerticalProfileFlow");
        auto* flow = qobject_cast<VerticalProfileFlowMngr*>(GetOrCreateFlow(name, name, false));
        EXPECT_NE(flow, nullptr);
        if (flow == nullptr)
            return nullptr;
        EXPECT_TRUE(InvokeBySignature(flow, "1OnSetDataProviderSig(ITrackVerticalProfile_Ptr,uint)",
                                      Q_ARG(ITrackVerticalProfile_Ptr, profile), Q_ARG(uint, 23u)));
        flow->Start();
        RunEvents();
        return flow;
    }
    static ITrackVerticalProfile_Ptr HillProfile()
    {
        const std::vector<TrackPoint> points = HillPoints();
        return CreateTrackVerticalProfile(QVector<TrackPoint>(points.begin(), points.end()));
    }
    int StoredTracks() const
    {
        Tracks::ITrackInfoList_Ptr list = provider_->CreateTrackList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)"));
        return list ? list->Count() : -1;
    }
    static void ClickName(QWidget* screen)
    {
        auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("btnClickableText"));
        ASSERT_NE(button, nullptr);
        button->click();
        RunEvents();
    }
};

TEST_F(VerticalProfileFlowTest, TheActiveTracksProfileCannotBeRenamedAndBackClosesTheFlow)
{
    ASSERT_NO_FATAL_FAILURE(RecordTracks());
    const ITrackVerticalProfile_Ptr profile = ProfileOf(active_);
    QPointer<VerticalProfileFlowMngr> flow = OpenFlow(profile);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->Profile(), profile);
    ASSERT_TRUE(flow->Track());
    EXPECT_TRUE(TrackPages::InfoOf(flow->Track())->IsActiveTrack());
    VerticalProfileTrackScreen* screen = flow->Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->HeaderProvider()->IsActiveTrack());
    EXPECT_EQ(Text(screen, "txtTrackName"), QStringLiteral("Active Track"));

    cvnScreensTesting::TextInputScript script;
    cvnScreensTesting::ScriptedTextInputGuard guard(&script);
    flow->OnNameClicked();
    EXPECT_EQ(script.runs, 0);

    QSignalSpy menu(flow.data(), &VerticalProfileFlowMngr::DashboardMenu);
    QSignalSpy context(flow.data(), &VerticalProfileFlowMngr::CtxMenuClicked);
    QSignalSpy back(flow.data(), &VerticalProfileFlowMngr::BackClicked);
    Tap(screen, "btnToolBar");
    Tap(screen, "btnContextMenu");
    EXPECT_EQ(menu.count(), 1);
    EXPECT_EQ(context.count(), 1);
    // In the range mode Back returns to the initial mode; there it leaves.
    screen->Content()->SetViewMode(VerticalProfiles::evmZoom);
    Tap(screen, "btnBack");
    EXPECT_EQ(back.count(), 0);
    ASSERT_NE(flow, nullptr);
    Tap(screen, "btnBack");
    EXPECT_EQ(back.count(), 1);
    RunEvents();
    EXPECT_EQ(flow, nullptr);
}

TEST_F(VerticalProfileFlowTest, WithoutActiveTrackPointsThePlaceholderIsRenamedButNeverSaved)
{
    ASSERT_FALSE(provider_->ActiveTrackHasPoints());
    const int stored = StoredTracks();
    QPointer<VerticalProfileFlowMngr> flow = OpenFlow(HillProfile());
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->Track());
    Tracks::ITrackInfo* info = TrackPages::InfoOf(flow->Track());
    EXPECT_FALSE(info->IsActiveTrack());
    EXPECT_EQ(TrackPages::NameOf(info), QStringLiteral("Vertical Profile"));
    QPointer<VerticalProfileTrackScreen> screen = flow->Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(screen, "txtTrackNameCover"), QStringLiteral("Vertical Profile"));
    Save(screen, "VerticalProfileTrackScreen_placeholder");

    cvnScreensTesting::TextInputScript script;
    script.text = QStringLiteral("Evening Climb");
    bool screenShownMeanwhile = true;
    script.whileShown = [&] { screenShownMeanwhile = screen != nullptr && screen->isVisible(); };
    cvnScreensTesting::ScriptedTextInputGuard guard(&script);
    ASSERT_NO_FATAL_FAILURE(ClickName(screen));
    EXPECT_EQ(script.runs, 1);
    EXPECT_EQ(script.title, QStringLiteral("Track Name"));
    EXPECT_EQ(script.initial, QStringLiteral("Vertical Profile"));
    EXPECT_LT(script.maxLength, 1);
    EXPECT_FALSE(screenShownMeanwhile);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(TrackPages::NameOf(info), QStringLiteral("Evening Climb"));
    EXPECT_EQ(Text(screen, "txtTrackName"), QStringLiteral("Evening Climb"));
    EXPECT_EQ(Text(screen, "txtTrackNameCover"), QStringLiteral("Evening Climb"));

    // A cancelled entry keeps the name; an empty one is taken.
    script.accept = false;
    script.text = QStringLiteral("Ignored");
    flow->OnNameClicked();
    EXPECT_EQ(TrackPages::NameOf(info), QStringLiteral("Evening Climb"));
    script.accept = true;
    script.text.clear();
    flow->OnNameClicked();
    EXPECT_EQ(script.runs, 3);
    EXPECT_TRUE(TrackPages::NameOf(info).isEmpty());
    EXPECT_EQ(info->GetId(), 0u);
    EXPECT_EQ(StoredTracks(), stored);

    flow->OnBackClicked();
    RunEvents();
    EXPECT_EQ(flow, nullptr);
    EXPECT_EQ(StoredTracks(), stored);
}

TEST_F(VerticalProfileFlowTest, ASecondDeliveryRebuildsTheScreenWithTheNewProfile)
{
    QPointer<VerticalProfileFlowMngr> flow = OpenFlow(HillProfile());
    ASSERT_NE(flow, nullptr);
    QPointer<VerticalProfileTrackScreen> first = flow->Screen();
    ASSERT_NE(first, nullptr);

    ASSERT_NO_FATAL_FAILURE(RecordTracks());
    const ITrackVerticalProfile_Ptr profile = ProfileOf(active_);
    ASSERT_TRUE(InvokeBySignature(flow, "1OnSetDataProviderSig(ITrackVerticalProfile_Ptr,uint)",
                                  Q_ARG(ITrackVerticalProfile_Ptr, profile), Q_ARG(uint, 23u)));
    RunEvents();
    EXPECT_EQ(first, nullptr);
    VerticalProfileTrackScreen* second = flow->Screen();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->Profile(), profile);
    EXPECT_EQ(second->Content()->Profile(), profile);
    // The active track now has points: the new screen shows it.
    EXPECT_TRUE(second->HeaderProvider()->IsActiveTrack());
    EXPECT_EQ(Text(second, "lbl_LengthVal"), ProfileText(profile, &ITrackVerticalProfile::GetDistanceText));
    // Each start replaces the screen too.
    QPointer<VerticalProfileTrackScreen> before = second;
    flow->Start();
    RunEvents();
    EXPECT_EQ(before, nullptr);
    ASSERT_NE(flow->Screen(), nullptr);
    EXPECT_EQ(flow->Screen()->Profile(), profile);
}

// What the dashboard and the profile screen call the flow by, and what the content manager is
// connected by to the profile and the track, in normal form on their classes.
TEST(TrackProfileSignatureTest, EverySignatureResolvesInNormalForm)
{
    struct Target {
        const QMetaObject* meta;
        std::vector<const char*> signatures;
    };
    const Target targets[] = {
        {&VerticalProfileFlowMngr::staticMetaObject,
            {"1OnSetDataProviderSig(ITrackVerticalProfile_Ptr,uint)", "1OnBackClicked()", "1OnToolBarClicked()",
                "1OnCtxMenuClicked()", "1OnNameClicked()", "1hide()", "2BackClicked()", "2DashboardMenu()",
                "2CtxMenuClicked()"}},
        {&TrackVPContentMngr::staticMetaObject,
            {"1OnBoundsChanged(int,int)", "1OnTrackUpdated(const Tracks::ITrackInfo*,uint)", "1OnCursorPosChanged(int)",
                "1OnMarkRangeChanged(int,int)", "1OnViewMode(VerticalProfiles::EViewMode)", "2sigBackSignal()"}},
        {&CVerticalProfile::staticMetaObject,
            {"2VisibleAreaChanged(int,int)", "2MarkRangeChanged(int,int)",
                "2ViewModeChanged(VerticalProfiles::EViewMode)", "2CursorPosChanged(int)", "1OnZoomIn()",
                "1OnZoomOut()"}},
        {&TrackVPScreen::staticMetaObject, {"1OnBackButton()", "1OnReleaseData()", "2backSignal()"}},
    };
    for (const Target& target : targets) {
        for (const char* signature : target.signatures) {
            const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
            EXPECT_EQ(normal, QByteArray(signature + 1)) << signature;
            EXPECT_GE(target.meta->indexOfMethod(normal.constData()), 0) << target.meta->className() << signature;
        }
    }
    // The track's notice and the content manager's slot agree argument for argument.
    EXPECT_TRUE(QMetaObject::checkConnectArgs(
        QMetaObject::normalizedSignature("sigTrackUpdated(const Tracks::ITrackInfo *, unsigned int)").constData(),
        "OnTrackUpdated(const Tracks::ITrackInfo*,uint)"));
    VerticalProfileFlowMngr flow;
    EXPECT_TRUE(QMetaType::fromName("ITrackVerticalProfile_Ptr").isValid());
}

}  // namespace trackprofiletest

#include "TrackProfileTest.moc"
