// The main menu flow over the layouts library: each area slot reaching its flow by type and
// instance (recording factories), the user data store's check, the start and stop of the trip
// with their questions, the context menu's rows by keypad mode and model kind, and the texts
// that lupdate finds for the translators.
#include "MainMenuFlowMngr.h"
#include "ScreenLinks.h"

#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "MainMenuFlowLinks.h"
#include "MainMenuScreen.h"
#include "ManualUiClock.h"
#include "MessageBoxFlow.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "SMessageBoxData.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"
#include "TescaMessageBoxScreen.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"
#include "cvnQuietMapEntries.h"

#include <QAbstractButton>
#include <QFile>
#include <QPointer>
#include <QXmlStreamReader>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

using cvnUICoreTesting::ManualUiClock;

// What a recording flow was asked for.
struct Made {
    std::string type;
    std::string instance;
    bool started = false;
    bool waitScreenUp = false;  // the shell's wait screen was up while it was made
    int poiLists = 0;
    QString category = QStringLiteral("unset");
};

class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    RecordingFlow(std::vector<Made>* log, std::string type) : m_log(log)
    {
        const ShellWaitScreen::Token probe = ShellWaitScreen::Show();
        m_log->push_back(Made {std::move(type), std::string(), false, probe == ShellWaitScreen::Token::Nested});
        m_index = m_log->size() - 1;
        ShellWaitScreen::Hide(probe);
    }
    void Start() override
    {
        Entry().instance = objectName().toStdString();
        Entry().started = true;
    }
    Q_INVOKABLE void ShowPOIList(QString category)
    {
        Entry().instance = objectName().toStdString();
        ++Entry().poiLists;
        Entry().category = category;
    }

public slots:
    void OnMap() { ++maps; }

public:
    int maps = 0;

private:
    Made& Entry() { return (*m_log)[m_index]; }
    std::vector<Made>* m_log;
    size_t m_index = 0;
};

class FakeTrack : public IMainMenuActiveTrack {
public:
    FakeTrack(bool saves, int* saved) : m_saves(saves), m_saved(saved) {}
    QString GetName() const override { return QStringLiteral("ACTIVE LOG"); }
    bool Save() override
    {
        ++*m_saved;
        return m_saves;
    }

private:
    bool m_saves;
    int* m_saved;
};

class FakeUserData : public IMainMenuUserData {
public:
    bool storeOpen = true;
    bool freeSpace = true;
    bool belowLimit = true;
    bool hasPoints = false;
    bool saves = true;
    int warnings = 0;
    int saved = 0;
    std::vector<unsigned> kindsAsked;
    QStringList imported;
    std::vector<std::pair<UIFlowMngr*, unsigned>> imports;

    bool IsStoreOpen() override { return storeOpen; }
    void ShowLowMemoryWarning() override { ++warnings; }
    bool HasFreeSpace(unsigned kind) override
    {
        kindsAsked.push_back(kind);
        return freeSpace;
    }
    bool IsBelowLimit(unsigned kind) override
    {
        kindsAsked.push_back(kind);
        return belowLimit;
    }
    bool ActiveTrackHasPoints() override { return hasPoints; }
    std::unique_ptr<IMainMenuActiveTrack> GetActiveTrack() override
    {
        return std::make_unique<FakeTrack>(saves, &saved);
    }
    int ImportFiles(const QStringList& files) override
    {
        imported += files;
        return static_cast<int>(files.size());
    }
    UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char*, unsigned kinds) override
    {
        imports.emplace_back(previous, kinds);
        return nullptr;
    }
};

// The map flow's entry functions as the map flow installs them: showing the map closes the
// other flows and reaches the recording "MainMapFlow" by its slot; the rest answers nothing.
class MapEntries : public QuietMapEntries {
public:
    // As the map flow returns to the map: every flow that is not persistent closes.
    UIFlowMngr* Show() override
    {
        UIFlowMngr* map = FindFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"));
        if (map == nullptr)
            return nullptr;
        for (UIFlowMngr* flow : RootFrame()->findChildren<UIFlowMngr*>()) {
            if (flow != map && !flow->IsPersistent())
                flow->close();
        }
        InvokeBySignature(map, "1OnMap()");
        return map;
    }
};

class MainMenuFlowTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMessageBoxFlow();
        for (const char* type : {"WptFlow", "GcFlow", "TrackListFlow", "RouteListFlow", "ToolsFlow", "POIListFlow",
                                 "MapSelectionFlow", "DashboardFlow", "MediaFlow", "AddressBookFlow", "AddressFlow",
                                 "MapFlow"}) {
            RegisterFlowFactory(QLatin1String(type), [this, type] { return new RecordingFlow(&made_, type); });
        }
        SetMainMenuUserData(&userData_);
        SetMapFlowEntries(&mapEntries_);
        flow_ = NewMenu();
    }
    void TearDown() override
    {
        SetMapFlowEntries(nullptr);
        SetMainMenuUserData(nullptr);
        ProductConfig::ResetForTest();
        MainFramePopupTest::TearDown();
    }

    MainMenuFlowMngr* NewMenu()
    {
        MainMenuFlowServices services;
        services.startTrip = [this](bool clear) {
            trips_.push_back(clear ? "start cleared" : "start");
            return 0;
        };
        services.stopTrip = [this] {
            trips_.push_back("stop");
            return 0;
        };
        services.powerButton = [this](bool, bool) { trips_.push_back("power button"); };
        services.powerOff = [this] {
            trips_.push_back("power off");
            return true;
        };
        services.suspender = [] { return static_cast<QObject*>(nullptr); };
        services.internalImportFiles = [](QStringList& files) {
            files = QStringList {QStringLiteral("HDD\\a.gpx")};
            return 1;
        };
        services.sdCardImportFiles = [](QStringList& files) {
            files.clear();
            return -1;
        };
        auto* flow = new MainMenuFlowMngr(nullptr, std::move(services));
        flow->setObjectName(QStringLiteral("Main_MainMenuFlow"));
        flow->setGeometry(0, 0, 240, 320);
        flow->Start();
        return flow;
    }

    MessageBoxFlow* Boxes() const
    {
        return qobject_cast<MessageBoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
    }
    // The newest queued box, or a record with no buttons.
    SMessageBoxData LastBox() const
    {
        SMessageBoxData data;
        if (MessageBoxFlow* boxes = Boxes())
            boxes->QueryInterface(data);
        return data;
    }
    void DropBoxes()
    {
        if (MessageBoxFlow* boxes = Boxes())
            boxes->CloseAll();
        RunEvents();
    }
    RecordingFlow* Target(const char* instance) const
    {
        return qobject_cast<RecordingFlow*>(FindFlow(QString(), QLatin1String(instance)));
    }
    void CloseMadeFlows()
    {
        for (UIFlowMngr* flow : frame_->findChildren<UIFlowMngr*>()) {
            if (qobject_cast<RecordingFlow*>(flow) != nullptr)
                delete flow;
        }
    }

    ManualUiClock clock_;
    QPointer<MainMenuFlowMngr> flow_;
    std::vector<Made> made_;
    std::vector<std::string> trips_;
    FakeUserData userData_;
    MapEntries mapEntries_;
};

TEST_F(MainMenuFlowTest, AreaSlotsReachTheirFlows)
{
    enum class Return { kNone, kBackCloses, kDestroyShows };
    struct Case {
        const char* slot;
        const char* type;
        const char* instance;
        bool started;
        bool waitScreen;
        bool menuHidden;
        Return way;
    };
    const Case cases[] = {
        {"1OnWayPointsClick()", "WptFlow", "MainWptFlow", true, true, true, Return::kBackCloses},
        {"1OnGeocachesClick()", "GcFlow", "MainGcFlow", true, true, true, Return::kBackCloses},
        {"1OnTracksClick()", "TrackListFlow", "TrackList", true, true, true, Return::kBackCloses},
        {"1GobackFromTracks()", "TrackListFlow", "TrackList", true, true, true, Return::kDestroyShows},
        {"1OnRoutesClick()", "RouteListFlow", "RouteList", true, true, true, Return::kDestroyShows},
        {"1OnToolsClick()", "ToolsFlow", "MainToolsFlow", true, false, true, Return::kNone},
        {"1OnPOIClick()", "POIListFlow", "POIListFlow_Instance", false, false, true, Return::kBackCloses},
        {"1OnMapsClick()", "MapSelectionFlow", "MainMapSelFlow", true, false, true, Return::kBackCloses},
        {"1OnDashboardClick()", "DashboardFlow", "MainDashboardFlow", true, false, true, Return::kBackCloses},
        {"1OnCameraClick()", "MediaFlow", "MainMediaFlow", true, false, true, Return::kDestroyShows},
        {"1OnAddressBookClick()", "AddressBookFlow", "AbContactListFlow", true, false, true, Return::kDestroyShows},
        {"1OnAddress()", "AddressFlow", "MainAddressFlow", true, false, true, Return::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        made_.clear();
        flow_->show();
        ASSERT_TRUE(InvokeBySignature(flow_, c.slot));
        ASSERT_EQ(made_.size(), 1u);
        EXPECT_EQ(made_[0].type, c.type);
        EXPECT_EQ(made_[0].instance, c.instance);
        EXPECT_EQ(made_[0].started, c.started);
        EXPECT_EQ(made_[0].waitScreenUp, c.waitScreen);
        EXPECT_EQ(flow_->isHidden(), c.menuHidden);
        RecordingFlow* target = Target(c.instance);
        ASSERT_NE(target, nullptr);
        if (qstrcmp(c.type, "POIListFlow") == 0) {
            EXPECT_EQ(made_[0].poiLists, 1);
            EXPECT_TRUE(made_[0].category.isNull());
        }
        if (qstrcmp(c.type, "DashboardFlow") == 0) {
            EXPECT_TRUE(target->isVisible());
        }
        // The way back to the menu.
        switch (c.way) {
        case Return::kBackCloses: {
            QPointer<RecordingFlow> guard = target;
            target->SendBackEvent();
            EXPECT_FALSE(flow_->isHidden());
            RunEvents();
            EXPECT_EQ(guard, nullptr);
            break;
        }
        case Return::kDestroyShows:
            delete target;
            EXPECT_FALSE(flow_->isHidden());
            break;
        case Return::kNone:
            target->SendBackEvent();
            EXPECT_EQ(flow_->isHidden(), c.menuHidden);
            break;
        }
        CloseMadeFlows();
        RunEvents();
    }
    // The wait screen was taken down each time.
    const ShellWaitScreen::Token probe = ShellWaitScreen::Show();
    EXPECT_EQ(probe, ShellWaitScreen::Token::Outer);
    ShellWaitScreen::Hide(probe);

    // An area without a factory leaves the menu as it was; only OnAddress hides it anyway.
    SetRootFrame(nullptr);
    auto* bare = new AppFrame;
    SetRootFrame(bare);
    made_.clear();
    flow_->setParent(bare);
    flow_->show();
    for (const char* slot : {"1OnWayPointsClick()", "1OnPOIClick()", "1OnCameraClick()", "1OnAddressBookClick()"}) {
        ASSERT_TRUE(InvokeBySignature(flow_, slot));
        EXPECT_FALSE(flow_->isHidden()) << slot;
    }
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAddress()"));
    EXPECT_TRUE(flow_->isHidden());
    EXPECT_TRUE(made_.empty());
    SetRootFrame(frame_);
    delete bare;
}

TEST_F(MainMenuFlowTest, ListsWaitForTheUserDataStore)
{
    userData_.storeOpen = false;
    const char* listSlots[] = {"1OnWayPointsClick()", "1OnGeocachesClick()", "1OnTracksClick()", "1OnRoutesClick()",
                           "1GobackFromTracks()"};
    for (const char* slot : listSlots) {
        ASSERT_TRUE(InvokeBySignature(flow_, slot));
        EXPECT_FALSE(flow_->isHidden()) << slot;
    }
    EXPECT_EQ(userData_.warnings, 5);
    EXPECT_TRUE(made_.empty());
    // The other areas do not need the store.
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnToolsClick()"));
    EXPECT_EQ(made_.size(), 1u);
    EXPECT_EQ(userData_.warnings, 5);
}

TEST_F(MainMenuFlowTest, StartAsksAndStartsOnOneFourOrSixteen)
{
    flow_->OnStart();
    SMessageBoxData box = LastBox();
    EXPECT_EQ(box.text, QStringLiteral("Clear Active Track & Start New Track?"));
    EXPECT_EQ(box.title, QStringLiteral("Start New Track"));
    EXPECT_EQ(box.buttons, 0x200C);
    EXPECT_EQ(box.timeoutMs, 0u);
    EXPECT_STREQ(box.resultSlot, "1OnStartMboxConfirm(int)");
    // No answers a question with No.
    ASSERT_NE(Boxes(), nullptr);
    QTest::mouseClick(Boxes()->CurrentBox()->findChild<QAbstractButton*>(QStringLiteral("btnNo")), Qt::LeftButton);
    EXPECT_TRUE(trips_.empty());
    RunEvents();

    // The answers as they come, the map flow there to return to.
    auto* map = qobject_cast<RecordingFlow*>(
        GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false));
    ASSERT_NE(map, nullptr);
    struct Case {
        int answer;
        bool starts;
    };
    for (const Case c : {Case {1, true}, Case {2, false}, Case {4, true}, Case {8, false}, Case {16, true},
                         Case {0, false}}) {
        SCOPED_TRACE(c.answer);
        trips_.clear();
        flow_ = NewMenu();
        const int mapsBefore = map->maps;
        QPointer<MainMenuScreen> screen = flow_->MenuScreen();
        flow_->OnStartMboxConfirm(c.answer);
        EXPECT_EQ(trips_, c.starts ? std::vector<std::string> {"start cleared"} : std::vector<std::string> {});
        // Then back to the map: the menu flow closes, its screen goes with the main frame.
        EXPECT_EQ(map->maps - mapsBefore, c.starts ? 1 : 0);
        EXPECT_EQ(flow_->IsAlive(), !c.starts);
        RunEvents();
        EXPECT_EQ(flow_ == nullptr, c.starts);
        EXPECT_EQ(screen == nullptr, c.starts);
        delete flow_.data();
    }
}

TEST_F(MainMenuFlowTest, StopSavesTheActiveTrackWhenItCan)
{
    struct Case {
        const char* name;
        bool link;
        int answer;
        bool freeSpace;
        bool belowLimit;
        bool hasPoints;
        bool saves;
        std::vector<std::string> trips;
        QString box;  // the box shown afterwards, empty for none
        int saved;
    };
    const QString notSaved = QStringLiteral("Track is not saved. No active track is available.");
    const Case cases[] = {
        {"answered Cancel", true, 2, true, true, true, true, {}, QString(), 0},
        {"answered No", true, 8, true, true, true, true, {}, QString(), 0},
        {"memory low", true, 4, false, true, true, true, {}, TrackCreateErrorText(0), 0},
        {"at the limit", true, 4, true, false, true, true, {}, TrackCreateErrorText(1), 0},
        {"an empty track", true, 1, true, true, false, true, {"stop"}, notSaved, 0},
        {"saved", true, 16, true, true, true, true, {"stop"}, QString(), 1},
        {"the save fails", true, 4, true, true, true, false, {"stop"}, notSaved, 1},
        {"no store yet", false, 4, true, true, true, true, {"stop"}, notSaved, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trips_.clear();
        userData_ = FakeUserData();
        userData_.freeSpace = c.freeSpace;
        userData_.belowLimit = c.belowLimit;
        userData_.hasPoints = c.hasPoints;
        userData_.saves = c.saves;
        SetMainMenuUserData(c.link ? &userData_ : nullptr);
        flow_->OnStop();
        const SMessageBoxData question = LastBox();
        EXPECT_EQ(question.text, QStringLiteral("Save Active Track?"));
        EXPECT_EQ(question.title, QStringLiteral("Save Track"));
        EXPECT_EQ(question.buttons, 0x200C);
        EXPECT_STREQ(question.resultSlot, "1OnStopMboxConfirm(int)");
        DropBoxes();

        flow_->OnStopMboxConfirm(c.answer);
        EXPECT_EQ(trips_, c.trips);
        EXPECT_EQ(userData_.saved, c.saved);
        const SMessageBoxData box = LastBox();
        EXPECT_EQ(box.text, c.box);
        if (!c.box.isEmpty()) {
            EXPECT_EQ(box.buttons, 0x1010);
            EXPECT_EQ(box.receiver, nullptr);
        }
        for (unsigned kind : userData_.kindsAsked)
            EXPECT_EQ(kind, 0x80u);
        // The saving pop-up names the track.
        TescaInfoPopup* saving = host_->findChild<TescaInfoPopup*>();
        EXPECT_EQ(saving != nullptr, c.saved > 0);
        if (saving != nullptr) {
            auto* text = saving->findChild<CvnTextBox*>(QStringLiteral("txtMessage"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->content(), QStringLiteral("Saving ACTIVE LOG..."));
            clock_.Advance(1500);
            RunEvents();
            EXPECT_EQ(host_->findChild<TescaInfoPopup*>(), nullptr);
        }
        DropBoxes();
    }
}

TEST_F(MainMenuFlowTest, ContextMenuRowsFollowKeypadAndModelKind)
{
    struct Case {
        bool keypad;
        int modelKind;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {false, 1, {"1OnLockScreen()"}},
        {false, 0, {"1OnLockScreen()", "1OnImportClicked()"}},
        {true, 1, {"1OnBacklight()", "1OnSuspend()", "1OnPowerOff()", "1OnLockScreen()"}},
        {true, 0, {"1OnBacklight()", "1OnSuspend()", "1OnPowerOff()", "1OnLockScreen()", "1OnImportClicked()"}},
        {true, 3, {"1OnBacklight()", "1OnSuspend()", "1OnPowerOff()", "1OnLockScreen()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keypad " << c.keypad << " model kind " << c.modelKind);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        ProductConfig::ResetForTest(c.modelKind);
        flow_->OnContextMenuClick();
        auto* menu = host_->findChild<TescaContextMenu*>();
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> shown;
        for (ContextMenuItem* item : menu->findChildren<ContextMenuItem*>()) {
            EXPECT_EQ(item->Receiver(), flow_.data());
            shown.emplace_back(item->Slot());
        }
        EXPECT_EQ(shown, c.rows);
        EXPECT_TRUE(menu->IsSized());
        if (c.keypad && c.modelKind == 0) {
            menu->repaint();
            SaveScreen(*host_, QStringLiteral("MainMenuFlowMngr_context_menu"));
        }
        delete menu;
        RunEvents();
    }

    // The rows that act here: import (kinds 0x183, back to the menu) and the backlight.
    flow_->OnImportClicked();
    ASSERT_EQ(userData_.imports.size(), 1u);
    EXPECT_EQ(userData_.imports[0].first, flow_.data());
    EXPECT_EQ(userData_.imports[0].second, 0x183u);
    flow_->OnBacklight();
    flow_->OnImportHDDClick();
    flow_->OnImportSDClick();
    EXPECT_EQ(userData_.imported, QStringList {QStringLiteral("HDD\\a.gpx")});
    EXPECT_EQ(trips_, std::vector<std::string> {"power button"});
}

TEST_F(MainMenuFlowTest, TheMenuScreenIsWiredToTheFlow)
{
    ASSERT_NE(flow_->MenuScreen(), nullptr);
    IMainMenuProviderPtr provider = nullptr;
    ASSERT_TRUE(InvokeBySignature(flow_, "1QueryInterface(IMainMenuProviderPtr*)",
                                  Q_ARG(IMainMenuProviderPtr*, &provider)));
    EXPECT_NE(provider, nullptr);
    // One screen, however often the menu is shown.
    MainMenuScreen* screen = flow_->MenuScreen();
    flow_->ShowMainScreen();
    flow_->OnOverlappedScreenDestroyed();
    EXPECT_EQ(flow_->MenuScreen(), screen);
    EXPECT_TRUE(screen->isVisible());

    // A tap on a button opens its area.
    auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("btnWaypoints"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(made_[0].instance, "MainWptFlow");
    EXPECT_TRUE(flow_->isHidden());
}

// Every signature text other code calls these flows by: a renamed or misspelt slot fails here.
TEST(CommonFlowSignaturesTest, EverySignatureResolves)
{
    RegisterSignatureArgumentTypes();
    const std::vector<std::pair<const QMetaObject*, const char*>> signatures = {
        {&MessageBoxFlow::staticMetaObject, "1Exec(QString,QString,ushort,QString,uint,QObject*,const char*,QVariant)"},
        {&MessageBoxFlow::staticMetaObject, "1QueryInterface(SMessageBoxData&)"},
        {&MessageBoxFlow::staticMetaObject, "1OnMessageBoxClosed()"},
        {&MessageBoxFlow::staticMetaObject, "1OnActiveMessageBox()"},
        {&MessageBoxFlow::staticMetaObject, "1GetMBCount(int*)"},
        {&MessageBoxFlow::staticMetaObject, "1CloseAll()"},
        {&MessageBoxFlow::staticMetaObject, "2sigMessageBoxClosed(int)"},
        {&MainMenuFlowMngr::staticMetaObject, "1ShowMainScreen()"},
        {&MainMenuFlowMngr::staticMetaObject, "1GobackFromTracks()"},
        {&MainMenuFlowMngr::staticMetaObject, "1QueryInterface(IMainMenuProviderPtr*)"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnStartMboxConfirm(int)"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnStopMboxConfirm(int)"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnBacklight()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnSuspend()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnPowerOff()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnLockScreen()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnImportClicked()"},
        // The menu screen's buttons.
        {&MainMenuFlowMngr::staticMetaObject, "1OnMainMenuBack()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnMapsClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnWayPointsClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnGeocachesClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnDashboardClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnAddressBookClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnCameraClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnPOIClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnToolsClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnContextMenuClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnTracksClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnRoutesClick()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnStart()"},
        {&MainMenuFlowMngr::staticMetaObject, "1OnStop()"},
        // What the flows call elsewhere.
        {&TescaMessageBoxScreen::staticMetaObject, "1OnClose()"},
        {&ShellManager::staticMetaObject, "1OnActiveSuspend()"},
    };
    for (const auto& [meta, signature] : signatures) {
        const QByteArray normalised = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normalised, QByteArray(signature + 1)) << signature << " is not in normal form";
        EXPECT_GE(meta->indexOfMethod(normalised.constData()), 0) << meta->className() << "::" << signature;
    }
}

// lupdate over the flow and the resource manager: what the translators get.
TEST(MainMenuFlowTexts, LupdateFindsTheFlowsTextsAndTheThreeFileNames)
{
    QFile file(QStringLiteral(MAIN_MENU_FLOW_TEMPLATE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << MAIN_MENU_FLOW_TEMPLATE;
    std::map<std::string, std::map<std::string, std::string>> contexts;  // context -> source -> comment
    QXmlStreamReader xml(&file);
    std::string context;
    std::string source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText().toStdString();
        else if (xml.name() == QLatin1String("source"))
            contexts[context][source = xml.readElementText().toStdString()];
        else if (xml.name() == QLatin1String("comment"))
            contexts[context][source] = xml.readElementText().toStdString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    const std::map<std::string, std::string>& menu = contexts["MainMenuFlowMngr"];
    for (const char* text : {"Backlight", "Suspend", "Power OFF", "Lock Screen", "Import...", "Suspending...",
                             "Powering off...", "Clear Active Track & Start New Track?", "Start New Track",
                             "Save Active Track?", "Save Track", "Saving", "%1 %2...",
                             "Track is not saved. No active track is available."})
        EXPECT_EQ(menu.count(text), 1u) << text;
    // The file names a language gives, each marked for the translators.
    const std::map<std::string, std::string>& resources = contexts["ResourceManager"];
    for (const char* name : {"LANG_EULA", "LANG_COPYRIGHT", "LANG_SETTINGS"}) {
        ASSERT_EQ(resources.count(name), 1u) << name;
        EXPECT_EQ(resources.at(name).rfind("DO NOT TRANSLATE: Name of ", 0), 0u) << name;
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "MainMenuFlowTest.moc"
