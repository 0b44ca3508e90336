// The log play, log record and route simulation screens over the layouts library, with settings
// that answer from fields and note what they are told, and an owner that counts the taps it gets.
#include "FileListItem.h"
#include "PlayLogMenuScreen.h"
#include "RecordLogMenueScreen.h"
#include "RouteSimulationMenuScreen.h"

#include "CvnCheckBox.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "IMmSimulatorSettings.h"
#include "IPlayRecLogSettings.h"
#include "cvnCommonPopupFixture.h"
#include "cvnPlainBackground.h"

#include <QColor>
#include <QListWidgetItem>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

class FakeLogSettings : public IPlayRecLogSettings {
public:
    int GetLogFileList(QStringList& list) override
    {
        list = files;
        return prefix;
    }
    int GetAutoPlayLog() override { return autoPlay; }
    void SetAutoPlayLog(int value) override { autoPlay = value; }
    int GetRePlayLog() override { return rePlay; }
    void SetRePlayLog(int value) override { rePlay = value; }
    int GetAutoRecordLog() override { return autoRecord; }
    void SetAutoRecordLog(int value) override { autoRecord = value; }
    QString GetPlayLogName() override { return playName; }
    void StartLogPlay(const QString&) override {}
    QString GetRecordLogName(bool fresh) override
    {
        if (fresh)
            recordName = nextName;
        return recordName;
    }
    void SetRecordLogOnOff(const QString&) override {}
    void SetPlayLogOnOff() override {}
    void StopLogRecord() override {}
    void PauseLogRecord() override {}
    bool IsLogPlaying() override { return playing; }
    int GetRecordLogOnOff() override { return recordState; }

    QStringList files;
    int prefix = 6;
    int autoPlay = -1;
    int rePlay = -1;
    int autoRecord = -1;
    QString playName;
    QString recordName;
    QString nextName;
    bool playing = false;
    int recordState = -1;
};

class FakeSimulator : public IMmSimulatorSettings {
public:
    void StartRouteSim() override { on = true; }
    bool RestartRouteSim() override { return true; }
    void SetRouteSimOnOff() override { on = false; }
    void SetRouteSimSpeedFactor(double value) override { factor = value; }
    bool IsRouteSimOn() override { return on; }
    double GetRouteSimSpeedFactor() override { return factor; }

    bool on = false;
    double factor = 1.0;
};

}  // namespace

// The flow's side of the back and restart buttons and the auto-record box.
class LogFlowOwner : public QObject {
    Q_OBJECT
public slots:
    void OnPlayFileBackClicked() { taps.push_back("play back"); }
    void OnRecordFileBackClicked() { taps.push_back("record back"); }
    void OnChkAutoRecordChanged(bool on) { taps.push_back(on ? "auto record on" : "auto record off"); }
    void OnRouteSimulationBackClicked() { taps.push_back("simulation back"); }
    void OnReStartRouteSimulation() { taps.push_back("simulation restart"); }

public:
    std::vector<std::string> taps;
};

namespace {

using cvnLayoutHostTesting::Find;

// Shown as far as the screen decides.
bool Shown(const QWidget* screen, const char* name)
{
    const auto* widget = screen->findChild<QWidget*>(QLatin1String(name));
    return widget != nullptr && widget->isVisibleTo(screen);
}

QString Text(const QWidget* screen, const char* name)
{
    const auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name));
    return box != nullptr ? box->content() : QStringLiteral("<none>");
}

bool Checked(const QWidget* screen, const char* name)
{
    const auto* box = screen->findChild<CvnCheckBox*>(QLatin1String(name));
    return box != nullptr && box->isChecked();
}

// The names of the widgets shown, of those asked about.
std::string ShownOf(const QWidget* screen, std::initializer_list<const char*> names)
{
    std::string shown;
    for (const char* name : names) {
        if (Shown(screen, name))
            shown += (shown.empty() ? "" : " ") + std::string(name);
    }
    return shown.empty() ? "(none)" : shown;
}

class HiddenLogScreensTest : public PopupHostTest {
protected:
    // A plain background, so that the pictures show only the screen.
    void SetUp() override
    {
        PopupHostTest::SetUp();
        cvnUICoreTesting::InstallPlainBackground();
    }
    void TearDown() override
    {
        cvnUICoreTesting::RemovePlainBackground();
        PopupHostTest::TearDown();
    }
    template <typename Screen>
    Screen* Show(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        RunEvents();
        EXPECT_TRUE(screen->IsLayoutLoaded());
        return screen;
    }
    static void Tap(QWidget* screen, const char* name)
    {
        auto* child = screen->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        TapAt(child, child->rect().center());
        RunEvents();
    }
    static CvnList* List(QWidget* screen) { return screen->findChild<CvnList*>(QStringLiteral("listFiles")); }
    static void TapRow(QWidget* screen, int row)
    {
        CvnList* list = List(screen);
        ASSERT_NE(list, nullptr);
        ASSERT_LT(row, list->count());
        list->scrollToItem(list->item(row));
        RunEvents();
        TapAt(list->viewport(), list->visualItemRect(list->item(row)).center());
        RunEvents();
    }
    // Each row's text, "*" before the one with the check mark.
    static std::string Rows(QWidget* screen)
    {
        std::string rows;
        CvnList* list = List(screen);
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
            auto* row = qobject_cast<FileListItem*>(list->itemWidget(list->item(i)));
            if (row == nullptr)
                return "<not a file row>";
            rows += (rows.empty() ? "" : " ") + std::string(Shown(row, "ActiveIcon") ? "*" : "") +
                    Text(row, "textName").toStdString();
        }
        return rows.empty() ? "(none)" : rows;
    }

    PlayLogMenuScreen* OpenPlay()
    {
        auto* screen = new PlayLogMenuScreen(&owner_, host_);
        screen->SetPlayRecLogSettings(&logs_);
        return Show(screen);
    }
    RecordLogMenueScreen* OpenRecord()
    {
        auto* screen = new RecordLogMenueScreen(&owner_, host_);
        screen->SetPlayRecLogSettings(&logs_);
        return Show(screen);
    }
    RouteSimulationMenuScreen* OpenSimulation()
    {
        auto* screen = new RouteSimulationMenuScreen(&owner_, host_);
        screen->SetMmSimulatorSettings(&simulator_);
        return Show(screen);
    }

    LogFlowOwner owner_;
    FakeLogSettings logs_;
    FakeSimulator simulator_;
};

const QStringList kFiles{QStringLiteral("SDMMC\\a.log"), QStringLiteral("SDMMC\\b.bin"), QStringLiteral("SDMMC\\c.log")};

TEST_F(HiddenLogScreensTest, PlayScreenShowsRowsButtonsAndLabelsByTheStoredState)
{
    const char* const asked[] = {"btnPlay", "btnGoBack", "btnGoForvard", "btnRestart", "btnStop", "lblNoPlaying",
                                 "chkAutoPlay", "lblAuto", "lblPlay"};
    struct Case {
        const char* what;
        QStringList files;
        QString playName;
        bool playing;
        int autoRecord;
        int recordState;
        const char* rows;
        const char* shown;
        const char* selectLabel;
        const char* fileLabel;
    };
    const Case cases[] = {
        {"playing b", kFiles, "SDMMC\\b.bin", true, 0, 0, "a.log *b.bin c.log",
         "btnGoBack btnGoForvard btnRestart btnStop chkAutoPlay lblAuto lblPlay", "Select File:", "SDMMC\\b.bin"},
        {"b last played", kFiles, "SDMMC\\b.bin", false, 0, 0, "a.log b.bin c.log",
         "btnPlay lblNoPlaying chkAutoPlay lblAuto lblPlay", "Select File:", "SDMMC\\b.bin"},
        {"nothing chosen yet", kFiles, "", false, -1, -1, "a.log b.bin c.log", "lblNoPlaying chkAutoPlay lblAuto lblPlay",
         "Select File:", "No File To Play"},
        {"recording hides Play", kFiles, "SDMMC\\b.bin", false, 0, 1, "a.log b.bin c.log",
         "lblNoPlaying chkAutoPlay lblAuto lblPlay", "Select File:", "SDMMC\\b.bin"},
        {"paused recording hides Play", kFiles, "SDMMC\\b.bin", false, 0, 2, "a.log b.bin c.log",
         "lblNoPlaying chkAutoPlay lblAuto lblPlay", "Select File:", "SDMMC\\b.bin"},
        {"auto record hides auto play", kFiles, "SDMMC\\b.bin", false, 1, 0, "a.log b.bin c.log",
         "btnPlay lblNoPlaying", "Select File:", "SDMMC\\b.bin"},
        {"no files", {}, "SDMMC\\b.bin", true, 0, 0, "(none)", "lblNoPlaying chkAutoPlay lblAuto lblPlay", "No Files",
         "SDMMC\\b.bin"},
        {"no files, b last played", {}, "SDMMC\\b.bin", false, 0, 0, "(none)", "lblNoPlaying chkAutoPlay lblAuto lblPlay",
         "No Files", "SDMMC\\b.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs_.files = c.files;
        logs_.playName = c.playName;
        logs_.playing = c.playing;
        logs_.autoRecord = c.autoRecord;
        logs_.recordState = c.recordState;
        QPointer<PlayLogMenuScreen> screen = OpenPlay();
        EXPECT_EQ(Rows(screen), c.rows);
        std::string shown;
        for (const char* name : asked) {
            if (Shown(screen, name))
                shown += (shown.empty() ? "" : " ") + std::string(name);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Text(screen, "lblSelectFile"), QLatin1String(c.selectLabel));
        EXPECT_EQ(Text(screen, "labelCurrentFile"), c.fileLabel);
        if (std::string(c.what) == "playing b")
            SaveScreen(*screen, QStringLiteral("PlayLogMenuScreen_playing"));
        delete screen;
    }
}

TEST_F(HiddenLogScreensTest, PlayScreenPlaysTheTappedRowAndStops)
{
    logs_.files = kFiles;
    logs_.playName = QStringLiteral("SDMMC\\a.log");
    logs_.playing = true;
    logs_.rePlay = 1;
    QPointer<PlayLogMenuScreen> screen = OpenPlay();
    QSignalSpy started(screen.data(), &PlayLogMenuScreen::sigStartPlayLog);
    QSignalSpy stopped(screen.data(), &PlayLogMenuScreen::sigStopPlayLog);
    EXPECT_TRUE(Checked(screen, "chkRePlay"));
    EXPECT_FALSE(Checked(screen, "chkAutoPlay"));

    // The playing row again offers nothing; another row offers Play and shows its short name.
    TapRow(screen, 0);
    EXPECT_FALSE(Shown(screen, "btnPlay"));
    EXPECT_EQ(Text(screen, "labelCurrentFile"), QStringLiteral("a.log"));
    TapRow(screen, 2);
    EXPECT_TRUE(Shown(screen, "btnPlay"));
    EXPECT_EQ(Text(screen, "labelCurrentFile"), QStringLiteral("c.log"));
    Tap(screen, "btnPlay");
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("SDMMC\\c.log"));
    EXPECT_EQ(Rows(screen), "a.log b.bin *c.log");
    EXPECT_EQ(ShownOf(screen, {"btnPlay", "btnGoBack", "btnStop", "lblNoPlaying"}), "btnGoBack btnStop");

    Tap(screen, "btnStop");
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(Rows(screen), "a.log b.bin c.log");
    EXPECT_EQ(ShownOf(screen, {"btnPlay", "btnGoBack", "btnStop", "lblNoPlaying"}), "btnPlay lblNoPlaying");
    EXPECT_EQ(started.count(), 1);

    // The boxes store their flags as 1 and 0.
    Tap(screen, "chkAutoPlay");
    Tap(screen, "chkRePlay");
    EXPECT_EQ(logs_.autoPlay, 1);
    EXPECT_EQ(logs_.rePlay, 0);
    Tap(screen, "btnBack");
    EXPECT_EQ(owner_.taps, std::vector<std::string>{"play back"});
    delete screen;
}

TEST_F(HiddenLogScreensTest, RecordScreenShowsButtonsAndStatusByState)
{
    struct Case {
        int state;
        QString name;
        bool playing;
        int autoPlay;
        const char* shown;
        const char* status;
        const char* file;
    };
    const Case cases[] = {
        {1, "SDMMC\\Log_004.log", false, -1, "btnPause btnStop chkAutoRecord lblAuto", "Recording", "SDMMC\\Log_004.log"},
        {2, "SDMMC\\Log_004.log", false, 0, "btnRecord btnStop chkAutoRecord lblAuto", "Paused", "SDMMC\\Log_004.log"},
        {0, "SDMMC\\Log_004.log", false, 0, "btnRecord chkAutoRecord lblAuto", "No recording", "SDMMC\\Log_004.log"},
        {-1, "SDMMC\\Log_004.log", false, 0, "btnRecord chkAutoRecord lblAuto", "No recording", "SDMMC\\Log_004.log"},
        {0, "SDMMC\\Log_004.log", true, 0, "chkAutoRecord lblAuto", "No recording", "SDMMC\\Log_004.log"},
        {0, "", false, 0, "chkAutoRecord lblAuto", "No recording", "No File To Record"},
        {0, "SDMMC\\Log_004.log", false, 1, "btnRecord", "No recording", "SDMMC\\Log_004.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.name.toStdString() << " playing " << c.playing
                                        << " auto play " << c.autoPlay);
        logs_.recordState = c.state;
        logs_.recordName = c.name;
        logs_.playing = c.playing;
        logs_.autoPlay = c.autoPlay;
        QPointer<RecordLogMenueScreen> screen = OpenRecord();
        EXPECT_EQ(ShownOf(screen, {"btnRecord", "btnPause", "btnStop", "chkAutoRecord", "lblAuto"}), c.shown);
        EXPECT_EQ(Text(screen, "labelCurrentStatus"), QLatin1String(c.status));
        EXPECT_EQ(Text(screen, "labelCurrentFile"), c.file);
        delete screen;
    }
}

TEST_F(HiddenLogScreensTest, RecordPauseRecordStopKeepsTheFileUntilStopNamesTheNext)
{
    logs_.recordState = 0;
    logs_.recordName = QStringLiteral("SDMMC\\Log_004.log");
    logs_.nextName = QStringLiteral("SDMMC\\Log_005.log");
    logs_.autoRecord = 1;
    QPointer<RecordLogMenueScreen> screen = OpenRecord();
    EXPECT_TRUE(Checked(screen, "chkAutoRecord"));
    QSignalSpy started(screen.data(), &RecordLogMenueScreen::sigStartRecordLog);
    QSignalSpy paused(screen.data(), &RecordLogMenueScreen::sigPauseRecordLog);
    QSignalSpy stopped(screen.data(), &RecordLogMenueScreen::sigStopRecordLog);

    Tap(screen, "btnRecord");
    EXPECT_EQ(Text(screen, "labelCurrentStatus"), QStringLiteral("Recording"));
    Tap(screen, "btnPause");
    EXPECT_EQ(Text(screen, "labelCurrentStatus"), QStringLiteral("Paused"));
    SaveScreen(*screen, QStringLiteral("RecordLogMenueScreen_paused"));
    Tap(screen, "btnRecord");
    ASSERT_EQ(started.count(), 2);
    EXPECT_EQ(paused.count(), 1);
    // Record after Pause continues the same file.
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("SDMMC\\Log_004.log"));
    EXPECT_EQ(started.at(1).at(0).toString(), QStringLiteral("SDMMC\\Log_004.log"));
    Tap(screen, "btnStop");
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(Text(screen, "labelCurrentFile"), QStringLiteral("SDMMC\\Log_005.log"));
    EXPECT_EQ(ShownOf(screen, {"btnRecord", "btnPause", "btnStop"}), "btnRecord");
    EXPECT_EQ(Text(screen, "labelCurrentStatus"), QStringLiteral("No recording"));

    // Without a free name after the stop nothing can be recorded.
    Tap(screen, "btnRecord");
    logs_.nextName.clear();
    Tap(screen, "btnStop");
    EXPECT_EQ(Text(screen, "labelCurrentFile"), QStringLiteral("No File To Record"));
    EXPECT_EQ(ShownOf(screen, {"btnRecord", "btnPause", "btnStop"}), "(none)");

    Tap(screen, "chkAutoRecord");
    Tap(screen, "btnBack");
    EXPECT_EQ(owner_.taps, (std::vector<std::string>{"auto record off", "record back"}));
    delete screen;
}

TEST_F(HiddenLogScreensTest, StoredSpeedFactorChecksOneBox)
{
    const struct {
        double factor;
        const char* checked;
    } cases[] = {{1.5, "chkSpeed_15"}, {2.0, "chkSpeed_20"}, {1.6, "chkSpeed_20"}, {1.0, "chkSpeed_10"},
                 {0.5, "chkSpeed_10"}, {1.01, "chkSpeed_15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        simulator_.factor = c.factor;
        QPointer<RouteSimulationMenuScreen> screen = OpenSimulation();
        std::string checked;
        for (const char* name : {"chkSpeed_10", "chkSpeed_15", "chkSpeed_20"}) {
            if (Checked(screen, name))
                checked += (checked.empty() ? "" : " ") + std::string(name);
        }
        EXPECT_EQ(checked, c.checked);
        delete screen;
    }
}

TEST_F(HiddenLogScreensTest, SpeedBoxesActAsRadioButtonsAndStartStopFollowTheSimulator)
{
    simulator_.factor = 1.5;
    QPointer<RouteSimulationMenuScreen> screen = OpenSimulation();
    QSignalSpy factors(screen.data(), &RouteSimulationMenuScreen::sigSetSpeedFactor);
    // The flow starts and stops the simulator inside the emit.
    QObject::connect(screen.data(), &RouteSimulationMenuScreen::sigStartRouteSimulation,
                     [this] { simulator_.StartRouteSim(); });
    QObject::connect(screen.data(), &RouteSimulationMenuScreen::sigStopRouteSimulation,
                     [this] { simulator_.SetRouteSimOnOff(); });
    auto checked = [&] {
        std::string names;
        for (const char* name : {"chkSpeed_10", "chkSpeed_15", "chkSpeed_20"}) {
            if (Checked(screen, name))
                names += (names.empty() ? "" : " ") + std::string(name);
        }
        return names;
    };

    Tap(screen, "chkSpeed_15");
    EXPECT_EQ(factors.count(), 0) << "the checked box emits nothing";
    EXPECT_EQ(checked(), "chkSpeed_15");
    Tap(screen, "chkSpeed_20");
    Tap(screen, "chkSpeed_10");
    EXPECT_EQ(checked(), "chkSpeed_10");
    ASSERT_EQ(factors.count(), 2);
    EXPECT_EQ(factors.at(0).at(0).toDouble(), 2.0);
    EXPECT_EQ(factors.at(1).at(0).toDouble(), 1.0);

    EXPECT_EQ(ShownOf(screen, {"btnStart", "btnRestart", "btnStop"}), "btnStart");
    EXPECT_EQ(Text(screen, "labelCurrentStatus"), QStringLiteral("No Simulation"));
    Tap(screen, "btnStart");
    EXPECT_EQ(ShownOf(screen, {"btnStart", "btnRestart", "btnStop"}), "btnRestart btnStop");
    EXPECT_EQ(Text(screen, "labelCurrentStatus"), QStringLiteral("Simulation"));
    SaveScreen(*screen, QStringLiteral("RouteSimulationMenuScreen_running"));
    Tap(screen, "btnRestart");
    Tap(screen, "btnStop");
    EXPECT_EQ(ShownOf(screen, {"btnStart", "btnRestart", "btnStop"}), "btnStart");
    Tap(screen, "btnBack");
    EXPECT_EQ(owner_.taps, (std::vector<std::string>{"simulation restart", "simulation back"}));
    delete screen;
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "HiddenLogScreensTest.moc"
