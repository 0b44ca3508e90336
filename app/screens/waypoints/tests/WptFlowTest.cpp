// The waypoint flow over a real store with fixture waypoints, the layouts library and the main
// frame: the saved sort state, select, attach and filter results, the unlock words, the delete
// question answered after the list changed, the menu's actions reaching the other areas' flows
// and the launch functions; every signature other areas and the screens call it by.
#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "CvnVirtualList.h"
#include "IAwardsProvider.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "SettingsSchema.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"
#include "WptFlowCreator.h"
#include "WptFlowFixture.h"
#include "WptFlowMngr.h"
#include "WptListScreen.h"
#include "WptSortByScreen.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnRecordingScreenFlows.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#ifdef CVN_DEMO_WAYPOINTS
#include "DemoWaypoints.h"
#include <fstream>
#endif

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnScreensTesting::Log;
using UserDataObjects::UdoID_t;

constexpr uint32_t kMainState = 0x1B001169;
constexpr uint32_t kChildState = 0x1B00116A;

// The system manager's side: the card's removal.
class CardSignals : public QObject {
    Q_OBJECT
signals:
    void SigSdCardRemove(QString root);
};

// What a caller of the selection function hears.
class SelectionReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<UdoID_t> ids;
public slots:
    void OnWaypointSelected(UserDataObjects::UdoID_t id) { ids.push_back(id); }
    void OnDetailsClosed() { ids.push_back(0xFFFFFFFFu); }
};

// The awards store: the values written.
class RecordingAwards final : public IAwardsProvider {
public:
    std::map<QByteArray, int> values;
    void SetAwardsEnabled(int) override {}
    bool IsAwardsEnabled() override { return true; }
    CAwardsUpdater* GetAwardsUpdater() override { return nullptr; }
    bool IsAwardCompassSelected() override { return false; }
    QString GetAwardsFilePath() override { return {}; }
    void SetFoundCount(int, int) override {}
    int GetFoundCount(int) override { return 0; }
    int GetFoundTotals(int& regular, int& ape) override { return regular = ape = 0; }
    int CountNonZeroTotals() override { return 0; }
    const GeocacheTypeInfo* GetGeocacheTypes() override { return nullptr; }
    int GetGeocacheTypeCount() override { return 0; }
    bool SetValueAndSave(const QByteArray& key, int value) override
    {
        values[key] = value;
        return true;
    }
    void SetValue(const QByteArray& key, int value) override { values[key] = value; }
    int GetValue(const QByteArray& key, int fallback) override
    {
        const auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

class WptFlowTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        SetModelKind(ProductConfig::kSelectedModelKind);
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store_->Open(&error)) << error.toStdString();
        // Nearest first from the current position (7.25 E, 46.5 N): Alder, Birch, Cedar, Dogwood.
        ids_ = store_->Store({{QStringLiteral("Birch"), 46.52, 7.25},
                              {QStringLiteral("Dogwood"), 46.60, 7.25, true},
                              {QStringLiteral("Alder"), 46.51, 7.25},
                              {QStringLiteral("Cedar"), 46.55, 7.25}});
        ASSERT_EQ(std::count(ids_.begin(), ids_.end(), 0u), 0);
        cvnScreensTesting::RegisterScriptedMessageBoxFlow(&log_);
        cvnScreensTesting::RegisterRecordingFlows(&log_, {"ImportFlow", "ExportFlow", "GcFlow"});
        RegisterFlowFactory(QStringLiteral("WptFlow"), [this] {
            WptFlowServices s;
            s.systemManager = [this]() -> QObject* { return &card_; };
            s.awards = [this]() -> IAwardsProvider* { return &awards_; };
            s.showMessageBox = [this](QWidget*, const QString& text, const QString& title, unsigned flags, int ms) {
                log_.push_back("modal '" + text.toStdString() + "' '" + title.toStdString() + "' " +
                               QString::number(flags, 16).toStdString() + " " + std::to_string(ms));
                return false;
            };
            s.startRoute = [this](const UserDataObjects::RoutePtr&) {
                log_.push_back("route start");
                return routeStarts_;
            };
            return new WptFlowMngr(nullptr, s);
        });
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store_.reset();
        MainFramePopupTest::TearDown();
        SetModelKind(ProductConfig::kSelectedModelKind);
    }

    WptFlowMngr* Open(const char* instance = "MainWptFlow", bool start = true)
    {
        auto* flow = qobject_cast<WptFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("WptFlow"), QLatin1String(instance), start));
        if (flow != nullptr) {
            flow->setGeometry(0, 0, 240, 320);
            flow->show();
        }
        Settle();
        return flow;
    }

    // The rows' names as the list screen's model gives them, top first.
    static std::vector<std::string> Names(WptFlowMngr* flow)
    {
        std::vector<std::string> names;
        for (int row = 0; flow->List() && row < flow->List()->Count(); ++row)
            names.push_back(flow->List()->GetItem(row)->GetName().toStdString());
        return names;
    }

    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    // A finger on the row's name.
    static void TapRow(WptListScreen* screen, int row)
    {
        CvnVirtualList* list = screen->List();
        ASSERT_NE(list, nullptr);
        screen->grab();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint at = rect.topLeft() + QPoint(90, rect.height() / 2);
        Mouse(list->viewport(), QEvent::MouseButtonPress, at);
        Mouse(list->viewport(), QEvent::MouseButtonRelease, at);
        Settle();
    }
    // The sort screen, from the list's menu (the layout has no title button).
    static void OpenSort(WptFlowMngr* flow)
    {
        Press(flow->ListScreen(), "btnContextMenu");
        Choose("Sort & Search");
    }

    Log Lines(const std::string& prefix) const
    {
        Log lines;
        for (const std::string& line : log_) {
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
    QString State(uint32_t id) const
    {
        const auto it = store_->textSettings.find(id);
        return it == store_->textSettings.end() ? QString() : it->second;
    }

    Log log_;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    QVector<UdoID_t> ids_;
    CardSignals card_;
    RecordingAwards awards_;
    bool routeStarts_ = true;
    cvnScreensTesting::RecordingMapEntries map_{&log_};
    cvnScreensTesting::ImportExportEntries importExport_;
    cvnScreensTesting::TextInputScript input_;
    cvnScreensTesting::ScriptedTextInputGuard inputGuard_{&input_};
};

TEST_F(WptFlowTest, TheSortStateIsSavedOnBackAndANameSearchIsGoneAfterARestart)
{
    EXPECT_EQ(SettingsSchema::CurrentSettingId(SettingsSchema::Key::WP_SS_STATE), kMainState);
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->ListScreen(), nullptr);
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood"}));
    EXPECT_TRUE(State(kMainState).isEmpty()) << "nothing saved: an empty state is the default";

    // "Name", favourites, Back: sorted by name and saved.
    OpenSort(flow);
    ASSERT_NE(flow->SortScreen(), nullptr);
    EXPECT_TRUE(flow->SortScreen()->isVisible());
    EXPECT_FALSE(flow->ListScreen()->isVisible());
    Press(flow->SortScreen(), "btnNameSort");
    Press(flow->SortScreen(), "btnFilter");
    Press(flow->SortScreen(), "btnBack");
    EXPECT_TRUE(flow->ListScreen()->isVisible());
    EXPECT_EQ(State(kMainState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),FROM_FAVORITES_LIST"));
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Dogwood"}));

    // A search by name filters the list but is not saved.
    OpenSort(flow);
    Press(flow->SortScreen(), "btnFilter");
    input_.text = QStringLiteral("Ced");
    Press(flow->SortScreen(), "btnSearch");
    EXPECT_EQ(input_.title, QStringLiteral("Search by name"));
    EXPECT_EQ(input_.maxLength, 0);
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Cedar"}));
    EXPECT_EQ(State(kMainState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),FROM_FAVORITES_LIST"));
    // "View All" is offered while the search holds, and shows everything again.
    Press(flow->ListScreen(), "btnContextMenu");
    Choose("View All");
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood"}));
    EXPECT_EQ(State(kMainState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS"));

    // A saved search name (an older program's) does not survive the start either.
    flow->close();
    Settle();
    store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"Bir\")");
    flow = Open();
    ASSERT_NE(flow, nullptr);
    QString name = QStringLiteral("unset");
    flow->Provider()->GetNameFilter(&name);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood"}));
    SaveScreen(*flow, QStringLiteral("WptFlow_List"));

    // A state that cannot be read: the default, written back.
    flow->close();
    Settle();
    store_->textSettings[kMainState] = QStringLiteral("garbage");
    flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(State(kMainState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NEAREST(%1, %2)),NO_CHILD_WPTS"));
}

TEST_F(WptFlowTest, AChildListKeepsItsOwnStateAndMenu)
{
    store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(DATE),NO_CHILD_WPTS");
    QPointer<WptFlowMngr> flow = Open("GcChildWptFlow", false);
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(InvokeBySignature(flow, "1StartForChildWPList(QString)", Q_ARG(QString, QStringLiteral("GC12AB"))));
    Settle();
    EXPECT_EQ(flow->StateSetting(), kChildState);
    EXPECT_TRUE(Names(flow).empty()) << "no child waypoints of that cache";
    OpenSort(flow);
    EXPECT_FALSE(flow->SortScreen()->findChild<QWidget*>("btnSearch")->isVisible()) << "no search in a child list";
    Press(flow->SortScreen(), "btnTypeSort");
    Press(flow->SortScreen(), "btnBack");
    EXPECT_EQ(State(kChildState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(TYPE),CHILD_OF(\"GC12AB\")"));
    EXPECT_EQ(State(kMainState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(DATE),NO_CHILD_WPTS"));
    Press(flow->ListScreen(), "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Sort & Search", "Import...", "View Parent Geocache"}));
    QSignalSpy back(flow.data(), &UIFlowMngr::BackEvent);
    Choose("View Parent Geocache");
    EXPECT_EQ(back.size(), 1);
    EXPECT_TRUE(flow == nullptr || !flow->IsAlive());
}

// The list's menu by the conditions: rows, model kind, keypad navigation and an active filter.
TEST_F(WptFlowTest, TheMenuFollowsRowsModelKindKeypadAndFilter)
{
    struct Case {
        const char* what;
        int modelKind;
        bool keypad;
        bool favoritesOnly;
        bool empty;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"plain", 1, false, false, false, {"Add Waypoint", "View On Map", "Sort & Search", "Import...", "Export...",
                                           "Delete All"}},
        {"favourites", 1, false, true, false, {"Add Waypoint", "View On Map", "Sort & Search", "Import...",
                                               "Export...", "Delete All", "View All"}},
        {"keypad", 1, true, false, false, {"Add Waypoint", "View On Map", "Sort & Search", "Delete All"}},
        {"search without rows", 1, false, false, true, {"Add Waypoint", "Sort & Search", "Import...", "View All"}},
        {"model 3", 3, false, false, false, {"Add Waypoint", "Sort & Search", "Import...", "Export...", "Delete",
                                             "Delete All"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetModelKind(c.modelKind);
        store_->textSettings[kMainState] = c.favoritesOnly
                                               ? QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),FROM_FAVORITES_LIST")
                                               : QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS");
        if (c.empty)
            store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"none\")");
        QPointer<WptFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        if (c.empty) {
            // The start clears a saved name: search for one that matches nothing.
            OpenSort(flow);
            input_.text = QStringLiteral("Zz");
            Press(flow->SortScreen(), "btnSearch");
        }
        CorvanaControls::SetKeypadNavigation(c.keypad);
        InvokeBySignature(flow->ListScreen(), "2WptContextMenu()");
        Settle();
        EXPECT_EQ(MenuTexts(), c.texts);
        CloseMenu();
        flow->close();
        Settle();
        CorvanaControls::SetKeypadNavigation(false);
    }
}

// The device's keys reach the list where the program sends them, to the focused widget: F1 and
// Alt open the options whenever the list shows (at once, and again after Escape closed them or
// a row left the list shown), Escape leaves the list. With and without the keypad.
TEST_F(WptFlowTest, TheListsKeysOpenItsOptionsAndLeaveIt)
{
    const auto press = [](int key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus";
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &up);
        Settle();
    };
    const auto optionsOpen = [&](int key) {
        ASSERT_NO_FATAL_FAILURE(press(key));
        const std::vector<std::string> texts = MenuTexts();
        ASSERT_FALSE(texts.empty()) << "no options";
        EXPECT_EQ(texts.front(), "Add Waypoint");
    };
    for (bool keypad : {true, false}) {
        for (int key : {int(Qt::Key_F1), int(Qt::Key_Alt)}) {
            SCOPED_TRACE(std::string(keypad ? "keypad, key " : "touch, key ") + std::to_string(key));
            CorvanaControls::SetKeypadNavigation(keypad);
            QPointer<WptFlowMngr> flow = Open();
            ASSERT_NE(flow, nullptr);
            ASSERT_NO_FATAL_FAILURE(optionsOpen(key));
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
            EXPECT_EQ(OpenContextMenu(), nullptr) << "Escape closes the options";
            ASSERT_NE(flow, nullptr) << "and leaves the list";
            ASSERT_NO_FATAL_FAILURE(optionsOpen(key));
            // "Delete All", cancelled: the list stays.
            Choose("Delete All");
            ASSERT_TRUE(cvnScreensTesting::MessageBoxes()->Answer(2));
            Settle();
            ASSERT_NE(flow, nullptr);
            EXPECT_TRUE(flow->ListScreen()->isVisible());
            ASSERT_NO_FATAL_FAILURE(optionsOpen(key));
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
            EXPECT_EQ(flow, nullptr) << "Escape closes the options, then the list";
            if (flow != nullptr)
                flow->close();
            Settle();
        }
    }
    CorvanaControls::SetKeypadNavigation(false);
}

TEST_F(WptFlowTest, SelectModeReportsTheChosenIdOrZeroAndCloses)
{
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "backed out");
        SelectionReceiver receiver;
        QPointer<UIFlowMngr> started =
            StartWaypointSelection(&receiver, SLOT(OnWaypointSelected(UserDataObjects::UdoID_t)));
        ASSERT_NE(started, nullptr);
        Settle();
        auto* flow = qobject_cast<WptFlowMngr*>(started.data());
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->objectName(), QStringLiteral("MainWptFlow"));
        flow->setGeometry(0, 0, 240, 320);
        ASSERT_NE(flow->ListScreen(), nullptr);
        EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood"}))
            << "select mode starts on the default state";
        // A second selection request on the same flow changes nothing.
        WptListScreen* screen = flow->ListScreen();
        ASSERT_TRUE(InvokeBySignature(flow, "1ShowWptList()"));
        EXPECT_EQ(flow->ListScreen(), screen);
        Press(screen, "btnContextMenu");
        EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"View On Map", "Sort & Search"}));
        CloseMenu();
        auto* go = screen->Source() != nullptr ? screen->Source()->Row()->findChild<QWidget*>("btnGo") : nullptr;
        EXPECT_TRUE(go == nullptr || go->isHidden()) << "no Go buttons in select mode";
        if (choose)
            TapRow(screen, 1);
        else
            Press(screen, "btnBack");
        EXPECT_EQ(receiver.ids, std::vector<UdoID_t>{choose ? ids_[0] : 0u});
        EXPECT_TRUE(started == nullptr || !flow->IsAlive());
        Settle();
    }
}

TEST_F(WptFlowTest, AttachModeAddsTheFileOnceAndWarnsOtherwise)
{
    struct Case {
        const char* file;
        int row;
        bool closes;
        const char* box;
        int media;  // of row 0's waypoint afterwards
    };
    const Case cases[] = {
        {"\\HDD\\Media\\IMG_0001.jpg", 0, true, nullptr, 1},
        // The same file again: the user stays on the list to pick another waypoint.
        {"\\HDD\\Media\\IMG_0001.jpg", 0, false,
         "modal 'This media file is already in the selected Waypoint!' 'Info' 4002 600000", 1},
        {"\\HDD\\Media\\notes.txt", 0, true, "modal 'The media file type is not supported.' 'Warning' 1002 600000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log_.clear();
        QPointer<UIFlowMngr> started = WptFlowAttachMedia(QString::fromLatin1(c.file));
        ASSERT_NE(started, nullptr);
        auto* flow = qobject_cast<WptFlowMngr*>(started.data());
        ASSERT_NE(flow, nullptr);
        flow->setGeometry(0, 0, 240, 320);
        Settle();
        QSignalSpy back(flow, &UIFlowMngr::BackEvent);
        ASSERT_NE(flow->ListScreen(), nullptr);
        EXPECT_EQ(flow->ListScreen()->GetCount(), 4);
        TapRow(flow->ListScreen(), c.row);
        EXPECT_EQ(Lines("modal"), c.box != nullptr ? Log{c.box} : Log{});
        EXPECT_EQ(back.size(), c.closes ? 1 : 0);
        EXPECT_EQ(started == nullptr || !flow->IsAlive(), c.closes);
        Waypoints::IWaypointsDataManagerPtr data;
        Waypoints::CreateWaypointsDataManager(data);
        Waypoints::IWaypointPtr alder = data->GetObject(ids_[2]);
        ASSERT_TRUE(alder);
        EXPECT_EQ(alder->Media()->GetMediaTypeCounts().value(1), c.media);
        if (started != nullptr)
            started->close();
        Settle();
    }
}

TEST_F(WptFlowTest, FilterModeHandsBackTheNameAndTheQueryText)
{
    struct Case {
        const char* entered;
        const char* name;
    };
    for (const Case c : {Case{"Nearby", "Nearby"}, Case{"", "Waypoints"}}) {
        SCOPED_TRACE(c.entered);
        QPointer<WptFlowMngr> flow = Open("MainWptFlow", false);
        ASSERT_NE(flow, nullptr);
        QSignalSpy selected(flow.data(), &WptFlowMngr::FilterMode_FilterSelected);
        QSignalSpy back(flow.data(), &UIFlowMngr::BackEvent);
        ASSERT_TRUE(InvokeBySignature(flow, "1ShowWaypointsFilter(QString)", Q_ARG(QString, QString())));
        Settle();
        ASSERT_NE(flow->SortScreen(), nullptr);
        EXPECT_TRUE(flow->SortScreen()->isVisible());
        Press(flow->SortScreen(), "btnTypeSort");
        Press(flow->SortScreen(), "btnFilter");
        Press(flow->SortScreen(), "btnNext");
        EXPECT_TRUE(flow->ListScreen()->isVisible());
        EXPECT_EQ(Names(flow), (std::vector<std::string>{"Dogwood"}));
        input_.text = QString::fromLatin1(c.entered);
        Press(flow->ListScreen(), "btnNext");
        EXPECT_EQ(input_.title, QStringLiteral("Enter Name"));
        EXPECT_EQ(input_.initial, QStringLiteral("Waypoints"));
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0][0].toString(), QString::fromLatin1(c.name));
        EXPECT_EQ(selected[0][1].toString(), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(TYPE),FROM_FAVORITES_LIST"));
        EXPECT_EQ(back.size(), 1);
        EXPECT_TRUE(flow == nullptr || !flow->IsAlive());
        EXPECT_TRUE(State(kMainState).isEmpty()) << "a filter is no sort state";
        Settle();
    }
}

TEST_F(WptFlowTest, TheUnlockWordsUnlockAnIconSetOnlyWithAwards)
{
    struct Case {
        int modelKind;
        const char* entered;
        const char* set;
        const char* icon;
    };
    const Case cases[] = {
        {3, "*bramblefoxes*", "Waypoint Dinosaurus", ":/Icons/i_awardWaypoint_Dinosaurs1.mif"},
        {3, "~KITEMAN~", "Waypoint Sports", ":/Icons/i_awardWaypoint_sport.mif"},
        {3, "#Plowbox#", "Waypoint Insects", ":/Icons/i_awardWaypoint_Insects1.mif"},
        {3, "@Marigoldas@", "Waypoint Trees", ":/Icons/i_awardWaypoint_Tree.mif"},
        {1, "*Bramblefoxes*", nullptr, nullptr},
        {3, "Bramblefoxes", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        SetModelKind(c.modelKind);
        awards_.values.clear();
        log_.clear();
        QPointer<WptFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        OpenSort(flow);
        input_.text = QString::fromLatin1(c.entered);
        Press(flow->SortScreen(), "btnSearch");
        QString search;
        flow->Provider()->GetNameFilter(&search);
        if (c.set != nullptr) {
            EXPECT_EQ(awards_.values, (std::map<QByteArray, int>{{QByteArray(c.set), 1}}));
            EXPECT_EQ(Lines("box"),
                      Log{std::string("box 'New Waypoints Icon Unlocked!' 'Congratulations!' 1 10000 ") + c.icon});
            EXPECT_TRUE(search.isEmpty());
            EXPECT_TRUE(flow->SortScreen()->isVisible()) << "the sort screen stays";
        } else {
            EXPECT_TRUE(awards_.values.empty());
            EXPECT_TRUE(Lines("box").empty());
            EXPECT_EQ(search, QString::fromLatin1(c.entered));
            EXPECT_TRUE(flow->ListScreen()->isVisible());
            EXPECT_TRUE(Names(flow).empty());
        }
        flow->close();
        Settle();
    }
}

// The question is not modal: by the answer another waypoint may sit on the row asked about.
TEST_F(WptFlowTest, TheDeleteQuestionDeletesTheWaypointAskedAboutWhateverTheListDidMeanwhile)
{
    SetModelKind(3);
    store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS");
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood"}));
    auto ask = [&](int row) {
        CorvanaControls::SetKeypadNavigation(true);
        flow->ListScreen()->List()->setCurrentIndex(flow->ListScreen()->List()->model()->index(row, 0));
        InvokeBySignature(flow->ListScreen(), "2WptContextMenu()");
        Settle();
        Choose("Delete");
        CorvanaControls::SetKeypadNavigation(false);
    };
    // Asked about row 0 (Alder); before the answer an import adds "Aaron", now on row 0.
    ask(0);
    ASSERT_EQ(Lines("box").size(), 1u);
    EXPECT_EQ(Lines("box")[0],
              "box 'Do you want to delete waypoint?' 'Waypoints' 200c 0 to 1DeleteWaypoint(int,QVariant)");
    store_->Store({{QStringLiteral("Aaron"), 46.5, 7.3}});
    flow->OnImportCompleted();
    ASSERT_EQ(Names(flow), (std::vector<std::string>{"Aaron", "Alder", "Birch", "Cedar", "Dogwood"}));
    ASSERT_TRUE(cvnScreensTesting::MessageBoxes()->Answer(4));
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Aaron", "Birch", "Cedar", "Dogwood"}));

    // Asked about Birch, which is deleted elsewhere before the answer: nothing else goes.
    ask(1);
    Waypoints::IWaypointsDataManagerPtr data;
    Waypoints::CreateWaypointsDataManager(data);
    ASSERT_EQ(data->GetObject(ids_[0])->Delete(), 0);
    flow->OnImportCompleted();
    ASSERT_TRUE(cvnScreensTesting::MessageBoxes()->Answer(4));
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Aaron", "Cedar", "Dogwood"}));

    // No, then a row outside the list: nothing.
    ask(0);
    ASSERT_TRUE(cvnScreensTesting::MessageBoxes()->Answer(8));
    flow->OnCtxMenuDeleteWaypoint(7);
    EXPECT_FALSE(cvnScreensTesting::MessageBoxes()->Answer(4)) << "no question for a row outside the list";
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Aaron", "Cedar", "Dogwood"}));
}

TEST_F(WptFlowTest, TheMenusActionsReachTheOtherAreasFlows)
{
    store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS");
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    auto choose = [&](const char* text) {
        log_.clear();
        Press(flow->ListScreen(), "btnContextMenu");
        Choose(text);
    };
    choose("Import...");
    EXPECT_EQ(log_,
              (Log{"ImportFlow: SetObjectType 1", "ImportFlow: SetPreviousFlow MainWptFlow", "ImportFlow: started"}));
    choose("Export...");
    // Listed by name: Alder, Birch, Cedar, Dogwood.
    const std::string exported = "ExportFlow: SetData 1 " + std::to_string(ids_[2]) + " " + std::to_string(ids_[0]) +
                                 " " + std::to_string(ids_[3]) + " " + std::to_string(ids_[1]);
    EXPECT_EQ(log_, (Log{"ExportFlow: SetPreviousFlow MainWptFlow", exported, "ExportFlow: started"}));
    choose("View On Map");
    ASSERT_EQ(Lines("map:"), Log{"map: ViewOnMap 1OnMapCanceled() 0"});
    EXPECT_NEAR(map_.lastRect.lat1, 46.60, 1e-6);
    EXPECT_NEAR(map_.lastRect.lat2, 46.50, 1e-6) << "the box takes in the current position";

    // Delete All: Cancel keeps them, OK deletes them.
    choose("Delete All");
    EXPECT_EQ(Lines("box"), Log{"box 'Do you want to delete all waypoints?' 'Waypoints' 2003 0 to "
                                "1DeleteAllWaypoints(int,QVariant)"});
    ASSERT_TRUE(cvnScreensTesting::MessageBoxes()->Answer(2));
    EXPECT_EQ(Names(flow).size(), 4u);
    choose("Delete All");
    ASSERT_TRUE(cvnScreensTesting::MessageBoxes()->Answer(1));
    EXPECT_TRUE(Names(flow).empty());
    EXPECT_EQ(flow->ListScreen()->GetCount(), 0);
}

TEST_F(WptFlowTest, GoStartsTheRouteAndReturnsToTheMapAndLeftPreviews)
{
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    WptListScreen* screen = flow->ListScreen();
    screen->grab();
    const QRect row = screen->List()->visualRect(screen->List()->model()->index(1, 0));
    for (bool starts : {false, true}) {
        SCOPED_TRACE(starts ? "started" : "declined");
        log_.clear();
        routeStarts_ = starts;
        // The row's Go button, at its right end.
        const QPoint at = row.topLeft() + QPoint(200, row.height() / 2);
        Mouse(screen->List()->viewport(), QEvent::MouseButtonPress, at);
        Mouse(screen->List()->viewport(), QEvent::MouseButtonRelease, at);
        Settle();
        EXPECT_EQ(log_, starts ? (Log{"route start", "map: Show"}) : Log{"route start"});
    }
    log_.clear();
    CorvanaControls::SetKeypadNavigation(true);
    screen->List()->setCurrentIndex(screen->List()->model()->index(2, 0));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &release);
    CorvanaControls::SetKeypadNavigation(false);
    EXPECT_EQ(log_, Log{"map: PreviewOnMap null 1OnMapCanceled()"});
}

// A list over a given query: later sort changes are shown but not saved.
TEST_F(WptFlowTest, AFilteredListShowsTheQueryAndSavesNoLaterSortChange)
{
    store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS");
    QPointer<WptFlowMngr> flow = Open("MainWptFlow", false);
    ASSERT_NE(flow, nullptr);
    const QString query = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(DATE),FROM_FAVORITES_LIST");
    ASSERT_TRUE(InvokeBySignature(flow, "1ShowFilteredList(QString)", Q_ARG(QString, query)));
    Settle();
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Dogwood"}));
    store_->textWrites.clear();
    OpenSort(flow);
    Press(flow->SortScreen(), "btnFilter");
    Press(flow->SortScreen(), "btnNameSort");
    Press(flow->SortScreen(), "btnBack");
    EXPECT_TRUE(flow->ListScreen()->isVisible());
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Cedar", "Dogwood"}));
    EXPECT_TRUE(store_->textWrites.empty());
    EXPECT_EQ(State(kMainState), QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS"));
}

TEST_F(WptFlowTest, ACardRemovedWhileTheListIsHiddenGoesBackToTheMap)
{
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_TRUE(Lines("map:").empty()) << "the list is in front";
    OpenSort(flow);
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_EQ(Lines("map:"), Log{"map: Show"});
}

TEST_F(WptFlowTest, TheGeocacheLaunchFunctionsCallTheGeocacheFlow)
{
    SelectionReceiver receiver;
    QPointer<UIFlowMngr> gc = StartGeocacheSelection(&receiver, SLOT(OnWaypointSelected(UserDataObjects::UdoID_t)));
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->objectName(), QStringLiteral("MainGcFlow"));
    InvokeBySignature(gc, "2GeocacheSelected(UserDataObjects::UdoID_t)", Q_ARG(UserDataObjects::UdoID_t, 0x42u));
    EXPECT_EQ(receiver.ids, std::vector<UdoID_t>{0x42u});
    EXPECT_EQ(GcFlowAttachMedia(QStringLiteral("\\HDD\\a.jpg")), gc.data());
    UIFlowMngr* details = ShowGeocacheHintsFlow(0x12, &receiver, SLOT(OnDetailsClosed()));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->objectName(), QStringLiteral("SearchNearbyDetails"));
    EXPECT_EQ(ShowGeocacheLogsFlow(0x12, nullptr, nullptr), details);
    EXPECT_EQ(Lines("GcFlow"), (Log{"GcFlow: ShowGeocacheList", "GcFlow: AttachMediaToGeocache \\HDD\\a.jpg",
                                    "GcFlow: ShowGeocacheDetails 18", "GcFlow: ShowGeocacheHints",
                                    "GcFlow: ShowGeocacheDetails 18", "GcFlow: ShowGeocacheLogs"}));
    // Without a receiver's slot the selection cannot report: no flow.
    EXPECT_EQ(StartWaypointSelection(&receiver, nullptr), nullptr);
}

// The media flow's attaching to a track or a route goes through the entries this library
// installs, to the lists' own launchers: each opens its list's flow unstarted, hands it the
// file and shows it.
TEST_F(WptFlowTest, TheInstalledEntriesAttachMediaToTheTrackAndRouteLists)
{
    cvnScreensTesting::RegisterRecordingFlows(&log_, {"TrackListFlow", "RouteListFlow"});
    IWaypointAreaEntries* entries = GetWaypointAreaEntries();
    ASSERT_NE(entries, nullptr);
    const QString file = QStringLiteral("\\HDD\\Media\\Audio\\m.amr");
    QPointer<UIFlowMngr> track = entries->TrackListFlowAttachMedia(file);
    QPointer<UIFlowMngr> route = entries->RouteListFlowAttachMedia(file);
    ASSERT_TRUE(track != nullptr && route != nullptr);
    EXPECT_EQ(track->objectName(), QStringLiteral("TrackList"));
    EXPECT_EQ(route->objectName(), QStringLiteral("MainRouteListFlow"));
    EXPECT_TRUE(track->isVisible() && route->isVisible());
    EXPECT_EQ(Lines("TrackListFlow"), Log{"TrackListFlow: AttachMediaToTrack \\HDD\\Media\\Audio\\m.amr"});
    EXPECT_EQ(Lines("RouteListFlow"), Log{"RouteListFlow: AttachMediaToRoute \\HDD\\Media\\Audio\\m.amr"});
    EXPECT_TRUE(Lines("TrackListFlow: started").empty() && Lines("RouteListFlow: started").empty());
    for (const char* type : {"TrackListFlow", "RouteListFlow"})
        RegisterFlowFactory(QLatin1String(type), nullptr);
    track->close();
    route->close();
    Settle();
}

// A flow opened over a waypoint gets it before its start, and its results reach the caller.
class WaypointTakingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { started = !waypoint.isNull(); }
    Waypoints::IWaypointPtr waypoint;
    bool started = false;
signals:
    void save();
    void exit(bool changed);
    void sigViewParentGeocache();
public slots:
    void OnSetWaypointData(Waypoints::IWaypointPtr& w) { waypoint = w; }
};

class ExitReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
public slots:
    void OnExit(bool changed) { calls.push_back(changed ? "exit changed" : "exit"); }
    void OnSave() { calls.push_back("save"); }
};

TEST_F(WptFlowTest, TheCreatorHandsTheWaypointOverBeforeTheStartAndTiesTheResults)
{
    QPointer<WaypointTakingFlow> made;
    RegisterFlowFactory(QStringLiteral("WptDetailsFlow"), [&made] { return made = new WaypointTakingFlow; });
    Waypoints::IWaypointsDataManagerPtr data;
    Waypoints::CreateWaypointsDataManager(data);
    Waypoints::IWaypointPtr birch = data->GetObject(ids_[0]);
    ExitReceiver receiver;
    EXPECT_FALSE(CWptFlowCreator::CreateFlow(QStringLiteral("NoSuchFlow"), QStringLiteral("x"), birch, &receiver,
                                             "1OnExit(bool)", "1OnSave()"));
    ASSERT_TRUE(CWptFlowCreator::CreateFlow(QStringLiteral("WptDetailsFlow"), QStringLiteral("WptDetailsFlowInstance"),
                                            birch, &receiver, "1OnExit(bool)", nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->started);
    EXPECT_EQ(made->waypoint, birch);
    emit made->exit(true);
    emit made->save();
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"exit changed"}) << "no save slot given";

    // The list's row opens the details flow on that waypoint and hides the list flow until it ends.
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    made->close();
    Settle();
    TapRow(flow->ListScreen(), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("WptDetailsFlowInstance"));
    EXPECT_EQ(made->waypoint->GetId(), ids_[0]);
    EXPECT_FALSE(flow->isVisible());
    emit made->exit(false);
    EXPECT_TRUE(flow->isVisible());
    RegisterFlowFactory(QStringLiteral("WptDetailsFlow"), nullptr);
}

#ifdef CVN_DEMO_WAYPOINTS
// The demo device's file in the store's waypoint folder gives the list its rows at the start.
TEST_F(WptFlowTest, TheDemoWaypointFileFillsTheList)
{
    store_.reset();
    {
        std::ofstream out(Host(cvnDemoRoot::kDemoWaypointsFile), std::ios::binary);
        out << cvnDemoRoot::DemoWaypointsGpx(46.5, 7.25);
    }
    store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
    ASSERT_TRUE(store_->Open());
    store_->textSettings[kMainState] = QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS");
    QPointer<WptFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Bakery", "Birch", "Bridge", "Camp", "Car Park", "Cedar",
                                                     "Dogwood", "Lookout", "Town Hall"}));
    EXPECT_EQ(flow->ListScreen()->GetCount(), 10);
}
#endif

// Every signature the screens and the other areas call the flow by, and the ones it calls.
TEST(WptFlowSignatureTest, EverySignatureResolvesInNormalForm)
{
    InstallWaypointFlowLinks();
    const QMetaObject& flow = WptFlowMngr::staticMetaObject;
    for (const char* signature :
         {"1OnWptListContextMenuClicked()", "1OnWptListBackClicked()", "1OnWptListItemSelected(int)",
          "1OnWptListHeaderClicked()", "1OnWptListMapClicked(int,int)", "1OnViewOnMap(int)", "1OnFilterScreenBack()",
          "1OnWptSortByBackClick()", "1OnWptSortByFilterClick()", "1OnWptSortByNearestButtonClick()",
          "1OnWptSortByDateCreatedButtonClick()", "1OnWptSortByTypeButtonClick()", "1OnWptSortByNameButtonClick()",
          "1OnWptSortBySearchButtonClicked()", "1OnWptCreateSave()", "1OnWptCreateExit(bool)",
          "1OnCtxMenuAddWaypoint()", "1OnCtxMenuWaypointSort()", "1OnCtxMenuImport()", "1OnCtxMenuExport()",
          "1OnCtxMenuDeleteWaypoint(int)", "1OnCtxMenuWaypointDeleteAll()", "1OnCtxMenuViewAll()",
          "1OnPointInfoChanged()", "1OnMapCanceled()", "1onExitWptDetailsFlow(bool)", "1OnItemGoClicked(int)",
          "1OnItemPreview(int)", "1OnImportCompleted()", "1OnRemoveSDCard(QString)", "1ListMode_OnItemSelected(int)",
          "1ListMode_OnWptListBack()", "1ListMode_OnContextMenu()", "1ListMode_OnViewOnMap(int,int)",
          "1ListMode_OnFilterScreenBack()", "1AttachMode_OnContextMenu()", "1AttachMode_OnItemSelected(int)",
          "1DeleteAllWaypoints(int,QVariant)", "1DeleteWaypoint(int,QVariant)", "1FilterMode_OnFilterScreenNext()",
          "1FilterMode_OnFilterScreenBack()", "1FilterMode_OnFilterListNext()", "1FilterMode_OnFilterListBack()",
          "1StartForChildWPList(QString)", "1ShowWptList()", "1AttachMediaToWaypoint(QString&)",
          "1ShowFilteredList(QString)", "1ShowWaypointsFilter(QString)",
          "1QueryInterface(Waypoints::IWaypointsSSProviderPtr*)", "1SendBackEvent()", "1close()",
          "2ListMode_WaypointSelected(UserDataObjects::UdoID_t)", "2FilterMode_FilterSelected(QString,QString)",
          "2filterScreenBack()", "2BackEvent(UIFlowMngr*)"}) {
        const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normal, QByteArray(signature + 1)) << signature;
        EXPECT_GE(flow.indexOfMethod(normal.constData()), 0) << signature;
    }
    // What the flow calls on the list screen, the geocache flow and a waypoint flow it opens.
    struct Target {
        const QMetaObject* meta;
        std::vector<const char*> signatures;
    };
    const Target targets[] = {
        {&WptListScreen::staticMetaObject,
         {"1OnViewOnMapClicked()", "1OnCtxMenuDeleteWaypoint()", "1hide()", "1show()", "2WptListMapClicked(int,int)",
          "2WptViewOnMap(int)", "2WptContextMenu()", "2WptListItemSelected(int)", "2Back()",
          "2WptListItemDelete(int)"}},
        {&cvnScreensTesting::RecordingFlow::staticMetaObject,
         {"1SetObjectType(uint)", "1SetPreviousFlow(UIFlowMngr*)", "1SetData(UGDS_Object_e,QList<uint>)",
          "1ShowGeocacheList()", "1AttachMediaToGeocache(QString&)", "1ShowGeocacheDetails(UserDataObjects::UdoID_t)",
          "1ShowGeocacheDescription()", "1ShowGeocacheLogs()", "1ShowGeocacheHints()", "2sigImportCompleted()",
          "2GeocacheSelected(UserDataObjects::UdoID_t)", "2DetailsClosed()"}},
        {&WaypointTakingFlow::staticMetaObject,
         {"1OnSetWaypointData(Waypoints::IWaypointPtr&)", "2save()", "2exit(bool)", "2sigViewParentGeocache()"}},
    };
    for (const Target& target : targets) {
        for (const char* signature : target.signatures) {
            const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
            EXPECT_EQ(normal, QByteArray(signature + 1)) << signature;
            EXPECT_GE(target.meta->indexOfMethod(normal.constData()), 0) << target.meta->className() << signature;
        }
    }
    EXPECT_EQ(QMetaObject::normalizedSignature("SetData(UGDS_Object_e,QVector<uint>)"),
              QByteArray("SetData(UGDS_Object_e,QList<uint>)"));
    for (const char* type : {"UserDataObjects::UdoID_t", "Waypoints::IWaypointsSSProviderPtr*", "UGDS_Object_e",
                             "QList<uint>", "UIFlowMngr*"}) {
        RegisterSignatureArgumentTypes();
        EXPECT_TRUE(QMetaType::fromName(type).isValid()) << type;
    }
}

}  // namespace

#include "WptFlowTest.moc"
