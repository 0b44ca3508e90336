// The geocache flow's list and details actions over the in-memory store, under the main frame so
// that the flows it opens are found by type: the message boxes answered as the user would, a
// text input flow and a nearby search that record what they are asked, the route manager's link
// and the map's entries recording what they are told. Screens are driven by their buttons where
// a person would press one; screenshots of the status and log steps.
#include "GcFlowActions.h"
#include "GcFlowDoubles.h"
#include "GcFlowFixture.h"
#include "GcFlowMngr.h"
#include "GeoCacheListScreen.h"
#include "GeocacheDetailsScreen.h"
#include "GeocacheFilterType.h"
#include "GeocacheFiltersScreen.h"
#include "GeocacheLogScreen.h"
#include "GeocachePicturesScreen.h"
#include "GeocacheScreenFixture.h"
#include "GeocacheStatusScreen.h"
#include "GeocacheTextScreens.h"

#include "ContextMenuItem.h"
#include "IAwardsProvider.h"
#include "MapServiceLinks.h"
#include "OpenPopups.h"
#include "RouteManagerHelpers.h"
#include "TescaContextMenu.h"
#include "TextInputFlowMngr.h"
#include "ToolsFlowMngr.h"
#include "UiHelpers.h"
#include "cvnMainFrameRoot.h"
#include "cvnPVTData.h"
#include "cvnRecordingScreenFlows.h"
#include "cvnScriptedTextInput.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace geocachescreentest {
namespace {

using cvnScreensTesting::Log;
using GcFlowTesting::GcFlowHarness;
using GcFlowTesting::StoredGeocachePtr;
using UserDataObjects::UdoID_t;

constexpr int kSsState = static_cast<int>(Geocaches::kGcSsState);

// The box flow as the program's: each closed box is followed by the number still open.
class ClosingBoxFlow : public cvnScreensTesting::ScriptedMessageBoxFlow {
    Q_OBJECT
public:
    using ScriptedMessageBoxFlow::ScriptedMessageBoxFlow;
    bool Close(int answer)
    {
        if (!Answer(answer))
            return false;
        emit sigMessageBoxClosed(static_cast<int>(pending.size()));
        return true;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Request& request : all)
            texts.append(request.text);
        return texts;
    }
signals:
    void sigMessageBoxClosed(int remaining);
};

// The text input flow: what it is asked; the test ends it as the user would.
class InputFlowDouble : public UIFlowMngr {
    Q_OBJECT
public:
    explicit InputFlowDouble(Log* log) : m_log(log) {}
    void Start() override { m_log->push_back("input: started"); }
    QString field, initial;
    bool emotions = true;
    // As the program's flow: accepted gives the text and the initial one, a cancel the initial twice.
    void Finish(bool accept, const QString& text)
    {
        if (accept)
            emit sigInputTextResult(TextInputTypes::eAccepted, text, initial);
        else
            emit sigInputTextResult(TextInputTypes::eCanceled, initial, initial);
        SendBackEvent();
    }
public slots:
    void Init(QString fieldName, QString text, int maxLength)
    {
        field = fieldName;
        initial = text;
        m_log->push_back("input: Init " + fieldName.toStdString() + " / " + text.toStdString() + " / " +
                         std::to_string(maxLength));
    }
    void EnableEmotions(bool on) { emotions = on; }
signals:
    void sigInputTextResult(TextInputTypes::EResult result, QString text, QString startingText);

private:
    Log* m_log;
};

// The nearby search: where it is centred and in which mode.
class SearchFlowDouble : public UIFlowMngr {
    Q_OBJECT
public:
    explicit SearchFlowDouble(Log* log) : m_log(log) {}
    void Start() override { m_log->push_back("search: started"); }
public slots:
    void SetPosition(double latitude, double longitude)
    {
        m_log->push_back("search: SetPosition " + QString::number(latitude).toStdString() + " " +
                         QString::number(longitude).toStdString());
    }
    void SetViewNearesGCMode(bool on) { m_log->push_back(std::string("search: nearest geocaches ") + (on ? "on" : "off")); }

private:
    Log* m_log;
};

// The tools flow's two entries the geocache flow uses, and the waypoint flow's child list.
class OtherAreaFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit OtherAreaFlow(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void ShowGeocacheSummary() { m_log->push_back("tools: geocache summary"); }
    Q_INVOKABLE void ShowActiveProfileSettings() { m_log->push_back("tools: profile settings"); }
    Q_INVOKABLE void StartForChildWPList(QString code) { m_log->push_back("waypoints: children of " + code.toStdString()); }

private:
    Log* m_log;
};

// The field-note screen's part the phrases need: its list is rebuilt.
class NoteScreenDouble : public TescaBaseScreen {
    Q_OBJECT
public:
    explicit NoteScreenDouble(QWidget* flow) : TescaBaseScreen(flow, flow, true)
    {
        setObjectName(QStringLiteral("editFieldNoteScreen"));
    }
    int reloads = 0;
    Q_INVOKABLE void LoadEmotionSymbols() { ++reloads; }
};

class TestRoute : public RouteManager::IRoute {
public:
    int GetPointCount() const override { return 1; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    int GetCurrentPointIndex() const override { return 0; }
};

// A cache the route manager can go to.
class RoutedGeocache : public GcFlowTesting::StoredGeocache {
public:
    using StoredGeocache::StoredGeocache;
    UserDataObjects::RoutePtr CreateGotoRoute() override { return UserDataObjects::RoutePtr(new TestRoute); }
};

class RouteLinkDouble : public IRouteManagerLink {
public:
    bool active = false;
    int stops = 0;
    int starts = 0;
    int StopActiveRoute() override
    {
        ++stops;
        active = false;
        return 1;
    }
    bool HasActiveRoute() override { return active; }
    bool StartRoute(const QSharedPointer<RouteManager::IRoute>&, bool) override
    {
        ++starts;
        active = true;
        return true;
    }
};

// The store whose bounding box of a list range is known.
class BoundedStore : public GcFlowTesting::StoredGeocaches {
public:
    using StoredGeocaches::StoredGeocaches;
    bool GetBoundingBox(Geocaches::IGeocacheInfoListPtr, int, int count, double* minLat, double* minLon,
                        double* maxLat, double* maxLon) override
    {
        if (count <= 0)
            return false;
        *minLat = 46.0, *minLon = 7.0, *maxLat = 47.5, *maxLon = 8.5;
        return true;
    }
};

class GcFlowActionsTest : public GcFlowFixture {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] { return new ClosingBoxFlow(&log_); });
        RegisterFlowFactory(QStringLiteral("InputTextFlow"), [this] { return new InputFlowDouble(&log_); });
        RegisterFlowFactory(QStringLiteral("SearchNearbyFlow"), [this] { return new SearchFlowDouble(&log_); });
        SetRouteManagerLink(&routes_);
        RouteManager::SetModalQuestion([this](const QString& text, const QString&, unsigned int, int) {
            log_.push_back("question '" + text.toStdString() + "'");
            return acceptQuestion_;
        });
        h_ = std::make_unique<GcFlowHarness>();
        h_->store.AddDefault(6);
        for (const StoredGeocachePtr& cache : h_->store.caches)
            cache->PutLog(Geocaches::kLogFound, QStringLiteral("Original"));
    }
    void TearDown() override
    {
        RouteManager::SetModalQuestion(nullptr);
        SetRouteManagerLink(nullptr);
        if (QWidget* menu = OpenContextMenu())
            delete menu;
        cvnUICoreTesting::DeleteFlows(frame_, {flow_.data()});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h_.reset();
        // The main frame outlives the test: no factory may keep this fixture.
        for (const char* type : {"MessageBoxFlow", "InputTextFlow", "SearchNearbyFlow", "ToolsFlow", "WptFlow",
                                 "ImportFlow", "ExportFlow"})
            RegisterFlowFactory(QLatin1String(type), FlowFactory());
        SetRootFrame(nullptr);
        GeocacheScreenTest::TearDown();
    }

    GcFlowServices Services()
    {
        GcFlowServices s = h_->Services();
        s.readPosition = [this](cvnPVTData_t& record) {
            record.position.latitude = 46.5;
            record.position.longitude = 7.25;
            record.position.status = fixStatus_;
            return readResult_;
        };
        s.updateAwards = [this](const Geocaches::IGeocacheInfoPtr&, bool) {
            QList<AwardMessage> messages;
            for (int i = 1; i <= awards_; ++i)
                messages.append({QStringLiteral("Award %1").arg(i), QStringLiteral("Awards"), QString()});
            return messages;
        };
        s.readPhrases = [this] { return phrases_; };
        s.writePhrases = [this](const QString& text) { phrases_ = text; };
        // The field-note screen answers as the scripted input does; the test counts it.
        s.createFieldNoteScreen = [this](GcFlowMngr* flow) -> TescaBaseScreen* {
            ++fieldNoteScreens_;
            const TextInputScreenMaker& maker = GetTextInputScreenMaker();
            return maker ? maker(flow) : nullptr;
        };
        return s;
    }
    GcFlowMngr* Make(GcFlowServices services)
    {
        flow_ = new GcFlowMngr(nullptr, std::move(services));
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
        return flow_;
    }
    GcFlowMngr* Make() { return Make(Services()); }
    // The browser with the details of the row open.
    GcFlowMngr* MakeOnDetails(int row)
    {
        GcFlowMngr* flow = Make();
        flow->Start();
        Deliver();
        EXPECT_TRUE(InvokeBySignature(flow, "1OnItemSelected(int)", Q_ARG(int, row)));
        Deliver();
        EXPECT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
        return flow;
    }
    void ClickOnShown(const char* button)
    {
        ASSERT_NE(flow_->CurrentSubScreen(), nullptr);
        Click(flow_->CurrentSubScreen(), button);
        Deliver();
    }
    static ClosingBoxFlow* Boxes()
    {
        return qobject_cast<ClosingBoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
    }
    static QStringList BoxTexts() { return Boxes() != nullptr ? Boxes()->Texts() : QStringList(); }
    static void ForgetBoxes()
    {
        if (Boxes() != nullptr) {
            Boxes()->all.clear();
            Boxes()->pending.clear();
        }
    }
    static int OpenBoxes() { return Boxes() != nullptr ? static_cast<int>(Boxes()->pending.size()) : 0; }
    void CloseBox(int answer)
    {
        ASSERT_NE(Boxes(), nullptr);
        ASSERT_TRUE(Boxes()->Close(answer));
        Deliver();
    }
    // The open menu's rows: text, then the receiver's class and the slot.
    static std::vector<std::string> MenuRows()
    {
        std::vector<std::string> rows;
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        if (menu == nullptr || menu->List() == nullptr)
            return {"no menu"};
        CvnList* list = menu->List();
        for (int row = 0; row < list->count(); ++row) {
            auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row)));
            if (item == nullptr)
                continue;
            auto* text = item->findChild<CvnTextBox*>(QStringLiteral("txtMenu"));
            rows.push_back((text != nullptr ? text->content().toStdString() : "?") + " > " +
                           (item->Receiver() != nullptr ? item->Receiver()->metaObject()->className() : "null") +
                           "::" + (item->Slot() != nullptr ? item->Slot() + 1 : ""));
        }
        delete menu;
        Settle();
        return rows;
    }
    bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }
    StoredGeocachePtr Cache(int row) const { return h_->store.caches[static_cast<size_t>(row)]; }

    TescaMainFrame* frame_ = nullptr;
    Log log_;
    cvnScreensTesting::RecordingMapEntries map_{&log_};
    RouteLinkDouble routes_;
    bool acceptQuestion_ = true;
    int awards_ = 0;
    int readResult_ = 0;
    int fixStatus_ = 1;
    int fieldNoteScreens_ = 0;
    QString phrases_;
};

// ---- Status ------------------------------------------------------------------------------------

// Each row: the status chosen on the status screen, the answers given, and what is stored, what
// was asked in which order, whether the route stopped and what the screen then shows.
TEST_F(GcFlowActionsTest, AStatusChangeAsksInOrderAndStoresItsLog)
{
    enum Input { NoInput, Entered, Cancelled };
    struct Case {
        const char* what;
        const char* button;  // on the status screen; null: Not Attempted
        bool destination;
        int awards;
        int comment;  // answer to "Enter Comments?"
        Input input;
        QStringList boxes;
        Geocaches::GeocacheStatus stored;
        QString log;
        bool routeStopped;
    };
    const QString comments = QStringLiteral("Enter Comments?");
    const QString findNext = QStringLiteral("Find next closest Geocache?");
    const Case cases[] = {
        {"Not Attempted asks nothing", nullptr, true, 2, 0, NoInput, {}, Geocaches::NotAttempted,
         QStringLiteral("Not Attempted"), false},
        {"Found: two award boxes, then the question; No on the destination stops the route", "buttonFound", true, 2,
         8, NoInput, {QStringLiteral("Award 1"), QStringLiteral("Award 2"), comments, findNext}, Geocaches::Found,
         QStringLiteral("Found"), true},
        {"Not Found on the destination, No: route stopped, nothing more", "buttonNotFound", true, 0, 8, NoInput,
         {comments}, Geocaches::NotFound, QStringLiteral("Not Found"), true},
        {"Found off the destination, No: no stop, no offer", "buttonFound", false, 0, 8, NoInput, {comments},
         Geocaches::Found, QStringLiteral("Found"), false},
        {"Found, Yes and a text: the text is the log, the route goes on", "buttonFound", true, 0, 4, Entered,
         {comments, findNext}, Geocaches::Found, QStringLiteral("Quick find"), false},
        {"a cancelled log input still stores, with the status name", "buttonNeedsMaintenance", true, 0, 4, Cancelled,
         {comments, findNext}, Geocaches::NeedsMaintenance, QStringLiteral("Needs Maintenance"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        ForgetBoxes();
        awards_ = c.awards;
        routes_ = RouteLinkDouble();
        routes_.active = c.destination;
        GcFlowMngr* flow = MakeOnDetails(1);
        Cache(1)->destination = c.destination;
        ClickOnShown("buttonStatus");
        ASSERT_NE(Shown<GeocacheStatusScreen>(), nullptr);
        if (c.button != nullptr)
            ClickOnShown(c.button);
        else
            ASSERT_TRUE(InvokeBySignature(flow->CurrentSubScreen(), "1OnNotAttempted()"));
        Deliver();
        // The congratulations first; the question only once the last of them has closed.
        for (int i = 0; i < (c.button != nullptr && c.comment != 0 ? c.awards : 0); ++i) {
            EXPECT_FALSE(BoxTexts().contains(comments)) << "before award " << i + 1 << " closed";
            CloseBox(16);
        }
        if (c.comment != 0) {
            ASSERT_EQ(OpenBoxes(), 1);
            EXPECT_EQ(Boxes()->pending.first().text, comments);
            EXPECT_EQ(Boxes()->pending.first().buttons, 0x200C);
            CloseBox(c.comment);
        }
        if (c.input != NoInput) {
            auto* input = qobject_cast<InputFlowDouble*>(FindFlow(QStringLiteral("InputTextFlow"), QStringLiteral("InputTextFlow")));
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->field, QStringLiteral("Log your visit"));
            EXPECT_EQ(input->initial, Geocaches::GetStatusText(c.stored, true));
            EXPECT_FALSE(input->emotions);
            EXPECT_FALSE(flow->isVisible());
            input->Finish(c.input == Entered, QStringLiteral("Quick find"));
            Deliver();
            EXPECT_TRUE(flow->isVisible());
        }
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Cache(1)->fields.status, c.stored);
        EXPECT_EQ(Cache(1)->LogText(0), c.log);
        EXPECT_TRUE(flow->IsChanged());
        EXPECT_EQ(routes_.stops, c.routeStopped ? 1 : 0);
        ASSERT_NE(Shown<GeocacheStatusScreen>(), nullptr);
        EXPECT_EQ(Text(flow->CurrentSubScreen(), "txtStatus"), Geocaches::GetStatusText(c.stored, true));
        if (c.awards == 2 && c.comment != 0)
            SaveScreen(*flow, QStringLiteral("GcFlowActions_1_StatusFound"));
        while (OpenBoxes() > 0)
            CloseBox(8);
        delete flow_.data();
        Deliver();
    }
}

// The find-next offer goes on only with a published, valid fix: anything else would centre the
// nearby search on 0/0 or an old point.
TEST_F(GcFlowActionsTest, FindNextOpensTheNearbySearchOnlyAtAValidFix)
{
    struct Case {
        const char* what;
        int answer;
        int read;
        int status;
        bool searched;
        bool noSignal;
    };
    const Case cases[] = {
        {"Yes at a valid fix", 4, 0, 1, true, false},
        {"Yes, the item not published", 4, 106, 1, false, true},
        {"Yes, the fix invalid", 4, 0, 0, false, true},
        {"Yes, no component", 4, -1, 1, false, true},
        {"No", 8, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        readResult_ = c.read;
        fixStatus_ = c.status;
        GcFlowMngr* flow = MakeOnDetails(2);
        ASSERT_TRUE(InvokeBySignature(flow, "1OnFindNextGCConfirm(int)", Q_ARG(int, c.answer)));
        Deliver();
        EXPECT_EQ(Logged("search: SetPosition 46.5 7.25"), c.searched);
        EXPECT_EQ(Logged("search: nearest geocaches on"), c.searched);
        EXPECT_EQ(Logged("search: started"), c.searched);
        EXPECT_EQ(flow->isVisible(), !c.searched);
        EXPECT_EQ(BoxTexts().contains(QStringLiteral("There is no GPS signal")), c.noSignal);
        if (c.noSignal && Boxes() != nullptr && !Boxes()->all.isEmpty()) {
            EXPECT_EQ(Boxes()->all.last().title, QStringLiteral("Warning"));
            EXPECT_EQ(Boxes()->all.last().buttons, 0x1010);
        }
        while (OpenBoxes() > 0)
            CloseBox(16);
        cvnUICoreTesting::DeleteFlows(frame_);
        Deliver();
    }
}

// ---- Logs and field notes ----------------------------------------------------------------------

TEST_F(GcFlowActionsTest, AFieldNoteIsAWriteNoteAndTheLogsFollow)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        Cache(3)->logs.clear();
        Cache(3)->PutLog(Geocaches::kLogFound, QStringLiteral("Original"));
        cvnScreensTesting::TextInputScript script;
        script.accept = accept;
        script.text = QStringLiteral("Lovely view [:)]");
        cvnScreensTesting::ScriptedTextInputGuard guard(&script);
        GcFlowMngr* flow = MakeOnDetails(3);
        ClickOnShown("buttonStatus");
        ClickOnShown("buttonEnterNote");
        EXPECT_EQ(script.runs, 1);
        EXPECT_EQ(script.title, QStringLiteral("Field Note"));
        EXPECT_TRUE(script.initial.isEmpty());
        EXPECT_EQ(script.maxLength, 0);
        EXPECT_EQ(Cache(3)->LogText(0), accept ? script.text : QStringLiteral("Original"));
        EXPECT_EQ(Cache(3)->LogType(0), accept ? 512 : Geocaches::kLogFound);
        EXPECT_EQ(flow->IsChanged(), accept);
        ASSERT_NE(Shown<GeocacheLogScreen>(), nullptr);
        if (accept)
            SaveScreen(*flow, QStringLiteral("GcFlowActions_2_LogsAfterFieldNote"));
        delete flow_.data();
        Deliver();
    }
}

// Model kind 3 types field notes, log edits and new phrases on the field-note screen; the
// others on the plain text input.
TEST_F(GcFlowActionsTest, TheFieldNoteScreenTakesTheTextOnModelKindThree)
{
    struct Case {
        const char* what;
        int kind;
        const char* slot;
        int fieldNoteScreens;
    };
    const Case cases[] = {
        {"kind 1, field note", 1, "1OnEditNotes()", 0},
        {"kind 3, field note", 3, "1OnEditNotes()", 1},
        {"kind 1, last log", 1, "1OnEditLastLog()", 0},
        {"kind 3, last log", 3, "1OnEditLastLog()", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModel(c.kind, false);
        fieldNoteScreens_ = 0;
        Cache(3)->logs.clear();
        Cache(3)->PutLog(Geocaches::kLogFound, QStringLiteral("Original"));
        cvnScreensTesting::TextInputScript script;
        script.text = QStringLiteral("Up the hill");
        cvnScreensTesting::ScriptedTextInputGuard guard(&script);
        GcFlowMngr* flow = MakeOnDetails(3);
        ASSERT_TRUE(InvokeBySignature(flow, c.slot));
        Deliver();
        EXPECT_EQ(script.runs, 1);
        EXPECT_EQ(fieldNoteScreens_, c.fieldNoteScreens);
        EXPECT_EQ(Cache(3)->LogText(0), script.text);
        delete flow_.data();
        Deliver();
    }
    // The new phrase of a field-note screen is typed on a second field-note screen.
    UseModel(3, false);
    fieldNoteScreens_ = 0;
    GcFlowMngr* flow = MakeOnDetails(0);
    auto* notes = new NoteScreenDouble(flow);
    notes->show();
    cvnScreensTesting::TextInputScript script;
    script.text = QStringLiteral("Summit");
    cvnScreensTesting::ScriptedTextInputGuard guard(&script);
    ASSERT_TRUE(InvokeBySignature(flow, "1onAddEmotionSymbolsListNewItem()"));
    Deliver();
    EXPECT_EQ(fieldNoteScreens_, 1);
    EXPECT_EQ(phrases_, QStringLiteral("Summit;"));
    delete flow_.data();
    Deliver();
    UseModel(1, false);
}

// Only an accepted, different text changes the latest log; a cancel once wiped it.
TEST_F(GcFlowActionsTest, EditingTheLastLogChangesItOnlyWhenAcceptedAndDifferent)
{
    struct Case {
        const char* what;
        bool hasLog;
        bool accept;
        QString entered;
        QString log;
        bool changed;
        bool logsShown;
    };
    const Case cases[] = {
        {"accepted, new text", true, true, QStringLiteral("Found it at dawn"), QStringLiteral("Found it at dawn"), true,
         true},
        {"accepted, unchanged", true, true, QStringLiteral("Original"), QStringLiteral("Original"), false, false},
        {"cancelled", true, false, QString(), QStringLiteral("Original"), false, false},
        {"no log", false, true, QStringLiteral("x"), QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetBoxes();
        Cache(4)->logs.clear();
        if (c.hasLog)
            Cache(4)->PutLog(Geocaches::kLogFound, QStringLiteral("Original"));
        cvnScreensTesting::TextInputScript script;
        script.accept = c.accept;
        script.text = c.entered;
        cvnScreensTesting::ScriptedTextInputGuard guard(&script);
        GcFlowMngr* flow = MakeOnDetails(4);
        ASSERT_TRUE(InvokeBySignature(flow, "1OnEditLastLog()"));
        Deliver();
        EXPECT_EQ(script.runs, c.hasLog ? 1 : 0);
        if (c.hasLog) {
            EXPECT_EQ(script.title, QStringLiteral("Edit log"));
            EXPECT_EQ(script.initial, QStringLiteral("Original"));
        } else {
            EXPECT_EQ(BoxTexts().value(0), QStringLiteral("There was no log entry for this Geocache."));
            CloseBox(16);
        }
        EXPECT_EQ(Cache(4)->LogText(0), c.log);
        EXPECT_EQ(flow->IsChanged(), c.changed);
        if (c.logsShown) {
            EXPECT_NE(Shown<GeocacheLogScreen>(), nullptr);
        } else {
            ASSERT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
            EXPECT_TRUE(flow->CurrentSubScreen()->isVisible());
        }
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowActionsTest, DeletingTheLastLogAsksFirst)
{
    for (const int answer : {4, 8}) {
        SCOPED_TRACE(answer);
        Cache(0)->PutLog(Geocaches::kLogNotFound, QStringLiteral("Newest"));
        GcFlowMngr* flow = MakeOnDetails(0);
        ASSERT_TRUE(InvokeBySignature(flow, "1OnDeleteLastLog()"));
        ASSERT_EQ(OpenBoxes(), 1);
        EXPECT_EQ(Boxes()->pending.first().text, QStringLiteral("Are you sure?"));
        EXPECT_EQ(Boxes()->pending.first().title, QStringLiteral("Delete"));
        CloseBox(answer);
        EXPECT_EQ(Cache(0)->LogText(0), answer == 4 ? QStringLiteral("Original") : QStringLiteral("Newest"));
        EXPECT_EQ(Shown<GeocacheLogScreen>() != nullptr, answer == 4);
        delete flow_.data();
        Deliver();
    }
}

// The phrases are one text, each followed by ";": a phrase with ";" in it would come back as
// several, so it is refused, and the phrase list is left as it was.
TEST_F(GcFlowActionsTest, ANewPhraseIsStoredWithOneSemicolonAndOneWithASemicolonIsRefused)
{
    struct Step {
        QString phrase;
        QString stored;
        int reloads;
    };
    const Step steps[] = {
        {QStringLiteral("Summit"), QStringLiteral("Summit;"), 1},
        {QStringLiteral("Nice tree"), QStringLiteral("Summit;Nice tree;"), 2},
        {QStringLiteral("wet;muddy"), QStringLiteral("Summit;Nice tree;"), 2},
        {QString(), QStringLiteral("Summit;Nice tree;"), 2},
    };
    GcFlowMngr* flow = MakeOnDetails(0);
    auto* notes = new NoteScreenDouble(flow);
    notes->show();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.phrase.toStdString());
        cvnScreensTesting::TextInputScript script;
        script.text = step.phrase;
        script.whileShown = [&] { EXPECT_FALSE(notes->isVisible()); };
        cvnScreensTesting::ScriptedTextInputGuard guard(&script);
        ASSERT_TRUE(InvokeBySignature(flow, "1onAddEmotionSymbolsListNewItem()"));
        Deliver();
        EXPECT_EQ(script.runs, 1);
        EXPECT_EQ(phrases_, step.stored);
        EXPECT_EQ(notes->reloads, step.reloads);
        EXPECT_TRUE(notes->isVisible());
    }
    QString out = QStringLiteral("kept");
    EXPECT_FALSE(AppendFieldNotePhrase(QStringLiteral("A;"), QStringLiteral("b;c"), out));
    EXPECT_EQ(out, QStringLiteral("kept"));
}

// ---- Deleting ----------------------------------------------------------------------------------

TEST_F(GcFlowActionsTest, DeletionTakesOnlyTheAnswersThatProceed)
{
    struct Case {
        const char* what;
        bool all;
        bool detailsMode;
        int answer;
        int deleteAlls;
        int deletes;
        bool listShown;
        int detailsClosed;
    };
    const Case cases[] = {
        {"delete all, OK", true, false, 1, 1, 0, true, 0},
        {"delete all answered No", true, false, 8, 0, 0, false, 0},
        {"delete all answered Yes is no OK", true, false, 4, 0, 0, false, 0},
        {"delete one, Yes: the list", false, false, 4, 0, 1, true, 0},
        {"delete one, Cancel: nothing", false, false, 2, 0, 0, false, 0},
        {"delete one in details mode: closes once", false, true, 1, 0, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h_->store.deleteAlls = 0;
        const StoredGeocachePtr target = Cache(5);
        GcFlowMngr* flow = nullptr;
        if (c.detailsMode) {
            flow = Make();
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheDetails(UserDataObjects::UdoID_t)",
                                          Q_ARG(UserDataObjects::UdoID_t, target->fields.id)));
            Deliver();
        } else {
            flow = MakeOnDetails(5);
        }
        QSignalSpy closed(flow, SIGNAL(DetailsClosed()));
        ASSERT_TRUE(InvokeBySignature(flow, c.all ? "1OnDeleteAll()" : "1OnDeleteCache()"));
        ASSERT_EQ(OpenBoxes(), 1);
        EXPECT_EQ(Boxes()->pending.first().text, c.all ? QStringLiteral("Do you want to delete all geocaches?")
                                                        : QStringLiteral("Do you want to delete this geocache?"));
        EXPECT_EQ(Boxes()->pending.first().title, QStringLiteral("Geocaches"));
        EXPECT_EQ(Boxes()->pending.first().buttons, 0x2003);
        CloseBox(c.answer);
        EXPECT_EQ(h_->store.deleteAlls, c.deleteAlls);
        EXPECT_EQ(target->deletes, c.deletes);
        EXPECT_EQ(closed.count(), c.detailsClosed);
        EXPECT_EQ(flow_ != nullptr && flow_->IsAlive(), c.detailsClosed == 0);
        if (flow_ != nullptr && flow_->IsAlive()) {
            EXPECT_EQ(Shown<GeoCacheListScreen>() != nullptr, c.listShown);
        }
        if (h_->store.caches.size() < 6) {
            h_->store.caches.clear();
            h_->store.AddDefault(6);
        }
        cvnUICoreTesting::DeleteFlows(frame_);
        Deliver();
    }
}

// ---- Options menus -----------------------------------------------------------------------------

TEST_F(GcFlowActionsTest, TheDetailsOptionsMenuFollowsTheModelKind)
{
    const std::vector<std::string> common = {
        "Found > GcFlowMngr::OnStatusChanged(int)",
        "Not Found > GcFlowMngr::OnStatusChanged(int)",
        "Needs Maintenance > GcFlowMngr::OnStatusChanged(int)",
    };
    const std::vector<std::string> logs = {
        "Add a Field Note > GcFlowMngr::OnEditNotes()",
        "Edit My Last Log > GcFlowMngr::OnEditLastLog()",
        "Delete My Last Log > GcFlowMngr::OnDeleteLastLog()",
    };
    const auto rows = [&](bool preview, std::vector<std::string> edits, std::vector<std::string> tail) {
        std::vector<std::string> all = {"Go > GcFlowMngr::OnGoClicked()"};
        if (preview)
            all.push_back("Preview On Map > GcFlowMngr::OnShowOneCacheOnMap()");
        all.insert(all.end(), common.begin(), common.end());
        all.insert(all.end(), edits.begin(), edits.end());
        all.insert(all.end(), logs.begin(), logs.end());
        all.insert(all.end(), tail.begin(), tail.end());
        all.push_back("Delete > GcFlowMngr::OnDeleteCache()");
        return all;
    };
    const std::string child = "View Child Waypoints > GcFlowMngr::OnViewChildWaypoints()";
    struct Case {
        const char* what;
        int kind;
        bool keypad;
        bool userCreated;
        bool description;  // the menu of the description screen, else of the details screen
        std::vector<std::string> menu;
    };
    const Case cases[] = {
        {"kind 1", 1, false, false, false, rows(true, {}, {child})},
        {"kind 2: no child waypoints", 2, false, false, false, rows(true, {}, {})},
        {"kind 3 on the details screen: the edits, no preview", 3, false, false, false,
         rows(false,
              {"Edit Coordinates > GcFlowMngr::OnEditCoordinates()", "Edit Name > GcFlowMngr::OnEditName()",
               "Edit Icon > GcFlowMngr::OnEditIcon()",
               "Edit / Add Description > GcFlowMngr::OnEditAddDescription()"},
              {child})},
        {"kind 1, keypad, own cache on its description", 1, true, true, true,
         rows(true, {}, {"Edit... > GcFlowMngr::OnEditDescription()", child})},
        {"kind 1, keypad, downloaded cache on its description", 1, true, false, true, rows(true, {}, {child})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModel(c.kind, c.keypad);
        Cache(2)->fields.childWaypoints = true;
        Cache(2)->fields.code = c.userCreated ? QStringLiteral("CV0002") : QStringLiteral("GC2");
        GcFlowMngr* flow = MakeOnDetails(2);
        if (c.description) {
            ASSERT_TRUE(InvokeBySignature(flow, "1OnDescriptionClicked()"));
        }
        Deliver();
        ASSERT_TRUE(InvokeBySignature(flow, "1OnDetailsContextMenu()"));
        Settle();
        EXPECT_EQ(MenuRows(), c.menu);
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowActionsTest, TheSelectionListMenuFollowsTheModelKind)
{
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        UseModel(kind, false);
        GcFlowMngr* flow = Make();
        ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheList()"));
        Deliver();
        ASSERT_NE(Shown<GeoCacheListScreen>(), nullptr);
        ClickOnShown("btnContextMenu");
        const std::vector<std::string> expected =
            kind == 2 ? std::vector<std::string>{"Sort > GcFlowMngr::OnSortClicked()",
                                                 "View On Map > GeoCacheListScreen::OnViewOnMapClicked()"}
                      : std::vector<std::string>{"Sort & Search > GeoCacheListScreen::OnFilterClicked()",
                                                 "View On Map > GeoCacheListScreen::OnViewOnMapClicked()"};
        EXPECT_EQ(MenuRows(), expected);
        delete flow_.data();
        Deliver();
    }
}

// ---- List actions ------------------------------------------------------------------------------

// Go starts the route, asking first while another one runs; a row that no longer gives a
// geocache (the list shrank) once crashed the flow.
TEST_F(GcFlowActionsTest, GoStartsTheRouteAfterTheCancelQuestionAndIgnoresAMissingGeocache)
{
    auto routed = QSharedPointer<RoutedGeocache>::create(GeocacheTesting::DefaultFields(0), &h_->position, &h_->store);
    h_->store.caches[0] = routed;
    struct Case {
        const char* what;
        bool null;
        bool active;
        bool accept;
        bool asked;
        int starts;
        int mapShows;
    };
    const Case cases[] = {
        {"no route active", false, false, true, false, 1, 1},
        {"a route active, Yes", false, true, true, true, 1, 1},
        {"a route active, No", false, true, false, true, 0, 0},
        {"the row gave no geocache", true, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        h_->mapShows = 0;
        routes_ = RouteLinkDouble();
        routes_.active = c.active;
        acceptQuestion_ = c.accept;
        GcFlowMngr* flow = Make();
        flow->Start();
        Deliver();
        Geocaches::IGeocacheInfoPtr geocache;
        if (!c.null)
            geocache = routed;
        flow->OnGoClicked(geocache);
        Deliver();
        EXPECT_EQ(Logged("question 'Cancel current route and start new one?'"), c.asked);
        EXPECT_EQ(routes_.starts, c.starts);
        EXPECT_EQ(h_->mapShows, c.mapShows);
        EXPECT_EQ(flow_ != nullptr && flow_->IsAlive(), c.mapShows == 0);
        delete flow_.data();
        Deliver();
    }
}

// The map shows the visible range's box; without a box it is shown where it is, never moved to 0/0.
TEST_F(GcFlowActionsTest, TheListsMapButtonShowsTheBoxOrLeavesTheMapWhereItIs)
{
    BoundedStore bounded(&h_->position);
    bounded.AddDefault(3);
    for (const bool hasBox : {true, false}) {
        SCOPED_TRACE(hasBox ? "a box" : "no box");
        log_.clear();
        h_->mapShows = 0;
        GcFlowServices s = Services();
        s.createDataManager = [&bounded] { return Geocaches::IGeocachesDataManagerPtr(&bounded, [](auto*) {}); };
        GcFlowMngr* flow = Make(s);
        flow->Start();
        Deliver();
        flow->OnShowAllCachesOnMap(0, hasBox ? 3 : 0);
        Deliver();
        EXPECT_EQ(Logged("map: ViewOnMap 1OnMapCanceled() 0"), hasBox);
        EXPECT_EQ(h_->mapShows, hasBox ? 0 : 1);
        if (hasBox) {
            EXPECT_EQ(map_.lastRect.west, 7.0);
            EXPECT_EQ(map_.lastRect.east, 8.5);
            EXPECT_EQ(std::min(map_.lastRect.lat1, map_.lastRect.lat2), 46.0);
            EXPECT_EQ(std::max(map_.lastRect.lat1, map_.lastRect.lat2), 47.5);
        }
        delete flow_.data();
        Deliver();
    }
}

// Only the browser stores the search; the filters' Back shows the list from the top, unselected.
TEST_F(GcFlowActionsTest, TheBrowserStoresTheSearchAndOtherModesDoNot)
{
    enum Entry { Browser, Selection, GivenList };
    struct Case {
        const char* what;
        Entry entry;
        bool viewAll;
        bool stored;
    };
    const Case cases[] = {
        {"browser: Back on the filters after a type change", Browser, false, true},
        {"browser: View All after a name search", Browser, true, true},
        {"selection list", Selection, false, false},
        {"a list handed in", GivenList, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GcFlowMngr* flow = Make();
        switch (c.entry) {
        case Browser:
            flow->Start();
            break;
        case Selection:
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheList()"));
            break;
        case GivenList:
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowFilteredList(QString)",
                                          Q_ARG(QString, QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)"))));
            break;
        }
        Deliver();
        const QString before = h_->settings[kSsState];
        if (c.viewAll) {
            h_->search->name = QStringLiteral("mill");
            h_->search->types = 0x2;
            ASSERT_TRUE(InvokeBySignature(flow, "1OnViewAll()"));
        } else {
            ASSERT_TRUE(InvokeBySignature(flow, "1OnSortAndSearchClicked()"));
            Deliver();
            ASSERT_NE(Shown<GeocacheFiltersScreen>(), nullptr);
            h_->search->types = 0x4;
            ClickOnShown("btnBack");
        }
        Deliver();
        ASSERT_NE(Shown<GeoCacheListScreen>(), nullptr);
        EXPECT_EQ(flow->SelectedRow(), -1);
        const QString after = h_->settings[kSsState];
        EXPECT_EQ(after != before, c.stored) << after.toStdString();
        if (c.viewAll) {
            EXPECT_TRUE(h_->search->name.isEmpty());
            EXPECT_EQ(h_->search->types, Geocaches::kAllTypes);
        }
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowActionsTest, AFilterSubScreenGivesTheKeypadFocusBackToItsRow)
{
    UseModel(1, true);
    GcFlowMngr* flow = Make();
    flow->Start();
    Deliver();
    ASSERT_TRUE(InvokeBySignature(flow, "1OnSortAndSearchClicked()"));
    Deliver();
    ClickOnShown("btnTerrain");
    auto* terrain = Shown<GeocacheFilterType>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Kind(), 4);
    ASSERT_TRUE(InvokeBySignature(flow, "1OnBackFromFilterSubscreen()"));
    Deliver();
    auto* filters = Shown<GeocacheFiltersScreen>();
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(filters->FocusedWidget(), nullptr);
    EXPECT_EQ(filters->FocusedWidget()->objectName(), QStringLiteral("btnTerrain"));
}

// Filter mode: the search edited for another area comes back named, "Geocaches" for no name.
TEST_F(GcFlowActionsTest, FilterModeReturnsTheNamedSearch)
{
    cvnScreensTesting::TextInputScript script;
    script.text = QString();
    cvnScreensTesting::ScriptedTextInputGuard guard(&script);
    GcFlowMngr* flow = Make();
    QSignalSpy selected(flow, SIGNAL(FilterSelected(QString,QString)));
    ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheFilter(QString)",
                                  Q_ARG(QString, QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)"))));
    Deliver();
    auto* filters = Shown<GeocacheFiltersScreen>();
    ASSERT_NE(filters, nullptr);
    EXPECT_TRUE(filters->IsFilterMode());
    ASSERT_TRUE(InvokeBySignature(filters, "1Done()"));
    Deliver();
    auto* list = Shown<GeoCacheListScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(InvokeBySignature(list, "1Done()"));
    Deliver();
    EXPECT_EQ(script.title, QStringLiteral("Enter name"));
    EXPECT_EQ(script.initial, QStringLiteral("Geocaches"));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)"));
    EXPECT_EQ(selected.at(0).at(1).toString(), QStringLiteral("Geocaches"));
    EXPECT_TRUE(flow_ == nullptr || !flow_->IsAlive());
}

// The summary, the routing options and the child waypoints run in flows of their own: the
// geocache flow steps aside and comes back when they end; without such a flow it stays.
TEST_F(GcFlowActionsTest, TheFlowStepsAsideForAnotherAreaAndComesBack)
{
    struct Case {
        const char* what;
        const char* slot;
        const char* type;
        std::string heard;
        bool available;
    };
    const std::string children = "waypoints: children of " + Cache(2)->fields.code.toStdString();
    const Case cases[] = {
        {"geocache summary", "1OnSummaryClicked()", "ToolsFlow", "tools: geocache summary", true},
        {"global route options", "1OnGlobalRouteOptionsInvoked(int,int)", "ToolsFlow", "tools: profile settings", true},
        {"child waypoints of row 2", "1OnViewChildWaypointsFromList(int)", "WptFlow", children, true},
        {"no tools flow", "1OnSummaryClicked()", "ToolsFlow", "", false},
        {"no waypoint flow", "1OnViewChildWaypointsFromList(int)", "WptFlow", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        RegisterFlowFactory(QLatin1String(c.type), [this, available = c.available]() -> UIFlowMngr* {
            return available ? new OtherAreaFlow(&log_) : nullptr;
        });
        GcFlowMngr* flow = Make();
        flow->Start();
        Deliver();
        ASSERT_TRUE(InvokeBySignature(flow, c.slot, Q_ARG(int, 2), Q_ARG(int, 0)));
        Deliver();
        EXPECT_EQ(!c.heard.empty() && Logged(c.heard), c.available);
        EXPECT_EQ(flow->isVisible(), !c.available);
        auto* other = flow->parentWidget() != nullptr ? flow->parentWidget()->findChild<OtherAreaFlow*>() : nullptr;
        EXPECT_EQ(other != nullptr, c.available);
        if (other != nullptr) {
            // The tools flow ends by closing; the waypoint flow sends its back event.
            if (std::string(c.type) == "WptFlow")
                other->SendBackEvent();
            else
                delete other;
            Deliver();
            EXPECT_TRUE(flow->isVisible());
            EXPECT_EQ(flow->parentWidget()->findChild<OtherAreaFlow*>(), nullptr);
        }
        cvnUICoreTesting::DeleteFlows(frame_);
        Deliver();
    }
}

// Import returns to this flow, whose list is then made again from the current search; export
// takes every geocache of the list.
TEST_F(GcFlowActionsTest, ImportAndExportHandTheListsGeocachesOver)
{
    cvnScreensTesting::ImportExportEntries entries;
    cvnScreensTesting::RegisterRecordingFlows(&log_, {"ImportFlow", "ExportFlow"});
    GcFlowMngr* flow = Make();
    flow->setObjectName(QStringLiteral("MainGcFlow"));
    flow->Start();
    Deliver();
    ASSERT_TRUE(InvokeBySignature(flow, "1OnImportClicked()"));
    Deliver();
    EXPECT_TRUE(Logged("ImportFlow: SetObjectType 2"));
    EXPECT_TRUE(Logged("ImportFlow: SetPreviousFlow MainGcFlow"));
    EXPECT_TRUE(Logged("ImportFlow: started"));
    h_->store.AddDefault(8);  // caches 0 .. 7 again: 14 in all
    const size_t queries = h_->store.queries.size();
    auto* import = qobject_cast<cvnScreensTesting::RecordingFlow*>(FindFlow(QStringLiteral("ImportFlow"), QStringLiteral("Import")));
    ASSERT_NE(import, nullptr);
    emit import->sigImportCompleted();
    Deliver();
    EXPECT_EQ(h_->store.queries.size(), queries + 1);
    auto* list = Shown<GeoCacheListScreen>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRowCount(QModelIndex()), 14);

    ASSERT_TRUE(InvokeBySignature(flow, "1OnExportClicked()"));
    Deliver();
    std::string ids = "ExportFlow: SetData 2";
    for (const StoredGeocachePtr& cache : h_->store.caches)
        ids += " " + std::to_string(cache->fields.id);
    EXPECT_TRUE(Logged(ids)) << ids;
    EXPECT_TRUE(Logged("ExportFlow: SetPreviousFlow MainGcFlow"));
}

// Every signature the actions call by text resolves on its target as written. The options
// menu's media and edit items name slots of the creation and editing actions, which are not in
// the flow yet, and are left out.
TEST(GcFlowActionsSignatureTest, EverySignatureResolvesInNormalForm)
{
    struct Target {
        const QMetaObject* meta;
        std::vector<const char*> signatures;
    };
    const Target targets[] = {
        {&GcFlowMngr::staticMetaObject,
         {"1OnGoClicked()", "1OnShowOneCacheOnMap()", "1OnStatusChanged(int)", "1OnEditNotes()", "1OnEditLastLog()",
          "1OnDeleteLastLog()", "1OnViewChildWaypoints()", "1OnDeleteCache()", "1OnSortClicked()", "1OnMapCanceled()",
          "1OnImportCompleted()", "1DoDeleteCache(int)", "1DoDeleteAllCaches(int)", "1OnDeleteLastLogMboxConfirm(int)",
          "1OnEnterCommentsMessageBox(int,QVariant)", "1OnFindNextGCConfirm(int)",
          "1QueryToEnterCommentMsgBox_Slot(int)",
          "1OnLogTextInputComplete(TextInputTypes::EResult,QString,QString)", "1onAddEmotionSymbolsListNewItem()",
          "1OnFiltersBackClicked()", "1FilterMode_OnBackFromFilter()", "1FilterMode_OnUserAcceptFilter()",
          "1FilterMode_OnBackFromList()", "1FilterMode_OnUserAcceptList()", "1ListMode_DontSaveQuery()",
          "1OnShowAllCachesOnMap(int,int)", "1show()", "2SaveQuery()"}},
        {&GeoCacheListScreen::staticMetaObject,
         {"1OnFilterClicked()", "1OnViewOnMapClicked()", "2GcListMapClicked(int,int)", "2Back()", "2Done()"}},
        {&GeocacheFiltersScreen::staticMetaObject, {"2Back()", "2Done()"}},
        {&GeocacheStatusScreen::staticMetaObject, {"1Update()"}},
        {&GeocacheDetailsScreen::staticMetaObject, {"1Update()"}},
        {&TextInputFlowMngr::staticMetaObject,
         {"1Init(QString,QString,int)", "1EnableEmotions(bool)",
          "2sigInputTextResult(TextInputTypes::EResult,QString,QString)"}},
        {&ToolsFlowMngr::staticMetaObject, {"1ShowGeocacheSummary()", "1ShowActiveProfileSettings()"}},
        {&GeocachePicturesScreen::staticMetaObject, {"1ShowCurrentMediaDetails()"}},
    };
    for (const Target& target : targets) {
        for (const char* signature : target.signatures) {
            const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
            EXPECT_EQ(normal, QByteArray(signature + 1)) << signature;
            EXPECT_GE(target.meta->indexOfMethod(normal.constData()), 0) << target.meta->className() << signature;
        }
    }
}

}  // namespace
}  // namespace geocachescreentest

#include "GcFlowActionsTest.moc"
