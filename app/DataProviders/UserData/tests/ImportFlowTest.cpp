// The import flow with screen doubles, a message-box flow that records its requests and a
// clock that records the pauses: the message sequences of each path (no space, card missing,
// cancel, success with counts, nothing new, failure, the card gone at each point), the
// progress steps, and the source-choice slots (close from either screen, the card warning's
// answer, listings re-sent).
#include "ImportFixture.h"

#include "ImportFlowMngr.h"
#include "CorvanaControls.h"
#include "ImportScreens.h"
#include "ManualUiClock.h"
#include "cvnHostDevice.h"
#include "ProductConfig.h"
#include "ProgressScreen.h"
#include "TescaMainFrame.h"
#include "UIFlowMngr.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest/QTest>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ImportTesting;

struct Request {
    QString title;
    QString text;
    ushort buttons = 0;
    QPointer<QObject> receiver;
    QByteArray slot;
    bool answered = false;
};

// Takes the requests the message-box flow is asked to show, and shows nothing.
class RecordingMessageBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString, uint, QObject* receiver,
                          const char* resultSlot, QVariant)
    {
        requests.append(Request{title, text, buttons, receiver, QByteArray(resultSlot)});
    }
    static inline QList<Request> requests;
};

// The flow that started the import.
class CallerFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
};

class SourceDouble : public QWidget {
    Q_OBJECT
public:
    explicit SourceDouble(QWidget* owner) : QWidget(owner) { setAttribute(Qt::WA_DeleteOnClose); }
};

class ListDouble : public QWidget, public IImportListScreen {
    Q_OBJECT
public:
    explicit ListDouble(QWidget* owner) : QWidget(owner) { setAttribute(Qt::WA_DeleteOnClose); }
    QWidget* Widget() override { return this; }
    void SetPath(const QString& text) override { path = text; }
    void FillList(const ImportList& list) override
    {
        entries = list;
        ++fills;
    }
    void SetSourceHeader(bool sdCard) override { header = sdCard ? "card" : "device"; }

    QString path;
    ImportList entries;
    int fills = 0;
    std::string header;
};

// The interface clock of the test, recording each pause with the bar's value at that moment.
class PauseClock final : public IUiClock {
public:
    PauseClock() { SetUiClock(this); }
    ~PauseClock() override { SetUiClock(nullptr); }
    uint32_t TickCount() override { return m_inner.TickCount(); }
    std::unique_ptr<IUiTimer> CreateTimer(std::function<void()> timeout) override
    {
        return m_inner.CreateTimer(std::move(timeout));
    }
    void Sleep(uint32_t milliseconds) override
    {
        pauses.push_back({milliseconds, bar ? bar() : -1});
        m_inner.Sleep(milliseconds);
    }
    struct Pause {
        uint32_t ms;
        int value;
    };
    std::vector<Pause> pauses;
    std::function<int()> bar;

private:
    cvnUICoreTesting::ManualUiClock m_inner;
};

class ImportFlowTest : public StoreTest {
protected:
    // The store's volumes, with 4 MiB free while lowSpace_ is set.
    UserDataObjects::UgdsManager* StartStore()
    {
        return StoreTest::StartStore([this](UserDataObjects::UgdsManagerServices& s) {
            s.freeSpace = [this](const QString& root) -> std::optional<uint64_t> {
                if (lowSpace_)
                    return 0x400000;
                return cvnHost::FreeBytesAvailable(root.toStdU16String());
            };
        });
    }

    void SetUp() override
    {
        StoreTest::SetUp();
        host_ = AppLayout::Instance();
        host_->show();
        TescaMainFrame* frame = TescaMainFrame::Instance();
        SetRootFrame(frame);
        frame->resize(240, 320);
        frame->show();
        RegisterSignatureArgumentTypes();
        RecordingMessageBoxFlow::requests.clear();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new RecordingMessageBoxFlow; });
        RegisterFlowFactory(QStringLiteral("ImportFlow"), [] { return CreateImportFlow(); });
        ImportScreenMaker maker;
        maker.makeSource = [this](UIFlowMngr* owner, int mode) -> QWidget* {
            EXPECT_EQ(mode, 0);
            source_ = new SourceDouble(owner);
            ++sourcesMade_;
            return source_;
        };
        maker.makeList = [this](UIFlowMngr* owner) -> IImportListScreen* {
            list_ = new ListDouble(owner);
            ++listsMade_;
            return list_;
        };
        SetImportScreenMaker(maker);
        model_.setRowCount(64);
        model_.setColumnCount(1);
        clock_.bar = [this] { return flow_ != nullptr && flow_->Progress() != nullptr ? flow_->Progress()->Progress() : -1; };
        WriteHost("HDD/in/geo.loc", Fixture("geo.loc"));
        WriteHost("HDD/in/mixed.gpx", kWaypointsAndRoute);
        WriteHost("HDD/in/broken.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=");
        WriteHost("HDD/in/a/b/deep.gpx", kWaypointsAndRoute);
        WriteHost("SDMMC/card.gpx", kWaypointsAndRoute);
    }
    void TearDown() override
    {
        SetImportScreenMaker({});
        delete flow_.data();
        delete caller_.data();
        for (UIFlowMngr* flow : TescaMainFrame::Instance()->findChildren<UIFlowMngr*>())
            delete flow;
        SetModelKind(ProductConfig::kSelectedModelKind);
        SetRootFrame(nullptr);
        delete host_;
        RunEvents();
        StoreTest::TearDown();
    }

    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void SetModelKind(int kind)
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    // The import flow as a caller starts it: made by name, the caller and kinds set by
    // signature, then started.
    bool Open(int modelKind, bool withCaller = true, uint kinds = ImportFlowMngr::kDefaultObjectKinds)
    {
        SetModelKind(modelKind);
        if (withCaller) {
            caller_ = new CallerFlow;
            caller_->show();
        }
        flow_ = qobject_cast<ImportFlowMngr*>(GetOrCreateFlow(QStringLiteral("ImportFlow"), QStringLiteral("Import"), false));
        EXPECT_NE(flow_, nullptr);
        if (flow_ == nullptr)
            return false;
        if (withCaller) {
            EXPECT_TRUE(InvokeBySignature(flow_, "1SetPreviousFlow(UIFlowMngr*)",
                                          Q_ARG(UIFlowMngr*, caller_.data())));
        }
        EXPECT_TRUE(InvokeBySignature(flow_, "1SetObjectType(uint)", Q_ARG(uint, kinds)));
        return flow_->StartImport();
    }

    // The latest request with an answer slot gets the answer.
    void Answer(int answer)
    {
        for (auto it = RecordingMessageBoxFlow::requests.rbegin(); it != RecordingMessageBoxFlow::requests.rend(); ++it) {
            if (!it->slot.isEmpty() && !it->answered) {
                ASSERT_TRUE(it->receiver != nullptr);
                it->answered = true;
                const QByteArray slot = it->slot;
                ASSERT_TRUE(InvokeBySignature(it->receiver, slot.constData(), Q_ARG(int, answer))) << slot.constData();
                return;
            }
        }
        FAIL() << "no question waits for an answer";
    }

    void Pick(const QString& name)
    {
        ASSERT_TRUE(list_ != nullptr);
        const int row = RowOf(list_->entries, name);
        ASSERT_GE(row, 0) << name.toStdString();
        flow_->OnImportListItemSelected(model_.index(row, 0));
    }

    // One step of a script: "device", "card", "open:NAME", "pick:NAME", "answer:N", "back",
    // "header", "close", "remove card", "card removed".
    void Run(const std::string& step)
    {
        const QString argument = QString::fromStdString(step.substr(step.find(':') + 1));
        if (step == "device")
            flow_->OnImportFromDeviceClicked();
        else if (step == "card")
            flow_->OnImportFromSDClicked();
        else if (step.rfind("open:", 0) == 0 || step.rfind("pick:", 0) == 0)
            Pick(argument);
        else if (step.rfind("answer:", 0) == 0)
            Answer(argument.toInt());
        else if (step == "back")
            flow_->OnImportListBackClicked();
        else if (step == "header")
            flow_->OnImportListHeaderClicked();
        else if (step == "close")
            flow_->OnCloseImportFrom();
        else if (step == "remove card")
            std::filesystem::remove_all(Host("SDMMC"));
        else if (step == "card removed")
            flow_->OnSdCardRemoved(QStringLiteral("SDMMC\\"));
        else
            FAIL() << "unknown step " << step;
    }

    static std::vector<std::string> Requests()
    {
        std::vector<std::string> lines;
        for (const Request& r : RecordingMessageBoxFlow::requests)
            lines.push_back(QStringLiteral("%1|%2|%3|%4")
                                .arg(r.title, r.text, QString::number(r.buttons, 16), QString::fromLatin1(r.slot))
                                .toStdString());
        return lines;
    }

    AppLayout* host_ = nullptr;
    QPointer<ImportFlowMngr> flow_;
    QPointer<CallerFlow> caller_;
    QPointer<SourceDouble> source_;
    QPointer<ListDouble> list_;
    int sourcesMade_ = 0;
    int listsMade_ = 0;
    QStandardItemModel model_;
    PauseClock clock_;
    bool lowSpace_ = false;
};

const QString kLowSpace =
    "Warning|Import cannot be started. Memory on your Ventrix/SD Card extremely low. Please create space.|1010|";
const QString kCardGone = "Warning|SD Card is not available.|1010|";
const QString kCardGoneAtChoice = "Warning|SD Card is not available.|1010|1OnMbSdNotAvailable(int)";
QString Question(const char* name) { return QStringLiteral("Import|Import \"%1\"?|200c|1OnMbImportFile(int)").arg(name); }
QString Result(const QString& titleAndText, const char* flags)
{
    return titleAndText + QLatin1Char('|') + QLatin1String(flags) + QStringLiteral("|1OnMbImportCompleted(int)");
}

TEST_F(ImportFlowTest, EachPathShowsItsMessages)
{
    const QString mixedDone =
        Result("Completed|<b>\"mixed.gpx\": Import completed successfully.</b><br>Waypoints: 3<br>Routes: 1", "4010");
    const QString cardDone =
        Result("Completed|<b>\"card.gpx\": Import completed successfully.</b><br>Waypoints: 3<br>Routes: 1", "4010");
    struct Case {
        const char* what;
        int modelKind;
        uint kinds;
        bool noSpace;
        std::vector<std::string> steps;
        bool started;
        QStringList messages;
        int completions;
        bool alive;
        std::string header;  // the list's source at the end, "" when no list
        int sourcesMade;
    };
    const Case cases[] = {
        {"no space", 0, 0x183, true, {}, false, {kLowSpace}, 0, false, "", 0},
        {"card missing at the choice", 0, 0x183, false, {"remove card", "card", "answer:1", "device"}, true,
         {kCardGoneAtChoice}, 0, true, "device", 1},
        {"cancel", 0, 0x183, false, {"device", "open:in", "pick:geo.loc", "answer:8"}, true, {Question("geo.loc")}, 0,
         true, "device", 1},
        {"success with counts", 0, 0x183, false, {"device", "open:in", "pick:mixed.gpx", "answer:4", "answer:1"}, true,
         {Question("mixed.gpx"), mixedDone}, 1, true, "device", 1},
        {"success of a LOC file", 0, 0x183, false, {"device", "open:in", "pick:geo.loc", "answer:4", "answer:1"}, true,
         {Question("geo.loc"),
          Result("Completed|<b>\"geo.loc\": Import completed successfully.</b><br>Waypoints: 1<br>Geocaches: 1",
                 "4010")},
         1, true, "device", 1},
        {"nothing new", 0, 0x180, false, {"device", "open:in", "pick:geo.loc", "answer:4", "answer:1"}, true,
         {Question("geo.loc"), Result("Warning|No new objects imported from \"geo.loc\".", "1010")}, 0, true, "device",
         1},
        {"failure", 0, 0x183, false, {"device", "open:in", "pick:broken.gpx", "answer:4", "answer:1"}, true,
         {Question("broken.gpx"), Result("Failed|Error importing \"broken.gpx\".", "1010")}, 0, true, "device", 1},
        {"model kind 1 skips the source screen", 1, 0x183, false, {"open:in", "pick:mixed.gpx", "answer:4", "answer:1"}, true,
         {Question("mixed.gpx"), mixedDone}, 1, true, "device", 0},
        {"card gone after the question", 0, 0x183, false, {"card", "pick:card.gpx", "remove card", "answer:4"}, true,
         {Question("card.gpx"), kCardGone}, 0, true, "device", 1},
        {"card gone after the result", 0, 0x183, false, {"card", "pick:card.gpx", "answer:4", "remove card", "answer:1"},
         true, {Question("card.gpx"), cardDone, kCardGone}, 1, true, "device", 1},
        {"removal while importing waits for the answer", 0, 0x183, false,
         {"card", "pick:card.gpx", "remove card", "card removed", "answer:4"}, true, {Question("card.gpx"), kCardGone}, 0,
         true, "device", 1},
        {"removal after a No falls back to the device", 0, 0x183, false,
         {"card", "pick:card.gpx", "answer:8", "remove card", "card removed"}, true, {Question("card.gpx"), kCardGone}, 0,
         true, "device", 1},
        {"removal while browsing the device is ignored", 0, 0x183, false, {"device", "card removed"}, true, {}, 0, true,
         "device", 1},
        {"header to the card without one", 1, 0x183, false, {"remove card", "header"}, true, {kCardGone}, 0, true,
         "device", 0},
        {"header to the card and back", 1, 0x183, false, {"header", "header"}, true, {}, 0, true, "device", 0},
        {"header to the card", 1, 0x183, false, {"header"}, true, {}, 0, true, "card", 0},
        {"back at the card root closes", 0, 0x183, false, {"card", "back"}, true, {}, 0, false, "card", 1},
        {"back below the root goes up", 0, 0x183, false, {"device", "open:in", "back"}, true, {}, 0, true, "device", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageBoxFlow::requests.clear();
        sourcesMade_ = 0;
        WriteHost("SDMMC/card.gpx", kWaypointsAndRoute);
        manager_.reset();
        lowSpace_ = false;
        StartStore();
        lowSpace_ = c.noSpace;
        ASSERT_EQ(Open(c.modelKind, true, c.kinds), c.started);
        int completions = 0;
        if (flow_ != nullptr)
            QObject::connect(flow_, &ImportFlowMngr::sigImportCompleted, flow_, [&] { ++completions; });
        for (const std::string& step : c.steps) {
            Run(step);
            ASSERT_FALSE(HasFatalFailure()) << step;
        }
        std::vector<std::string> messages;
        for (const QString& m : c.messages)
            messages.push_back(m.toStdString());
        EXPECT_EQ(Requests(), messages);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(sourcesMade_, c.sourcesMade);
        RunEvents();
        EXPECT_EQ(flow_ != nullptr, c.alive);
        if (flow_ != nullptr) {
            EXPECT_FALSE(flow_->IsImporting());
            ASSERT_TRUE(list_ != nullptr);
            EXPECT_EQ(list_->header, c.header);
            EXPECT_EQ(flow_->Provider()->IsFromSdCard(), c.header == "card");
        }
        // The caller comes back whenever the flow ends.
        if (!c.alive && c.started) {
            EXPECT_TRUE(caller_->isVisible());
        }
        delete flow_.data();
        delete caller_.data();
        RunEvents();
    }
}

TEST_F(ImportFlowTest, ProgressStepsOneValueAtATimeAndEndsWithTheLongPause)
{
    StartStore();
    ASSERT_TRUE(Open(1));
    for (const char* step : {"open:in", "pick:mixed.gpx", "answer:4"})
        Run(step);
    ASSERT_NE(flow_->Progress(), nullptr);
    EXPECT_FALSE(flow_->Progress()->isVisible());
    EXPECT_EQ(flow_->Progress()->Text(), QStringLiteral("Importing..."));
    ASSERT_FALSE(clock_.pauses.empty());
    // Up to 100 by ones, 3 ms after each, then 1000 ms at 100.
    EXPECT_EQ(clock_.pauses.back().ms, 1000u);
    EXPECT_EQ(clock_.pauses.back().value, 100);
    int previous = 0;
    for (size_t i = 0; i + 1 < clock_.pauses.size(); ++i) {
        EXPECT_EQ(clock_.pauses[i].ms, 3u) << i;
        EXPECT_EQ(clock_.pauses[i].value, previous + 1) << i;
        previous = clock_.pauses[i].value;
    }
    EXPECT_EQ(previous, 100);

    // Lower values only reset the start; the same value shows nothing; out of range is kept in.
    struct Step {
        int value;
        std::vector<int> shown;
    };
    const Step steps[] = {
        {30, {}}, {33, {31, 32, 33}}, {33, {}}, {-5, {}}, {2, {1, 2}}, {150, {}},
    };
    for (const Step& step : steps) {
        clock_.pauses.clear();
        flow_->OnImportProgress(step.value);
        std::vector<int> shown;
        for (const PauseClock::Pause& pause : clock_.pauses) {
            EXPECT_EQ(pause.ms, 3u);
            shown.push_back(pause.value);
        }
        if (step.value == 150) {
            ASSERT_EQ(shown.size(), 98u);
            EXPECT_EQ(shown.front(), 3);
            EXPECT_EQ(shown.back(), 100);
        } else {
            EXPECT_EQ(shown, step.shown) << step.value;
        }
    }
}

// The import runs on under its progress: Escape on it while it shows leaves it up.
TEST_F(ImportFlowTest, EscapeLeavesTheImportProgressUp)
{
    StartStore();
    ASSERT_TRUE(Open(1));
    int escapes = 0;
    bool stayedUp = true;
    clock_.bar = [&] {
        ProgressScreen* progress = flow_ != nullptr ? flow_->Progress() : nullptr;
        if (progress == nullptr)
            return -1;
        if (escapes < 2 && !progress->isHidden()) {
            QTest::keyPress(progress, Qt::Key_Escape);
            QTest::keyRelease(progress, Qt::Key_Escape);
            ++escapes;
            stayedUp = stayedUp && !progress->isHidden();
        }
        return progress->Progress();
    };
    for (const char* step : {"open:in", "pick:mixed.gpx", "answer:4"})
        Run(step);
    EXPECT_EQ(escapes, 2);
    EXPECT_TRUE(stayedUp);
    RunEvents();
    EXPECT_NE(flow_->Progress(), nullptr) << "the progress went with a close";
}

TEST_F(ImportFlowTest, ClosingFromEitherScreenEndsTheFlowAndShowsTheCaller)
{
    StartStore();
    // From the list, two folders down, and from the choice before any source.
    for (bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "list" : "choice");
        listsMade_ = 0;
        ASSERT_TRUE(Open(0));
        int completions = 0;
        QObject::connect(flow_, &ImportFlowMngr::sigImportCompleted, flow_, [&] { ++completions; });
        ASSERT_TRUE(source_ != nullptr);
        EXPECT_TRUE(source_->isVisible());
        if (fromList) {
            for (const char* step : {"device", "open:in", "open:a", "open:b"})
                Run(step);
            EXPECT_EQ(list_->path, QStringLiteral("HDD\\in\\a\\b\\"));
            EXPECT_FALSE(source_->isVisible());
            EXPECT_FALSE(caller_->isVisible());
        }
        const QPointer<SourceDouble> source = source_;
        const QPointer<ListDouble> list = list_;
        Run("close");
        RunEvents();
        EXPECT_EQ(source, nullptr);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(listsMade_, fromList ? 1 : 0);
        EXPECT_EQ(flow_, nullptr);
        EXPECT_TRUE(caller_->isVisible());
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(RecordingMessageBoxFlow::requests.isEmpty());
        delete caller_.data();
    }
    // Without a caller nothing is shown in the flow's place, and the flow still closes.
    ASSERT_TRUE(Open(1, false));
    Run("close");
    RunEvents();
    EXPECT_EQ(flow_, nullptr);
}

TEST_F(ImportFlowTest, TheCardWarningBringsTheChoiceBack)
{
    StartStore();
    std::filesystem::remove_all(Host("SDMMC"));
    ASSERT_TRUE(Open(0));
    Run("card");
    EXPECT_FALSE(source_->isVisible());
    EXPECT_EQ(list_, nullptr);
    EXPECT_TRUE(caller_->isVisible());
    EXPECT_EQ(Requests(), std::vector<std::string>{kCardGoneAtChoice.toStdString()});
    Run("answer:1");
    EXPECT_TRUE(source_->isVisible());
    Run("device");
    ASSERT_NE(list_, nullptr);
    EXPECT_TRUE(list_->isVisible());
    EXPECT_FALSE(source_->isVisible());
    EXPECT_FALSE(caller_->isVisible());
    EXPECT_EQ(list_->path, QStringLiteral("HDD\\"));
    EXPECT_EQ(list_->header, "device");
    EXPECT_EQ(sourcesMade_, 1);
}

TEST_F(ImportFlowTest, EveryListingReachesTheListAlsoWhenSentAgain)
{
    StartStore();
    // An empty card root: the path alone.
    std::filesystem::remove_all(Host("SDMMC"));
    std::filesystem::create_directories(Host("SDMMC"));
    ASSERT_TRUE(Open(0));
    Run("card");
    ASSERT_NE(list_, nullptr);
    EXPECT_EQ(list_->path, QStringLiteral("SDMMC\\"));
    EXPECT_TRUE(list_->entries.isEmpty());
    EXPECT_EQ(list_->header, "card");

    Run("header");
    Run("open:in");
    const QStringList names = Names(list_->entries);
    const int fills = list_->fills;
    // A row outside the list re-sends the folder unchanged.
    flow_->OnImportListItemSelected(QModelIndex());
    EXPECT_EQ(list_->fills, fills + 1);
    EXPECT_EQ(Names(list_->entries), names);
    EXPECT_EQ(list_->path, QStringLiteral("HDD\\in\\"));
    EXPECT_EQ(names.front(), QStringLiteral("../"));
}

TEST_F(ImportFlowTest, WithoutScreensTheFlowStillImports)
{
    SetImportScreenMaker({});
    StartStore();
    ASSERT_TRUE(Open(0));
    EXPECT_EQ(flow_->SourceScreen(), nullptr);
    flow_->OnImportFromDeviceClicked();
    auto* provider = dynamic_cast<ns_Import::ImportProvider*>(flow_->Provider().data());
    ASSERT_NE(provider, nullptr);
    flow_->OnImportListItemSelected(model_.index(RowOf(provider->Entries(), QStringLiteral("in")), 0));
    flow_->OnImportListItemSelected(model_.index(RowOf(provider->Entries(), QStringLiteral("geo.loc")), 0));
    Answer(4);
    ASSERT_EQ(RecordingMessageBoxFlow::requests.size(), 2);
    EXPECT_EQ(RecordingMessageBoxFlow::requests[1].title, QStringLiteral("Completed"));
    Answer(1);
    EXPECT_FALSE(flow_->IsImporting());
}

TEST_F(ImportFlowTest, WithKeypadNavigationAnAnswerGivesTheListTheFocus)
{
    StartStore();
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
    ASSERT_TRUE(Open(1));
    list_->setFocusPolicy(Qt::StrongFocus);
    struct Case {
        bool keypad;
        std::vector<std::string> steps;
        bool focused;
    };
    const Case cases[] = {
        {true, {"pick:in", "pick:geo.loc", "answer:8"}, true},
        {true, {"pick:in", "pick:geo.loc", "answer:4", "answer:1"}, true},
        {false, {"pick:in", "pick:geo.loc", "answer:8"}, false},
        {false, {"pick:in", "pick:geo.loc", "answer:4", "answer:1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.size());
        CorvanaControls::SetKeypadNavigation(c.keypad);
        flow_->setFocus();
        for (const std::string& step : c.steps)
            Run(step);
        EXPECT_EQ(list_->hasFocus(), c.focused) << c.keypad;
        flow_->OnImportListBackClicked();
    }
    CorvanaControls::SetKeypadNavigation(false);
}

}  // namespace

#include "ImportFlowTest.moc"
