// The GPS, connectivity, joystick and memory settings screens, driven by taps, choices and
// keys: what each choice stores and sends to the shell, the size walk against the sizes du
// reports and its end when the person leaves, and the questions before the destructive actions.
#include "GpsMemoryScreensFixture.h"

#include "SettingsConnectivityScreen.h"
#include "SettingsGpsScreen.h"
#include "SettingsJoystickScreen.h"
#include "SettingsMemoryScreen.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushCheckBox.h"
#include "CvnPushRadioButton.h"
#include "NativeKeys.h"
#include "StorageUsage.h"
#include "TescaInfoPopup.h"
#include "cvnHostHardware.h"
#include "cvnShellMsgs.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace cvnGpsMemoryTesting {
namespace {

using cvnLayoutHostTesting::Find;

constexpr uint32_t kNmeaOptionId = 0x1B000746;
const char* const kSerialControls[] = {"comboNmeaOption", "comboBaudRate", "lblNmeaOption", "lblBaudRate"};

// A message as "<code> <first word>", or "<code> <port text>" for the port configurations.
std::string Describe(const Sent& sent)
{
    if (sent.code == CVN_SHELL_MSG_SET_SERIAL_PARAMS || sent.code == CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS) {
        std::string bytes(sent.words.size() * 4, '\0');
        std::memcpy(bytes.data(), sent.words.data(), bytes.size());
        return std::to_string(sent.code) + " " + std::string(bytes.c_str() + 4);
    }
    return std::to_string(sent.code) + (sent.words.empty() ? std::string() : " " + std::to_string(sent.words[0]));
}

// ---- Connectivity -------------------------------------------------------------------------

TEST_F(GpsMemoryScreensTest, ConnectivityChoicesAreStoredAndSentAsTheyAreMade)
{
    Store(Key::CONNECTION_MODE, 1);
    ASSERT_EQ(store_->SetValue(kNmeaOptionId, cvnCSettingValue(1)), 0);
    Store(Key::BAUD_RATE, 1);
    SettleOn([](ISystemSettings& s) { return s.GetConnectionMode() == 1 && s.GetNmeaOption() == 1 && s.GetBaudRate() == 1; });
    InstallKeyHandler(new CTescaKeyAutorepeat);
    auto* screen = Open(new SettingsConnectivityScreen(&flow_, frame_));
    auto* mode = Find<CvnComboBox>(screen, "comboConnectMode");
    auto* option = Find<CvnComboBox>(screen, "comboNmeaOption");
    auto* baud = Find<CvnComboBox>(screen, "comboBaudRate");
    ASSERT_TRUE(mode && option && baud);
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(baud->itemText(4), QStringLiteral("115200,8,N,1"));
    for (const char* name : kSerialControls)
        EXPECT_FALSE(Shown(screen, name)) << name;

    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> sent;
        int storedMode;
        bool serialShown;
    };
    const std::vector<Case> cases = {
        // The stored speed's port configuration goes at once, over the USB serial link.
        {"NMEA mode", [&] { mode->setNewItem(2); }, {"17 2", "41 1", "19 9600,8,N,NO,1"}, 2, true},
        {"faster", [&] { baud->setNewItem(3); }, {"19 57600,8,N,NO,1"}, 2, true},
        // The shell hears the option itself, not only that there is one.
        {"V15 XTE", [&] { option->setNewItem(2); }, {"41 2"}, 2, true},
        {"NMEA off", [&] { option->setNewItem(0); }, {"41 0"}, 2, true},
        // No cable: only stored, and the serial controls stay as they were.
        {"Connect to PC without a cable", [&] { mode->setNewItem(0); }, {}, 0, true},
        {"Connect to PC with F3 held",
         [&] {
             shell_->OnUSBConnected(true);
             KeyMessage(cvnHost::kKeyDownMessage, Qt::Key_F3);
             mode->setNewItem(0);
             KeyMessage(cvnHost::kKeyUpMessage, Qt::Key_F3);
         },
         {"17 4"}, 0, false},
        {"NMEA mode again", [&] { mode->setNewItem(2); }, {"17 2", "41 0", "19 57600,8,N,NO,1"}, 2, true},
        {"Connect to PC with the cable", [&] { mode->setNewItem(0); }, {"17 0", "41 0"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent_.clear();
        c.act();
        SettleOn([&](ISystemSettings& s) { return s.GetConnectionMode() == c.storedMode; });
        std::vector<std::string> sent;
        for (const Sent& message : sent_)
            sent.push_back(Describe(message));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Stored(Key::CONNECTION_MODE), c.storedMode);
        for (const char* name : kSerialControls)
            EXPECT_EQ(Shown(screen, name), c.serialShown) << name;
    }
    EXPECT_EQ(Stored(Key::BAUD_RATE), 3);
    EXPECT_EQ(GetSystemSettings()->GetNmeaOption(), 0);
    Tap(screen, "btnBack");
    EXPECT_EQ(flow_.calls, std::vector<std::string>{"OnConnectivityBackClicked"});
}

// ---- GPS and joystick ---------------------------------------------------------------------

TEST_F(GpsMemoryScreensTest, GpsOffShowsTheAssumedPositionAndOnHidesIt)
{
    ASSERT_EQ(store_->SetValue(SettingsSchema::CurrentSettingId(Key::LAST_SET_LATITUDE), cvnCSettingValue(47.5)), 0);
    ASSERT_EQ(store_->SetValue(SettingsSchema::CurrentSettingId(Key::LAST_SET_LONGITUDE), cvnCSettingValue(8.25)), 0);
    SettleOn([](ISystemSettings& s) { return s.GetLastSetLatitude() == 47.5 && s.GetLastSetLongitude() == 8.25; });
    auto* screen = Open(new SettingsGpsScreen(&flow_, frame_, GetSystemSettings(), GetCommonSettings(), formatter_.get()));
    auto* gps = Find<CvnComboBox>(screen, "comboGpsOnOff");
    ASSERT_NE(gps, nullptr);
    ASSERT_EQ(gps->count(), 2);
    EXPECT_EQ(gps->currentIndex(), 0) << "the receiver runs";
    const char* const groups[] = {"lblSetGpsPos", "btnFromMap", "btnCoordinates", "PrimaryCoord", "PrimaryDatum"};
    for (const char* name : groups)
        EXPECT_FALSE(Shown(screen, name)) << name;

    gps->setNewItem(1);
    SettleOn([](ISystemSettings& s) { return s.GetGpsOnOff() == 1; });
    for (const char* name : groups)
        EXPECT_TRUE(Shown(screen, name)) << name;
    EXPECT_EQ(Text(screen, "PrimaryCoord"), formatter_->FormatCoordinatesLine(47.5, 8.25, true));
    EXPECT_FALSE(Text(screen, "PrimaryDatum").isEmpty());
    SaveScreen(*screen, QStringLiteral("SettingsGpsScreen_off"));

    // The flow hands back a point picked on the map: stored and shown.
    Tap(screen, "btnFromMap");
    screen->ShowPosition(true, -33.75, 151.125);
    SettleOn([](ISystemSettings& s) { return s.GetLastSetLatitude() == -33.75; });
    EXPECT_EQ(GetSystemSettings()->GetLastSetLongitude(), 151.125);
    EXPECT_EQ(Text(screen, "PrimaryCoord"), formatter_->FormatCoordinatesLine(-33.75, 151.125, true));

    gps->setNewItem(0);
    SettleOn([](ISystemSettings& s) { return s.GetGpsOnOff() == 0; });
    for (const char* name : groups)
        EXPECT_FALSE(Shown(screen, name)) << name;
    Tap(screen, "btnBack");
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"OnGetPointFromMap", "OnGpsBackClicked"}));
}

TEST_F(GpsMemoryScreensTest, GpsKeypadUpAndDownCycleThroughTheChoices)
{
    UseModelKind(ProductConfig::kSelectedModelKind, true);
    auto* screen = Open(new SettingsGpsScreen(&flow_, frame_, GetSystemSettings(), GetCommonSettings(), formatter_.get()));
    auto* gps = Find<CvnComboBox>(screen, "comboGpsOnOff");
    ASSERT_NE(gps, nullptr);
    gps->setNewItem(1);
    SettleOn([](ISystemSettings& s) { return s.GetGpsOnOff() == 1; });
    screen->SetFocusedWidget(gps);
    RunEvents();
    const std::pair<int, const char*> steps[] = {{Qt::Key_Down, "btnFromMap"},    {Qt::Key_Down, "btnCoordinates"},
                                                 {Qt::Key_Down, "comboGpsOnOff"}, {Qt::Key_Up, "btnCoordinates"},
                                                 {Qt::Key_Up, "btnFromMap"},      {Qt::Key_Up, "comboGpsOnOff"}};
    for (const auto& [key, expected] : steps) {
        SCOPED_TRACE(expected);
        Release(screen, key);
        RunEvents();
        ASSERT_NE(screen->FocusedWidget(), nullptr);
        EXPECT_EQ(screen->FocusedWidget()->objectName(), QLatin1String(expected));
    }
    EXPECT_EQ(gps->currentIndex(), 1) << "the keys only moved the focus";
}

TEST_F(GpsMemoryScreensTest, JoystickChoiceFollowsTheCheckedButton)
{
    auto* screen = Own(new SettingsJoystickScreen(&flow_, frame_));
    screen->Init(GetSystemSettings(), 1);
    screen->setGeometry(0, 0, 240, 320);
    screen->show();
    RunEvents();
    auto* waypoint = Find<CvnPushRadioButton>(screen, "button_Wpt");
    auto* dashboard = Find<CvnPushRadioButton>(screen, "button_Dashboard");
    ASSERT_TRUE(waypoint && dashboard);
    EXPECT_TRUE(dashboard->isChecked());
    EXPECT_FALSE(waypoint->isChecked());
    Tap(screen, "button_Wpt");
    SettleOn([](ISystemSettings& s) { return s.GetJoystickMode() == 0; });
    EXPECT_FALSE(dashboard->isChecked());
    Tap(screen, "button_Dashboard");
    SettleOn([](ISystemSettings& s) { return s.GetJoystickMode() == 1; });
    Tap(screen, "btnBack");
    EXPECT_EQ(flow_.calls, std::vector<std::string>{"OnJoystickBackClicked"});
}

// ---- Memory -------------------------------------------------------------------------------

class MemoryScreenTest : public GpsMemoryScreensTest {
protected:
    // A file of that size (sparse: only its length matters here).
    void MakeFile(const std::string& relative, uint64_t bytes)
    {
        WriteHost(relative, "");
        std::filesystem::resize_file(Host(relative), bytes);
    }
    // What du says the files below the folder take, links left out.
    uint64_t DuFiles(const std::string& relative)
    {
        const std::string command = "find '" + Host(relative) + "' -type f -print0 | du -sbc --files0-from=- | tail -n 1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return 0;
        unsigned long long bytes = 0;
        if (std::fscanf(pipe, "%llu", &bytes) != 1)
            bytes = 0;
        ::pclose(pipe);
        return bytes;
    }
    SettingsMemoryScreen* OpenMemory() { return Open(new SettingsMemoryScreen(&flow_, frame_)); }
    void WaitForWalk(SettingsMemoryScreen* screen)
    {
        ASSERT_TRUE(providertest::ProcessUntil([&] { return !screen->IsWalking(); }));
        RunEvents();
    }

    // Holds the walk at the map folder's first running total, until the walk is cancelled.
    struct Holder {
        std::atomic<uint64_t> held{0};
        std::atomic<bool> holding{false};
        std::atomic<bool> sawCancel{false};
    };
    void HoldAtFirstMapTotal(Holder& holder)
    {
        SettingsMemoryWorker::SetProgressHookForTest(
            [&holder](int folder, uint64_t total, const std::function<bool()>& cancelled) {
                if (folder != SettingsMemoryWorker::kMap || holder.holding.exchange(true))
                    return;
                holder.held = total;
                // Bounded, so that a walk that is never cancelled cannot hang the program.
                for (int i = 0; i < 30000 && !cancelled(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                holder.sawCancel = cancelled();
            });
    }
    void MakeTree()
    {
        MakeFile("HDD/App/Kestra.exe", 3 * 1048576 + 517);
        MakeFile("HDD/App/Lang/en.qm", 700000);
        MakeFile("HDD/Maps/a/world.img", 2 * 1048576);
        MakeFile("HDD/Maps/b/detail.img", 1536ull * 1048576);
        MakeFile("HDD/Maps/b/deep/er/tiles.img", 4096);
        MakeFile("HDD/USR/Tracks/t.gpx", 5 * 1048576 + 3);
        // Links are neither counted nor followed: a loop and a big file elsewhere.
        MakeFile("Elsewhere/big.bin", 9ull * 1024 * 1048576);
        std::filesystem::create_directory_symlink(Host("HDD"), Host("HDD/USR/loop"));
        std::filesystem::create_symlink(Host("Elsewhere/big.bin"), Host("HDD/Maps/a/big.img"));
    }
};

TEST_F(MemoryScreenTest, FolderSizesAreWhatDuCountsAndTheVolumeIsShown)
{
    MakeTree();
    Store(Key::USE_SD_CARD, 0);
    SettleOn([](ISystemSettings& s) { return s.GetUseSdCard() == 0; });
    SettingsMemoryScreen* screen = OpenMemory();
    WaitForWalk(screen);
    struct Case {
        const char* box;
        const char* folder;
    };
    const Case cases[] = {{"textApplicationSize", "HDD/App"}, {"textMapSize", "HDD/Maps"}, {"textUserSize", "HDD/USR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const uint64_t du = DuFiles(c.folder);
        ASSERT_GT(du, 0u);
        EXPECT_EQ(Text(screen, c.box), FormatSize(du));
    }
    EXPECT_EQ(Text(screen, "textMapSize"), QStringLiteral("1.50GB"));
    const std::optional<cvnHost::DiskSpace> volume = cvnHost::GetDiskSpace(u"\\HDD\\");
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(Text(screen, "textTotalSize"), FormatSize(volume->totalBytes));
    EXPECT_NE(Text(screen, "textAvailableSize"), QStringLiteral("0.00"));
    SaveScreen(*screen, QStringLiteral("SettingsMemoryScreen_sizes"));

    // "Use SD Card" flips the setting.
    auto* useCard = Find<CvnPushCheckBox>(screen, "cbUseSDCard");
    ASSERT_NE(useCard, nullptr);
    EXPECT_FALSE(useCard->isChecked());
    QTest::mouseClick(useCard, Qt::LeftButton);
    SettleOn([](ISystemSettings& s) { return s.GetUseSdCard() == 1; });
    EXPECT_EQ(Stored(Key::USE_SD_CARD), 1);
}

TEST_F(MemoryScreenTest, BackDuringTheMapWalkStopsItAndKeepsTheRunningTotal)
{
    MakeTree();
    Holder holder;
    HoldAtFirstMapTotal(holder);
    SettingsMemoryScreen* screen = OpenMemory();
    ASSERT_TRUE(providertest::ProcessUntil([&] { return holder.holding.load(); }));
    // The running total after the first sub-folder reaches the screen; it is not yet the folder's.
    const uint64_t firstSize = holder.held.load();
    EXPECT_GT(firstSize, 0u);
    EXPECT_LT(firstSize, DuFiles("HDD/Maps"));
    ASSERT_TRUE(providertest::ProcessUntil([&] { return Text(screen, "textMapSize") == FormatSize(firstSize); }));
    EXPECT_EQ(Text(screen, "textApplicationSize"), FormatSize(DuFiles("HDD/App")));

    Tap(screen, "btnBack");
    EXPECT_FALSE(screen->IsWalking());
    EXPECT_TRUE(holder.sawCancel.load());
    EXPECT_EQ(flow_.calls, std::vector<std::string>{"OnMemoryBackClicked"});
    RunEvents();
    EXPECT_EQ(Text(screen, "textMapSize"), FormatSize(firstSize));
    EXPECT_EQ(Text(screen, "textUserSize"), QStringLiteral("0.00")) << "the user folder was never summed";
}

// The walk runs under the scanner's run event: resetting it from anywhere ends the walk there.
TEST_F(MemoryScreenTest, TheScannersRunEventStopsTheWalk)
{
    MakeTree();
    std::atomic<uint64_t> atReset{0};
    SettingsMemoryWorker::SetProgressHookForTest([&atReset](int folder, uint64_t total, const std::function<bool()>&) {
        if (folder == SettingsMemoryWorker::kMap && FolderSizeScanner::Allowed()) {
            atReset = total;
            FolderSizeScanner::Cancel();
        }
    });
    SettingsMemoryScreen* screen = OpenMemory();
    WaitForWalk(screen);
    EXPECT_EQ(Text(screen, "textApplicationSize"), FormatSize(DuFiles("HDD/App")));
    EXPECT_GT(atReset.load(), 0u);
    EXPECT_LT(atReset.load(), DuFiles("HDD/Maps")) << "the map walk ended at the reset";
    EXPECT_EQ(Text(screen, "textMapSize"), FormatSize(atReset.load()));
    EXPECT_EQ(Text(screen, "textUserSize"), QStringLiteral("0.00")) << "the user folder was never summed";
    EXPECT_EQ(Text(screen, "textTotalSize"), QStringLiteral("0.00"));
    SettingsMemoryWorker::SetProgressHookForTest(nullptr);
}

TEST_F(MemoryScreenTest, LeavingMidWalkEndsTheScreensOwnWorker)
{
    MakeTree();
    const char* const ways[] = {"unload", "destroy", "reload"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Holder holder;
        HoldAtFirstMapTotal(holder);
        QPointer<SettingsMemoryScreen> screen = OpenMemory();
        ASSERT_TRUE(providertest::ProcessUntil([&] { return holder.holding.load(); }));
        if (qstrcmp(way, "unload") == 0) {
            screen->UnloadLayout();
            EXPECT_FALSE(screen->IsWalking());
        } else if (qstrcmp(way, "destroy") == 0) {
            delete screen.data();
            EXPECT_TRUE(screen.isNull());
        } else {
            // A second walk stops the first before it starts.
            SettingsMemoryWorker::SetProgressHookForTest(nullptr);
            screen->UnloadLayout();
            screen->hide();
            screen->show();
            RunEvents();
            ASSERT_TRUE(screen->IsLayoutLoaded());
            WaitForWalk(screen);
            EXPECT_EQ(Text(screen, "textMapSize"), FormatSize(DuFiles("HDD/Maps")));
        }
        EXPECT_TRUE(holder.sawCancel.load());
        SettingsMemoryWorker::SetProgressHookForTest(nullptr);
        delete screen.data();
        RunEvents();
    }
}

TEST_F(MemoryScreenTest, RestartActionsAskFirstAndSendTheirReason)
{
    struct Case {
        const char* button;
        const char* answer;
        const char* title;
        const char* question;
        int reason;  // 0: nothing sent
    };
    const Case cases[] = {
        {"btnRestoreFactory", "btnYes", "Restore", "Restore factory defaults?", 8},
        {"btnClearMemoryDevice", "btnYes", "Clear", "Clear memory from device?", 2},
        {"btnClearMemorySD", "btnYes", "Clear", "Clear memory from SD Card?", 4},
        {"btnRestoreFactory", "btnNo", "Restore", "Restore factory defaults?", 0},
        {"btnClearMemorySD", "btnNo", "Clear", "Clear memory from SD Card?", 0},
    };
    SettingsMemoryScreen* screen = OpenMemory();
    WaitForWalk(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        sent_.clear();
        asked_.clear();
        for (TescaInfoPopup* notice : screen->findChildren<TescaInfoPopup*>())
            delete notice;
        AnswerBoxes({c.answer});
        Tap(screen, c.button);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(asked_[0].text, QString::fromLatin1(c.question));
        if (c.reason == 0) {
            EXPECT_TRUE(sent_.empty());
            EXPECT_EQ(screen->findChild<TescaInfoPopup*>(), nullptr);
            continue;
        }
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].code, CVN_SHELL_MSG_RESTART_APPLICATION);
        ASSERT_EQ(sent_[0].words.size(), 4u);
        EXPECT_EQ(sent_[0].words[3], c.reason);
        EXPECT_NE(screen->findChild<TescaInfoPopup*>(), nullptr) << "Restarting...";
    }
}

TEST_F(MemoryScreenTest, FormattingChecksEachStepAndAnnouncesTheCardAsItIs)
{
    using Kind = cvnHost::StorageRequest::Kind;
    struct Case {
        const char* name;
        bool card;
        std::vector<const char*> answers;
        std::optional<Kind> failing;
        std::vector<std::pair<Kind, bool>> requests;
        std::vector<std::string> notices;
        const char* warning;  // null: none
        bool emptied;
    };
    const std::vector<Case> cases = {
        {"no card", false, {}, {}, {}, {}, nullptr, false},
        {"No", true, {"btnNo"}, {}, {}, {}, nullptr, false},
        {"Yes", true, {"btnYes"}, {}, {{Kind::Dismount, true}, {Kind::Format, true}, {Kind::Mount, true}},
         {"removed", "inserted"}, nullptr, true},
        // Still mounted: the card is there as it was.
        {"dismount fails", true, {"btnYes", "btnOk"}, Kind::Dismount, {{Kind::Dismount, false}}, {"removed", "inserted"},
         "The SD Card could not be dismounted.", false},
        {"format fails", true, {"btnYes", "btnOk"}, Kind::Format, {{Kind::Dismount, true}, {Kind::Format, false}},
         {"removed"}, "The SD Card could not be formatted.", false},
        {"mount fails", true, {"btnYes", "btnOk"}, Kind::Mount,
         {{Kind::Dismount, true}, {Kind::Format, true}, {Kind::Mount, false}}, {"removed"},
         "The SD Card could not be mounted.", true},
    };
    SettingsMemoryScreen* screen = OpenMemory();
    WaitForWalk(screen);
    std::vector<std::string> notices;
    QObject::connect(shell_, &ShellManager::SigSdCardRemoved, screen, [&](const QString&) { notices.emplace_back("removed"); });
    QObject::connect(shell_, &ShellManager::SigSdCardInserted, screen, [&](const QString&) { notices.emplace_back("inserted"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Host("SDMMC"));
        if (c.card) {
            WriteHost("SDMMC/Maps/card.img", "map");
            WriteHost("SDMMC/notes.txt", "notes");
        }
        cvnHost::ClearStorageRequests();
        const std::optional<Kind> failing = c.failing;
        cvnHost::SetStorageFailureHook([failing](Kind kind) { return failing && kind == *failing; });
        notices.clear();
        asked_.clear();
        if (!c.answers.empty())
            AnswerBoxes(c.answers);
        screen->OnFormatSDCardClicked();
        RunEvents();

        ASSERT_EQ(asked_.size(), c.answers.size());
        if (!asked_.empty()) {
            EXPECT_EQ(asked_[0].title, QStringLiteral("Format"));
            EXPECT_EQ(asked_[0].text, QStringLiteral("Format SD Card?"));
        }
        if (c.warning != nullptr) {
            EXPECT_EQ(asked_.back().text, QString::fromLatin1(c.warning));
        }
        std::vector<std::pair<Kind, bool>> requests;
        for (const cvnHost::StorageRequest& request : cvnHost::StorageRequests())
            requests.emplace_back(request.kind, request.succeeded);
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(notices, c.notices);
        if (c.card) {
            EXPECT_EQ(std::filesystem::is_empty(Host("SDMMC")), c.emptied);
            EXPECT_EQ(cvnHost::SdCardMounted(), c.notices.size() == 2 || c.notices.empty());
        }
    }
}

}  // namespace
}  // namespace cvnGpsMemoryTesting
