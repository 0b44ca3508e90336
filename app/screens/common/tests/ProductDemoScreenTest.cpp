// The product demonstration on a manual clock: the pictures of the demo folder in turn every
// 5 seconds, the plain screen when there is nothing to show, the key that ends the show kept from
// the main menu, the tap that ends it reaching the widget below, the restart after two minutes
// without input, the main frame's and the tools menu's ways in, the power button, and the media
// player's form.
#include "ProductDemoScreen.h"

#include "AppEnvironment.h"
#include "FileUtils.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "TescaMainFrame.h"
#include "ToolsDemo.h"
#include "cvnCommonPopupFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

// The main menu: counts its showings, starts and the keys that reach it.
class MenuFlow : public UIFlowMngr {
    Q_OBJECT
public:
    static inline int shown = 0;
    static inline int starts = 0;
    static inline int presses = 0;
    static inline int releases = 0;
    static void Reset() { shown = starts = presses = releases = 0; }

    MenuFlow() { setFocusPolicy(Qt::StrongFocus); }
    void Start() override { ++starts; }
    Q_INVOKABLE void ShowMainScreen() { ++shown; }

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
    void keyReleaseEvent(QKeyEvent*) override { ++releases; }
};

QStringList g_played;
bool g_playerStarts = false;
bool Play(const QString& path)
{
    g_played.append(path);
    return g_playerStarts;
}

class ProductDemoScreenTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        MenuFlow::Reset();
        RegisterFlowFactory(QStringLiteral("MainMenuFlow"), [] { return new MenuFlow; });
        InstallProductDemo();
    }
    void TearDown() override
    {
        SetProductDemoMaker({});
        TescaMainFrame::SetProductDemoMaker({});
        SetPlayFileInMediaPlayer(nullptr);
        for (const QPointer<QWidget>& widget : owned_)
            delete widget.data();
        delete TescaMainFrame::FindProductDemoScreen();
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        ProductConfig::GetModelKind();
        MainFramePopupTest::TearDown();
    }
    static void UseModelKind(int kind)
    {
        ProductConfig::ResetForTest(kind);
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::GetModelKind();
    }
    template <typename T>
    T* Own(T* widget)
    {
        owned_.push_back(widget);
        return widget;
    }
    // A file below the demo folder ("/"-separated), as the device holds it.
    static void WriteDemoFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = HostPathOf(AppDirectory() + QStringLiteral("\\APP\\Demo\\") + relative);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void WritePicture(const QString& relative, QColor colour, QSize size = QSize(240, 320))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = HostPathOf(AppDirectory() + QStringLiteral("\\APP\\Demo\\") + relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(picture.save(path, "PNG"));
    }
    // The show as the main frame starts it.
    ProductDemoScreen* Start()
    {
        TescaMainFrame::StartProductDemo();
        auto* screen = qobject_cast<ProductDemoScreen*>(TescaMainFrame::FindProductDemoScreen());
        RunEvents();
        return screen;
    }
    static QColor Shown(ProductDemoScreen* screen) { return screen->grab().toImage().pixelColor(20, 20); }
    // What the plain widget paints at the screen's place.
    QImage Plain()
    {
        auto* plain = Own(new QWidget(host_));
        plain->setGeometry(0, 0, 240, 320);
        return plain->grab().toImage();
    }
    static void Key(QWidget* to, QEvent::Type type, int key = Qt::Key_Return, bool repeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(to, &event);
    }

    // Installed before the screens and their timers.
    cvnUICoreTesting::ManualUiClock clock_;
    std::vector<QPointer<QWidget>> owned_;
};

TEST_F(ProductDemoScreenTest, ThreePicturesTakeTurnsEveryFiveSeconds)
{
    // Sorted by path, the one in a folder below last.
    WritePicture(QStringLiteral("b.png"), Qt::green);
    WritePicture(QStringLiteral("a.png"), Qt::red);
    WritePicture(QStringLiteral("c/x.png"), Qt::blue);
    WriteDemoFile(QStringLiteral("notes.txt"), "not a picture");
    ProductDemoScreen* screen = Start();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parentWidget(), host_);
    EXPECT_EQ(screen->size(), QSize(240, 320));
    EXPECT_EQ(ProductDemoScreen::PictureCount(), 3);
    EXPECT_TRUE(screen->isVisible());
    struct Step {
        int advanceMs;
        int index;
        QColor colour;
    };
    const Step steps[] = {
        {0, 0, Qt::red}, {4999, 0, Qt::red}, {1, 1, Qt::green}, {5000, 2, Qt::blue}, {5000, 0, Qt::red}, {5000, 1, Qt::green},
    };
    for (const Step& step : steps) {
        clock_.Advance(step.advanceMs);
        EXPECT_EQ(screen->PictureIndex(), step.index);
        EXPECT_EQ(Shown(screen), step.colour) << step.index;
    }
    EXPECT_EQ(MenuFlow::shown, 0) << "the show runs over whatever was there";
}

TEST_F(ProductDemoScreenTest, NothingToShowKeepsTheFirstIndexAndPlainPainting)
{
    struct Case {
        const char* what;
        std::function<void()> write;
        int count;
    };
    const Case cases[] = {
        {"no pictures", [] {}, 1},
        {"a file that is no picture", [] { WriteDemoFile(QStringLiteral("broken.png"), "PNG? no"); }, 1},
        // Larger than the show takes on either side.
        {"an oversized picture", [] { WritePicture(QStringLiteral("huge.png"), Qt::red, QSize(3000, 8)); }, 1},
    };
    const QImage plain = Plain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(HostPathOf(AppDirectory() + QStringLiteral("\\APP\\Demo"))).removeRecursively();
        c.write();
        ProductDemoScreen* screen = Start();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ProductDemoScreen::PictureCount(), c.count);
        for (int step = 0; step < 3; ++step) {
            EXPECT_EQ(screen->PictureIndex(), 0);
            EXPECT_EQ(screen->grab().toImage(), plain);
            clock_.Advance(ProductDemoScreen::kSlideMs);
        }
        delete screen;
    }
}

TEST_F(ProductDemoScreenTest, KeyEndsTheShowUnseenByTheMainMenu)
{
    WritePicture(QStringLiteral("a.png"), Qt::red);
    ProductDemoScreen* screen = Start();
    ASSERT_NE(screen, nullptr);
    clock_.Advance(5000);
    auto* menu = qobject_cast<MenuFlow*>(FindFlow(QString(), QStringLiteral("Main_MainMenuFlow")));
    ASSERT_EQ(menu, nullptr) << "no menu before the show ends";

    // Pressed during the show: the menu comes back, but neither the press nor its release
    // (nor the press's repeats) act on it.
    Key(host_, QEvent::KeyPress);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(screen->IsSlideShowRunning());
    EXPECT_EQ(MenuFlow::shown, 1);
    menu = qobject_cast<MenuFlow*>(FindFlow(QString(), QStringLiteral("Main_MainMenuFlow")));
    ASSERT_NE(menu, nullptr);
    Key(menu, QEvent::KeyPress, Qt::Key_Return, true);
    Key(menu, QEvent::KeyRelease, Qt::Key_Return, true);
    Key(menu, QEvent::KeyRelease);
    EXPECT_EQ(MenuFlow::presses, 0);
    EXPECT_EQ(MenuFlow::releases, 0);
    // The next key is the menu's.
    Key(menu, QEvent::KeyPress);
    Key(menu, QEvent::KeyRelease);
    EXPECT_EQ(MenuFlow::presses, 1);
    EXPECT_EQ(MenuFlow::releases, 1);
    EXPECT_EQ(MenuFlow::shown, 1) << "a key while the show is off asks for no menu";

    // Two minutes after the last key the show starts again from its first picture.
    clock_.Advance(ProductDemoScreen::kRestartMs - 1);
    EXPECT_FALSE(screen->isVisible());
    clock_.Advance(1);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->PictureIndex(), 0);
    EXPECT_EQ(Shown(screen), QColor(Qt::red));
}

TEST_F(ProductDemoScreenTest, TapEndsTheShowAndReachesTheWidgetBelow)
{
    WritePicture(QStringLiteral("a.png"), Qt::red);
    auto* below = Own(new QPushButton(host_));
    below->setGeometry(0, 0, 240, 320);
    below->show();
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&clicks] { ++clicks; });
    ProductDemoScreen* screen = Start();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(host_->childAt(50, 50), screen);

    // On the show, the one widget there.
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    RunEvents();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(MenuFlow::shown, 1);
    EXPECT_EQ(clicks, 1);
    // And a key afterwards is no longer kept back.
    Key(below, QEvent::KeyPress);
    EXPECT_TRUE(screen->IsRestartPending());
}

TEST_F(ProductDemoScreenTest, ATapOnAnAlertOverTheShowActsOnTheAlertAlone)
{
    WritePicture(QStringLiteral("a.png"), Qt::red);
    // What lies under the show, where the alert's button is: the menu's cell it must not reach.
    auto* under = Own(new QPushButton(host_));
    under->setGeometry(0, 0, 240, 320);
    under->show();
    int underClicks = 0;
    QObject::connect(under, &QPushButton::clicked, [&underClicks] { ++underClicks; });
    ProductDemoScreen* screen = Start();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* what;
        bool closesOnPress;  // the alert goes at the press, and the release falls on what is below
    };
    for (const Case c : {Case{"closes on the click", false}, Case{"closes on the press", true}}) {
        SCOPED_TRACE(c.what);
        // The alert comes up over the running show.
        auto* ok = Own(new QPushButton(host_));
        ok->setGeometry(80, 200, 80, 40);
        ok->show();
        ok->raise();
        int okClicks = 0;
        const auto close = [&okClicks, ok] {
            ++okClicks;
            ok->hide();
        };
        if (c.closesOnPress)
            QObject::connect(ok, &QPushButton::pressed, close);
        else
            QObject::connect(ok, &QPushButton::clicked, close);
        ASSERT_EQ(host_->childAt(120, 220), ok);
        QTest::mouseClick(ok->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 220));
        RunEvents();
        EXPECT_EQ(okClicks, 1);
        EXPECT_FALSE(ok->isVisible());
        EXPECT_TRUE(screen->isVisible()) << "the show goes on";
        EXPECT_TRUE(screen->IsSlideShowRunning());
        EXPECT_EQ(MenuFlow::shown, 0);
        EXPECT_EQ(underClicks, 0);
        EXPECT_TRUE(screen->IsRestartPending()) << "the touch counts as the user's activity";
    }
    // The next tap is on the show: it ends it.
    QTest::mouseClick(screen->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 220));
    RunEvents();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(MenuFlow::shown, 1);
}

TEST_F(ProductDemoScreenTest, MainFrameToolsMenuAndPowerButtonDriveOneScreen)
{
    WritePicture(QStringLiteral("a.png"), Qt::red);
    EXPECT_FALSE(CloseDemoScreenOnPress()) << "no demo screen";
    // The tools menu's "Play Product Demo".
    StartProductDemo();
    auto* screen = qobject_cast<ProductDemoScreen*>(TescaMainFrame::FindProductDemoScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FindProductDemoScreen(), screen);
    EXPECT_TRUE(screen->isVisible());
    // Started again: the one screen, its show from the first picture.
    TescaMainFrame::StartProductDemo();
    EXPECT_EQ(host_->findChildren<ProductDemoScreen*>().size(), 1);

    // The power button while the show is on only ends it; then it does nothing here.
    EXPECT_TRUE(CloseDemoScreenOnPress());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(MenuFlow::shown, 1);
    EXPECT_FALSE(CloseDemoScreenOnPress());
    EXPECT_EQ(MenuFlow::shown, 1);
    EXPECT_TRUE(screen->IsRestartPending());

    // "Stop Product Demo": the screen goes, and with it the restart.
    QPointer<ProductDemoScreen> gone = screen;
    StopProductDemo();
    RunEvents();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(TescaMainFrame::FindProductDemoScreen(), nullptr);
}

// The demo device's root, as the run command starts the program on it: three slides of their own,
// each a picture with its texts, not a field of one colour.
TEST_F(ProductDemoScreenTest, TheDemoRootsThreeSlidesMakeTheShow)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral(CVN_WRITE_DEMO_ROOT),
                                {QString::fromStdString(root_), QStringLiteral(LAYOUT_KESTRA)}),
              0);
    ProductDemoScreen* screen = Start();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->PictureFiles().size(), 3);
    std::vector<QImage> seen;
    for (int step = 0; step < 3; ++step) {
        const QImage shown = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.size(), QSize(240, 320));
        // Colours of a drawn picture: a field with a band has two.
        std::set<QRgb> colours;
        for (int y = 0; y < shown.height(); y += 2) {
            for (int x = 0; x < shown.width(); x += 2)
                colours.insert(shown.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 200u) << "slide " << step;
        // The caption below the picture: light letters on the dark ground.
        int letters = 0;
        for (int y = 240; y < 320; ++y) {
            for (int x = 0; x < 240; ++x)
                letters += qGray(shown.pixel(x, y)) > 160 ? 1 : 0;
        }
        EXPECT_GT(letters, 300) << "slide " << step;
        seen.push_back(shown);
        clock_.Advance(ProductDemoScreen::kSlideMs);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}

TEST_F(ProductDemoScreenTest, WithMediaThePlayerShowsTheVideo)
{
    UseModelKind(0);
    SetPlayFileInMediaPlayer(&Play);
    for (bool starts : {false, true}) {
        SCOPED_TRACE(starts);
        g_played.clear();
        g_playerStarts = starts;
        MenuFlow::Reset();
        ProductDemoScreen* screen = Start();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->size(), QSize(0, 0));
        EXPECT_EQ(g_played, QStringList{AppDirectory() + QStringLiteral("\\APP\\DEMO.MP4")});
        EXPECT_EQ(MenuFlow::starts, starts ? 1 : 0);
        EXPECT_FALSE(screen->IsSlideShowRunning());
        // The player ends its own show: the power button leaves the brightness pop-up to open.
        EXPECT_FALSE(CloseDemoScreenOnPress());
        Key(host_, QEvent::KeyPress);
        EXPECT_TRUE(screen->IsRestartPending());
        delete screen;
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "ProductDemoScreenTest.moc"
