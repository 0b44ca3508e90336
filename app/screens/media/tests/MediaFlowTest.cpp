// The media flow over the layouts library and the main frame, made by its factory as the
// application makes it, with the fake media program as every media program. The main screen's
// buttons, taking one photo for another area, the camera keys and the one-touch zoom, the
// programs' new files and deleted files (a new video's length tag), the count of shell screens,
// and attaching to the four kinds of object. The user data behind the flow is recorded.
#include "MediaProgramsFixture.h"

#include "ApplicationLinks.h"
#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "ICommonSettings.h"
#include "MediaCameraScreen.h"
#include "MediaDetailsScreen.h"
#include "MediaPhotoPadScreen.h"
#include "MediaPlayVideoScreen.h"
#include "MediaVoiceMemoDetailsScreen.h"
#include "MediaFlowMngr.h"
#include "MediaPhotoViewScreen.h"
#include "MediaScreen.h"
#include "MediaSettingsScreen.h"
#include "MediaVideoThumbScreen.h"
#include "MediaVoiceMemoListScreen.h"
#include "MediaVoiceMemoRecScreen.h"
#include "MessageBoxFlow.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnHost.h"
#include "cvnPlainBackground.h"
#include "cvnSettingsStoreStart.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

namespace {

using mediaTesting::Eventually;

std::atomic<uint32_t> g_tick {100000};
uint32_t ManualTick() { return g_tick.load(); }

// The one-touch flow, found by the camera's calls under its instance name.
class OneTouchFlow : public UIFlowMngr {
    Q_OBJECT
public:
    bool homeZoom = false;
    bool cameraZoom = false;
    std::vector<std::string> calls;
    void Start() override {}

signals:
    void sigZoom(bool in);

public slots:
    void EnableHardwareButtons(bool on) { calls.push_back(on ? "enable" : "disable"); }
    bool IsHomeBtnAssignedToZoom() { return homeZoom; }
    bool IsCameraBtnAssignedToZoom() { return cameraZoom; }
};

// A flow media is attached to.
class AttachFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
};

// The waypoint area's launchers, the track and route lists' among them: a flow of their own for
// each call.
class WaypointArea : public IWaypointAreaEntries {
public:
    std::vector<std::string>* log = nullptr;
    QWidget* parent = nullptr;
    QPointer<AttachFlow> last;
    UIFlowMngr* StartWaypointSelection(QObject*, const char*) override { return nullptr; }
    UIFlowMngr* StartGeocacheSelection(QObject*, const char*) override { return nullptr; }
    UIFlowMngr* WptFlowAttachMedia(const QString& path) override { return Make("waypoint " + path.toStdString()); }
    UIFlowMngr* GcFlowAttachMedia(const QString& path) override { return Make("geocache " + path.toStdString()); }
    UIFlowMngr* TrackListFlowAttachMedia(const QString& path) override { return Make("track " + path.toStdString()); }
    UIFlowMngr* RouteListFlowAttachMedia(const QString& path) override { return Make("route " + path.toStdString()); }
    UIFlowMngr* ShowGeocacheDetailsFlow(UserDataObjects::UdoID_t, QObject*, const char*) override { return nullptr; }
    UIFlowMngr* ShowGeocacheDescriptionFlow(UserDataObjects::UdoID_t, QObject*, const char*) override
    {
        return nullptr;
    }
    UIFlowMngr* ShowGeocacheLogsFlow(UserDataObjects::UdoID_t, QObject*, const char*) override { return nullptr; }
    UIFlowMngr* ShowGeocacheHintsFlow(UserDataObjects::UdoID_t, QObject*, const char*) override { return nullptr; }

private:
    UIFlowMngr* Make(const std::string& line)
    {
        log->push_back(line);
        last = new AttachFlow;
        return last;
    }
};

// The map flow's entries: where the media is to be shown.
class MapEntries : public IMapFlowEntries {
public:
    std::vector<std::string> calls;
    UIFlowMngr* StartPlayTrack(QWidget*, const char*, TMapRect, UserDataObjects::UdoID_t, IPlayTrackManager*) override
    {
        return nullptr;
    }
    void StopPlayTrack() override {}
    void EndShowAreaOnMap() override {}
    void Disconnect(QObject*) override { calls.emplace_back("disconnect"); }
    UIFlowMngr* ViewOnMap(QWidget*, TMapRect rect, const char* cancelSlot, unsigned id) override
    {
        calls.push_back(QStringLiteral("view %1 %2 %3 %4 %5 %6")
                            .arg(rect.west)
                            .arg(rect.lat1)
                            .arg(rect.east)
                            .arg(rect.lat2)
                            .arg(QString::fromLatin1(cancelSlot))
                            .arg(id)
                            .toStdString());
        return nullptr;
    }
    UIFlowMngr* GetPointFromMap(QWidget*, const char*, const char*) override { return nullptr; }
    UIFlowMngr* GetMultiPointsFromMap(QWidget*, Routes::IRouteDataPtr, const char*, const char*, const char*) override
    {
        return nullptr;
    }
    bool UpdateMap() override { return false; }
    UIFlowMngr* PreviewOnMap(QWidget*, RouteManager::IRoutePtr, const char*) override { return nullptr; }
    UIFlowMngr* PreviewAreaOnMap(QWidget*, RouteManager::IRoutePtr, Routes::IRouteDataPtr, const char*) override
    {
        return nullptr;
    }
    UIFlowMngr* Show() override { return nullptr; }
    UIFlowMngr* ActiveTrackAreaShow() override { return nullptr; }
};

std::string Hex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = static_cast<const uint8_t*>(data)[i];
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

class MediaFlowTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(0);
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::InstallPlainBackground();
        RegisterMessageBoxFlow();
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));
        GetSettingsRef();
        ICommonSettings* settings = GetCommonSettings();
        ASSERT_NE(settings, nullptr);
        settings->SetMedia(0);
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([](uint32_t, const void*, uint32_t) { return true; });
        MediaCameraScreen::SetServices({[] { return QString(); }, [] { return -1; }, [](const QString&) {}});
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
        std::filesystem::create_directories(Host("HDD/Media/Video"));
        std::filesystem::create_directories(Host("HDD/Media/Images"));

        MediaFlowServices services;
        services.addMediaPoint = [this](const QString& path, uint32_t kind) {
            store_calls_.push_back("add " + path.toStdString() + " " + std::to_string(kind));
        };
        services.writeMediaGpx = [this](const QString& path, uint32_t kind) {
            store_calls_.push_back("gpx " + path.toStdString() + " " + std::to_string(kind));
        };
        services.deleteMediaPoints = [this](uint32_t mask) { store_calls_.push_back("delete " + std::to_string(mask)); };
        services.deleteMediaPointByPath = [this](const QString& path) {
            store_calls_.push_back("remove " + path.toStdString());
        };
        services.readIntSetting = [this](uint32_t id) {
            const auto found = settings_.find(id);
            return found != settings_.end() ? std::optional<int>(found->second) : std::nullopt;
        };
        services.writeIntSetting = [this](uint32_t id, int value) {
            settings_[id] = value;
            return true;
        };
        services.currentPosition = [this](double& latitude, double& longitude) {
            if (!position_)
                return false;
            latitude = position_->first;
            longitude = position_->second;
            return true;
        };
        services.mediaPointPosition = [](const QString& path, double& latitude, double& longitude) {
            if (!path.endsWith(QLatin1String("point.jpg")))
                return false;
            latitude = 45.5;
            longitude = 7.25;
            return true;
        };
        services.mediaPointId = [](const QString& path) { return path.endsWith(QLatin1String("point.jpg")) ? 77u : 0u; };
        MediaFlowMngr::SetServices(services);
        MediaFlowMngr::SetMediaBusyForTest(0);
        RegisterFlowFactory(QStringLiteral("MediaFlow"), MediaFlowFactory());
        cvnHost::SetTickSource(&ManualTick);
    }
    void TearDown() override
    {
        cvnHost::SetTickSource(nullptr);
        SetMapFlowEntries(nullptr);
        delete flow_.data();
        RunEvents();
        SetWaypointAreaEntries(nullptr);
        SetMediaPopupNotice(nullptr);
        MediaFlowMngr::SetServices({});
        MediaFlowMngr::SetMediaBusyForTest(0);
        MediaCameraScreen::SetServices({});
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        ShellManager::singleton_t::ResetForTest();
        ReleaseSettingsRef();
        cvnUICoreTesting::RemovePlainBackground();
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }

    MediaFlowMngr* Open()
    {
        flow_ = qobject_cast<MediaFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), true));
        RunEvents();
        return flow_;
    }
    static void RunEvents()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    template <class Condition>
    static bool Until(Condition condition)
    {
        return Eventually([&] {
            RunEvents();
            return condition();
        });
    }
    static void Tap(QWidget* root, const char* name)
    {
        auto* button = root->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        RunEvents();
    }
    // An action of the fake program behind the window.
    static bool Act(const char16_t* window, const std::string& action)
    {
        const cvnHost::WindowHandle handle = cvnHost::FindWindow(window);
        cvnHost::CopyData copy {0xC0DE, static_cast<uint32_t>(action.size()), action.data()};
        cvnHost::LResult result = 0;
        return handle != 0 &&
               cvnHost::SendMessageTimeout(handle, cvnHost::kCopyDataMessage, 0,
                                           reinterpret_cast<cvnHost::LParam>(&copy), 20000, &result) &&
               result == 1;
    }
    // Photos, started by the flow's picture browser, as the program that reports files.
    void OpenPhotos()
    {
        Tap(flow_->MainScreen(), "btnMyphotos");
        ASSERT_NE(flow_->PhotoViewScreen(), nullptr);
        ASSERT_TRUE(Eventually([] { return cvnHost::FindWindow(CPhotosClient::kWindowName) != 0; }));
    }
    // Waits until the events posted before it by the same program have been handled: the
    // flow answers the file count as its last signal.
    bool Settle(const char16_t* window, int marker)
    {
        mediaTesting::QueuedSpy counts(flow_.data(), &MediaFlowMngr::updateFileNum);
        if (!Act(window, "post 1561 " + std::to_string(marker) + " 0"))
            return false;
        return Until([&] {
            for (const QList<QVariant>& c : counts)
                if (c.at(0).toInt() == marker)
                    return true;
            return false;
        });
    }

    cvnSavedSettingsComponent* store_ = nullptr;
    QPointer<MediaFlowMngr> flow_;
    std::string runtime_;
    std::vector<std::string> store_calls_;
    std::map<uint32_t, int> settings_;
    std::optional<std::pair<double, double>> position_;
};

// ---- The main screen.

// Each button opens its screen over a hidden main screen; back ends the flow with its back
// event.
TEST_F(MediaFlowTest, EachButtonOfTheMainScreenOpensItsScreen)
{
    const struct {
        const char* button;
        std::function<QWidget*(MediaFlowMngr*)> opened;
    } cases[] = {
        {"btnCamera", [](MediaFlowMngr* f) -> QWidget* { return f->CameraScreen(); }},
        {"btnVideo", [](MediaFlowMngr* f) -> QWidget* { return f->CameraScreen(); }},
        {"btnVoiceMemo", [](MediaFlowMngr* f) -> QWidget* { return f->RecorderScreen(); }},
        {"btnMymemos", [](MediaFlowMngr* f) -> QWidget* { return f->MemoListScreen(); }},
        {"btnMyphotos", [](MediaFlowMngr* f) -> QWidget* { return f->PhotoViewScreen(); }},
        {"btnMyvideos", [](MediaFlowMngr* f) -> QWidget* { return f->VideoThumbScreen(); }},
        {"btnSettings", [](MediaFlowMngr* f) -> QWidget* { return f->SettingsScreen(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        MediaFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(flow->MainScreen(), nullptr);
        EXPECT_TRUE(flow->MainScreen()->isVisible());
        if (c.button == std::string("btnCamera"))
            SaveScreen(*flow->MainScreen(), QStringLiteral("MediaScreen"));
        Tap(flow->MainScreen(), c.button);
        QWidget* opened = c.opened(flow);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_FALSE(flow->MainScreen()->isVisible());
        if (c.button == std::string("btnVideo")) {
            EXPECT_TRUE(flow->CameraScreen()->IsVideoMode());
        }
        if (c.button == std::string("btnSettings")) {
            EXPECT_EQ(flow->SettingsScreen()->Mode(), 0);
        }
        flow->close();
        ASSERT_TRUE(Until([this] { return flow_ == nullptr; }));
    }

    MediaFlowMngr* flow = Open();
    QSignalSpy back(flow, SIGNAL(BackEvent(UIFlowMngr*)));
    Tap(flow->MainScreen(), "btnBack");
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(Until([this] { return flow_ == nullptr; }));
}

// ---- Taking one photo, the camera keys.

// Another area's earlier selection goes: one picture, with the select mode kept.
TEST_F(MediaFlowTest, TakingOnePhotoAfterASelectionStartsWithAnEmptySelection)
{
    QStringList attached {QStringLiteral("\\HDD\\Media\\Images\\a.jpg"), QStringLiteral("\\HDD\\Media\\Images\\b.jpg")};
    UIFlowMngr* flow = InvokeMainMediaFlow("1OnEnterSelectMode(QStringList&)", Q_ARG(QStringList&, attached));
    ASSERT_NE(flow, nullptr);
    flow_ = qobject_cast<MediaFlowMngr*>(flow);
    ASSERT_NE(flow_, nullptr);
    EXPECT_TRUE(flow_->IsSelectMode());
    EXPECT_EQ(flow_->SelectionList(), attached);

    EXPECT_EQ(InvokeMainMediaFlow("1RunTakeOnePhoto()"), flow);
    RunEvents();
    EXPECT_TRUE(flow_->IsSelectMode());
    EXPECT_TRUE(flow_->SelectionList().isEmpty());
    ASSERT_NE(flow_->CameraScreen(), nullptr);
    EXPECT_FALSE(flow_->CameraScreen()->IsVideoMode());
    EXPECT_TRUE(flow_->CameraScreen()->isVisible());
    EXPECT_TRUE(flow_->CameraKeysRegistered());
}

// With both one-touch buttons on zoom the keys stay the one-touch flow's: nothing is registered
// and the key messages give no key; otherwise the keys are the camera's until it closes.
TEST_F(MediaFlowTest, TheCameraTakesTheKeysUnlessBothOneTouchButtonsZoom)
{
    const struct {
        bool home;
        bool camera;
        bool keys;
    } cases[] = {{true, true, false}, {true, false, true}, {false, false, true}};
    int marker = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.home) + std::to_string(c.camera));
        auto* oneTouch = new OneTouchFlow;
        oneTouch->setObjectName(QStringLiteral("MainOneTouchFlow"));
        oneTouch->homeZoom = c.home;
        oneTouch->cameraZoom = c.camera;
        MediaFlowMngr* flow = Open();
        mediaTesting::QueuedSpy keys(flow, &MediaFlowMngr::onHWKeyDown);
        Tap(flow->MainScreen(), "btnCamera");
        ASSERT_NE(flow->CameraScreen(), nullptr);
        ASSERT_TRUE(Eventually([] { return cvnHost::FindWindow(CCameraOverlayClient::kWindowName) != 0; }));
        EXPECT_EQ(flow->CameraKeysRegistered(), c.keys);
        EXPECT_EQ(oneTouch->calls, c.keys ? std::vector<std::string> {"disable"} : std::vector<std::string> {});

        for (const char* name : {"CvnTouchKeyPressedF3", "CvnTouchKeyPressedF4", "CvnTouchKeyPressedAPP4"})
            ASSERT_TRUE(Act(CCameraOverlayClient::kWindowName, std::string("postname ") + name + " 0"));
        ASSERT_TRUE(Settle(CCameraOverlayClient::kWindowName, marker++));
        std::vector<int> got;
        for (const QList<QVariant>& k : keys)
            got.push_back(k.at(0).toInt());
        EXPECT_EQ(got, (c.keys ? std::vector<int> {1, 2, 3} : std::vector<int> {}));

        // The zoom reaches the camera program only through the one-touch flow's signal.
        emit oneTouch->sigZoom(true);
        if (!c.keys) {
            EXPECT_TRUE(Eventually([this] {
                std::ifstream in(Host("fake/MediaApp_CameraOverlay.log"));
                for (std::string l; std::getline(in, l);)
                    if (l == "msg 2041 0 0")
                        return true;
                return false;
            }));
        }

        flow->OnCameraBackClicked();
        RunEvents();
        EXPECT_FALSE(flow->CameraKeysRegistered());
        EXPECT_EQ(flow->CameraScreen(), nullptr);
        EXPECT_EQ(oneTouch->calls.back(), "enable");
        flow->close();
        delete oneTouch;
        ASSERT_TRUE(Until([this] { return flow_ == nullptr; }));
        std::error_code ignored;
        std::filesystem::remove(Host("fake/MediaApp_CameraOverlay.log"), ignored);
    }
}

// ---- What the programs report.

// A new video is renamed in its folder with the length of the recording between the camera's
// start and stop; a move that fails, or a stop the camera never announced the start of, keeps
// the name the camera gave.
TEST_F(MediaFlowTest, ANewVideoIsRenamedWithItsLengthInItsOwnFolder)
{
    const struct {
        const char* name;
        bool started;
        bool targetTaken;
        std::string reported;
    } cases[] = {
        {"seven", true, false, "HDD\\Media\\Video\\VID1_T7[pt].mp4"},
        {"move fails", true, true, "HDD\\Media\\Video\\VID1[pt].mp4"},
        {"stop without a start", false, false, "HDD\\Media\\Video\\VID1[pt].mp4"},
    };
    MediaFlowMngr* flow = Open();
    ASSERT_NO_FATAL_FAILURE(OpenPhotos());
    int marker = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_calls_.clear();
        std::filesystem::remove_all(Host("HDD/Media/Video"));
        std::filesystem::create_directories(Host("HDD/Media/Video"));
        WriteHost("HDD/Media/Video/VID1[pt].mp4", "movie");
        if (c.targetTaken)
            WriteHost("HDD/Media/Video/VID1_T7[pt].mp4", "other");
        mediaTesting::QueuedSpy created(flow, &MediaFlowMngr::NewMediaCreated);
        mediaTesting::QueuedSpy status(flow, &MediaFlowMngr::cameraVideoStatus);

        g_tick = 4000000;
        if (c.started) {
            ASSERT_TRUE(Act(CPhotosClient::kWindowName, "post 2044 1 0"));
            ASSERT_TRUE(Until([&] { return status.count() == 1; }));
        }
        g_tick = 4000000 + 7600;
        ASSERT_TRUE(Act(CPhotosClient::kWindowName, "post 2044 0 0"));
        ASSERT_TRUE(Until([&] { return status.count() == (c.started ? 2 : 1); }));
        EXPECT_EQ(flow->LastVideoSeconds(), c.started ? 7 : -1);
        ASSERT_TRUE(Act(CPhotosClient::kWindowName, "copy 2046 \\HDD\\Media\\Video\\VID1[pt].mp4"));
        ASSERT_TRUE(Until([&] { return created.count() == 1; }));
        EXPECT_EQ(created.at(0).at(0).toString().toStdString(), c.reported);
        EXPECT_EQ(created.at(0).at(1).toInt(), 1);
        const std::string file = c.reported.substr(c.reported.rfind('\\') + 1);
        EXPECT_TRUE(std::filesystem::exists(Host("HDD/Media/Video/" + file)));
        if (!c.targetTaken && c.started) {
            EXPECT_FALSE(std::filesystem::exists(Host("HDD/Media/Video/VID1[pt].mp4")));
        }
        // Every new file becomes a media point with its record.
        EXPECT_EQ(store_calls_, (std::vector<std::string> {"add " + c.reported + " 4", "gpx " + c.reported + " 4"}));
        ASSERT_TRUE(Settle(CPhotosClient::kWindowName, marker++));
    }
}

// Copy data up to 520 bytes is heard, from a program the clients started and for a file below
// the media folders; longer data, another process and other folders are not.
TEST_F(MediaFlowTest, CopyDataIsHeardOnlyWithinItsBoundsFromAStartedProgram)
{
    MediaFlowMngr* flow = Open();
    ASSERT_NO_FATAL_FAILURE(OpenPhotos());
    const std::string folder = "\\HDD\\Media\\Images\\";
    // 259 units and the zero: 520 bytes.
    const std::string longest = folder + std::string(259 - folder.size() - 4, 'p') + ".jpg";
    const std::string tooLong = folder + std::string(260 - folder.size() - 4, 'p') + ".jpg";
    mediaTesting::QueuedSpy created(flow, &MediaFlowMngr::NewMediaCreated);

    ASSERT_TRUE(Act(CPhotosClient::kWindowName, "copy 2045 " + tooLong));
    ASSERT_TRUE(Act(CPhotosClient::kWindowName, "copy 2045 " + longest));
    ASSERT_TRUE(Until([&] { return created.count() >= 1; }));
    ASSERT_TRUE(Settle(CPhotosClient::kWindowName, 7));
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).toString().toStdString(), longest.substr(1));
    EXPECT_EQ(created.at(0).at(1).toInt(), 0);
    EXPECT_EQ(store_calls_, (std::vector<std::string> {"add " + longest.substr(1) + " 1", "gpx " + longest.substr(1) + " 1"}));

    // Photos deleted a file: its media point goes; not for a file outside the media folders.
    store_calls_.clear();
    ASSERT_TRUE(Act(CPhotosClient::kWindowName, "copy 1529 \\HDD\\USR\\UGDS.BIN"));
    ASSERT_TRUE(Act(CPhotosClient::kWindowName, "copy 1529 \\HDD\\Media\\Images\\gone.jpg"));
    ASSERT_TRUE(Settle(CPhotosClient::kWindowName, 8));
    EXPECT_EQ(store_calls_, (std::vector<std::string> {"remove \\HDD\\Media\\Images\\gone.jpg"}));

    // The same report from this process, which no client started.
    const std::u16string path = u"\\HDD\\Media\\Images\\mine.jpg";
    cvnHost::CopyData copy {2046, static_cast<uint32_t>((path.size() + 1) * 2), path.c_str()};
    cvnHost::LResult result = 0;
    cvnHost::SendMessageTimeout(CMediaAppClient::ClientWindow(), cvnHost::kCopyDataMessage, 1,
                                reinterpret_cast<cvnHost::LParam>(&copy), 5000, &result);
    ASSERT_TRUE(Settle(CPhotosClient::kWindowName, 9));
    EXPECT_EQ(created.count(), 1);
}

// ---- Shell screens, attaching.

// Each shell screen shown counts; while one is, other areas cannot open the flow. Four shown
// without one hidden cannot be, and the count starts again at 0. A shell screen over the camera
// closes it.
TEST_F(MediaFlowTest, ShellScreensHoldTheFlowBackAndAFourthResetsTheCount)
{
    IMediaPopupNotice* notice = GetMediaPopupNotice();
    ASSERT_NE(notice, nullptr);
    notice->NotifyMediaFlowExternalPopup(true, 1);
    EXPECT_EQ(MediaFlowMngr::IsMediaBusy(), 1);
    EXPECT_EQ(InvokeMainMediaFlow("1ShowPhotos()"), nullptr);
    EXPECT_EQ(FindFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow")), nullptr);
    notice->NotifyMediaFlowExternalPopup(true, 1);
    notice->NotifyMediaFlowExternalPopup(true, 1);
    EXPECT_EQ(MediaFlowMngr::IsMediaBusy(), 3);
    notice->NotifyMediaFlowExternalPopup(true, 1);
    EXPECT_EQ(MediaFlowMngr::IsMediaBusy(), 0);
    notice->NotifyMediaFlowExternalPopup(false, 1);
    EXPECT_EQ(MediaFlowMngr::IsMediaBusy(), 0);
    EXPECT_EQ(InvokeMainMediaFlow("1NoSuchSlot()"), nullptr);

    flow_ = qobject_cast<MediaFlowMngr*>(InvokeMainMediaFlow("1RunPhotoCamera()"));
    ASSERT_NE(flow_, nullptr);
    RunEvents();
    ASSERT_NE(flow_->CameraScreen(), nullptr);
    QSignalSpy popups(flow_.data(), SIGNAL(OnPopupShown(bool)));
    notice->NotifyMediaFlowExternalPopup(true, 1);
    RunEvents();
    EXPECT_NE(flow_->CameraScreen(), nullptr);
    notice->NotifyMediaFlowExternalPopup(false, 1);
    notice->NotifyMediaFlowExternalPopup(true, 2);
    ASSERT_TRUE(Until([this] { return flow_ == nullptr || flow_->CameraScreen() == nullptr; }));
    ASSERT_EQ(popups.count(), 3);
    EXPECT_EQ(popups.at(0).at(0).toBool(), true);
    EXPECT_EQ(popups.at(1).at(0).toBool(), false);
    EXPECT_EQ(MediaFlowMngr::IsMediaBusy(), 1);
}

// Kinds 1 to 4 go to the waypoint, geocache, track and route flows, which take the file and
// are shown over the hidden media flow until they go back; other kinds and an empty path go
// nowhere.
TEST_F(MediaFlowTest, AttachingGoesToTheFlowOfTheObjectKind)
{
    std::vector<std::string> log;
    WaypointArea area;
    area.log = &log;
    SetWaypointAreaEntries(&area);
    const struct {
        int kind;
        const char* path;
        std::vector<std::string> log;
    } cases[] = {
        {1, "\\HDD\\Media\\Images\\a.jpg", {"waypoint \\HDD\\Media\\Images\\a.jpg"}},
        {2, "\\HDD\\Media\\Images\\a.jpg", {"geocache \\HDD\\Media\\Images\\a.jpg"}},
        {3, "\\HDD\\Media\\Audio\\m.amr", {"track \\HDD\\Media\\Audio\\m.amr"}},
        {4, "\\HDD\\Media\\Video\\v.mp4", {"route \\HDD\\Media\\Video\\v.mp4"}},
        {0, "\\HDD\\Media\\Images\\a.jpg", {}},
        {5, "\\HDD\\Media\\Images\\a.jpg", {}},
        {1, "", {}},
    };
    MediaFlowMngr* flow = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        area.last = nullptr;
        flow->show();
        QString path = QString::fromLatin1(c.path);
        ASSERT_TRUE(InvokeBySignature(flow, "1OnAttachtoProc(int,QString&)", Q_ARG(int, c.kind), Q_ARG(QString&, path)));
        RunEvents();
        EXPECT_EQ(log, c.log);
        QPointer<AttachFlow> target = area.last;
        if (c.log.empty()) {
            EXPECT_TRUE(flow->isVisible());
            continue;
        }
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->isVisible());
        EXPECT_FALSE(flow->isVisible());
        target->SendBackEvent();
        RunEvents();
        EXPECT_TRUE(flow->isVisible());
        EXPECT_TRUE(Until([&] { return target == nullptr || !target->IsAlive(); }));
    }
}

// The player's details show the picture the player grabbed of its video, as the photo pad's show
// its own; back brings the player again.
TEST_F(MediaFlowTest, AVideosDetailsShowThePlayersGrabbedPicture)
{
    WriteHost("HDD/Media/Video/clip.mp4", "movie");
    MediaFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(InvokeBySignature(flow, "1PlayVideoFile(QString)", Q_ARG(QString, QStringLiteral("\\HDD\\Media\\Video\\clip.mp4"))));
    MediaPlayVideoScreen* player = flow->PlayVideoScreen();
    ASSERT_NE(player, nullptr);
    auto* grabbed = player->findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    ASSERT_NE(grabbed, nullptr);
    QPixmap frame(40, 30);
    frame.fill(QColor(200, 40, 10));
    grabbed->setImage(frame);
    ASSERT_TRUE(InvokeBySignature(flow, "1OnMediaDetailsClicked(int)", Q_ARG(int, 1)));
    auto* details = flow->findChild<MediaDetailsScreen*>();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_FALSE(player->isVisible());
    const auto* shown = details->findChild<CvnIcon*>(QStringLiteral("icoGrabScr"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image().toImage().pixelColor(20, 15), QColor(200, 40, 10));
    ASSERT_TRUE(InvokeBySignature(flow, "1OnMediaDetailsBackClicked()"));
    EXPECT_TRUE(player->isVisible());
}

// ---- Settings.

// Leaving the settings tells the screens which kind changed, by the MEDIA word's fields:
// pictures in bits 0-7, videos in 9-16 (the save-to bit among them), memos in 17-24; nothing
// changed tells nothing. The screen that opened the settings comes back.
TEST_F(MediaFlowTest, LeavingTheSettingsReportsTheKindWhoseFieldsChanged)
{
    const struct {
        const char* name;
        int mode;
        std::function<void(MediaSettingsScreen*)> change;
        int reported;
    } cases[] = {
        {"picture quality", 0, [](MediaSettingsScreen* s) { s->OnSelectedQualityDisplay(2); }, 0},
        {"video save-to", 1, [](MediaSettingsScreen* s) { s->OnSelectedSaveTo(1); }, 1},
        {"memo save-to", 2, [](MediaSettingsScreen* s) { s->OnSelectedSaveTo(1); }, 2},
        {"memo time", 2, [](MediaSettingsScreen* s) { s->OnSelectedSizeTime(0); }, 2},
        {"nothing", 1, [](MediaSettingsScreen*) {}, -1},
    };
    MediaFlowMngr* flow = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetCommonSettings()->SetMedia(0);
        QSignalSpy changed(flow, SIGNAL(onSettingChanged(int)));
        Tap(flow->MainScreen(), "btnSettings");
        MediaSettingsScreen* settings = flow->SettingsScreen();
        ASSERT_NE(settings, nullptr);
        if (c.mode != 0)
            settings->OnSelectedMode(c.mode);
        c.change(settings);
        Tap(settings, "btnBack");
        EXPECT_EQ(flow->SettingsScreen(), nullptr);
        EXPECT_TRUE(flow->MainScreen()->isVisible());
        if (c.reported < 0) {
            EXPECT_EQ(changed.count(), 0);
        } else {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).toInt(), c.reported);
        }
    }
}

// ---- The map.

// The map shows the box that holds the media and the current position; the media points are
// shown meanwhile and the active profile's own choice comes back on return. The shown file's
// own media point wins over Photos' position; without either, or for an empty box, the user is
// told and the map stays.
TEST_F(MediaFlowTest, ViewingOnTheMapTakesTheMediaAndTheCurrentPosition)
{
    // The requests to Photos and the boxes wait on the real clock.
    cvnHost::SetTickSource(nullptr);
    MapEntries map;
    SetMapFlowEntries(&map);
    MediaFlowMngr* flow = Open();
    auto fileForMap = [](const std::u16string& path, float latitude, float longitude) {
        std::vector<uint8_t> reply(520, 0);
        std::memcpy(reply.data(), path.data(), std::min<size_t>(path.size(), 255) * 2);
        std::memcpy(reply.data() + 512, &latitude, 4);
        std::memcpy(reply.data() + 516, &longitude, 4);
        return Hex(reply.data(), reply.size());
    };
    const float box[4] = {45.0f, 46.0f, 7.0f, 8.0f};
    const float none[4] = {};
    const struct {
        const char* name;
        bool list;
        std::string answer;
        std::optional<std::pair<double, double>> position;
        std::string call;
        std::string asked;
    } cases[] = {
        {"list and position", true, Hex(box, sizeof box), std::pair {47.0, 6.5}, "view 6.5 47 8 45 1OnMapCanceled() 0", ""},
        {"list without a position", true, Hex(box, sizeof box), std::nullopt, "view 7 46 8 45 1OnMapCanceled() 0", ""},
        {"empty list", true, Hex(none, sizeof none), std::pair {47.0, 6.5}, "",
         "Failed: Cannot load GPS rectangle from this media file list!"},
        {"file with a point", false, fileForMap(u"\\HDD\\Media\\Images\\point.jpg", 1.0f, 2.0f), std::pair {45.0, 7.5},
         "view 7.25 45.5 7.5 45 1OnMapCanceled() 77", ""},
        {"file with Photos' position", false, fileForMap(u"\\HDD\\Media\\Images\\a.jpg", 46.0f, 8.0f), std::nullopt,
         "view 8 46 8 46 1OnMapCanceled() 0", ""},
        {"file without a position", false, fileForMap(u"\\HDD\\Media\\Images\\a.jpg", 0.0f, 0.0f), std::nullopt, "",
         "Failed: Cannot load GPS information from this media file!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map.calls.clear();
        asked_.clear();
        settings_ = {{MediaFlowMngr::kActiveProfileSetting, 2}, {0x1B000B15, 0}, {MediaFlowMngr::kShowMediaPointsSetting, 0}};
        position_ = c.position;
        // Photos reads its answers when it starts.
        WriteHost("fake/MediaPhotos.script", (c.list ? "on 1556 * bytes 1556 " : "on 1536 * bytes 1536 ") + c.answer + "\n");
        ASSERT_NO_FATAL_FAILURE(OpenPhotos());
        if (!c.asked.empty())
            AnswerBoxes({"btnCancel"});
        ASSERT_TRUE(InvokeBySignature(flow, c.list ? "1OnMediaListViewOnMap()" : "1OnMediaViewOnMap()"));
        RunEvents();
        std::vector<std::string> texts;
        for (const auto& a : asked_)
            texts.push_back(a.title.toStdString() + ": " + a.text.toStdString());
        EXPECT_EQ(texts, c.asked.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.asked});
        if (c.call.empty()) {
            EXPECT_TRUE(map.calls.empty());
            EXPECT_EQ(settings_[MediaFlowMngr::kShowMediaPointsSetting], 0);
        } else {
            EXPECT_EQ(map.calls, std::vector<std::string> {c.call});
            EXPECT_EQ(settings_[MediaFlowMngr::kShowMediaPointsSetting], 1);
            flow->hide();
            flow->OnMapCanceled();
            EXPECT_EQ(settings_[MediaFlowMngr::kShowMediaPointsSetting], 0);
            EXPECT_TRUE(flow->isVisible());
            EXPECT_EQ(map.calls.back(), "disconnect");
        }
        flow->OnMediaPhotoViewBackClicked();
        ASSERT_TRUE(Until([] { return cvnHost::FindWindow(CPhotosClient::kWindowName) == 0; }));
    }
}

}  // namespace

#include "MediaFlowTest.moc"
