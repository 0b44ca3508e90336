// The photo view, photo pad and media details screens over the layouts library and the main
// frame, driven as a person would, with a stand-in of the media flow that records what the
// screens ask of it: the scroll buttons and pages of the photo view, its options menus in and
// out of select mode, the wallpapers in rotation and what a failed or needless save leaves
// behind, the pictures picked through the fake picture viewer program, deleting through the
// fake photo pad, and the details rows per media kind.
#include "MediaProgramsFixture.h"
#include "MediaScreensFixture.h"

#include "AppEnvironment.h"
#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "FakeUnitFormatter.h"
#include "FileUtils.h"
#include "MediaDetailsScreen.h"
#include "MediaFolders.h"
#include "MediaPhotoPadScreen.h"
#include "MediaPhotoViewScreen.h"
#include "OpenPopups.h"
#include "ProviderTestBus.h"
#include "ResourceManager.h"
#include "TescaContextMenu.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnHostFile.h"
#include "cvnHostFileHook.h"
#include "cvnPlainBackground.h"
#include "cvnSettingsStoreStart.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QStackedWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using mediaTesting::Eventually;
using mediaTesting::HexBytes;
using mediaTesting::MenuEntry;

// The media flow as far as these screens reach it.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    explicit FlowDouble(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }
    std::vector<std::string> calls;
    std::vector<QStringList> selections;

signals:
    void OnPopupShown(bool shown);
    void onSettingChanged(int setting);
    void setImageFullScr(bool on);
    void switchSingleImageUi(bool single);
    void updateFileNum(int count);

public slots:
    void OnMediaPhotoViewBackClicked() { calls.emplace_back("OnMediaPhotoViewBackClicked"); }
    void OnAttachtoProc(int kind, QString& path)
    {
        calls.push_back("OnAttachtoProc " + std::to_string(kind) + " " + path.toStdString());
    }
    void OnMediaViewOnMap() { calls.emplace_back("OnMediaViewOnMap"); }
    void OnMediaListViewOnMap() { calls.emplace_back("OnMediaListViewOnMap"); }
    void OnMediaDetailsClicked(int from) { calls.push_back("OnMediaDetailsClicked " + std::to_string(from)); }
    void OnMediaPhotoSettings() { calls.emplace_back("OnMediaPhotoSettings"); }
    void OnMediaDeleteAll(int kind) { calls.push_back("OnMediaDeleteAll " + std::to_string(kind)); }
    void CloseMediaMainMenu() { calls.emplace_back("CloseMediaMainMenu"); }
    void OnMediaDetailsBackClicked() { calls.emplace_back("OnMediaDetailsBackClicked"); }
    void OnPhotoPadSettings() { calls.emplace_back("OnPhotoPadSettings"); }
    void close() { calls.emplace_back("close"); }
    void OnSelected(QStringList& files, int kind)
    {
        selections.push_back(files);
        calls.push_back("selected kind " + std::to_string(kind));
    }
};

class MediaPhotoScreensTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::InstallPlainBackground();
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));
        MediaPhotoViewScreen::SetWallpaperWaits(0, 0);
        MediaPhotoViewScreen::ResetWallpaperCounter();
        flow_ = new FlowDouble(frame_);
        flow_->show();
    }
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        for (const QPointer<QWidget>& screen : screens_)
            delete screen.data();
        delete flow_.data();
        apps_.reset();
        RunEvents();
        if (programs_) {
            CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
            CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
            SetMediaFolderSource({});
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
        MediaPhotoViewScreen::SetWallpaperWaits(10000, 500);
        MediaPhotoViewScreen::ResetWallpaperCounter();
        cvnUICoreTesting::RemovePlainBackground();
        // The bus lets go of the store's subscribers (the frame's title bar) before it goes.
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        MainFramePopupTest::TearDown();
    }

    // The fake media program under the four program names, as the clients' tests install it.
    void InstallPrograms()
    {
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
        programs_ = true;
    }
    void Script(const std::u16string& window, const std::string& text) const
    {
        WriteHost("fake/" + cvnHost::ToUtf8(window) + ".script", text);
    }
    size_t Count(const std::u16string& window, const std::string& line) const
    {
        return mediaTesting::CountLogLines(Host("fake/" + cvnHost::ToUtf8(window) + ".log"), line);
    }
    bool AwaitLine(const std::u16string& window, const std::string& line, size_t times = 1) const
    {
        return Eventually([&] { return Count(window, line) >= times; });
    }

    template <typename Screen>
    Screen* Show(Screen* screen)
    {
        return mediaTesting::ShowScreen(screens_, screen);
    }
    MediaPhotoViewScreen* OpenPhotoView()
    {
        auto* screen = Show(new MediaPhotoViewScreen(flow_, flow_));
        QObject::connect(screen, SIGNAL(onMediaSelected(QStringList&, int)), flow_, SLOT(OnSelected(QStringList&, int)));
        return screen;
    }

    static void Tap(QWidget* root, const char* name) { mediaTesting::TapButton(root, name); }
    static bool Shown(QWidget* root, const char* name) { return mediaTesting::IsShown(root, name); }
    static std::string Page(QWidget* root, const char* stack)
    {
        auto* widget = root->findChild<QStackedWidget*>(QLatin1String(stack));
        if (widget == nullptr || !widget->isVisible() || widget->currentWidget() == nullptr)
            return "none";
        return widget->currentWidget()->objectName().toStdString();
    }
    static QString Text(QWidget* root, const char* name) { return mediaTesting::TextOf(root, name); }

    std::vector<MenuEntry> MenuEntries(QObject* screen) const { return mediaTesting::MenuEntries(flow_, screen); }
    // The row of the open menu tapped, and what follows on this thread.
    static void Choose(const char* text)
    {
        ASSERT_NO_FATAL_FAILURE(mediaTesting::TapMenuRow(text));
        RunEvents();
    }
    static void CloseMenu()
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        menu->OnCloseClicked();
        RunEvents();
    }

    std::vector<std::string> AskedTexts() const { return mediaTesting::AskedTexts(asked_); }

    // The wallpaper folder on the host, and what the background setting holds.
    std::string WallpaperHost(const std::string& name) const
    {
        return HostPathOf(AppDirectory() + QStringLiteral("\\APP\\Bkgnd\\") + QString::fromStdString(name))
            .toStdString();
    }
    QString BackgroundSetting() const
    {
        const cvnCSettingValue value = store_->GetValue(ResourceManager::kBackground);
        return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
    }
    void ChooseWallpaper(MediaPhotoViewScreen* screen)
    {
        Tap(screen, "btnContextMenu");
        Choose("Set as Wallpaper");
    }

    cvnSavedSettingsComponent* store_ = nullptr;
    QPointer<FlowDouble> flow_;
    std::vector<QPointer<QWidget>> screens_;
    std::unique_ptr<CMediaAppsManager> apps_;
    bool programs_ = false;
    std::string runtime_;
};

// ---- The photo view.

TEST_F(MediaPhotoScreensTest, ScrollButtonsShowFromSixteenFilesAndThePagesFollowTheView)
{
    MediaPhotoViewScreen* screen = OpenPhotoView();
    EXPECT_EQ(Page(screen, "stackedWidgetCenter"), "pageScroll");
    EXPECT_EQ(Page(screen, "stackedWidget"), "pageMenu");
    const std::pair<int, bool> counts[] = {{0, false}, {15, false}, {16, true}, {40, true}, {15, false}};
    for (const auto& [count, shown] : counts) {
        emit flow_->updateFileNum(count);
        EXPECT_EQ(Shown(screen, "btnUp"), shown) << count;
        EXPECT_EQ(Shown(screen, "btnDown"), shown) << count;
    }
    emit flow_->updateFileNum(16);
    SaveScreen(*screen, QStringLiteral("MediaPhotoViewScreen_grid"));

    // A single picture: the rotate page; back leaves the picture, a second back the screen.
    emit flow_->switchSingleImageUi(true);
    EXPECT_EQ(screen->ViewMode(), MediaPhotoViewScreen::kSingleView);
    EXPECT_EQ(Page(screen, "stackedWidgetCenter"), "pageRotate");
    SaveScreen(*screen, QStringLiteral("MediaPhotoViewScreen_single"));
    Tap(screen, "btnBack");
    EXPECT_EQ(screen->ViewMode(), MediaPhotoViewScreen::kGridView);
    EXPECT_EQ(Page(screen, "stackedWidgetCenter"), "pageScroll");
    EXPECT_TRUE(flow_->calls.empty());
    Tap(screen, "btnBack");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaPhotoViewBackClicked"}));
}

TEST_F(MediaPhotoScreensTest, TheMenusOfferWhatTheViewAndTheSelectModeAllow)
{
    const std::vector<MenuEntry> single = {
        {"View on Map", "flow", "1OnMediaViewOnMap()", 0},
        {"Attach to Waypoint", "screen", "1OnAttachto(int)", 1},
        {"Attach to Geocache", "screen", "1OnAttachto(int)", 2},
        {"Attach to Track", "screen", "1OnAttachto(int)", 3},
        {"Attach to Route", "screen", "1OnAttachto(int)", 4},
        {"Slide Show", "screen", "1OnMediaPhotoSlideShow()", 0},
        {"Set as Wallpaper", "screen", "1OnMediaPhotoSetAsWallpaper()", 0},
        {"View Details...", "flow", "1OnMediaDetailsClicked(int)", 0},
        {"Delete", "screen", "1OnMediaPhotoDelete()", 0},
        {"Settings", "flow", "1OnMediaPhotoSettings()", 0},
        {"Save Rotation", "screen", "1OnSaveJpegRotation()", 0},
    };
    const std::vector<MenuEntry> singleSelecting = {single[0], single[7], single[8], single[9], single[10]};
    const std::vector<MenuEntry> grid = {
        {"View on Map", "flow", "1OnMediaListViewOnMap()", 0},
        {"Slide Show", "screen", "1OnMediaPhotoSlideShow()", 0},
        {"Delete All", "flow", "1OnMediaDeleteAll(int)", 0},
        {"Settings", "flow", "1OnMediaPhotoSettings()", 0},
    };
    const std::vector<MenuEntry> gridSelecting = {grid[0], grid[2], grid[3]};
    const struct {
        bool selecting;
        bool singlePicture;
        const std::vector<MenuEntry>& rows;
        const char* button;
    } cases[] = {
        {false, false, grid, "btnContextMenu"},
        {false, true, single, "btnContextMenu"},
        {true, true, singleSelecting, "btnContextMenu"},
        {true, false, gridSelecting, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selecting ? "selecting " : "") + (c.singlePicture ? "single" : "grid"));
        MediaPhotoViewScreen* screen = OpenPhotoView();
        if (c.selecting) {
            QStringList files = {QStringLiteral("\\HDD\\Images\\a.jpg")};
            screen->onEnterSelectMode(files);
        }
        if (c.singlePicture)
            emit flow_->switchSingleImageUi(true);
        // Picking in the grid: the confirm button takes the menu's place.
        EXPECT_EQ(Page(screen, "stackedWidget"), c.selecting && !c.singlePicture ? "pageConfirm" : "pageMenu");
        if (c.button != nullptr)
            Tap(screen, c.button);
        else
            screen->OnMediaThumbnailViewContextMenuClicked();
        EXPECT_EQ(MenuEntries(screen), c.rows);
        if (c.singlePicture && !c.selecting)
            SaveScreen(*host_, QStringLiteral("MediaPhotoViewScreen_menu"));
        CloseMenu();
        delete screen;
    }
}

// Each wallpaper is the grab of the screen in the next of three files, and the background
// setting names it for the loader; the fourth replaces the first.
TEST_F(MediaPhotoScreensTest, WallpapersRotateThroughThreeFilesAndTheSettingNamesEach)
{
    MediaPhotoViewScreen* screen = OpenPhotoView();
    emit flow_->switchSingleImageUi(true);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ChooseWallpaper(screen);
        const std::string name = "UserBkgnd" + std::to_string(n) + ".png";
        EXPECT_FALSE(QImage(QString::fromStdString(WallpaperHost(name))).isNull());
        EXPECT_EQ(BackgroundSetting(), QString::fromStdString(name));
        EXPECT_EQ(MediaPhotoViewScreen::NextWallpaperNumber(), n % 3 + 1);
    }
    std::ofstream(WallpaperHost("UserBkgnd1.png"), std::ios::trunc) << "old";
    ChooseWallpaper(screen);
    const QImage fourth(QString::fromStdString(WallpaperHost("UserBkgnd1.png")));
    ASSERT_FALSE(fourth.isNull());
    EXPECT_EQ(fourth.width(), 240);
    EXPECT_EQ(BackgroundSetting(), QStringLiteral("UserBkgnd1.png"));
    EXPECT_EQ(MediaPhotoViewScreen::NextWallpaperNumber(), 2);
    EXPECT_FALSE(std::filesystem::exists(WallpaperHost("UserBkgnd4.png")));
}

// A menu closed without the wallpaper chosen saves nothing; a save that fails keeps the old
// wallpaper whole, the setting and the counter, and leaves no temporary file.
TEST_F(MediaPhotoScreensTest, OnlyAChosenWallpaperIsSavedAndAFailedSaveKeepsTheOldOne)
{
    MediaPhotoViewScreen* screen = OpenPhotoView();
    emit flow_->switchSingleImageUi(true);
    Tap(screen, "btnContextMenu");
    CloseMenu();
    EXPECT_FALSE(std::filesystem::exists(WallpaperHost("")));
    EXPECT_EQ(MediaPhotoViewScreen::NextWallpaperNumber(), 1);

    std::filesystem::create_directories(WallpaperHost(""));
    std::ofstream(WallpaperHost("UserBkgnd1.png")) << "old";
    ASSERT_EQ(store_->SetValue(ResourceManager::kBackground, cvnCSettingValue(u"Mountains.png")), 0);
    int writes = 0;
    cvnHost::SetFileHook([&](const cvnHost::FileOperation& operation) -> std::optional<cvnHost::FileFault> {
        if (operation.kind != cvnHost::FileOperation::Kind::Write ||
            operation.hostPath.find("UserBkgnd") == std::string::npos)
            return std::nullopt;
        ++writes;
        return cvnHost::FileFault {10, 112};
    });
    ChooseWallpaper(screen);
    cvnHost::SetFileHook({});
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ReadHost(std::filesystem::relative(WallpaperHost("UserBkgnd1.png"), Host("")).string()), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WallpaperHost("")), {}), 1);
    EXPECT_EQ(BackgroundSetting(), QStringLiteral("Mountains.png"));
    EXPECT_EQ(MediaPhotoViewScreen::NextWallpaperNumber(), 1);
}

// The viewer answers the selection as UTF-16 text split at ";": an empty text, one that needs
// a second, larger request, and no answer at all.
TEST_F(MediaPhotoScreensTest, ConfirmingHandsOnThePickedPicturesAndClosesThePicking)
{
    ASSERT_NO_FATAL_FAILURE(InstallPrograms());
    QStringList many;
    // Longer than the first buffer, and short enough for one line of the fake's script.
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("\\HDD\\Images\\picture_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    const struct {
        const char* name;
        QString text;
        bool answers;
        QStringList expected;
    } cases[] = {
        {"empty", QString(), true, {}},
        {"two with empty parts", QStringLiteral(";\\HDD\\Images\\a.jpg;;\\SDMMC\\b.png;"), true,
         {QStringLiteral("\\HDD\\Images\\a.jpg"), QStringLiteral("\\SDMMC\\b.png")}},
        {"longer than the first buffer", many.join(QLatin1Char(';')), true, many},
        {"no answer", QString(), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow_->calls.clear();
        flow_->selections.clear();
        asked_.clear();
        std::u16string wide = c.text.toStdU16String();
        wide.push_back(u'\0');
        if (c.expected.size() == many.size()) {
            ASSERT_GT(wide.size() * sizeof(char16_t), MediaPhotoViewScreen::kSelectionBufferBytes);
        }
        Script(CPhotosClient::kWindowName,
               c.answers ? "on 1554 * bytes 1554 " +
                               HexBytes(wide.data(), wide.size() * sizeof(char16_t)) + "\n"
                         : "");
        CMediaAppClient::SetTimeouts(c.answers ? 20000 : 200, 20000);
        apps_ = std::make_unique<CMediaAppsManager>();
        ASSERT_TRUE(apps_->AcquirePhotos(false, 0, MediaAppRect {0, 22, 240, 356}));
        MediaPhotoViewScreen* screen = OpenPhotoView();
        QStringList offered = {QStringLiteral("\\HDD\\Images\\a.jpg"), QStringLiteral("\\HDD\\Audio\\memo.amr"),
                               QStringLiteral("\\HDD\\Images\\c.png")};
        screen->onEnterSelectMode(offered);
        // Only the pictures are offered to the viewer.
        const std::string offeredPictures = "\\HDD\\Images\\a.jpg;\\HDD\\Images\\c.png";
        ASSERT_TRUE(AwaitLine(CPhotosClient::kWindowName, "copy 1565 " + std::to_string((offeredPictures.size() + 1) * 2) +
                                                              " 1 " + offeredPictures));
        if (!c.answers)
            AnswerBoxes({"btnOk"});
        Tap(screen, "btnConfirm");
        if (c.answers) {
            ASSERT_EQ(flow_->selections.size(), 1u);
            EXPECT_EQ(flow_->selections.front().join(QLatin1Char('|')).toStdString(),
                      c.expected.join(QLatin1Char('|')).toStdString());
            EXPECT_EQ(flow_->selections.front().size(), c.expected.size());
            EXPECT_EQ(flow_->calls, (std::vector<std::string>{"selected kind 1", "CloseMediaMainMenu",
                                                               "OnMediaPhotoViewBackClicked"}));
            EXPECT_TRUE(asked_.empty());
        } else {
            EXPECT_TRUE(flow_->selections.empty());
            EXPECT_TRUE(flow_->calls.empty());
            EXPECT_EQ(AskedTexts(),
                      (std::vector<std::string>{"Message: Sorry, cannot get file list from photos. Please try again!"}));
        }
        delete screen;
        apps_->ReleasePhotos();
        apps_.reset();
        std::filesystem::remove(Host("fake/MediaPhotos.log"));
    }
}

// Saving a rotation: the viewer's three answers; a saved one leaves the picture once the menu
// has closed.
TEST_F(MediaPhotoScreensTest, SavingARotationTellsWhyItFailedOrLeavesThePicture)
{
    ASSERT_NO_FATAL_FAILURE(InstallPrograms());
    const struct {
        int answer;
        std::vector<std::string> asked;
        int viewAfter;
    } cases[] = {
        {0, {}, MediaPhotoViewScreen::kGridView},
        {1, {"Message: Sorry, only JPEG rotation is supported!"}, MediaPhotoViewScreen::kSingleView},
        {7, {"Message: Sorry, this JPEG do not have EXIF information! Or cannot open by accident!"},
         MediaPhotoViewScreen::kSingleView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        asked_.clear();
        Script(CPhotosClient::kWindowName, "answer 1555 * " + std::to_string(c.answer) + "\n");
        apps_ = std::make_unique<CMediaAppsManager>();
        ASSERT_TRUE(apps_->AcquirePhotos(false, 0, MediaAppRect {0, 22, 240, 356}));
        MediaPhotoViewScreen* screen = OpenPhotoView();
        emit flow_->switchSingleImageUi(true);
        if (!c.asked.empty())
            AnswerBoxes({"btnOk"});
        Tap(screen, "btnContextMenu");
        Choose("Save Rotation");
        EXPECT_EQ(AskedTexts(), c.asked);
        EXPECT_EQ(screen->ViewMode(), c.viewAfter);
        // The viewer is told to leave the picture only after a saved rotation (the program
        // writes what it got on its own time).
        if (c.answer == 0)
            EXPECT_TRUE(AwaitLine(CPhotosClient::kWindowName, "msg 1524 0 0"));
        else
            EXPECT_EQ(Count(CPhotosClient::kWindowName, "msg 1524 0 0"), 0u);
        delete screen;
        apps_->ReleasePhotos();
        apps_.reset();
        std::filesystem::remove(Host("fake/MediaPhotos.log"));
    }
}

// Attaching hands the shown picture to the flow; a pop-up over the picture area hides the
// viewer behind a grab of it, and the viewer shows again when the pop-up goes.
TEST_F(MediaPhotoScreensTest, AttachingHandsOnTheShownPictureAndAPopupHidesTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(InstallPrograms());
    Script(CPhotosClient::kWindowName, "on 1537 * copy 1537 \\HDD\\Images\\lake.jpg\n");
    apps_ = std::make_unique<CMediaAppsManager>();
    ASSERT_TRUE(apps_->AcquirePhotos(false, 0, MediaAppRect {0, 22, 240, 356}));
    MediaPhotoViewScreen* screen = OpenPhotoView();
    emit flow_->switchSingleImageUi(true);
    Tap(screen, "btnContextMenu");
    Choose("Attach to Track");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnAttachtoProc 3 \\HDD\\Images\\lake.jpg"}));

    const size_t hidden = Count(CPhotosClient::kWindowName, "msg 1532 6 0");
    const size_t shown = Count(CPhotosClient::kWindowName, "msg 1532 5 0");
    EXPECT_TRUE(screen->GrabbedImage().isNull());
    emit flow_->OnPopupShown(true);
    EXPECT_EQ(screen->GrabbedImage().size(), QSize(240, 334));
    EXPECT_TRUE(AwaitLine(CPhotosClient::kWindowName, "msg 1532 6 0", hidden + 1));
    // Covered: the full screen waits for the pop-up to go.
    emit flow_->setImageFullScr(true);
    emit flow_->OnPopupShown(false);
    EXPECT_TRUE(AwaitLine(CPhotosClient::kWindowName, "msg 1532 5 0", shown + 1));
    const std::string fullScreen = "msg 1526 0 " + std::to_string((240 << 16) | 400);
    EXPECT_EQ(Count(CPhotosClient::kWindowName, fullScreen), 0u);
    emit flow_->setImageFullScr(true);
    EXPECT_TRUE(AwaitLine(CPhotosClient::kWindowName, fullScreen));
    delete screen;
    apps_->ReleasePhotos();
}

// ---- The photo pad.

TEST_F(MediaPhotoScreensTest, PhotoPadDeletesAPictureOnlyWhenNothingHoldsItOpen)
{
    ASSERT_NO_FATAL_FAILURE(InstallPrograms());
    WriteHost("HDD/Images/held.jpg", "jpeg");
    WriteHost("HDD/Images/free.jpg", "jpeg");
    apps_ = std::make_unique<CMediaAppsManager>();

    // Held open by another program: the delete fails and the picture is shown again.
    auto* held = Show(new MediaPhotoPadScreen(flow_, flow_, apps_.get(), QStringLiteral("\\HDD\\Images\\held.jpg")));
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::PhotoPad), 1);
    const std::string open = "copy 2334 " + std::to_string((std::string("\\HDD\\Images\\held.jpg").size() + 1) * 2) +
                             " 1 \\HDD\\Images\\held.jpg";
    ASSERT_TRUE(AwaitLine(CPhotoPadClient::kWindowName, open));
    SaveScreen(*held, QStringLiteral("MediaPhotoPadScreen"));
    {
        cvnHost::Ref<cvnHost::File> holder = cvnHost::OpenFile(u"\\HDD\\Images\\held.jpg", cvnHost::kAccessRead,
                                                               cvnHost::Disposition::OpenExisting,
                                                               cvnHost::Sharing::ReadWrite);
        ASSERT_TRUE(holder);
        AnswerBoxes({"btnYes", "btnOk"});
        Tap(held, "btnContextMenu");
        Choose("Delete");
    }
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?", "Failed: Sorry, cannot delete this file!"}));
    EXPECT_TRUE(std::filesystem::exists(Host("HDD/Images/held.jpg")));
    EXPECT_EQ(held->PicturePath(), QStringLiteral("\\HDD\\Images\\held.jpg"));
    EXPECT_FALSE(held->IsClosed());
    EXPECT_TRUE(AwaitLine(CPhotoPadClient::kWindowName, open, 2));
    // The screen's use of the photo pad ends once, however its layout goes.
    held->UnloadLayout();
    delete held;
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::PhotoPad), 0);

    // Free: deleted after the question, and the screen closes.
    asked_.clear();
    QPointer<MediaPhotoPadScreen> free =
        Show(new MediaPhotoPadScreen(flow_, flow_, apps_.get(), QStringLiteral("\\HDD\\Images\\free.jpg")));
    AnswerBoxes({"btnYes"});
    Tap(free, "btnContextMenu");
    Choose("Delete");
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?"}));
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/Images/free.jpg")));
    RunEvents();
    EXPECT_EQ(free, nullptr);
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::PhotoPad), 0);
}

// ---- The details, and the missing files of both screens.

TEST_F(MediaPhotoScreensTest, DetailsShowDurationAndSizeOnlyForSoundAndVideo)
{
    FakeUnitFormatter formatter;
    WriteHost("HDD/Images/tree_O1.jpg", std::string(2048, 'p'));
    WriteHost("HDD/Video/walk_T42.mp4", std::string(4096, 'v'));
    WriteHost("HDD/Audio/memo_T7.amr", std::string(512, 'a'));
    const struct {
        const char* path;
        bool timed;
        const char* format;
    } cases[] = {
        {"\\HDD\\Images\\tree_O1.jpg", false, ".jpg"},
        {"\\HDD\\Video\\walk_T42.mp4", true, ".mp4"},
        {"\\HDD\\Audio\\memo_T7.amr", true, ".amr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto* details = Show(new MediaDetailsScreen(flow_, flow_, QString::fromLatin1(c.path), nullptr));
        for (const char* row : {"fixtxtDuration", "txtDuration", "fixtxtSize", "txtSize"})
            EXPECT_EQ(Shown(details, row), c.timed) << row;
        EXPECT_TRUE(Text(details, "txtFormat").contains(QLatin1String(c.format), Qt::CaseInsensitive))
            << Text(details, "txtFormat").toStdString();
        EXPECT_FALSE(Text(details, "txtDate").isEmpty());
        EXPECT_FALSE(Text(details, "txtFile").isEmpty());
        EXPECT_FALSE(Shown(details, "btnContextMenu"));
        if (c.timed) {
            EXPECT_FALSE(Text(details, "txtSize").isEmpty());
            SaveScreen(*details, QStringLiteral("MediaDetailsScreen_video"));
        }
        // Without a screen to return to, the flow takes the way back.
        Tap(details, "btnBack");
        EXPECT_EQ(flow_->calls.back(), "OnMediaDetailsBackClicked");
        delete details;
    }
}

TEST_F(MediaPhotoScreensTest, DetailsGoBackToTheScreenTheyCameFromWithItsGrab)
{
    WriteHost("HDD/Images/lake.png", "png");
    auto* from = Show(new MediaPhotoViewScreen(flow_, flow_));
    QPixmap grab(240, 248);
    grab.fill(QColor(30, 120, 60));
    QPointer<MediaDetailsScreen> details =
        Show(new MediaDetailsScreen(flow_, flow_, QStringLiteral("\\HDD\\Images\\lake.png"), from));
    details->SetGrabImage(grab);
    details->SetGrabImage(QPixmap());
    from->hide();
    EXPECT_EQ(details->findChild<CvnIcon*>(QStringLiteral("icoGrabScr"))->image().toImage().pixelColor(5, 5),
              QColor(30, 120, 60));
    SaveScreen(*details, QStringLiteral("MediaDetailsScreen_picture"));
    Tap(details, "btnBack");
    RunEvents();
    EXPECT_EQ(details, nullptr);
    EXPECT_TRUE(from->isVisible());
    EXPECT_TRUE(flow_->calls.empty());
}

TEST_F(MediaPhotoScreensTest, AMissingFileWarnsAndTheScreenClosesItself)
{
    const struct {
        const char* name;
        std::function<TescaBaseScreen*()> make;
        const char* warning;
    } cases[] = {
        {"details", [this] { return new MediaDetailsScreen(flow_, flow_, QStringLiteral("\\HDD\\Video\\gone.mp4"), nullptr); },
         "Warning: This media file is not available!"},
        {"photo pad", [this] { return new MediaPhotoPadScreen(flow_, flow_, nullptr, QStringLiteral("\\HDD\\Images\\gone.jpg")); },
         "Warning: This Picture is not available!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        AnswerBoxes({"btnOk"});
        QPointer<TescaBaseScreen> screen = c.make();
        screens_.emplace_back(screen.data());
        screen->show();
        RunEvents();
        EXPECT_EQ(AskedTexts(), (std::vector<std::string>{c.warning}));
        // Closed, and gone when it deletes itself on closing.
        EXPECT_TRUE(screen == nullptr || (screen->IsClosed() && !screen->isVisible()));
    }
}

}  // namespace

#include "MediaPhotoScreensTest.moc"
