// The main menu over the layouts library: Start and Save following the provider, the dashboard
// icon from the common settings, the captions' fonts by language, model kind 3's grid, and taps
// reaching the owner flow; screenshots of the menu with and without a trip.
#include "MainMenuScreen.h"

#include "ControlsLanguage.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "IMainMenuProvider.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "UIResourceManager.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using cvnLayoutHostTesting::Find;
using cvnLayoutHostTesting::Shows;

// The flow's trip state, told at once on connecting and at every change.
class TripProvider : public QObject, public IMainMenuProvider {
    Q_OBJECT
public:
    bool ConnectTripStateChanged(QObject* receiver, const char* slot) override
    {
        if (!connect(this, SIGNAL(TripStateChanged(bool)), receiver, slot))
            return false;
        emit TripStateChanged(running);
        return true;
    }
    void Set(bool on)
    {
        running = on;
        emit TripStateChanged(on);
    }

    int Listeners() const { return receivers(SIGNAL(TripStateChanged(bool))); }

    bool running = false;

signals:
    void TripStateChanged(bool running);
};

// The slots of the main menu flow that the buttons reach, recorded by name.
class OwnerFlow : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
    int queries = 0;
    IMainMenuProvider* provider = nullptr;

    Q_INVOKABLE void QueryInterface(IMainMenuProviderPtr* answer)
    {
        ++queries;
        *answer = provider;
    }

public slots:
    void OnMainMenuBack() { calls.push_back("OnMainMenuBack"); }
    void OnMapsClick() { calls.push_back("OnMapsClick"); }
    void OnStart() { calls.push_back("OnStart"); }
    void OnStop() { calls.push_back("OnStop"); }
    void OnTracksClick() { calls.push_back("OnTracksClick"); }
    void OnWayPointsClick() { calls.push_back("OnWayPointsClick"); }
    void OnGeocachesClick() { calls.push_back("OnGeocachesClick"); }
    void OnRoutesClick() { calls.push_back("OnRoutesClick"); }
    void OnDashboardClick() { calls.push_back("OnDashboardClick"); }
    void OnAddressBookClick() { calls.push_back("OnAddressBookClick"); }
    void OnCameraClick() { calls.push_back("OnCameraClick"); }
    void OnPOIClick() { calls.push_back("OnPOIClick"); }
    void OnToolsClick() { calls.push_back("OnToolsClick"); }
    void OnContextMenuClick() { calls.push_back("OnContextMenuClick"); }
};

// What the resource manager paints behind every screen, so that screenshots show no stale pixels.
const QPixmap* g_background = nullptr;
const QPixmap* Background() { return g_background; }

class NoScreenSize : public IUIScreenInfo {
public:
    bool ConnectScreenSizeChanged(QObject*, const char*) override { return false; }
};

// Model kinds: 0 touch screen, 1 this system's keypad, 3 the keypad with the fixed grid.
constexpr int kTouch = 0;
constexpr int kKeypad = 1;
constexpr int kGrid = 3;

class MainMenuScreenTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        CorvanaControls::ControlsLanguage::Destroy();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        flow_.provider = &provider_;
        g_background = &background_;
        TescaBaseScreen::SetBackgroundSource(&Background);
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
    }

    void TearDown() override
    {
        delete screen_;
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
        UIResourceManager::Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TescaBaseScreen::SetBackgroundSource(nullptr);
        g_background = nullptr;
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        // The keypad models switched it on for the whole process.
        CorvanaControls::SetKeypadNavigation(false);
        CorvanaControls::ControlsLanguage::Destroy();
        LayoutHostTest::TearDown();
    }

    // The model's configuration (its keypad flag included) applies before the screen is made.
    MainMenuScreen* Open(int modelKind)
    {
        delete screen_;
        flow_.calls.clear();
        flow_.queries = 0;
        ProductConfig::ResetForTest(modelKind);
        EXPECT_EQ(ProductConfig::GetModelKind(), modelKind);
        screen_ = new MainMenuScreen(&flow_, host_);
        screen_->resize(240, 320);
        screen_->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen_->IsLayoutLoaded());
        return screen_;
    }

    // The language of the translation file, as the settings screen switches it.
    void UseLanguage(const char* file)
    {
        if (UIResourceManager::Instance() == nullptr) {
            std::filesystem::create_directories(Host("App/Lang"));
            for (const QString& qm : QDir(QStringLiteral(MAIN_MENU_LANGUAGES)).entryList({QStringLiteral("*.qm")})) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(MAIN_MENU_LANGUAGES "/") + qm,
                                        QString::fromStdString(Host("App/Lang/" + qm.toLower().toStdString()))));
            }
            UIResourceManager::Create(QStringLiteral("\\App\\ImagesCommon.bin"), QStringLiteral("\\App\\Layouts\\"),
                                      QStringLiteral("\\App\\BT_Bold.ini"), QStringLiteral("\\App\\Backgrounds\\"),
                                      QStringLiteral("\\App\\Lang\\"), true, &screenSize_);
        }
        ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QString::fromLatin1(file)));
        // The language change reaches the screens through the event queue.
        QCoreApplication::processEvents();
    }

    template <typename T = QWidget>
    T* Child(const char* name) const
    {
        T* child = Find<T>(screen_, name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    bool Shown(const char* name) const
    {
        const QWidget* child = Child(name);
        return child != nullptr && child->isVisible();
    }
    int Size(const char* caption) const
    {
        const auto* box = Child<CvnTextBox>(caption);
        return box != nullptr ? box->fontPixelSize() : -1;
    }
    static std::string Focused()
    {
        const QWidget* widget = QApplication::focusWidget();
        return widget != nullptr ? widget->objectName().toStdString() : std::string("(none)");
    }
    // As the keypad sends it: to the widget with the focus.
    void Key(int key)
    {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : screen_;
        QTest::keyPress(target, static_cast<Qt::Key>(key));
        QTest::keyRelease(target, static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
    }
    void Tap(const char* name)
    {
        auto* button = Child(name);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    void Screenshot(const char* state)
    {
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/MainMenuScreen_%1.png").arg(QLatin1String(state));
        EXPECT_TRUE(screen_->grab().save(path, "PNG")) << path.toStdString();
    }

    const QPixmap background_ = cvnWidgetTesting::Solid(QSize(240, 320), QColor(20, 40, 70));
    TripProvider provider_;
    OwnerFlow flow_;
    NoScreenSize screenSize_;
    QPointer<MainMenuScreen> screen_;
};

TEST_F(MainMenuScreenTest, StartOrSaveFollowsTheTripFromTheFirstShow)
{
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        provider_.running = recording;
        Open(kKeypad);
        EXPECT_EQ(flow_.queries, 1);
        // Exactly one of the two, and its caption, from the provider's first answer on.
        EXPECT_EQ(Shown("btnStart"), !recording);
        EXPECT_EQ(Shown("label"), !recording);
        EXPECT_EQ(Shown("btnStop"), recording);
        EXPECT_EQ(Shown("label_8"), recording);
        EXPECT_EQ(Child<CvnTextBox>("label_8")->content(), QStringLiteral("Save"));
        Screenshot(recording ? "recording" : "normal");

        provider_.Set(!recording);
        EXPECT_EQ(Shown("btnStart"), recording);
        EXPECT_EQ(Shown("label"), recording);
        EXPECT_EQ(Shown("btnStop"), !recording);
        EXPECT_EQ(Shown("label_8"), !recording);
    }

    // A new layout asks the provider again, and again shows its state at once.
    provider_.running = true;
    screen_->UnloadLayout();
    screen_->EnsureLayout();
    QCoreApplication::processEvents();
    EXPECT_EQ(flow_.queries, 2);
    EXPECT_EQ(provider_.Listeners(), 1);
    EXPECT_TRUE(Shown("btnStop"));
    EXPECT_FALSE(Shown("btnStart"));

    // Model kind 3 asks for no provider: the layout's buttons stay as they are.
    Open(kGrid);
    EXPECT_EQ(flow_.queries, 0);
    EXPECT_TRUE(Shown("btnStart"));
    EXPECT_TRUE(Shown("btnStop"));
}

TEST_F(MainMenuScreenTest, DashboardIconShowsTheSettingsPageAndKeepsItForOtherValues)
{
    const char* const roadCompass = ":/Icons/i_DashMenu_RoadCompass.mif";
    const struct {
        int model;
        int position;
        const char* picture;  // what the icon shows after the menu was shown with position 0 first
    } cases[] = {
        {kKeypad, 1, ":/Icons/i_DashMenu_Compass.mif"},
        {kKeypad, 2, ":/Icons/i_DashMenu_Dashboard.mif"},
        {kKeypad, 3, ":/Icons/i_DashMenu_Profiles.mif"},
        {kKeypad, 4, ":/Icons/i_DashMenu_Satellite.mif"},
        {kKeypad, 5, ":/Icons/i_DashMenu_DataFieldsOnly.mif"},
        {kKeypad, 6, ":/Icons/i_DashMenu_StripCompass.mif"},
        {kKeypad, 7, ":/Icons/i_DashMenu_Barometer.mif"},
        {kKeypad, 8, ":/Icons/i_DashMenu_Altimeter.mif"},
        {kKeypad, 9, roadCompass},
        {kKeypad, 100, roadCompass},
        {kKeypad, -1, roadCompass},
        // Shown again also on touch models, where the button itself is hidden.
        {kTouch, 6, ":/Icons/i_DashMenu_StripCompass.mif"},
    };
    // The test's own reference keeps the settings object while screens come and go.
    GetSettingsRef();
    ICommonSettings* settings = GetCommonSettings();
    ASSERT_NE(settings, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " position " << c.position);
        settings->SetDashIconPos(0);
        Open(c.model);
        auto* icon = Child<CvnIcon>("iconDashboard");
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(Shows(icon->image(), roadCompass));
        settings->SetDashIconPos(c.position);
        screen_->hide();
        screen_->show();
        QCoreApplication::processEvents();
        // The stand-in set may lack a picture: then the icon is as empty as the picture.
        EXPECT_EQ(icon->image().toImage(), QPixmap(QLatin1String(c.picture)).toImage());
        if (c.picture != roadCompass) {
            EXPECT_FALSE(Shows(icon->image(), roadCompass));
        }
    }

    // Model kind 3 keeps the layout's picture whatever the setting says.
    settings->SetDashIconPos(4);
    Open(kGrid);
    EXPECT_TRUE(Shows(Child<CvnIcon>("iconDashboard")->image(), ":/Icons/i_MainMenu_Dashboard.mif"));
}

TEST_F(MainMenuScreenTest, KeypadCaptionSizesFollowTheLanguage)
{
    const QString defaultFamily = QApplication::font().family();
    const struct {
        const char* language;
        int model;
        int waypoints;  // label_2
        int map;        // label_4
        int dashboard;  // labelDashBoard
    } cases[] = {
        {"mainmenu_es_mx.qm", kKeypad, 10, 14, 10},
        // Spanish without "(MX)" keeps the sizes and gets the bold default font instead.
        {"mainmenu_es.qm", kKeypad, 14, 14, 14},
        {"mainmenu_fr.qm", kKeypad, 14, 14, 10},
        {"mainmenu_el.qm", kKeypad, 10, 10, 10},
        {"mainmenu_bs.qm", kKeypad, 12, 14, 14},
        {"mainmenu_ru.qm", kKeypad, 10, 14, 10},
        // Neither touch models nor model kind 3 change them.
        {"mainmenu_es_mx.qm", kTouch, 14, 14, 14},
        {"mainmenu_es_mx.qm", kGrid, 14, 14, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " model " << c.model);
        UseLanguage(c.language);
        Open(c.model);
        EXPECT_EQ(Size("label_2"), c.waypoints);
        EXPECT_EQ(Size("label_4"), c.map);
        EXPECT_EQ(Size("labelDashBoard"), c.dashboard);
        if (std::string(c.language) == "mainmenu_es.qm") {
            for (const char* caption : {"label", "label_3", "labelPoi", "labelTools", "label_2", "labelDashBoard"}) {
                const QFont font = Child<CvnTextBox>(caption)->font();
                EXPECT_EQ(font.family(), defaultFamily) << caption;
                EXPECT_TRUE(font.bold()) << caption;
                EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias) << caption;
            }
        }
    }
}

TEST_F(MainMenuScreenTest, ALanguageChangeGivesTheCaptionsItsFont)
{
    Open(kTouch);
    auto* dashboard = Child<CvnTextBox>("labelDashBoard");
    ASSERT_NE(dashboard, nullptr);
    const QFont layoutFont = dashboard->font();

    const struct {
        const char* language;
        const char* family;
        bool bold;
        int pixels;
    } cases[] = {
        {"mainmenu_ja.qm", "MS UI Gothic", false, 16},
        {"mainmenu_fr.qm", "Arial", true, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        for (const char* caption : {"label", "label_2", "label_3", "label_4", "label_5", "label_6", "label_8"}) {
            const auto* box = Child<CvnTextBox>(caption);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->font().family(), QLatin1String(c.family)) << caption;
            EXPECT_EQ(box->font().bold(), c.bold) << caption;
            EXPECT_EQ(box->fontPixelSize(), c.pixels) << caption;
            EXPECT_TRUE(box->font().styleStrategy() & QFont::PreferAntialias) << caption;
        }
        // Captions outside the list keep the layout's font.
        EXPECT_EQ(dashboard->font(), layoutFont);
    }

    // On a keypad the keypad sizes follow the language's font.
    Open(kKeypad);
    UseLanguage("mainmenu_es_mx.qm");
    EXPECT_EQ(Size("label_2"), 10);
    EXPECT_EQ(Size("label_4"), 14);
    EXPECT_EQ(Size("labelDashBoard"), 10);
    EXPECT_EQ(Size("label"), 14);
    EXPECT_EQ(Child<CvnTextBox>("label")->font().family(), QStringLiteral("Arial"));
}

TEST_F(MainMenuScreenTest, ModelKind3MovesThroughItsGrid)
{
    Open(kGrid);
    // The menu opens on Map.
    EXPECT_EQ(Focused(), "btnMaps");
    const struct {
        const char* from;
        int key;
        const char* to;
    } cases[] = {
        // Tools closes both columns: across it stays.
        {"btnSettings", Qt::Key_Left, "btnSettings"},
        {"btnSettings", Qt::Key_Right, "btnSettings"},
        {"btnSettings", Qt::Key_Down, "btnGC"},
        {"btnGC", Qt::Key_Up, "btnSettings"},
        {"btnGC", Qt::Key_Right, "btnDashboard"},
        {"btnGC", Qt::Key_Down, "btnWaypoints"},
        {"btnMaps", Qt::Key_Left, "btnWaypoints"},
        {"btnMaps", Qt::Key_Up, "btnDashboard"},
        {"btnMaps", Qt::Key_Down, "btnSettings"},
        {"btnDashboard", Qt::Key_Left, "btnGC"},
        // Not in the grid: it counts as the first cell.
        {"btnPOI", Qt::Key_Right, "btnDashboard"},
        {"btnPOI", Qt::Key_Down, "btnWaypoints"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        screen_->SetFocusedWidget(Child(c.from));
        ASSERT_EQ(Focused(), c.from);
        Key(c.key);
        EXPECT_EQ(Focused(), c.to);
        QWidget* remembered = nullptr;
        screen_->GetFocusedWidget(&remembered);
        EXPECT_EQ(remembered, Child(c.to));
    }

    // Other keys are the base's: Return clicks the focused button.
    screen_->SetFocusedWidget(Child("btnGC"));
    Key(Qt::Key_Return);
    EXPECT_EQ(flow_.calls, std::vector<std::string>{"OnGeocachesClick"});

    // Model kind 1 moves by the base's nearest-neighbour search instead.
    Open(kKeypad);
    screen_->SetFocusedWidget(Child("btnSettings"));
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), "btnPOI");
}

TEST_F(MainMenuScreenTest, TapsReachTheOwnerFlowsSlots)
{
    const struct {
        int model;
        bool recording;
        const char* button;
        const char* slot;  // null: the button is hidden
    } cases[] = {
        {kTouch, false, "btnMaps", "OnMapsClick"},
        {kTouch, false, "btnStart", "OnStart"},
        {kTouch, true, "btnStop", "OnStop"},
        {kTouch, false, "btnTracks", "OnTracksClick"},
        {kTouch, false, "btnWaypoints", "OnWayPointsClick"},
        {kTouch, false, "btnGC", "OnGeocachesClick"},
        {kTouch, false, "btnRoutes", "OnRoutesClick"},
        {kTouch, false, "btnAddress", "OnAddressBookClick"},
        {kTouch, false, "btnCamera", "OnCameraClick"},
        {kTouch, false, "btnPOI", "OnPOIClick"},
        {kTouch, false, "btnBack", "OnMainMenuBack"},
        {kTouch, false, "btnTools", "OnToolsClick"},
        {kTouch, false, "btnContextMenu", "OnContextMenuClick"},
        {kTouch, false, "btnDashboard", nullptr},
        {kTouch, false, "btnSettings", nullptr},
        // On a keypad Map leaves the menu back to the map.
        {kKeypad, false, "btnMaps", "OnMainMenuBack"},
        {kKeypad, true, "btnStop", "OnStop"},
        {kKeypad, false, "btnWaypoints", "OnWayPointsClick"},
        {kKeypad, false, "btnDashboard", "OnDashboardClick"},
        {kKeypad, false, "btnPOI", "OnPOIClick"},
        {kKeypad, false, "btnSettings", "OnToolsClick"},
        {kKeypad, false, "btnAddress", nullptr},
        {kKeypad, false, "btnCamera", nullptr},
        {kKeypad, false, "btnBack", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " " << c.button);
        provider_.running = c.recording;
        Open(c.model);
        if (c.slot == nullptr) {
            EXPECT_FALSE(Shown(c.button));
            continue;
        }
        ASSERT_TRUE(Shown(c.button));
        Tap(c.button);
        EXPECT_EQ(flow_.calls, std::vector<std::string>{c.slot});
    }

    // Touch models hide the dashboard and tools buttons with their captions; keypads the
    // address book and media with theirs, and the bottom bar.
    Open(kTouch);
    EXPECT_FALSE(Shown("labelDashBoard"));
    EXPECT_FALSE(Shown("labelTools"));
    EXPECT_TRUE(Shown("labelAddress"));
    EXPECT_TRUE(Shown("statusBar"));
    Open(kKeypad);
    EXPECT_FALSE(Shown("labelAddress"));
    EXPECT_FALSE(Shown("labelMedia"));
    EXPECT_TRUE(Shown("labelDashBoard"));
    EXPECT_FALSE(Shown("statusBar"));
    // The hidden bar's Tools still opens the tools menu; its Back is not connected.
    Child<CvnPushButton>("btnTools")->click();
    Child<CvnPushButton>("btnBack")->click();
    EXPECT_EQ(flow_.calls, std::vector<std::string>{"OnToolsClick"});
}

}  // namespace

#include "MainMenuScreenTest.moc"
