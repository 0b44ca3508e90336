// The voice memo list, its rows, the memo details and the media settings screen as a person uses
// them. The list reads blocks that the user geodata store's own publisher wrote from its own
// sorted query (a store on the test's device root, asked through the media point query as the
// apps manager asks it), and damaged blocks written by hand. The rows and the details play on
// the fake media program; the media flow's play state and position reports are the flow
// double's signals.
#include "MediaProgramsFixture.h"
#include "MediaScreensFixture.h"

#include "CMediaAppsManager.h"
#include "ContextMenuItem.h"
#include "FakeUnitFormatter.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "FileUtils.h"
#include "ICommonSettings.h"
#include "MediaFileNames.h"
#include "MediaPointQuery.h"
#include "MediaSettingsImp.h"
#include "MediaSettingsScreen.h"
#include "MediaVoiceMemoDetailsScreen.h"
#include "MediaVoiceMemoListScreen.h"
#include "MessageBoxFlow.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "SMessageBoxData.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "UIFlowMngr.h"
#include "UgdsApi.h"
#include "UgdsMediaPoints.h"
#include "UgdsPathText.h"
#include "UgdsQueryExec.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnOSAbstraction.h"
#include "cvnPlainBackground.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using mediaTesting::Boxes;
using mediaTesting::Eventually;
using mediaTesting::QueuedBoxes;

uint16_t NoSymbol(void*, uint32_t, const char16_t*, uint16_t* symbol)
{
    *symbol = 0;
    return 0;
}

// The media flow as far as these screens reach it.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    explicit FlowDouble(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }
    std::vector<std::string> calls;

signals:
    void onPlaynStop(int state);
    void updatePlayingPosition(int positionMs);
    void onSettingChanged(int kind);
    void OnSuspend();

public slots:
    void OnMediaVoiceMemoListBackClicked() { calls.emplace_back("OnMediaVoiceMemoListBackClicked"); }
    void CloseMediaMainMenu() { calls.emplace_back("CloseMediaMainMenu"); }
    void OnMediaVoiceMemoListRecAudio() { calls.emplace_back("OnMediaVoiceMemoListRecAudio"); }
    void OnMediaVoiceMemoListSettings() { calls.emplace_back("OnMediaVoiceMemoListSettings"); }
    void OnMediaVoiceMemoDetailsBackClicked() { calls.emplace_back("OnMediaVoiceMemoDetailsBackClicked"); }
    void OnMediaVoiceMemoRecSettings() { calls.emplace_back("OnMediaVoiceMemoRecSettings"); }
    void OnQuitMediaSettingsScr() { calls.emplace_back("OnQuitMediaSettingsScr"); }
    void OnAttachtoProc(int kind, QString& path)
    {
        calls.push_back("OnAttachtoProc " + std::to_string(kind) + " " + path.toStdString());
    }
};

class MediaMemoListTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        ProductConfig::ResetForTest(0);
        cvnUICoreTesting::InstallPlainBackground();
        RegisterMessageBoxFlow();
        GetSettingsRef();
        settings_ = GetCommonSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->SetMedia(0);
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));

        // The store's progress lines stay out of the test's output.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        // The store, with the memos' folder as its sound folder.
        std::vector<UgdsTesting::PathKey> keys = UgdsTesting::StandardPathKeys();
        for (UgdsTesting::PathKey& key : keys)
            if (key.key == u"MediaSoundFolder")
                key = {key.key, u"\\HDD\\Media\\Audio\\", u"\\SDMMC\\Media\\Audio\\"};
        paths_ = UgdsTesting::BuildMutablePaths(keys, false);
        params_.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 3;
        params_.symbolLookup = &NoSymbol;
        std::filesystem::create_directories(Host("HDD/USR"));
        std::filesystem::create_directories(Host("HDD/Media/Audio"));
        ASSERT_EQ(api_.Create(), 1);
        ASSERT_EQ(api_.Init(params_), 1);

        // The apps manager's query, with the store's answer published under this process's own
        // name: other test programs publish at the same time.
        MediaPointQuery::Services services;
        services.currentPosition = [this](double& latitude, double& longitude) {
            if (!position_)
                return false;
            latitude = position_->first;
            longitude = position_->second;
            return true;
        };
        // As the user-data manager hands a media query to the store.
        services.query = [this](const QString&, const QString& criteria) {
            queries_.push_back(criteria.toStdString());
            const qsizetype open = criteria.indexOf(QLatin1Char('('));
            const qsizetype close = criteria.indexOf(QLatin1Char(')'), open);
            const QString types = criteria.mid(open, close - open) + QLatin1Char(')');
            const QString query = QStringLiteral("SEARCH(MEDIAPOINTS),%1,MEDIATYPE%2")
                                      .arg(criteria.mid(criteria.indexOf(QLatin1String("SORT_BY"))), types);
            const UgdsQueryResult* result = api_.Query(query.toStdU16String().c_str());
            if (result == nullptr)
                return 0;
            const int published = api_.MP_MapResultNames(exchange_.c_str(), result->ids,
                                                         static_cast<uint32_t>(std::max(result->count, 0)),
                                                         UGDS_Object_e::MediaPoint);
            api_.FreeQueryResult();
            return published;
        };
        services.release = [this](int) { api_.MP_UnmapResultNames(1); };
        query_ = std::make_unique<MediaPointQuery>(std::move(services));
        MediaVoiceMemoListScreen::SetQuerySource({[this](int kind) { return query_->Open(kind); },
                                                  [this] { query_->Close(); },
                                                  QString::fromStdU16String(exchange_)});
        MediaVoiceMemoListScreen::SetMediaPointRemover([this](const QString& path) {
            removed_.push_back(path.toStdString());
            api_.MP_DeleteByPath(path.toStdU16String().c_str());
        });
        flow_ = new FlowDouble(frame_);
        flow_->show();
    }
    void TearDown() override
    {
        if (MessageBoxFlow* boxes = Boxes())
            boxes->CloseAll();
        delete details_.data();
        delete settingsScreen_.data();
        delete list_.data();
        delete flow_.data();
        apps_.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MediaVoiceMemoListScreen::SetQuerySource({});
        MediaVoiceMemoListScreen::SetMediaPointRemover({});
        query_.reset();
        api_.DeInit();
        cvnHost::SetDebugSink({});
        cvnHost::SetSdCardFolder(std::u16string());
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        if (settings_ != nullptr)
            settings_->SetMedia(0);
        ReleaseSettingsRef();
        cvnUICoreTesting::RemovePlainBackground();
        ProductConfig::ResetForTest();
        MainFramePopupTest::TearDown();
    }

    // A memo recorded at GPS second `time` at the position, registered with the store; its
    // device path.
    std::string Memo(const std::string& name, int seconds, uint32_t time, double latitude = 45.5,
                     double longitude = 7.25, const char* extension = ".amr")
    {
        UgdsMediaTag tag;
        UgdsStorePoint_t point {};
        tag.lat = UgdsApi::LatToStoreUnits(point, latitude);
        tag.lon = UgdsApi::LonToStoreUnits(point, longitude);
        tag.time = time;
        char16_t text[64] = {};
        UgdsApi::MP_BuildName(tag, text);
        const std::string device = "\\HDD\\Media\\Audio\\" + name + "_T" + std::to_string(seconds) +
                                   cvnHost::ToUtf8(text) + extension;
        WriteHost("HDD/Media/Audio/" + device.substr(std::string("\\HDD\\Media\\Audio\\").size()), "#!AMR\n");
        EXPECT_EQ(api_.MP_Add(cvnHost::ToUtf16(device).c_str(), UgdsMediaType::kSound, 0), 1) << device;
        return device;
    }
    static std::string HostOf(const std::string& device) { return HostPathOf(QString::fromStdString(device)).toStdString(); }

    // The list as the media flow shows it, rebuilt.
    MediaVoiceMemoListScreen* OpenList(bool selectMode = false, QStringList preselected = {})
    {
        if (!apps_)
            apps_ = std::make_unique<CMediaAppsManager>();
        delete list_.data();
        list_ = new MediaVoiceMemoListScreen(flow_, flow_, apps_.get());
        QObject::connect(flow_, &FlowDouble::onPlaynStop, list_, &MediaVoiceMemoListScreen::onPlaynStop);
        QObject::connect(list_, &MediaVoiceMemoListScreen::onMediaSelected, flow_, [this](QStringList& paths, int kind) {
            flow_->calls.push_back("onMediaSelected " + std::to_string(kind) + " " +
                                   paths.join(QLatin1Char('|')).toStdString());
        });
        if (selectMode)
            list_->onEnterSelectMode(preselected);
        list_->show();
        list_->OnReCountFile();
        QCoreApplication::processEvents();
        return list_;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> paths;
        for (int row = 0; row < list_->RowCount(); ++row)
            paths.push_back(list_->GetMemoPathAt(row).toStdString());
        return paths;
    }
    static QString Text(QWidget* screen, const char* name) { return mediaTesting::TextOf(screen, name); }
    static bool Shown(QWidget* screen, const char* name) { return mediaTesting::IsShown(screen, name); }
    static void Tap(QWidget* screen, const char* name) { mediaTesting::TapButton(screen, name); }
    void Choose(const char* text)
    {
        ASSERT_NO_FATAL_FAILURE(mediaTesting::TapMenuRow(text));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> AskedTexts() const { return mediaTesting::AskedTexts(asked_); }
    void PlayerScript(const std::string& text) const
    {
        WriteHost("fake/" + cvnHost::ToUtf8(CMediaPlayerClient::kWindowName) + ".script", text);
    }
    size_t PlayerCount(const std::string& line) const
    {
        return mediaTesting::CountLogLines(Host("fake/" + cvnHost::ToUtf8(CMediaPlayerClient::kWindowName) + ".log"),
                                           line);
    }
    bool AwaitPlayer(const std::string& line, size_t times = 1) const
    {
        return Eventually([&] { return PlayerCount(line) >= times; });
    }
    static std::string PlayLine(const std::string& device) { return mediaTesting::CopyLine(1554, device); }

    // Writes an exchange block by hand under the list's name; kept until the test ends.
    void WriteBlock(const std::vector<uint8_t>& bytes)
    {
        block_ = cvnOS_CreateSharedMemory(exchange_.c_str(), 0x400000);
        ASSERT_NE(block_, nullptr);
        void* view = cvnOS_MapSharedMemory(block_, 0x400000);
        ASSERT_NE(view, nullptr);
        std::memset(view, 0, 0x400000);
        std::memcpy(view, bytes.data(), std::min<size_t>(bytes.size(), 0x400000));
        cvnOS_UnmapSharedMemory(view);
    }

    ICommonSettings* settings_ = nullptr;
    std::string runtime_;
    std::u16string paths_;
    UgdsInitParams_t params_;
    UgdsApi api_;
    std::unique_ptr<MediaPointQuery> query_;
    std::optional<std::pair<double, double>> position_;
    std::vector<std::string> queries_;
    std::vector<std::string> removed_;
    const std::u16string exchange_ =
        std::u16string(kUgdsMediaExchangeName) + cvnHost::ToUtf16("." + std::to_string(::getpid()));
    cvnHANDLE block_ = nullptr;
    std::unique_ptr<CMediaAppsManager> apps_;
    QPointer<FlowDouble> flow_;
    QPointer<MediaVoiceMemoListScreen> list_;
    QPointer<MediaVoiceMemoDetailsScreen> details_;
    QPointer<MediaSettingsScreen> settingsScreen_;
};

// ---- The list.

TEST_F(MediaMemoListTest, TheListComesInTheStoresOrderForEachSortAndKeepsOnlyAmrFilesThatExist)
{
    // Recorded in the order b, c, a; a lies nearest, then b, then c.
    const std::string a = Memo("MEMOa", 4, 0x3B9ACC00, 45.5, 7.25);
    const std::string b = Memo("MEMOb", 5, 0x3B9ACA00, 46.5, 7.25);
    const std::string c = Memo("MEMOc", 6, 0x3B9ACB00, 48.5, 7.25);
    const std::string gone = Memo("MEMOd", 7, 0x3B9ACD00);
    std::filesystem::remove(HostOf(gone));
    Memo("MEMOe", 8, 0x3B9ACE00, 45.5, 7.25, ".mp3");
    position_ = std::make_pair(45.5, 7.25);
    const struct {
        int sort;
        const char* sortText;
        std::vector<std::string> rows;
    } cases[] = {
        {0, "DATE", {b, c, a}},
        {1, "NEAREST (45.50000, 7.25000)", {a, b, c}},
        {2, "NAME", {a, b, c}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        queries_.clear();
        MediaSettingsImp().SetMemoSortBy(c.sort);
        OpenList();
        EXPECT_EQ(queries_, (std::vector<std::string>{std::string("SEARCH (SOUNDS), SORT_BY (") + c.sortText + ")"}));
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Text(list_, "txtNumOfMemo"), QStringLiteral("3"));
        EXPECT_EQ(Text(list_, "txtCurPage"), QStringLiteral("1/1"));
        EXPECT_TRUE(asked_.empty());
    }
    SaveScreen(*list_, QStringLiteral("MediaVoiceMemoListScreen"));

    // Distance without a position: date order, and the person is told once per rebuild.
    position_.reset();
    MediaSettingsImp().SetMemoSortBy(1);
    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        AnswerBoxes({"btnClose"});
        if (rebuild == 1)
            OpenList();
        else
            emit flow_->onSettingChanged(2);
        EXPECT_EQ(Rows(), (std::vector<std::string> {b, c, a}));
        EXPECT_EQ(AskedTexts().size(), static_cast<size_t>(rebuild));
        EXPECT_EQ(AskedTexts().back(), "Info: GPS is positioning! Media files will be sorted by date.");
    }
    // Each rebuild gave its list back to the store.
    EXPECT_EQ(api_.MP_UnmapResultNames(1), 0);
}

// The block is outside input: one that does not hold together lists nothing and says so.
TEST_F(MediaMemoListTest, ADamagedExchangeBlockListsNothingAndIsReported)
{
    const std::string memo = Memo("MEMO1", 5, 0x3B9ACA00);
    const std::u16string wide = cvnHost::ToUtf16(memo);
    auto block = [&](std::vector<int32_t> words, bool withPath, uint32_t pathAt) {
        std::vector<uint8_t> bytes(pathAt + (wide.size() + 1) * 2, 0);
        std::memcpy(bytes.data(), words.data(), words.size() * 4);
        if (withPath)
            std::memcpy(bytes.data() + pathAt, wide.data(), wide.size() * 2);
        return bytes;
    };
    // No terminator: the path runs to the block's last unit.
    std::vector<uint8_t> unterminated(0x400000, 0);
    const int32_t head[] = {1, 0x400000 - 64};
    std::memcpy(unterminated.data(), head, sizeof head);
    for (size_t i = 0x400000 - 64; i < 0x400000; i += 2)
        unterminated[i] = 'A';
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool listed;
    } cases[] = {
        {"sound", block({1, 8}, true, 8), true},
        // Offsets of 0 point at empty paths: only the count is wrong, by one.
        {"count too large", block({0x100000}, false, 8), false},
        {"largest count", block({0xFFFFF}, false, 8), true},
        {"negative count", block({-1, 8}, true, 8), false},
        {"odd offset", block({1, 9}, true, 9), false},
        {"offset outside", block({1, 0x400000}, true, 8), false},
        {"negative offset", block({1, -8}, true, 8), false},
        {"no terminator", unterminated, false},
        {"empty", block({0}, false, 4), true},
    };
    MediaVoiceMemoListScreen::SetQuerySource({[](int) { return true; }, [] {}, QString::fromStdU16String(exchange_)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        WriteBlock(c.bytes);
        if (!c.listed)
            AnswerBoxes({"btnCancel"});
        OpenList();
        const bool hasRow = c.listed && std::string(c.name) == "sound";
        EXPECT_EQ(Rows(), hasRow ? std::vector<std::string> {memo} : std::vector<std::string> {});
        EXPECT_EQ(Text(list_, "txtNumOfMemo"), hasRow ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(AskedTexts(), c.listed ? std::vector<std::string> {}
                                         : std::vector<std::string> {
                                               "Warning: File system API return error! Please try again later."});
        delete list_.data();
        cvnOS_CloseFile(block_);
        block_ = nullptr;
    }
}

TEST_F(MediaMemoListTest, ASelectionComesBackLastRowFirstAndDeleteAllEmptiesTheList)
{
    std::vector<std::string> memos;
    for (int i = 1; i <= 5; ++i)
        memos.push_back(Memo("MEMO" + std::to_string(i), i, 0x3B9ACA00 + 60 * i));
    // Another area chose the first memo and a picture before.
    OpenList(true, {QString::fromStdString(memos[0]), QStringLiteral("\\HDD\\Media\\Images\\a.jpg")});
    ASSERT_EQ(Rows(), memos);
    EXPECT_TRUE(list_->RowAt(0)->IsChecked());
    auto* pages = list_->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("pageConfirm"));
    EXPECT_TRUE(Shown(list_->RowAt(0), "chkIsSelected"));
    EXPECT_FALSE(Shown(list_->RowAt(0), "iconMemo"));
    Tap(list_->RowAt(2), "chkIsSelected");
    Tap(list_->RowAt(3), "chkIsSelected");
    SaveScreen(*list_, QStringLiteral("MediaVoiceMemoListScreen_select"));
    Tap(list_, "btnConfirm");
    EXPECT_EQ(flow_->calls, (std::vector<std::string> {"onMediaSelected 2 " + memos[3] + "|" + memos[2] + "|" + memos[0],
                                                        "CloseMediaMainMenu", "OnMediaVoiceMemoListBackClicked"}));

    // Outside select mode: the icons, the menu, and "Delete All" from it.
    flow_->calls.clear();
    OpenList();
    EXPECT_FALSE(Shown(list_->RowAt(0), "chkIsSelected"));
    EXPECT_TRUE(Shown(list_->RowAt(0), "iconMemo"));
    Tap(list_, "btnContextMenu");
    AnswerBoxes({"btnYes"});
    Choose("Delete All");
    EXPECT_EQ(AskedTexts(), (std::vector<std::string> {"Delete: Delete All?"}));
    EXPECT_EQ(list_->RowCount(), 0);
    EXPECT_EQ(Text(list_, "txtNumOfMemo"), QStringLiteral("0"));
    EXPECT_EQ(Text(list_, "txtCurPage"), QStringLiteral("0/0"));
    std::vector<std::string> lastFirst(memos.rbegin(), memos.rend());
    EXPECT_EQ(removed_, lastFirst);
    for (const std::string& memo : memos) {
        EXPECT_FALSE(std::filesystem::exists(HostOf(memo))) << memo;
        EXPECT_EQ(api_.MP_GetByFile(cvnHost::ToUtf16(memo).c_str()), 0u) << memo;
    }
    EXPECT_TRUE(std::filesystem::is_directory(Host("HDD/Media/Audio")));
}

// ---- The rows on the player.

TEST_F(MediaMemoListTest, TwoRowsPlayInTurnAndAPauseKeepsThePosition)
{
    // The player always has something loaded.
    PlayerScript("answer 273 1845 1\n");
    const std::string first = Memo("MEMO1", 5, 0x3B9ACA00);
    const std::string second = Memo("MEMO2", 20, 0x3B9ACB00);
    OpenList();
    ASSERT_EQ(Rows(), (std::vector<std::string> {first, second}));
    MediaVoiceMemoListItem* one = list_->RowAt(0);
    MediaVoiceMemoListItem* two = list_->RowAt(1);
    EXPECT_EQ(Text(one, "txtDuration"), QStringLiteral("0:05"));
    EXPECT_FALSE(Shown(one, "progressBar"));

    // The first row stops what was loaded; that stop's report leaves it listening.
    Tap(one, "btnPlayPause");
    EXPECT_TRUE(AwaitPlayer(PlayLine(first)));
    emit flow_->onPlaynStop(3);
    emit flow_->onPlaynStop(1);
    EXPECT_EQ(one->PlayState(), 1);
    EXPECT_TRUE(Shown(one, "progressBar"));
    EXPECT_FALSE(Shown(one, "txtDate"));
    emit flow_->updatePlayingPosition(2000);
    EXPECT_EQ(Text(one, "txtDuration"), QStringLiteral("0:02"));

    // The second row: the first one's stop report returns it to its idle look.
    Tap(two, "btnPlayPause");
    EXPECT_TRUE(AwaitPlayer(PlayLine(second)));
    emit flow_->onPlaynStop(3);
    EXPECT_EQ(one->PlayState(), 3);
    EXPECT_FALSE(Shown(one, "progressBar"));
    EXPECT_TRUE(Shown(one, "txtDate"));
    EXPECT_EQ(Text(one, "txtDuration"), QStringLiteral("0:05"));
    emit flow_->onPlaynStop(1);
    EXPECT_EQ(one->PlayState(), 3);
    EXPECT_EQ(two->PlayState(), 1);
    emit flow_->updatePlayingPosition(7000);
    EXPECT_EQ(Text(two, "txtDuration"), QStringLiteral("0:07"));
    EXPECT_EQ(Text(one, "txtDuration"), QStringLiteral("0:05"));
    SaveScreen(*list_, QStringLiteral("MediaVoiceMemoListScreen_playing"));

    // Pause and resume: the position stays as it was.
    Tap(two, "btnPlayPause");
    EXPECT_TRUE(AwaitPlayer("msg 273 1555 0"));
    emit flow_->onPlaynStop(2);
    EXPECT_EQ(two->PlayState(), 2);
    EXPECT_EQ(Text(two, "txtDuration"), QStringLiteral("0:07"));
    EXPECT_EQ(two->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 7000);
    Tap(two, "btnPlayPause");
    EXPECT_TRUE(AwaitPlayer("msg 273 1554 0"));
    emit flow_->onPlaynStop(1);
    EXPECT_EQ(Text(two, "txtDuration"), QStringLiteral("0:07"));
    EXPECT_EQ(two->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 7000);
    EXPECT_TRUE(Shown(two, "progressBar"));
}

TEST_F(MediaMemoListTest, ThePositionTextFollowsTheMemoDisplaySetting)
{
    const std::string five = Memo("MEMO1", 5, 0x3B9ACA00);
    const std::string twenty = Memo("MEMO2", 20, 0x3B9ACB00);
    const struct {
        int display;
        int row;
        int positionMs;
        const char* text;
    } cases[] = {
        {0, 0, 4200, "0:04"},   {1, 0, 4200, "- 0:01"}, {1, 0, 5600, "- 0:00"},
        {2, 1, 5000, "25%"},    {2, 1, 40000, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MediaSettingsImp().SetMemoDisplay(c.display);
        OpenList();
        MediaVoiceMemoListItem* row = list_->RowAt(c.row);
        ASSERT_NE(row, nullptr);
        Tap(row, "btnPlayPause");
        emit flow_->onPlaynStop(1);
        emit flow_->updatePlayingPosition(c.positionMs);
        EXPECT_EQ(Text(row, "txtDuration"), QString::fromUtf8(c.text));
        // A report of 0 changes nothing.
        emit flow_->updatePlayingPosition(0);
        EXPECT_EQ(Text(row, "txtDuration"), QString::fromUtf8(c.text));
    }
}

// The row's time and date: the media point's time, unless it has none or one before 1981; then
// the file's own.
TEST_F(MediaMemoListTest, ARowShowsWhenTheMemoWasRecorded)
{
    FakeUnitFormatter formatter;
    const std::string tagged = Memo("MEMO1", 5, 0x3B9ACA00);
    const std::string early = Memo("MEMO2", 5, 1000);
    const std::string untimed = Memo("MEMO3", 5, 0);
    MediaSettingsImp().SetMemoSortBy(2);
    OpenList();
    ASSERT_EQ(Rows(), (std::vector<std::string> {tagged, early, untimed}));
    // 1,000,000,000 s after the GPS epoch: 2011-09-14 01:46:40 UTC.
    EXPECT_EQ(Text(list_->RowAt(0), "txtDate"), QStringLiteral("09/14/11"));
    EXPECT_EQ(Text(list_->RowAt(0), "txtMemoName"), QStringLiteral("01:46"));
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const std::optional<cvnHost::FileStat> stat =
            cvnHost::StatPath(cvnHost::ToUtf16(row == 1 ? early : untimed));
        ASSERT_TRUE(stat);
        cvnHost::SystemTime utc;
        ASSERT_TRUE(DateTimeFromText(QDateTime::fromSecsSinceEpoch(stat->creationTime, Qt::UTC), &utc));
        cvnHost::SystemTime local;
        formatter.UtcToLocal(local, utc);
        QString date;
        QString time;
        formatter.FormatDateTime(date, time, local);
        EXPECT_EQ(Text(list_->RowAt(row), "txtDate"), date);
        EXPECT_EQ(Text(list_->RowAt(row), "txtMemoName"), time);
    }
}

// A memo the player cannot play is reported, and its row hears no more play reports.
TEST_F(MediaMemoListTest, APlayThatFailsIsReportedAndTheRowStopsListening)
{
    PlayerScript("answer 74 1554 1\n");
    const std::string memo = Memo("MEMO1", 5, 0x3B9ACA00);
    OpenList();
    MediaVoiceMemoListItem* row = list_->RowAt(0);
    ASSERT_NE(row, nullptr);
    AnswerBoxes({"btnCancel"});
    Tap(row, "btnPlayPause");
    EXPECT_EQ(AskedTexts(), (std::vector<std::string> {"Failed: Sorry, cannot load or play MEMO1.amr"}));
    emit flow_->onPlaynStop(1);
    EXPECT_EQ(row->PlayState(), 0);
    EXPECT_FALSE(Shown(row, "progressBar"));

    // The details of a memo whose file is gone: told, and the screen closes.
    asked_.clear();
    std::filesystem::remove(HostOf(memo));
    AnswerBoxes({"btnCancel"});
    details_ = new MediaVoiceMemoDetailsScreen(flow_, flow_, apps_.get(), QString::fromStdString(memo), false);
    EXPECT_EQ(AskedTexts(), (std::vector<std::string> {"Warning: This VoiceMemo is not available!"}));
    EXPECT_TRUE(details_->IsClosed());
}

// ---- The details.

TEST_F(MediaMemoListTest, TheDetailsShowTheMemoAndWithoutALengthThePercentageIsZero)
{
    const std::string memo = Memo("MEMO1", 5, 0x3B9ACA00);
    MediaSettingsImp().SetMemoDisplay(2);
    apps_ = std::make_unique<CMediaAppsManager>();
    details_ = new MediaVoiceMemoDetailsScreen(flow_, flow_, apps_.get(), QString::fromStdString(memo), false);
    QObject::connect(flow_, &FlowDouble::onPlaynStop, details_, &MediaVoiceMemoDetailsScreen::onPlaynStop);
    details_->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(details_->IsLayoutLoaded());
    EXPECT_EQ(Text(details_, "txtFile"), QStringLiteral("MEMO1"));
    EXPECT_EQ(Text(details_, "txtFormat"), QStringLiteral(".amr"));
    EXPECT_EQ(Text(details_, "txtSize"), QStringLiteral("6Bytes"));
    // The player gives no length: the bar has no range.
    EXPECT_EQ(details_->findChild<QProgressBar*>(QStringLiteral("progressBar"))->maximum(), 0);
    Tap(details_, "btnCenter");
    EXPECT_TRUE(AwaitPlayer(PlayLine(memo)));
    emit flow_->onPlaynStop(1);
    emit flow_->updatePlayingPosition(3000);
    EXPECT_EQ(Text(details_, "txtPosition"), QStringLiteral("0%"));
    SaveScreen(*details_, QStringLiteral("MediaVoiceMemoDetailsScreen"));

    // Attached through the flow; deleted, it goes back.
    Tap(details_, "btnContextMenu");
    Choose("Attach to Route");
    EXPECT_EQ(flow_->calls, (std::vector<std::string> {"OnAttachtoProc 4 " + memo}));
    Tap(details_, "btnContextMenu");
    AnswerBoxes({"btnYes"});
    Choose("Delete");
    EXPECT_FALSE(std::filesystem::exists(HostOf(memo)));
    EXPECT_EQ(removed_, (std::vector<std::string> {memo}));
    EXPECT_EQ(flow_->calls.back(), "OnMediaVoiceMemoDetailsBackClicked");
}

// ---- The settings.

TEST_F(MediaMemoListTest, AFreshWordOpenedForMemosShowsTheMemoChoicesAndReportsNoChange)
{
    settingsScreen_ = new MediaSettingsScreen(flow_, flow_, 2, nullptr);
    settingsScreen_->show();
    settingsScreen_->OnSelectedMode(2);
    QCoreApplication::processEvents();
    auto* mode = settingsScreen_->findChild<QComboBox*>(QStringLiteral("comboMode"));
    auto* size = settingsScreen_->findChild<QComboBox*>(QStringLiteral("comboSizeTime"));
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Voice Memo"));
    EXPECT_EQ(Text(settingsScreen_, "lblSizeTime"), QStringLiteral("Record Time"));
    EXPECT_EQ(Text(settingsScreen_, "lblQualityDisplay"), QStringLiteral("Display"));
    EXPECT_EQ(Text(settingsScreen_, "lblSaveTo"), QStringLiteral("Save Voice Memo On"));
    QStringList items;
    for (int i = 0; i < size->count(); ++i)
        items << size->itemText(i);
    EXPECT_EQ(items, (QStringList {"30 Seconds", "60 Seconds", "Unlimited"}));
    EXPECT_EQ(size->currentText(), QStringLiteral("Unlimited"));
    SaveScreen(*settingsScreen_, QStringLiteral("MediaSettingsScreen"));
    Tap(settingsScreen_, "btnBack");
    EXPECT_EQ(flow_->calls, (std::vector<std::string> {"OnQuitMediaSettingsScr"}));
    EXPECT_EQ(settingsScreen_->GetChangedBits(), 0);
}

TEST_F(MediaMemoListTest, CameraToVideoRelabelsAndRefillsAndTheCardWithoutACardWarnsAndStores)
{
    settingsScreen_ = new MediaSettingsScreen(flow_, flow_, 7, nullptr);
    settingsScreen_->show();
    settingsScreen_->OnSelectedMode(0);
    QCoreApplication::processEvents();
    auto* mode = settingsScreen_->findChild<QComboBox*>(QStringLiteral("comboMode"));
    auto* size = settingsScreen_->findChild<QComboBox*>(QStringLiteral("comboSizeTime"));
    auto* quality = settingsScreen_->findChild<QComboBox*>(QStringLiteral("comboQualityDisplay"));
    auto* saveTo = settingsScreen_->findChild<QComboBox*>(QStringLiteral("comboSaveTo"));
    ASSERT_TRUE(mode && size && quality && saveTo);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Camera"));
    EXPECT_EQ(Text(settingsScreen_, "lblQualityDisplay"), QStringLiteral("Quality"));
    EXPECT_EQ(quality->currentText(), QStringLiteral("Fine"));
    EXPECT_EQ(size->currentText(), QStringLiteral("1600 x 1200"));

    mode->setCurrentIndex(1);
    emit mode->activated(1);
    EXPECT_EQ(settingsScreen_->Mode(), 1);
    EXPECT_EQ(Text(settingsScreen_, "lblQualityDisplay"), QStringLiteral("Display"));
    EXPECT_EQ(Text(settingsScreen_, "lblSizeTime"), QStringLiteral("Size"));
    EXPECT_EQ(Text(settingsScreen_, "lblSaveTo"), QStringLiteral("Save Video On"));
    EXPECT_EQ(quality->count(), 3);
    EXPECT_EQ(quality->currentText(), QStringLiteral("Time Elapsed"));
    EXPECT_EQ(size->count(), 3);
    EXPECT_EQ(size->currentText(), QStringLiteral("320 x 240"));
    EXPECT_EQ(settingsScreen_->GetChangedBits(), 0);

    // The card for videos, with and without a card: stored either way, a warning only without.
    for (bool card : {true, false}) {
        SCOPED_TRACE(card);
        if (MessageBoxFlow* boxes = Boxes())
            boxes->CloseAll();
        std::filesystem::remove_all(Host("SDMMC"));
        if (card)
            std::filesystem::create_directories(Host("SDMMC"));
        cvnHost::SetSdCardFolder(u"\\SDMMC");
        saveTo->setCurrentIndex(1);
        emit saveTo->activated(1);
        EXPECT_EQ(MediaSettingsImp().GetVideoSaveTo(), 1);
        EXPECT_EQ(saveTo->currentText(), QStringLiteral("SD Card"));
        EXPECT_EQ(QueuedBoxes(),
                  card ? std::vector<std::string> {}
                       : std::vector<std::string> {": SD card not detected! Files will be saved to Device Memory "
                                                   "until SD card is ready. (4096, 0)"});
    }
    // Video save-to is bit 16.
    EXPECT_EQ(settingsScreen_->GetChangedBits(), 1 << 16);
}

}  // namespace

#include "MediaMemoListTest.moc"
