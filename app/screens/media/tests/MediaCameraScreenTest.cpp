// The camera screen over the layouts library and the main frame, driven as a person would,
// against the fake camera program and, for the way without a camera, the stand-in camera
// program; a stand-in of the media flow turns the program's events into the flow's signals
// and records what the screen asks of it. Names of photos and videos, a second shot while the
// first is being sent, attaching and leaving while a video records, the error texts, a camera
// program that does not start, and the backlight and file hand-over while the screen exists.
#include "MediaProgramsFixture.h"
#include "MediaScreensFixture.h"

#include "CMediaAppsManager.h"
#include "ContextMenuItem.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "MediaCameraScreen.h"
#include "MediaFolders.h"
#include "MessageBoxFlow.h"
#include "CvnTextArea.h"
#include "UIFlowMngr.h"
#include "OpenPopups.h"
#include "ISystemSettings.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnPlainBackground.h"
#include "cvnSettingsStoreStart.h"
#include "cvnShellMsgs.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStackedWidget>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using mediaTesting::CopyLine;
using mediaTesting::Eventually;

constexpr char kPoint[] = "[N4550000E00725000T3B9ACA00H006400]";

std::string Utf8(const void* data, uint32_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return cvnHost::ToUtf8(text);
}

// The media flow as far as the camera screen reaches it: its apps manager's events become the
// flow's signals (queued to the screen, as the flow's are), and what the screen calls is kept.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    explicit FlowDouble(QWidget* parent) : QWidget(parent)
    {
        setGeometry(0, 0, 240, 320);
        // The flow's own handling of new files, which the camera screen takes over while it exists.
        connect(this, SIGNAL(NewMediaCreated(QString, int)), this, SLOT(NewMediaHandler(QString, int)));
    }

    // Listens to the programs through a manager of its own, as the flow does.
    void ListenTo(CMediaAppsManager* apps) { apps->SetListener(&FlowDouble::OnEvent, &FlowDouble::OnCopy, this); }

    // While held, a new picture's report waits on the client thread (bounded), and with it the
    // camera program that sends it and the shot that the program is answering.
    void Hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
        waiting_ = false;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    bool Waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    std::vector<std::string> calls;

signals:
    void onSettingChanged(int setting);
    void cameraVideoStatus(int status);
    void cameraFatalError(int code);
    void OnPopupShown(bool shown);
    void onHWKeyDown(int key);
    void OnSuspend();
    void NewMediaCreated(QString path, int type);
    void cameraBackClick();

public slots:
    void NewMediaHandler(QString path, int type)
    {
        calls.push_back("NewMediaHandler " + path.toStdString() + " " + std::to_string(type));
    }
    void OnCameraBackClicked() { calls.emplace_back("OnCameraBackClicked"); }
    void OnAttachtoProc(int kind, QString& path)
    {
        calls.push_back("OnAttachtoProc " + std::to_string(kind) + " " + path.toStdString());
    }
    void OnMediaPhotoViewClicked() { calls.emplace_back("OnMediaPhotoViewClicked"); }
    void OnMediaVideoThumbClicked() { calls.emplace_back("OnMediaVideoThumbClicked"); }
    void OnMediaCameraSettings(int kind) { calls.push_back("OnMediaCameraSettings " + std::to_string(kind)); }
    void CloseMediaMainMenu() { calls.emplace_back("CloseMediaMainMenu"); }

private:
    // Client thread.
    static int32_t OnEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam, void* user)
    {
        auto* self = static_cast<FlowDouble*>(user);
        if (message == 2044)
            emit self->cameraVideoStatus(static_cast<int>(wParam));
        else if (message == 2048)
            emit self->cameraFatalError(static_cast<int>(wParam));
        return 0;
    }
    static int32_t OnCopy(uint32_t id, uint32_t size, const void* data, void* user)
    {
        auto* self = static_cast<FlowDouble*>(user);
        if (id != 2045 && id != 2046)
            return 0;
        if (id == 2045) {
            std::unique_lock lock(self->mutex_);
            self->waiting_ = true;
            self->changed_.wait_for(lock, std::chrono::seconds(3), [self] { return !self->held_; });
        }
        emit self->NewMediaCreated(QString::fromStdString(Utf8(data, size)), id == 2045 ? 0 : 1);
        return 0;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool waiting_ = false;
};

// A message to the shell: its code and first payload word.
struct Sent {
    uint32_t code;
    int32_t value;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent) { return out << sent.code << ":" << sent.value; }

class MediaCameraScreenTest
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
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void* payload, uint32_t length) {
            int32_t value = 0;
            if (length >= 4)
                std::memcpy(&value, payload, 4);
            shell_.push_back({code, value});
            return true;
        });
        MediaCameraScreen::SetServices({[this] { return point_; }, [this] {
                                            ++orientationReads_;
                                            return orientation_;
                                        },
                                        [this](const QString& path) { removed_.push_back(path.toStdString()); }});
        CameraShotThread::EndShot();
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
        flow_ = new FlowDouble(frame_);
        flow_->show();
        apps_ = std::make_unique<CMediaAppsManager>();
        flow_->ListenTo(apps_.get());
    }
    void TearDown() override
    {
        if (flow_)
            flow_->Release();
        delete screen_.data();
        apps_.reset();
        delete flow_.data();
        RunEvents();
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        MediaCameraScreen::SetServices({});
        CameraShotThread::EndShot();
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        ShellManager::singleton_t::ResetForTest();
        cvnUICoreTesting::RemovePlainBackground();
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }

    MediaCameraScreen* Open(bool video)
    {
        screen_ = new MediaCameraScreen(flow_, flow_, apps_.get(), video);
        screen_->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen_->IsLayoutLoaded());
        return screen_;
    }

    static void Tap(QWidget* root, const char* name) { mediaTesting::TapButton(root, name, true); }
    static std::string Page(QWidget* root)
    {
        auto* stack = root->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        return stack != nullptr && stack->currentWidget() != nullptr ? stack->currentWidget()->objectName().toStdString()
                                                                      : "none";
    }
    // Runs the interface thread until the condition holds (what the programs send comes queued).
    template <class Condition>
    static bool Until(Condition condition)
    {
        return Eventually([&] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return condition();
        });
    }

    std::vector<std::string> MenuTexts() const
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        if (menu == nullptr || menu->List() == nullptr)
            return {"no menu"};
        std::vector<std::string> texts;
        CvnList* list = menu->List();
        for (int row = 0; row < list->count(); ++row)
            if (auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row))))
                if (auto* text = item->findChild<CvnTextBox*>(QStringLiteral("txtMenu")))
                    texts.push_back(text->content().toStdString());
        return texts;
    }
    static void Choose(const char* text)
    {
        ASSERT_NO_FATAL_FAILURE(mediaTesting::TapMenuRow(text));
        RunEvents();
    }

    // The text of the box the message-box flow shows now; empty for none.
    static std::string InfoShown()
    {
        auto* flow = qobject_cast<MessageBoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
        const TescaMessageBoxScreen* box = flow != nullptr ? flow->CurrentBox() : nullptr;
        const auto* text = box != nullptr ? box->findChild<CvnTextArea*>(QStringLiteral("txtMessage")) : nullptr;
        return text != nullptr ? text->toPlainText().toStdString() : std::string();
    }

    std::vector<std::string> AskedTexts() const { return mediaTesting::AskedTexts(asked_); }

    // The fake camera's log.
    size_t Count(const std::string& line) const
    {
        return mediaTesting::CountLogLines(Host("fake/MediaApp_CameraOverlay.log"), line);
    }
    size_t CountStarting(const std::string& prefix) const
    {
        std::ifstream in(Host("fake/MediaApp_CameraOverlay.log"));
        size_t count = 0;
        for (std::string l; std::getline(in, l);)
            count += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    bool AwaitLine(const std::string& line, size_t times = 1) const
    {
        return Eventually([&] { return Count(line) >= times; });
    }
    void Script(const std::string& text) const { WriteHost("fake/MediaApp_CameraOverlay.script", text); }
    static bool Act(const std::string& action)
    {
        const cvnHost::WindowHandle window = cvnHost::FindWindow(CCameraOverlayClient::kWindowName);
        return window != 0 && mediaTesting::ActNow(window, action);
    }

    cvnSavedSettingsComponent* store_ = nullptr;
    QPointer<FlowDouble> flow_;
    QPointer<MediaCameraScreen> screen_;
    std::unique_ptr<CMediaAppsManager> apps_;
    std::string runtime_;
    std::vector<Sent> shell_;
    QString point_ = QString::fromLatin1(kPoint);
    int orientation_ = -1;
    int orientationReads_ = 0;
    std::vector<std::string> removed_;
};

// ---- Names.

// Through the buttons: a photo is the point name and the orientation digit, a video "_O", the
// digit and the point name; without a sensor the digit is 1 and the sensor is not asked again.
// Without a point name the program is asked to choose the name.
TEST_F(MediaCameraScreenTest, PhotosAndVideosAreNamedAfterThePointAndTheOrientation)
{
    const std::string point = kPoint;
    MediaCameraScreen* photo = Open(false);
    EXPECT_EQ(Page(photo), "pageShot");
    SaveScreen(*photo, QStringLiteral("MediaCameraScreen_photo"));
    Tap(photo, "btnShot");
    ASSERT_TRUE(AwaitLine(CopyLine(2030, point + "1")));
    EXPECT_TRUE(photo->IsBusy());
    ASSERT_TRUE(Until([] { return !CameraShotThread::ShotInProgress(); }));
    emit flow_->NewMediaCreated(QStringLiteral("\\HDD\\Media\\Images\\") + point_ + QStringLiteral("1.jpg"), 0);
    ASSERT_TRUE(Until([photo] { return !photo->IsBusy(); }));
    point_.clear();
    Tap(photo, "btnShot");
    ASSERT_TRUE(AwaitLine("msg 2030 0 0"));
    EXPECT_EQ(orientationReads_, 1);
    delete photo;

    point_ = QString::fromLatin1(kPoint);
    MediaCameraScreen* video = Open(true);
    EXPECT_EQ(Page(video), "pageRec");
    Tap(video, "btnRec");
    ASSERT_TRUE(AwaitLine(CopyLine(2037, "_O1" + point)));
    SaveScreen(*video, QStringLiteral("MediaCameraScreen_video"));

    // The digit for each reading, on a screen whose sensor answers.
    const struct {
        int reading;
        std::string photo;
        std::string video;
    } cases[] = {
        {0, point + "1", "_O0" + point},
        {1, point + "1", "_O1" + point},
        {4, point + "4", "_O4" + point},
        {5, point + "1", "_O1" + point},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        orientation_ = c.reading;
        MediaCameraScreen screen(flow_, flow_, nullptr, false);
        EXPECT_EQ(screen.BuildPhotoName().toStdString(), c.photo);
        EXPECT_EQ(screen.BuildVideoName().toStdString(), c.video);
    }
}

// ---- Shots.

// The first shot is held at the camera program (its picture's report waits); presses that
// follow, however quick, are dropped and leave the first request as it was (the button's, not
// the key's); once the picture has come a new press goes out again.
TEST_F(MediaCameraScreenTest, ASecondShotWhileTheFirstIsSentIsDropped)
{
    const std::string picture = "\\HDD\\Media\\Images\\" + std::string(kPoint) + "1.jpg";
    Script("on 74 2030 copy 2045 " + picture + "\n");
    MediaCameraScreen* screen = Open(false);
    flow_->Hold();
    // Quick presses, the camera key among them, before the first shot's thread has run.
    Tap(screen, "btnShot");
    emit flow_->onHWKeyDown(2);
    Tap(screen, "btnShot");
    ASSERT_TRUE(Eventually([this] { return flow_->Waiting(); }));
    EXPECT_TRUE(CameraShotThread::ShotInProgress());
    emit flow_->onHWKeyDown(2);
    flow_->Release();
    ASSERT_TRUE(Until([&] { return screen->LastFile().toStdString() == picture && !screen->IsBusy(); }));
    EXPECT_EQ(CountStarting("copy 2030 "), 1u);
    EXPECT_EQ(CountStarting("copy 2036 "), 0u);
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"NewMediaHandler " + picture + " 0"}));

    ASSERT_TRUE(Until([] { return !CameraShotThread::ShotInProgress(); }));
    Tap(screen, "btnShot");
    ASSERT_TRUE(Eventually([this] { return CountStarting("copy 2030 ") == 2; }));
}

// ---- Recording.

// A menu opened before the recording started still offers attaching and deleting; chosen while
// the video records, each stops the recording and is carried out on the new video, not the one
// before, once it has come (the delete asks again then).
TEST_F(MediaCameraScreenTest, AttachingOrDeletingWhileAVideoRecordsActsOnItsFileOnArrival)
{
    const std::string before = "\\HDD\\Media\\Video\\_O1before.mp4";
    const std::string name = "_O1" + std::string(kPoint) + ".mp4";
    const std::string recorded = "\\HDD\\Media\\Video\\" + name;
    Script("on 74 2037 post 2044 1\non 2037 0 post 2044 0\non 2037 0 copy 2046 " + recorded + "\n");
    for (const char* choice : {"Attach to Track", "Delete"}) {
        SCOPED_TRACE(choice);
        const bool deleting = std::string(choice) == "Delete";
        WriteHost("HDD/Media/Video/_O1before.mp4", "video");
        WriteHost("HDD/Media/Video/" + name, "video");
        asked_.clear();
        removed_.clear();
        MediaCameraScreen* screen = Open(true);
        emit flow_->NewMediaCreated(QString::fromStdString(before), 1);
        ASSERT_TRUE(Until([&] { return screen->LastFile().toStdString() == before; }));
        flow_->calls.clear();

        Tap(screen, "btnContextMenu");
        EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"View Videos", "Attach to Waypoint", "Attach to Geocache",
                                                         "Attach to Track", "Attach to Route", "Delete", "Settings"}));
        // The camera key starts the recording under the open menu; the buttons wait for the
        // program's status.
        emit flow_->onHWKeyDown(2);
        EXPECT_FALSE(screen->findChild<QAbstractButton*>(QStringLiteral("btnRec"))->isEnabled());
        ASSERT_TRUE(Until([screen] { return screen->IsRecording(); }));
        EXPECT_EQ(Page(screen), "pageStop");
        EXPECT_TRUE(screen->findChild<QAbstractButton*>(QStringLiteral("btnStop"))->isEnabled());
        if (deleting)
            AnswerBoxes({"btnYes", "btnYes"});
        Choose(choice);
        ASSERT_TRUE(AwaitLine("msg 2037 0 0", deleting ? 2 : 1));
        ASSERT_TRUE(Until([screen] { return !screen->IsRecording() && Page(screen) == "pageRec"; }));
        ASSERT_TRUE(Until([&] { return deleting ? asked_.size() == 2 : !flow_->calls.empty(); }));
        RunEvents();
        if (deleting) {
            EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?", "Message: Are you sure?"}));
            EXPECT_FALSE(std::filesystem::exists(Host("HDD/Media/Video/" + name)));
            EXPECT_TRUE(std::filesystem::exists(Host("HDD/Media/Video/_O1before.mp4")));
            EXPECT_EQ(removed_, (std::vector<std::string>{recorded}));
            EXPECT_TRUE(screen->LastFile().isEmpty());
        } else {
            EXPECT_EQ(flow_->calls.front(), "OnAttachtoProc 3 " + recorded);
            EXPECT_EQ(screen->LastFile().toStdString(), recorded);
            EXPECT_TRUE(removed_.empty());
        }
        delete screen_.data();
        RunEvents();
    }
}

// Back while recording says the file is being saved, stops the recording and leaves once the
// file has come; the file reaches the flow once, through the screen.
TEST_F(MediaCameraScreenTest, BackWhileRecordingStopsAndLeavesOnceTheFileHasCome)
{
    const std::string recorded = "\\HDD\\Media\\Video\\_O1" + std::string(kPoint) + ".mp4";
    Script("on 74 2037 post 2044 1\non 2037 0 post 2044 0\non 2037 0 copy 2046 " + recorded + "\n");
    MediaCameraScreen* screen = Open(true);
    Tap(screen, "btnRec");
    ASSERT_TRUE(Until([screen] { return screen->IsRecording(); }));
    Tap(screen, "btnBack");
    EXPECT_EQ(InfoShown(), "Encoding and saving file now! Please wait a second...");
    ASSERT_TRUE(AwaitLine("msg 2037 0 0"));
    ASSERT_TRUE(Until([this] { return flow_->calls.size() >= 2; }));
    EXPECT_EQ(flow_->calls,
              (std::vector<std::string>{"NewMediaHandler " + recorded + " 1", "OnCameraBackClicked"}));
    RunEvents();
    EXPECT_EQ(flow_->calls.size(), 2u);
}

// ---- Errors.

TEST_F(MediaCameraScreenTest, TheCameraProgramsErrorsAreShownByCodeAndTheCameraCloses)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Camera sensor not detected or initializing failed!"},
        {2052, "Storage is not enough! Please delete some files and try again!"},
        {7, "Image or Video capture not available.  Please try again!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        asked_.clear();
        flow_->calls.clear();
        Open(false);
        AnswerBoxes({"btnCancel"});
        ASSERT_TRUE(Act("post 2048 " + std::to_string(c.code) + " 0"));
        ASSERT_TRUE(Until([this] { return !flow_->calls.empty(); }));
        // The box shows its text as HTML, which shows two blanks as one.
        EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: " + QString::fromLatin1(c.text).simplified().toStdString()}));
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnCameraBackClicked"}));
        delete screen_.data();
        EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Camera), 0);
    }
}

// A camera program that does not start: the screen says so and leaves as for a missing sensor,
// and shots and Back no longer wait for a file that cannot come.
TEST_F(MediaCameraScreenTest, ACameraProgramThatDoesNotStartIsReportedAndBackLeaves)
{
    std::filesystem::remove(Host("HDD/APP/Media/camera.exe"));
    AnswerBoxes({"btnCancel"});
    MediaCameraScreen* screen = Open(false);
    ASSERT_TRUE(Until([this] { return !flow_->calls.empty(); }));
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Camera sensor not detected or initializing failed!"}));
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnCameraBackClicked"}));
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Camera), 0);

    Tap(screen, "btnShot");
    ASSERT_TRUE(Until([] { return !CameraShotThread::ShotInProgress(); }));
    Tap(screen, "btnBack");
    RunEvents();
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnCameraBackClicked", "OnCameraBackClicked"}));
    EXPECT_EQ(asked_.size(), 1u);
}

// The stand-in camera program on this machine, which has no camera: the sensor message, and the
// way back to the flow; the program closes with the screen.
TEST_F(MediaCameraScreenTest, WithoutACameraTheStandInReportsTheSensorMissingAndTheFlowGoesBack)
{
    std::filesystem::remove(Host("HDD/APP/Media/camera.exe"));
    std::filesystem::copy_file(CAMERA_STANDIN_PROGRAM, Host("HDD/APP/Media/camera.exe"));
    AnswerBoxes({"btnCancel"});
    MediaCameraScreen* screen = Open(false);
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Camera), 1);
    EXPECT_NE(cvnHost::FindWindow(CCameraOverlayClient::kWindowName), 0u);
    ASSERT_TRUE(Until([this] { return !flow_->calls.empty(); }));
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Camera sensor not detected or initializing failed!"}));
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnCameraBackClicked"}));
    // A name that would leave the folder or holds a control character is refused with the capture
    // error.
    CCameraOverlayClient* camera = CMediaAppsManager::Camera();
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"..\\..\\App\\evil", "a/b/c.jpg", "tab\tname"})
        EXPECT_EQ(camera->ShootToFile(QString::fromLatin1(name), true), 4) << name;
    screen->close();
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Camera), 0);
    EXPECT_TRUE(Eventually([] { return cvnHost::FindWindow(CCameraOverlayClient::kWindowName) == 0; }));
}

// ---- While the screen exists.

// The backlight stays on while the screen exists and gets its saved time-out back at the close;
// new files go to the flow through the screen only, and straight to the flow again afterwards.
TEST_F(MediaCameraScreenTest, WhileOpenTheBacklightStaysOnAndTheScreenTakesTheFlowsFiles)
{
    GetSettingsRef();
    ISystemSettings* system = GetSystemSettings();
    ASSERT_NE(system, nullptr);
    system->SetBacklightTimer(3);
    ASSERT_TRUE(Until([system] { return system->GetBacklightTimer() == 3; }));
    MediaCameraScreen* screen = Open(false);
    EXPECT_EQ(shell_, (std::vector<Sent>{{CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT, 0}}));
    emit flow_->NewMediaCreated(QStringLiteral("\\HDD\\Media\\Images\\a.jpg"), 0);
    RunEvents();
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"NewMediaHandler \\HDD\\Media\\Images\\a.jpg 0"}));

    // A pop-up over the picture hides the camera behind a grab of it.
    EXPECT_TRUE(screen->GrabbedImage().isNull());
    emit flow_->OnPopupShown(true);
    EXPECT_EQ(screen->GrabbedImage().size(), QSize(240, 334));
    EXPECT_TRUE(AwaitLine("msg 2029 1 0"));

    screen->close();
    EXPECT_EQ(shell_, (std::vector<Sent>{{CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT, 0},
                                         {CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT, 45}}));
    flow_->calls.clear();
    emit flow_->NewMediaCreated(QStringLiteral("\\HDD\\Media\\Images\\b.jpg"), 0);
    RunEvents();
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"NewMediaHandler \\HDD\\Media\\Images\\b.jpg 0"}));
    ReleaseSettingsRef();
}

// What the flow passes on reaches the camera program: the keys, the settings, a pop-up going,
// zooming (with the program's answer).
TEST_F(MediaCameraScreenTest, TheFlowsKeysSettingsAndZoomReachTheCameraProgram)
{
    Script("answer 2041 * 1\n");
    MediaCameraScreen* screen = Open(false);
    const struct {
        const char* name;
        std::function<void()> step;
        const char* line;
    } cases[] = {
        {"F3 key", [this] { emit flow_->onHWKeyDown(1); }, "msg 2043 0 0"},
        {"still settings", [this] { emit flow_->onSettingChanged(0); }, "msg 2035 0 0"},
        {"video settings", [this] { emit flow_->onSettingChanged(1); }, "msg 2035 0 0"},
        {"pop-up gone", [this] { emit flow_->OnPopupShown(false); }, "msg 2029 0 0"},
        {"zoom out", [screen] { EXPECT_FALSE(screen->OnZoom(false)); }, "msg 2042 0 0"},
        {"zoom in", [screen] { EXPECT_TRUE(screen->OnZoom(true)); }, "msg 2041 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Count(c.line);
        c.step();
        EXPECT_TRUE(AwaitLine(c.line, before + 1));
    }
    EXPECT_EQ(Count("msg 2043 0 0"), 1u);
}

// Deleting the last photo asks first, removes the file and its media point, and the menu then
// offers no attaching or deleting.
TEST_F(MediaCameraScreenTest, DeletingTheLastPhotoRemovesItsPointAndItsMenuEntries)
{
    WriteHost("HDD/Media/Images/shot.jpg", "jpeg");
    MediaCameraScreen* screen = Open(false);
    Tap(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Photos", "Settings"}));
    Choose("Settings");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaCameraSettings 0"}));
    flow_->calls.clear();

    emit flow_->NewMediaCreated(QStringLiteral("\\HDD\\Media\\Images\\shot.jpg"), 0);
    RunEvents();
    Tap(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Photos", "Attach to Waypoint", "Attach to Geocache",
                                                     "Attach to Track", "Attach to Route", "Delete", "Settings"}));
    AnswerBoxes({"btnYes"});
    Choose("Delete");
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?"}));
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/Media/Images/shot.jpg")));
    EXPECT_EQ(removed_, (std::vector<std::string>{"\\HDD\\Media\\Images\\shot.jpg"}));
    EXPECT_TRUE(screen->LastFile().isEmpty());
    Tap(screen, "btnContextMenu");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Photos", "Settings"}));
}

}  // namespace

#include "MediaCameraScreenTest.moc"
