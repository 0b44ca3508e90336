// The export flow on a real store, with a recording message-box flow and a target screen of the
// test's own (its buttons pressed as a person would): each way through the flow as the boxes it
// asks for, the answers given, and what it leaves on the disk; the progress screen's first and
// later values.
#include "ExportFlowMngr.h"
#include "ExportTargetScreen.h"

#include "ExportFixture.h"

#include "AppEnvironment.h"
#include "AppScreen.h"

#include "ProductConfig.h"
#include "ProgressScreen.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnMainFrameRoot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ExportTesting;

struct Box {
    QString title;
    QString text;
    ushort buttons = 0;
    QPointer<QObject> receiver;
    QByteArray resultSlot;
};

// Takes the boxes the flow asks for and shows nothing; the test answers them.
class RecordingBoxes : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString, uint, QObject* receiver,
                          const char* resultSlot, QVariant)
    {
        boxes.append(Box{title, text, buttons, receiver, QByteArray(resultSlot)});
    }
    static inline QList<Box> boxes;
};

// The target choice of the test: the three buttons of the real screen, wired as the maker
// promises.
QWidget* MakeTargetScreen(UIFlowMngr* flow, int& made)
{
    ++made;
    auto* screen = new QWidget(flow);
    screen->setObjectName(QStringLiteral("ExportTo"));
    screen->setGeometry(0, 0, 240, 320);
    const struct {
        const char* name;
        const char* slot;
        int y;
    } buttons[] = {{"btnFromSD", SLOT(OnImportFromSDClicked()), 40},
                   {"btnFromDevice", SLOT(OnImportFromDeviceClicked()), 120},
                   {"btnClose", SLOT(OnCloseImportFrom()), 200}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.name), screen);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(20, b.y, 200, 60);
        QObject::connect(button, SIGNAL(clicked()), flow, b.slot);
    }
    return screen;
}

void RunEvents()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ExportFlowTest : public ExportStoreTest {
protected:
    void SetUp() override
    {
        ExportStoreTest::SetUp();
        if (HasFatalFailure())
            return;
        host_ = AppLayout::Instance();
        host_->show();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterSignatureArgumentTypes();
        RecordingBoxes::boxes.clear();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new RecordingBoxes; });
        RegisterFlowFactory(QStringLiteral("ExportFlow"), &CreateExportFlow);
        ns_Export::SetExportTargetScreenMaker([this](UIFlowMngr* flow) { return MakeTargetScreen(flow, made_); });
        ProductConfig::ResetForTest(0);
        previous_ = new RecordingBoxes;  // any flow will do as the one shown again
        previous_->hide();
    }
    void TearDown() override
    {
        ns_Export::SetExportTargetScreenMaker({});
        ProductConfig::ResetForTest();
        cvnUICoreTesting::DeleteFlows(frame_, {previous_.data()});
        RunEvents();
        SetRootFrame(nullptr);
        delete host_;
        RunEvents();
        ExportStoreTest::TearDown();
    }

    // The flow as another flow makes it: by type and instance, then the previous flow and the
    // data by signature, then started.
    ExportFlowMngr* StartFlow(UGDS_Object_e kind, const QVector<uint>& ids)
    {
        auto* flow = qobject_cast<ExportFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("ExportFlow"), QStringLiteral("Export"), false));
        EXPECT_NE(flow, nullptr);
        if (flow == nullptr)
            return nullptr;
        UIFlowMngr* previous = previous_;
        EXPECT_TRUE(InvokeBySignature(flow, "1SetPreviousFlow(UIFlowMngr*)", Q_ARG(UIFlowMngr*, previous)));
        EXPECT_TRUE(InvokeBySignature(flow, "1SetData(UGDS_Object_e,QVector<uint>)", Q_ARG(UGDS_Object_e, kind),
                                      Q_ARG(QVector<uint>, ids)));
        flow_ = flow;
        flow->Start();
        RunEvents();
        return flow;
    }
    void Press(const char* button)
    {
        ASSERT_TRUE(flow_ != nullptr && flow_->TargetScreen() != nullptr);
        auto* b = flow_->TargetScreen()->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        RunEvents();
    }
    // Answers the oldest unanswered box that asks for an answer (boxes without one are only
    // read); events run afterwards unless told not to.
    void Answer(int answer, bool runEvents = true)
    {
        while (answered_ < RecordingBoxes::boxes.size() && RecordingBoxes::boxes[answered_].resultSlot.isEmpty())
            ++answered_;
        ASSERT_LT(answered_, RecordingBoxes::boxes.size()) << "no box asks";
        const Box box = RecordingBoxes::boxes[answered_++];
        ASSERT_TRUE(box.receiver != nullptr);
        ASSERT_TRUE(InvokeBySignature(box.receiver, box.resultSlot.constData(), Q_ARG(int, answer)));
        if (runEvents)
            RunEvents();
    }
    static QStringList Shown()
    {
        QStringList out;
        for (const Box& b : RecordingBoxes::boxes)
            out << QStringLiteral("%1|%2|%3|%4").arg(b.title, b.text, QString::number(b.buttons, 16),
                                                     QString::fromLatin1(b.resultSlot));
        return out;
    }
    bool Closed() const { return flow_ == nullptr || !flow_->IsAlive(); }

    AppLayout* host_ = nullptr;
    TescaMainFrame* frame_ = nullptr;
    QPointer<UIFlowMngr> previous_;
    QPointer<ExportFlowMngr> flow_;
    int made_ = 0;
    int answered_ = 0;
};

const QString kAskSlot = QStringLiteral("1OnMbExport(int)");

TEST_F(ExportFlowTest, EachWayThroughTheFlow)
{
    const uint w1 = M().UpdateObject(0, UGDS_REC_WAYPOINT, WaypointText("A", 48.1, 11.1), 0);
    const uint w2 = M().UpdateObject(0, UGDS_REC_WAYPOINT, WaypointText("B", 48.2, 11.2), 0);
    std::vector<uint> tracks;
    for (int i = 0; i < 5; ++i)
        tracks.push_back(NewTrack(QStringLiteral("T%1").arg(i), 5, 46.0 + i));
    const uint route = NewRoute(QStringLiteral("R"));
    const QVector<uint> fiveTracks(tracks.begin(), tracks.end());
    const QString lowSpace = QStringLiteral(
        "Warning|Export cannot be started. Memory on your Ventrix/SD Card extremely low. Please create space.|1010|");

    struct Case {
        const char* name;
        int modelKind;
        UGDS_Object_e kind;
        QVector<uint> ids;
        std::function<void()> arrange;
        std::vector<const char*> presses;  // target buttons, before the answers
        std::vector<int> answers;
        QStringList boxes;
        bool closed;
        QString written;  // device path that exists afterwards, if any
    };
    const Case cases[] = {
        {"card missing",
         0,
         UGDS_Object_e::Waypoint,
         {w1},
         [this] { std::filesystem::remove_all(Host("SDMMC")); },
         {"btnFromSD"},
         {1},
         {QStringLiteral("Warning|SD Card is not available.|4010|1OnMbSdNotAvailable(int)")},
         false,
         {}},
        {"no space on the device, then the card",
         0,
         UGDS_Object_e::Waypoint,
         {w1, w2},
         [this] {
             const std::string card = Host("SDMMC");
             cvnHost::SetFreeSpaceHook([card](const std::string& host) -> std::optional<uint64_t> {
                 return host.rfind(card, 0) == 0 ? 100 * kMiB : 20 * kMiB;
             });
         },
         {"btnFromDevice", "btnFromSD"},
         {1},
         {lowSpace, QStringLiteral("Info|2 waypoint(s) will be exported.|1003|") + kAskSlot,
          QStringLiteral("Info|The list has been successfully exported into \"SDMMC\\Corvana\\9112345.gpx\".|4010|")},
         true,
         QStringLiteral("\\SDMMC\\Corvana\\9112345.gpx")},
        {"empty list", 0, UGDS_Object_e::Geocache, {}, [] {}, {"btnFromDevice"}, {1},
         {QStringLiteral("Warning|Cannot export empty list.|1010|") + kAskSlot}, true, {}},
        {"cancel at the question", 0, UGDS_Object_e::Waypoint, {w1, w2}, [] {}, {"btnFromDevice"},
         {2}, {QStringLiteral("Info|2 waypoint(s) will be exported.|1003|") + kAskSlot}, true, {}},
        {"model without the choice, five tracks",
         1,
         UGDS_Object_e::Track,
         fiveTracks,
         [] {},
         {},
         {16},
         {QStringLiteral("Info|5 track(s) will be exported.|1003|") + kAskSlot,
          QStringLiteral("Info|The list has been successfully exported into \"HDD\\9112345\".|4010|")},
         true,
         QStringLiteral("\\HDD\\9112345\\001.gpx")},
        {"space gone after the first track",
         1,
         UGDS_Object_e::Track,
         fiveTracks,
         [this] {
             auto asked = std::make_shared<int>(0);
             free_ = [asked]() -> std::optional<uint64_t> { return ++*asked >= 2 ? 0 : 100 * kMiB; };
         },
         {},
         {1},
         {QStringLiteral("Info|5 track(s) will be exported.|1003|") + kAskSlot,
          QStringLiteral("Failed|The list has been partially exported into \"HDD\\9112345\". Not enough memory to "
                         "complete the operation.|1010|")},
         true,
         QStringLiteral("\\HDD\\9112345\\001.gpx")},
        {"route file missing",
         1,
         UGDS_Object_e::Route,
         {route},
         [this, route] {
             std::filesystem::remove(HostOf(M().GetObjectFilePath(UGDS_Object_e::Route, route)));
         },
         {},
         {1},
         {QStringLiteral("Info|1 route(s) will be exported.|1003|") + kAskSlot,
          QStringLiteral("Failed|Export failed.|1010|")},
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a clean device folder and its own flow.
        std::filesystem::remove_all(Host("HDD/9112345"));
        std::filesystem::remove(Host("HDD/9112345.gpx"));
        std::filesystem::create_directories(Host("SDMMC/USR"));
        std::filesystem::remove_all(Host("SDMMC/Corvana"));
        free_ = [] { return std::optional<uint64_t>(1ull << 32); };
        cvnHost::SetFreeSpaceHook([this](const std::string&) { return free_(); });
        RecordingBoxes::boxes.clear();
        answered_ = 0;
        made_ = 0;
        ProductConfig::ResetForTest(c.modelKind);
        c.arrange();

        ExportFlowMngr* flow = StartFlow(c.kind, c.ids);
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(made_, c.modelKind == 0 ? 1 : 0) << "the target screen only where the model asks";
        for (const char* press : c.presses) {
            if (std::string(press) == "btnFromSD" && !RecordingBoxes::boxes.isEmpty()) {
                EXPECT_TRUE(flow->TargetScreen()->isVisible()) << "low space keeps the choice open";
            }
            Press(press);
        }
        for (int answer : c.answers)
            Answer(answer);
        EXPECT_EQ(Shown(), c.boxes);
        EXPECT_EQ(Closed(), c.closed);
        if (c.closed) {
            EXPECT_TRUE(previous_->isVisible()) << "the previous flow shown again";
        }
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(DeviceExists(c.written)) << c.written.toStdString();
        }
        EXPECT_FALSE(DeviceExists(QStringLiteral("\\HDD\\9112345.gpx")) && c.written.isEmpty())
            << "nothing written";
        if (!c.closed && flow_ != nullptr) {
            // The card warning answered: the choice is there again.
            EXPECT_TRUE(flow_->TargetScreen()->isVisible());
            Press("btnClose");
            EXPECT_TRUE(Closed());
        }
        previous_->hide();
        cvnUICoreTesting::DeleteFlows(nullptr, {flow_.data()});
        RunEvents();
    }
}

TEST_F(ExportFlowTest, FirstProgressOnlyBringsUpTheScreen)
{
    ProductConfig::ResetForTest(1);
    ExportFlowMngr* flow = StartFlow(UGDS_Object_e::Waypoint, {});
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetProgressScreen(), nullptr);
    flow->OnExportProgress(30);
    ProgressScreen* screen = flow->GetProgressScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Text(), QStringLiteral("Exporting..."));
    EXPECT_EQ(screen->Progress(), 0) << "the first value is not shown";
    flow->OnExportProgress(45);
    flow->OnExportProgress(70);
    EXPECT_EQ(flow->GetProgressScreen(), screen);
    EXPECT_EQ(screen->Progress(), 70);
    flow->OnExportCompleted(QStringLiteral("HDD\\x.gpx"), 0);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(Closed());
}

TEST_F(ExportFlowTest, ALongExportShowsProgressOnTheWay)
{
    ProductConfig::ResetForTest(1);
    const uint big = NewTrack(QStringLiteral("Big"), 2000, 46.0);
    g_tickStep = 250;
    ExportFlowMngr* flow = StartFlow(UGDS_Object_e::Track, {big, big});
    ASSERT_NE(flow, nullptr);
    Answer(1, false);
    ASSERT_NE(flow_, nullptr) << "deleted later, not inside the export";
    ProgressScreen* screen = flow_->GetProgressScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(screen->Progress(), 0);
    EXPECT_LE(screen->Progress(), 100);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_GT(watchdog_, 2);
    ASSERT_EQ(RecordingBoxes::boxes.size(), 2);
    EXPECT_EQ(RecordingBoxes::boxes[1].title, QStringLiteral("Info"));
}

}  // namespace

#include "ExportFlowTest.moc"
