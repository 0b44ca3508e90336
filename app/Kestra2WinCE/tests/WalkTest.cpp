// A person's walk over the running program: the demo device written afresh, the program's own
// start-up in this process (offscreen, the shell's side answered here), the replayed drive, and
// then keys and taps at screen positions, each step waiting for the screen it should bring. Each
// screen reached is checked for its layout and its content and saved as a picture in
// screenshots/walk/. The steps are a table: a walk over more screens adds rows.
#include "AppScreen.h"
#include "ShellManager.h"
#include "TescaBaseScreen.h"
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnIpcSupport.h"
#include "testing/cvnHostTestRoot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

int RunKestra2WinCEProgram(int argc, char** argv);

namespace {

// The visible screens with a built layout, by layout name, in the order Qt keeps them.
std::vector<AppScreen*> ShownScreens()
{
    std::vector<AppScreen*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (AppScreen* screen : top->findChildren<AppScreen*>()) {
            if (screen->isVisible() && screen->IsLayoutLoaded() && !screen->LayoutName().isEmpty())
                shown.push_back(screen);
        }
        if (auto* screen = qobject_cast<AppScreen*>(top); screen != nullptr && screen->IsLayoutLoaded())
            shown.push_back(screen);
    }
    return shown;
}

std::set<std::string> ShownNames()
{
    std::set<std::string> names;
    for (AppScreen* screen : ShownScreens())
        names.insert(screen->LayoutName().toStdString());
    return names;
}

AppScreen* ShownScreen(const char* layout)
{
    for (AppScreen* screen : ShownScreens()) {
        if (screen->LayoutName() == QLatin1String(layout))
            return screen;
    }
    return nullptr;
}

// What a person sees of a screen: the texts of its visible widgets inside the window.
QStringList VisibleTexts(const QWidget* screen)
{
    QStringList texts;
    const QRect window = screen->window()->rect();
    for (QWidget* child : screen->findChildren<QWidget*>()) {
        if (!child->isVisible() || !window.intersects(QRect(child->mapTo(screen->window(), QPoint(0, 0)), child->size())))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            text = button->text();
        else if (auto* area = qobject_cast<QTextEdit*>(child))
            text = area->toPlainText();
        if (!text.trimmed().isEmpty())
            texts.append(text.trimmed());
    }
    return texts;
}

void Dump()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            std::printf("top %s %s %d,%d %dx%d\n", top->metaObject()->className(), qPrintable(top->objectName()),
                        top->x(), top->y(), top->width(), top->height());
    }
    if (QWidget* at = QApplication::widgetAt(QPoint(119, 244)))
        std::printf("at 119,244: %s %s in %s\n", at->metaObject()->className(), qPrintable(at->objectName()),
                    at->window()->metaObject()->className());
    for (AppScreen* screen : ShownScreens()) {
        const QRect r(screen->mapToGlobal(QPoint(0, 0)), screen->size());
        std::printf("screen %s (%s) %d,%d %dx%d\n", qPrintable(screen->LayoutName()), screen->metaObject()->className(),
                    r.x(), r.y(), r.width(), r.height());
        for (QWidget* child : screen->findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(child))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(child))
                text = button->text();
            const QPoint at = child->mapToGlobal(child->rect().center());
            if (!text.isEmpty() || qobject_cast<QAbstractButton*>(child) != nullptr)
                std::printf("   %s %s '%s' @%d,%d\n", child->metaObject()->className(), qPrintable(child->objectName()),
                            qPrintable(text.left(40)), at.x(), at.y());
        }
    }
    std::fflush(stdout);
}

// The person: keys and taps on the one window, each followed by a wait for the screens to
// change (bounded; a tap that changes nothing waits out the bound).
class Walker {
public:
    // A step that changes nothing waits this long; the screens it changes come much sooner.
    static constexpr int kChangeMs = 1500;

    static QWindow* Window()
    {
        AppLayout* host = AppLayout::Existing();
        return host != nullptr ? host->windowHandle() : nullptr;
    }
    static bool WaitForChange(const std::set<std::string>& before, int ms = kChangeMs)
    {
        return QTest::qWaitFor([&before] { return ShownNames() != before; }, ms);
    }
    // Waits for every screen the step names, whatever else shows beside it.
    static bool WaitFor(const char* layout, int ms = 4 * kChangeMs)
    {
        return QTest::qWaitFor([layout] { return ShownScreen(layout) != nullptr; }, ms);
    }
    static void Tap(QPoint at)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
        WaitForChange(before);
    }
    static void Key(Qt::Key key)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        QTest::keyClick(Window(), key);
        WaitForChange(before);
    }
    // Held as the device holds a key: repeated presses until the screens change (bounded).
    static void Hold(Qt::Key key)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        QTest::keyPress(Window(), key);
        for (int i = 0; i < 15 && ShownNames() == before; ++i) {
            QTest::qWait(100);
            QTest::simulateEvent(Window(), true, key, Qt::NoModifier, QString(), true);
        }
        QTest::keyRelease(Window(), key);
        WaitForChange(before);
    }
    // An alert of the drive (a fix, off course, proximity) is tapped away at its OK button.
    static void DismissAlerts()
    {
        for (int i = 0; i < 5; ++i) {
            AppScreen* box = ShownScreen("TescaMessageBox");
            QWidget* ok = box != nullptr ? box->findChild<QWidget*>(QStringLiteral("btnOk")) : nullptr;
            if (ok == nullptr || !ok->isVisible())
                return;
            Tap(ok->mapTo(box->window(), ok->rect().center()));
        }
    }
    // "MENU; T 40 160; F1; ESC": the steps of the issue's notation.
    static void Run(const std::string& script)
    {
        std::size_t at = 0;
        while (at < script.size()) {
            std::size_t end = script.find(';', at);
            if (end == std::string::npos)
                end = script.size();
            std::string word = script.substr(at, end - at);
            at = end + 1;
            while (!word.empty() && word.front() == ' ')
                word.erase(word.begin());
            if (word.empty())
                continue;
            int x = 0;
            int y = 0;
            if (std::sscanf(word.c_str(), "T %d %d", &x, &y) == 2)
                Tap(QPoint(x, y));
            else if (word == "MENU")
                Key(Qt::Key_Escape);
            else if (word == "HOLD")
                Hold(Qt::Key_Escape);
            else if (word == "ESC")
                Key(Qt::Key_Escape);
            else if (word == "F1")
                Key(Qt::Key_F1);
            else if (word == "RET")
                Key(Qt::Key_Return);
            else if (word == "OK")
                DismissAlerts();
            else
                ADD_FAILURE() << "unknown step word " << word;
        }
    }
};

// A step of the walk: from the map, what a person does, the screen it brings and a text that
// screen must show (null: any text). Taps are screen positions, keys the device's keys.
struct Step {
    const char* name;
    const char* script;
    const char* layout;
    const char* shows;
};

// Main menu cells: Map 41,60; Start 121,60; Tracks 201,60; Waypoints 41,159; Geocaches
// 121,159; Routes 201,159; Dashboard 41,260; POI 121,260; Tools 201,260. List rows from
// 100,95 on; an options menu's entries from 115,105 on, 51 apart.
const Step kSteps[] = {
    {"map", "", "MapRegularScreen", "Current Speed"},
    {"main-menu", "MENU", "MainMenuScreen", "Waypoints"},
    {"menu-start-track", "MENU; T 121 60", "TescaMessageBox", "Start New Track"},
    {"menu-tracks", "MENU; T 201 60", "TrackListScreen", "Tracks"},
    {"menu-waypoints", "MENU; T 41 159", "WptListScreen", "All-Nearest"},
    {"menu-geocaches", "MENU; T 121 159", "GeoCacheListScreen", "Geocaches"},
    {"menu-routes", "MENU; T 201 159", "RouteListScreen", "Routes"},
    {"menu-dashboard", "MENU; T 41 260", "DashboardRoadCompassScr", "Accuracy"},
    {"menu-poi", "MENU; T 121 260", "POICategoryListScreen", "Points of interest"},
    {"menu-tools", "MENU; T 201 260", "ToolsScreen", "Settings"},
    {"menu-map", "MENU; T 41 60", "MapRegularScreen", "Current Speed"},
    // One waypoint, track, route and geocache and their pages.
    {"waypoint", "MENU; T 41 159; T 100 95", "WptDetailScreen", "Location"},
    {"route", "MENU; T 201 159; T 100 95", "RouteDetailsScreen", "Vertical Profile"},
    {"geocache", "MENU; T 121 159; T 100 95", "GeocacheDetailsScreen", "Recent Logs"},
    // The lists' options menus.
    {"waypoints-options", "MENU; T 41 159; F1", "TescaContextMenu", "Add Waypoint"},
    {"tracks-options", "MENU; T 201 60; F1", "TescaContextMenu", "Options"},
    {"routes-options", "MENU; T 201 159; F1", "TescaContextMenu", "Options"},
    {"geocaches-options", "MENU; T 121 159; F1", "TescaContextMenu", "Options"},
    // The tools menu's entries, first page.
    {"tools-settings", "MENU; T 201 260; T 112 78", "SettingsScreen", "Brightness & Volume"},
};

// What the demo model cannot show yet, and why.
struct Unreached {
    const char* screen;
    const char* reason;
};
const Unreached kUnreached[] = {
    {"track details (map)", "the map's track types are not the store's yet: a track's details open from the list only"},
};

std::string PictureName(int number, const char* name)
{
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", number);
    return std::string(CVN_WALK_SCREENSHOTS) + "/" + prefix + name + ".png";
}

// Back to the map as a person gets there: alerts and questions answered, Escape until it shows.
bool BackToMap()
{
    for (int i = 0; i < 10; ++i) {
        Walker::DismissAlerts();
        if (AppScreen* box = ShownScreen("TescaMessageBox")) {
            for (const char* button : {"btnNo", "btnCancel", "btnClose"}) {
                QWidget* answer = box->findChild<QWidget*>(QLatin1String(button));
                if (answer != nullptr && answer->isVisible()) {
                    Walker::Tap(answer->mapTo(box->window(), answer->rect().center()));
                    break;
                }
            }
            continue;
        }
        const std::set<std::string> shown = ShownNames();
        if (shown.count("MainMenuScreen") != 0) {
            Walker::Tap(QPoint(41, 60));  // the menu's Map cell
            continue;
        }
        if (shown.count("MapRegularScreen") != 0 && shown.count("TescaContextMenu") == 0)
            return true;
        // A short Escape, and where a screen takes none (the lists) a held one.
        Walker::Key(Qt::Key_Escape);
        if (ShownNames() == shown)
            Walker::Hold(Qt::Key_Escape);
    }
    return false;
}

void Walk()
{
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return ShownScreen("MapRegularScreen") != nullptr && ShownScreen("StartupScreen") == nullptr; }, 60000))
        << "the start-up never reached the map";
    // The device's one window has the keys, as it has on the device.
    QWindow* window = Walker::Window();
    ASSERT_NE(window, nullptr);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    if (const char* script = std::getenv("CVN_WALK_SCRIPT")) {
        // Looking around by hand: the screens a script reaches, with their widgets.
        Walker::DismissAlerts();
        Walker::Run(script);
        Dump();
        return;
    }
    int number = 0;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        ++number;
        if (!BackToMap()) {
            ADD_FAILURE() << "the map does not come back; shown: " << ::testing::PrintToString(ShownNames());
            continue;
        }
        Walker::Run(step.script);
        if (!Walker::WaitFor(step.layout)) {
            // An alert of the drive may have come over the step: tapped away, the step once more.
            Walker::DismissAlerts();
            if (ShownScreen(step.layout) == nullptr) {
                BackToMap();
                Walker::Run(step.script);
            }
        }
        AppScreen* screen = ShownScreen(step.layout);
        const std::string picture = PictureName(number, step.name);
        AppLayout::Existing()->grab().save(QString::fromStdString(picture));
        if (screen == nullptr) {
            ADD_FAILURE() << step.layout << " does not show; shown: " << ::testing::PrintToString(ShownNames());
            continue;
        }
        const QStringList texts = VisibleTexts(screen);
        EXPECT_FALSE(texts.isEmpty()) << "an empty screen";
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QLatin1String("not available"), Qt::CaseInsensitive)) << text.toStdString();
        if (step.shows != nullptr) {
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&step](const QString& text) { return text.contains(QLatin1String(step.shows)); }))
                << "no \"" << step.shows << "\" among " << texts.join(QLatin1String(" | ")).toStdString();
        }
    }
    for (const Unreached& unreached : kUnreached)
        ::testing::Test::RecordProperty(unreached.screen, unreached.reason);
    EXPECT_TRUE(BackToMap());
    // No tap of the walk met the freeze guard.
    EXPECT_FALSE(std::filesystem::exists(cvnHost::DeviceRoot() + "/HDD/UI_freezes.log"));
}

class WalkTest : public cvnHostTesting::DeviceRootTest {
protected:
    // The demo device as the run command's build writes it.
    void WriteDemoDevice()
    {
        const int written = QProcess::execute(
            QStringLiteral(CVN_WRITE_DEMO_ROOT),
            {QString::fromStdString(root_), QStringLiteral(LAYOUT_KESTRA), QStringLiteral("--pictures"),
             QStringLiteral(STANDIN_PICTURES), QStringLiteral("--startup"), QStringLiteral(STARTUP_PICTURES),
             QStringLiteral("--language"), QStringLiteral(DEMO_LANGUAGE), QStringLiteral("--keyboard"),
             QStringLiteral(KESTRA2_KEYBOARD), QStringLiteral("BT_Bold.ttf=" CVN_DEMO_LATIN_FONT)});
        ASSERT_EQ(written, 0);
        // A tap the freeze guard takes is written down.
        WriteHost("HDD/FreezeLog.req", "");
        WriteHost("screen.json", R"({"screens": [{"name": "Device", "x": 0, "y": 0, "width": 240, "height": 320}]})");
    }
};

TEST_F(WalkTest, APersonReachesEveryScreenOfTheTable)
{
    ASSERT_NO_FATAL_FAILURE(WriteDemoDevice());
    QDir().mkpath(QStringLiteral(CVN_WALK_SCREENSHOTS));
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Host("screen.json")).c_str(), 1);
    ::setenv("QT_PLUGIN_PATH", CVN_PLUGIN_DIR, 1);
    ::setenv("FONTCONFIG_FILE", CVN_FONTS_CONF, 1);
    ::setenv(cvnHost::kDeviceSerialVariable, "0151DEMO0001", 1);
    // The shell's side: messages of this process only, every request to the shell taken.
    cvnIpcSetNamePrefix(cvnHost::ToUtf16("cvnWalk" + std::to_string(::getpid()) + "_"));
    ShellManager::singleton_t::Instance()->SetSender([](uint32_t, const void*, uint32_t) { return true; });

    // The walk starts inside the program's event loop, not inside a start-up step's events, and
    // ends it.
    static std::function<void()> arm;
    arm = [] {
        QTimer::singleShot(50, [] {
            if (QThread::currentThread()->loopLevel() == 0) {
                arm();
                return;
            }
            Walk();
            QCoreApplication::quit();
        });
    };
    qAddPreRoutine([] { arm(); });
    char name[] = "Kestra2WinCE";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(RunKestra2WinCEProgram(1, argv), 0);
}

}  // namespace
