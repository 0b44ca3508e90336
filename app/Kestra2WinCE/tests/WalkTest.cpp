// A person's walk over the running program: the demo device written afresh, the program's own
// start-up in this process (offscreen, the shell's side answered here), the replayed drive, and
// then keys and taps at screen positions, each step waiting for the screen it should bring. Each
// screen reached is checked for its layout and its content and saved as a picture in
// screenshots/walk/. The steps are a table: a walk over more screens adds rows. To find a new
// row's positions, CVN_WALK_SCRIPT="MENU; T 41 159|MENU; F1" runs those scripts instead and
// prints the screens they reach with their widgets.
#include "AppScreen.h"
#include "BaseMapPopUp.h"
#include "CvnMapViewProvider.h"
#include "cvnMapQuickInfo.h"
#include "DemoAddresses.h"
#include "DemoGeocaches.h"
#include "DemoPlaces.h"
#include "HarmonicStations.h"
#include "DemoRoot.h"
#include "DemoSkin.h"
#include "GeoCacheListItem.h"
#include "GeoCacheListScreen.h"
#include "IRoute.h"
#include "IMapViewProvider.h"
#include "MapBaseScreen.h"
#include "MapDrawInterface.h"
#include "PickResults.h"
#include "CoordinateConversions.h"
#include "MapUserLayerItems.h"
#include "UgdsApi.h"
#include "UgdsObjects.h"
#include "UgdsTrackFormat.h"
#include "MapServiceLinks.h"
#include "POIListItem.h"
#include "POIListScreen.h"
#include "PlaceDatabases.h"
#include "POIVisibilityFilter.h"
#include "PointInfo.h"
#include "ProductDemoScreen.h"
#include "QueryRun.h"
#include "SearchLocation.h"
#include "SearchNearByDataProvider.h"
#include "SearchNearbyFlowMngr.h"
#include "SearchNearbyScreens.h"
#include "TownMapSet.h"
#include "TurnListScreen.h"
#include "SettingsMemoryWorker.h"
#include "ShellManager.h"
#include "StorageUsage.h"
#include "TescaBaseScreen.h"
#include "TescaWindowMessages.h"
#include "UIFlowMngr.h"
#include "UgdsManager.h"
#include "DateTimeServices.h"
#include "GeocacheInterfaces.h"
#include "UdoBases.h"
#include "UiHelpers.h"
#include "GuidanceAlarms.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCurrentManeuver.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnHostPrograms.h"
#include "cvnHostTasks.h"
#include "cvnIpcSupport.h"
#include "cvnShellMsgs.h"
#include "CvnIcon.h"
#include "CvnHorizontalSlider.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "ContextMenuItem.h"
#include "TescaContextMenu.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnInputWidget.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnSimpleGraphView.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnHostInputHooks.h"
#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostHangReport.h"
#include "testing/cvnHostPeerProcess.h"

#include <signal.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QRegularExpression>
#include <QScrollBar>
#include <QResource>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <GeographicLib/Geodesic.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// The one-line labels whose drawn text runs past their box: cut inside a word, or into the
// widget beside them. Word-wrapped and fitted labels lay their text out themselves.
QStringList CutTexts(const QWidget* screen)
{
    QStringList cut;
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisible() || text.isEmpty() || label->wordWrap() || label->hasScaledContents() ||
            Qt::mightBeRichText(text))
            continue;
        const int room = label->contentsRect().width() - std::max(0, label->indent());
        if (label->fontMetrics().horizontalAdvance(text) > room + 1)
            cut.append(label->objectName() + QLatin1String(": ") + text);
    }
    return cut;
}

// The labels whose drawn text another label's text covers (a caption run into its value), or
// whose text reaches past the right edge of a widget around them (a list's row under its scroll
// bar). The text's own box may hold it: what counts is where it is drawn.
QStringList TextsDrawnOver(const QWidget* screen)
{
    const auto drawn = [](const QLabel* label) {
        const QRect box = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        return label->wordWrap() ? metrics.boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text())
                                 : QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                                       QSize(metrics.horizontalAdvance(label->text()), metrics.height()), box);
    };
    // On the screen as it stands: rows scrolled out of a list's view are not read.
    const auto shown = [](const QLabel* label) {
        return label->isVisible() && !label->visibleRegion().isEmpty() && !label->text().trimmed().isEmpty() &&
               !label->hasScaledContents() && !Qt::mightBeRichText(label->text());
    };
    QStringList over;
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (!shown(label))
            continue;
        const QRect text = drawn(label).translated(label->pos());
        for (QLabel* other : label->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // A shadow under its text carries the same words.
            if (other != label && shown(other) && other->text() != label->text() &&
                text.intersects(drawn(other).translated(other->pos())))
                over.append(label->objectName() + QLatin1String(" over ") + other->objectName() + QLatin1String(": ") +
                            label->text());
        }
        const int right = label->mapTo(screen, QPoint(drawn(label).right(), 0)).x();
        for (const QWidget* up = label->parentWidget(); up != nullptr && up != screen->parentWidget(); up = up->parentWidget()) {
            if (right > up->mapTo(screen, QPoint(up->width() - 1, 0)).x()) {
                over.append(label->objectName() + QLatin1String(" under the edge of ") + up->objectName() +
                            QLatin1String(": ") + label->text());
                break;
            }
        }
    }
    return over;
}

// The share of the rectangle's pixels that are not near black.
double LitShare(const QImage& image, const QRect& rect)
{
    int lit = 0;
    int all = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y) {
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            ++all;
            if (qGray(image.pixel(x, y)) > 24)
                ++lit;
        }
    }
    return all == 0 ? 0.0 : double(lit) / all;
}

// Pixels of the shot in the RGB 565 colour, inside rect.
// The road route's line colour of the demo's user-data skin.
constexpr uint16_t kRouteLineInk = (0x31 >> 3) << 11 | (0x61 >> 2) << 5 | 0xE7 >> 3;

int InkPixels(const QImage& image, const QRect& rect, uint16_t ink)
{
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y) {
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            found += ((qRed(p) >> 3) << 11 | (qGreen(p) >> 2) << 5 | qBlue(p) >> 3) == ink ? 1 : 0;
        }
    }
    return found;
}

void Dump()
{
    if (AppLayout* host = AppLayout::Existing()) {
        for (QWidget* w : host->findChildren<QWidget*>()) {
            if (w->isVisible() && w->parentWidget() != nullptr && qobject_cast<AppScreen*>(w) != nullptr &&
                qobject_cast<AppScreen*>(w)->LayoutName().isEmpty() && w->width() > 200)
                std::printf("unnamed %s %s %dx%d\n", w->metaObject()->className(), qPrintable(w->objectName()), w->width(), w->height());
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            std::printf("top %s %s %d,%d %dx%d\n", top->metaObject()->className(), qPrintable(top->objectName()),
                        top->x(), top->y(), top->width(), top->height());
    }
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
            else if (auto* area = qobject_cast<QTextEdit*>(child))
                text = area->toPlainText();
            const QPoint at = child->mapToGlobal(child->rect().center());
            if ((!text.isEmpty() || qobject_cast<QAbstractButton*>(child) != nullptr) && at.y() >= 0 && at.y() < 330)
                std::printf("   %s %s '%s' @%d,%d\n", child->metaObject()->className(), qPrintable(child->objectName()),
                            qPrintable(text.left(40)), at.x(), at.y());
        }
    }
    std::fflush(stdout);
}

int ListRows(const QWidget* screen);
bool ChooseInDropDown(const char* box, const QString& entry);
// Where the shown painted geocache list draws the row of that name, drawn into view; (-1, -1)
// for none.
QPoint PaintedRowAt(const QString& name);

// The person: keys and taps on the one window, each followed by a wait for the screens to
// change (bounded; a tap that changes nothing waits out the bound).
class Walker {
public:
    // A step that changes nothing waits this long; the screens it changes come much sooner.
    static constexpr int kChangeMs = 1500;
    // How long a key or named widget the script taps next may take to show: a keyboard's first
    // opening loads its library, which under a loaded machine's sanitizers takes seconds.
    static constexpr int kShowMs = 20 * kChangeMs;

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
    // A tap or key whose handling asks a question in place (a message box running its own
    // loop) leaves the walk below that loop, where it cannot answer: the question would stay
    // for the box's whole time. Still open after a while, it is answered as by a person who did
    // not mean to ask it (No, Cancel, else OK), and noted as a failure.
    static inline int pressing = 0;         // presses and keys under way
    static inline QElapsedTimer pressedAt;  // since the outermost of them began
    static inline int scripted = 0;         // scripts run inside a screen's own loop
    struct Pressing {
        Pressing()
        {
            if (pressing++ == 0)
                pressedAt.start();
        }
        ~Pressing() { --pressing; }
        Pressing(const Pressing&) = delete;
        Pressing& operator=(const Pressing&) = delete;
    };
    static void AnswerQuestionLeftOpen()
    {
        if (pressing == 0 || scripted > 0 || pressedAt.elapsed() < 5 * kChangeMs)
            return;
        AppScreen* box = ShownScreen("TescaMessageBox");
        if (box == nullptr)
            return;
        const auto* text = box->findChild<QTextEdit*>(QStringLiteral("txtMessage"));
        for (const char* name : {"btnNo", "btnCancel", "btnOk", "btnClose"}) {
            QWidget* answer = box->findChild<QWidget*>(QLatin1String(name));
            if (answer == nullptr || !answer->isVisible())
                continue;
            ADD_FAILURE() << "a tap or key asked \"" << (text != nullptr ? text->toPlainText().toStdString() : std::string())
                          << "\" in place; answered " << name << "; shown: " << ::testing::PrintToString(ShownNames());
            pressedAt.restart();
            // At the button itself: the window is still inside the press that asked.
            QTest::mouseClick(answer, Qt::LeftButton, Qt::NoModifier, answer->rect().center());
            return;
        }
    }
    static void Tap(QPoint at)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        {
            const Pressing pressed;
            QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
        }
        WaitForChange(before);
    }
    // Three quick taps at one place (a service menu's door), then the wait for a change.
    static void TripleTap(QPoint at)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        for (int i = 0; i < 3; ++i) {
            {
                const Pressing pressed;
                QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
            }
            QTest::qWait(60);
        }
        WaitForChange(before);
    }
    static void Key(Qt::Key key, int ms = kChangeMs)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        {
            const Pressing pressed;
            QTest::keyClick(Window(), key);
        }
        WaitForChange(before, ms);
    }
    // The visible widget inside the window that shows this text; null for none.
    static QWidget* Showing(const QString& text)
    {
        AppLayout* host = AppLayout::Existing();
        if (host == nullptr)
            return nullptr;
        const QRect window = host->rect().adjusted(0, 28, 0, 0);  // below the title bar
        QWidget* found = nullptr;
        for (QWidget* child : host->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(child);
            if (label == nullptr || !label->isVisible() || label->text() != text)
                continue;
            // Where a list or menu clips it, only what shows of it counts.
            const QPoint centre = label->mapTo(host, label->rect().center());
            if (window.contains(centre) && label->visibleRegion().contains(label->rect().center()))
                found = label;  // the last one: the topmost of the screens that show it
        }
        return found;
    }
    // An entry that only some states of the program list (a route's, while it runs): picked
    // when the list has it.
    static bool PickIfThere(const QString& text)
    {
        for (int i = 0; i < 24 && Showing(text) == nullptr; ++i)
            Drag(QPoint(120, 280), QPoint(120, 130));
        if (Showing(text) == nullptr)
            return false;
        Pick(text);
        return true;
    }
    // A list entry a person reads and taps: the list drawn up a little at a time until the
    // entry shows, then a tap on it.
    static void Pick(const QString& text)
    {
        for (int i = 0; i < 24 && Showing(text) == nullptr; ++i) {
            DismissAlerts();
            Drag(QPoint(120, 280), QPoint(120, 130));
        }
        DismissAlerts();
        // The list settles first: a tap on a moving list only stops it.
        QPoint at(-1, -1);
        for (int i = 0; i < 20; ++i) {
            QWidget* entry = Showing(text);
            const QPoint now = entry != nullptr ? entry->mapTo(AppLayout::Existing(), entry->rect().center()) : QPoint(-1, -1);
            if (now == at)
                break;
            at = now;
            QTest::qWait(50);
        }
        if (Showing(text) == nullptr) {
            ADD_FAILURE() << "no entry \"" << text.toStdString() << "\" shows";
            return;
        }
        const std::set<std::string> before = ShownNames();
        Tap(at);
        // A person taps once more where the first tap only stopped the list.
        if (ShownNames() == before && Showing(text) != nullptr)
            Tap(Showing(text)->mapTo(AppLayout::Existing(), Showing(text)->rect().center()));
    }
    // A painted list's row reading so (its name), drawn into view, then a tap on its name.
    static void TapRowNamed(const QString& name)
    {
        DismissAlerts();
        const QPoint at = PaintedRowAt(name);
        if (at.x() < 0) {
            ADD_FAILURE() << "no row \"" << name.toStdString() << "\" in the list";
            return;
        }
        Tap(at);
    }
    // A slow drag: the list follows the finger and does not fling.
    static void Drag(QPoint from, QPoint to)
    {
        const Pressing pressed;
        QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i) {
            QTest::qWait(20);
            QTest::mouseMove(Window(), from + (to - from) * i / 10);
        }
        // Held still before the lift: no speed is left for a fling, and the list has stopped
        // when the next tap comes.
        QTest::qWait(200);
        QTest::mouseMove(Window(), to);
        QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, to);
        QTest::qWait(100);
    }
    // A finger drawn across the screen in ten moves, then lifted; waits for the list to settle.
    static void Swipe(QPoint from, QPoint to)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        {
            const Pressing pressed;
            QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, from);
            for (int i = 1; i <= 10; ++i) {
                QTest::qWait(15);
                QTest::mouseMove(Window(), from + (to - from) * i / 10);
            }
            QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, to);
        }
        QTest::qWait(kChangeMs / 3);
    }
    // Held as the device holds a key: repeated presses until the screens change (bounded).
    static void Hold(Qt::Key key)
    {
        if (Window() == nullptr) {
            ADD_FAILURE() << "the program has no window";
            return;
        }
        const std::set<std::string> before = ShownNames();
        {
            const Pressing pressed;
            QTest::keyPress(Window(), key);
            for (int i = 0; i < 15 && ShownNames() == before; ++i) {
                QTest::qWait(100);
                QTest::simulateEvent(Window(), true, key, Qt::NoModifier, QString(), true);
            }
            QTest::keyRelease(Window(), key);
        }
        WaitForChange(before);
    }
    // A list filled from a worker (the places nearest first) has its rows some time after it
    // shows: a person waits for them before tapping one.
    static void WaitForRows()
    {
        const bool filled = QTest::qWaitFor(
            [] {
                const std::vector<AppScreen*> screens = ShownScreens();
                return std::any_of(screens.begin(), screens.end(), [](AppScreen* screen) { return ListRows(screen) > 0; });
            },
            4 * kChangeMs);
        if (!filled)
            ADD_FAILURE() << "no list rows come; shown: " << ::testing::PrintToString(ShownNames());
    }
    // An alert of the drive (a fix, off course, proximity) is tapped away at its OK button.
    static void DismissAlerts()
    {
        for (int i = 0; i < 5; ++i) {
            AppScreen* box = ShownScreen("TescaMessageBox");
            QWidget* ok = box != nullptr ? box->findChild<QWidget*>(QStringLiteral("btnOk")) : nullptr;
            if (ok == nullptr || !ok->isVisible())
                return;
            // A question is not an alert: OK beside Cancel or No would agree to it.
            for (const char* other : {"btnCancel", "btnNo"}) {
                QWidget* answer = box->findChild<QWidget*>(QLatin1String(other));
                if (answer != nullptr && answer->isVisible())
                    return;
            }
            Tap(ok->mapTo(box->window(), ok->rect().center()));
        }
    }
    // The visible check box of that name ticked: tapped only when it is not ticked yet.
    static void TickNamed(const QString& name, bool ticked = true)
    {
        AppLayout* host = AppLayout::Existing();
        if (host != nullptr) {
            for (QAbstractButton* box : host->findChildren<QAbstractButton*>(name)) {
                if (box->isVisible() && box->isChecked() == ticked)
                    return;
            }
        }
        TapNamed(name);
    }
    // The visible widget of that object name inside the window, tapped at its centre.
    static void TapNamed(const QString& name)
    {
        AppLayout* host = AppLayout::Existing();
        QWidget* found = nullptr;
        // The screen that shows it may still be on its way (a loaded machine, the sanitizers).
        (void)QTest::qWaitFor(
            [&] {
                found = nullptr;
                if (host != nullptr) {
                    for (QWidget* child : host->findChildren<QWidget*>(name)) {
                        if (child->isVisible())
                            found = child;
                    }
                }
                return found != nullptr;
            },
            kShowMs);
        if (found == nullptr) {
            ADD_FAILURE() << "no widget \"" << name.toStdString() << "\" shows";
            return;
        }
        Tap(found->mapTo(host, found->rect().center()));
    }
    // "KEYS kanji": each letter a tap on the on-screen key captioned with it (upper or lower case).
    static void TypeKeys(const std::string& letters)
    {
        for (char letter : letters) {
            QAbstractButton* key = nullptr;
            (void)QTest::qWaitFor(
                [&] {
                    for (QAbstractButton* button : AppLayout::Existing()->findChildren<QAbstractButton*>()) {
                        if (button->isVisible() && button->text().compare(QString(QChar(letter)), Qt::CaseInsensitive) == 0)
                            key = button;
                    }
                    return key != nullptr;
                },
                kShowMs);
            if (key == nullptr) {
                ADD_FAILURE() << "no key " << letter << " shows";
                return;
            }
            Tap(key->mapTo(AppLayout::Existing(), key->rect().center()));
        }
    }
    // Out of the screen a MODAL word opened: its back button or its keyboard's OK key, else Escape.
    static void LeaveModal()
    {
        for (const char* name : {"btnBack", "okKey"}) {
            for (QWidget* key : AppLayout::Existing()->findChildren<QWidget*>(QLatin1String(name))) {
                if (key->isVisible()) {
                    Tap(key->mapTo(AppLayout::Existing(), key->rect().center()));
                    return;
                }
            }
        }
        Key(Qt::Key_Escape);
    }
    // What a step checks, run where a MODAL word leaves the screen it opened.
    static inline std::function<void()> insideModal;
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
            int x2 = 0;
            int y2 = 0;
            // The tap runs the screen it opens in an event loop of its own: the rest of the script
            // goes on inside. After MODAL what the step checks runs there too, and the screen is
            // left; after OPEN the script leaves it itself.
            const bool open = std::sscanf(word.c_str(), "OPEN %d %d", &x, &y) == 2;
            const bool modal = !open && std::sscanf(word.c_str(), "MODAL %d %d", &x, &y) == 2;
            if (open || modal) {
                const std::string rest = at < script.size() ? script.substr(at) : std::string();
                const std::set<std::string> before = ShownNames();
                QTimer::singleShot(open ? kChangeMs : 0, [rest, open, modal, before] {
                    ++scripted;
                    // The opened screen may come later than the timer on a busy machine.
                    if (open)
                        WaitForChange(before, kShowMs);
                    Run(rest);
                    if (modal) {
                        if (insideModal)
                            insideModal();
                        LeaveModal();
                    }
                    --scripted;
                });
                Tap(QPoint(x, y));
                return;
            }
            if (std::sscanf(word.c_str(), "S %d %d %d %d", &x, &y, &x2, &y2) == 4)
                Swipe(QPoint(x, y), QPoint(x2, y2));
            else if (std::sscanf(word.c_str(), "TT %d %d", &x, &y) == 2)
                TripleTap(QPoint(x, y));
            else if (std::sscanf(word.c_str(), "T %d %d", &x, &y) == 2)
                Tap(QPoint(x, y));
            else if (word.rfind("PICK? ", 0) == 0)
                PickIfThere(QString::fromStdString(word.substr(6)));
            else if (word.rfind("ROW ", 0) == 0)
                TapRowNamed(QString::fromStdString(word.substr(4)));
            else if (word.rfind("PICK ", 0) == 0)
                Pick(QString::fromStdString(word.substr(5)));
            else if (word.rfind("KEY ", 0) == 0)
                TapNamed(QString::fromStdString(word.substr(4)));
            else if (word.rfind("TICK ", 0) == 0)
                TickNamed(QString::fromStdString(word.substr(5)));
            else if (word.rfind("UNTICK ", 0) == 0)
                TickNamed(QString::fromStdString(word.substr(7)), false);
            else if (word.rfind("SHOT ", 0) == 0)
                AppLayout::Existing()->grab().save(QString::fromStdString(std::string(CVN_WALK_SCREENSHOTS) + "/" +
                                                                          word.substr(5) + ".png"));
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
            else if (word == "RIGHT")
                Key(Qt::Key_Right);
            else if (word == "LEFT")
                Key(Qt::Key_Left);
            else if (word == "DOWN")
                Key(Qt::Key_Down);
            else if (word == "UP")
                Key(Qt::Key_Up);
            else if (word == "OK")
                DismissAlerts();
            else if (word == "ROWS")
                WaitForRows();
            else if (word.rfind("KEYS ", 0) == 0)
                TypeKeys(word.substr(5));
            else if (word.rfind("CHOOSE ", 0) == 0) {
                const std::string rest = word.substr(7);
                const std::size_t gap = rest.find(' ');
                if (gap == std::string::npos || !ChooseInDropDown(rest.substr(0, gap).c_str(), QString::fromStdString(rest.substr(gap + 1))))
                    ADD_FAILURE() << "cannot choose: " << word;
            } else
                ADD_FAILURE() << "unknown step word " << word;
        }
    }
};

// A step of the walk: from the map, what a person does, the screen it brings, a text that
// screen must show (null: any text) and the rows its list must have at least (0: no list).
// The words: MENU (the map's menu key, a short Escape), HOLD (Escape held), ESC, F1 (the
// options key), RET, RIGHT, LEFT, DOWN, UP (the arrow keys), "T x y" (a tap), "TT x y" (three quick taps), "S x y x2 y2" (a swipe), "PICK text" (the list drawn up
// until the entry reading so shows, then a tap on it), "PICK? text" (the same where the entry is listed), "KEY name" (a tap on the visible widget of
// that object name), "TICK name" (the same for a check box, only when it is not ticked; UNTICK
// only when it is),
// "ROW name" (the painted list's row of that name drawn into view, then a tap on its name),
// "OPEN x y" (a tap that opens a modal screen; the words after it act inside it), "SHOT name" (the screen saved as name.png), ROWS (until a shown list has rows), "KEYS letters"
// (on-screen key taps), "CHOOSE box entry" (the entry chosen in the drop-down of that name), "MODAL x y" (a tap that opens a screen with its own event loop: the rest
// runs inside it, and the step's checks too).
struct Step {
    const char* name;
    const char* script;
    const char* layout;
    const char* shows;
    int rows;
};

// Main menu cells: Map 41,60; Start 121,60; Tracks 201,60; Waypoints 41,159; Geocaches
// 121,159; Routes 201,159; Dashboard 41,260; POI 121,260; Tools 201,260. List rows from
// 100,95 on, 55 apart.
#define TOOLS "MENU; T 201 260; "
#define SETTINGS TOOLS "PICK Settings; "
#define WAYPOINT "MENU; T 41 159; T 100 95; "
#define ROUTE "MENU; T 201 159; T 100 95; "
#define TRACK "MENU; T 201 60; T 100 150; "
#define GEOCACHE "MENU; T 121 159; T 100 95; "
#define CACHE(name) "MENU; T 121 159; ROWS; ROW " name "; "
// The information symbol's tile: a waypoint symbol no demo waypoint has.
#define INFORMATION_BUTTON "ImgBtn23"
static_assert(cvnDemoRoot::kInformationSymbol == 23);
const Step kSteps[] = {
    {"map", "", "MapRegularScreen", "Current Speed", 0},
    // A data field tapped: the list of field types under the title bar (checked below).
    {"map-fields", "T 62 293", "DashboardFieldsListScr", "Fields", 0},
    // The main menu and each of its entries.
    {"main-menu", "MENU", "MainMenuScreen", "Waypoints", 0},
    {"menu-start-track", "MENU; T 121 60", "TescaMessageBox", "Start New Track", 0},
    {"menu-tracks", "MENU; T 201 60", "TrackListScreen", "Tracks", 2},
    {"menu-waypoints", "MENU; T 41 159", "WptListScreen", "All-Nearest", 6},
    {"menu-geocaches", "MENU; T 121 159", "GeoCacheListScreen", "Geocaches", 12},
    {"menu-routes", "MENU; T 201 159", "RouteListScreen", "Routes", 2},
    {"menu-dashboard", "MENU; T 41 260", "DashboardRoadCompassScr", "Accuracy", 0},
    // The demo town's six categories and the marine chart's current and tide stations, by name
    // (their rows are painted: counted, not read).
    {"menu-poi", "MENU; T 121 260", "POICategoryListScreen", "Points of interest", 8},
    // FUEL, the third row: its four places nearest first (painted rows); the nearest one's details.
    {"poi-fuel", "MENU; T 121 260; T 120 211", "POIListScreen", "FUEL", 0},
    {"poi-fuel-place", "MENU; T 121 260; T 120 211; ROWS; T 120 105", "POIDetailScreen", nullptr, 0},
    // Its distance page (its title block holds the place's distance, checked below) and its
    // location page.
    {"poi-fuel-place-dde", "MENU; T 121 260; T 120 211; ROWS; T 120 105; T 113 92", "POIDDEScreen", "Distance:", 0},
    {"poi-fuel-place-location", "MENU; T 121 260; T 120 211; ROWS; T 120 105; T 113 186", "POILocationScreen",
     "Lat/Lon", 0},
    // The categories' Search by Name: "nor" typed on the keyboard lists North Pumps alone; the
    // chart's stations are searched by name too, and none is named so (checked below).
    // A tap on the text field between the keys keeps the keyboard and the text typed.
    {"poi-search-name", "MENU; T 121 260; F1; OPEN 131 207; OK; KEYS no; KEY editField; KEYS r; KEY okKey", "POIListScreen",
     "Points of interest", 0},
    // FUEL's own Search by Name: "h" lists Harbour Gas alone.
    {"poi-fuel-search-name", "MENU; T 121 260; T 120 211; ROWS; F1; OPEN 131 258; OK; KEYS h; KEY okKey", "POIListScreen",
     "FUEL", 0},
    // Search by Name at the POI root: the places and the chart's stations whose names start with
    // the letters typed, never the station groups; "mar" finds the marina's two stations beside
    // Market Square (checked below).
    {"poi-root-search-har", "MENU; T 121 260; F1; OPEN 131 207; OK; KEYS har; KEY okKey", "POIListScreen",
     "Points of interest", 0},
    {"poi-root-search-h", "MENU; T 121 260; F1; OPEN 131 207; OK; KEYS h; KEY okKey", "POIListScreen",
     "Points of interest", 0},
    {"poi-root-search-riv", "MENU; T 121 260; F1; OPEN 131 207; OK; KEYS riv; KEY okKey", "POIListScreen",
     "Points of interest", 0},
    {"poi-root-search-mar", "MENU; T 121 260; F1; OPEN 131 207; OK; KEYS mar; KEY okKey", "POIListScreen",
     "Points of interest", 0},
    // The nearest fuel's description: the place's own, its phone and the address of the street
    // it lies on (checked below).
    {"poi-fuel-place-description", "MENU; T 121 260; T 120 211; ROWS; T 120 105; T 113 140", "POIDescriptionScreen",
     "Phone", 0},
    // The first row, the current stations: the channel's station, its curve (checked below) and
    // its table of floods, ebbs and slacks.
    {"poi-current-stations", "MENU; T 121 260; T 120 105", "POIListScreen", "Current Stations", 0},
    {"poi-current-station", "MENU; T 121 260; T 120 105; ROWS; T 120 105", "NavCurrentsScreen", nullptr, 0},
    {"poi-current-table", "MENU; T 121 260; T 120 105; ROWS; T 120 105; F1; PICK View Current Table", "CurrTblScreen",
     nullptr, 0},
    {"menu-tools", "MENU; T 201 260", "ToolsScreen", "Settings", 0},
    {"menu-map", "MENU; T 41 60", "MapRegularScreen", "Current Speed", 0},
    // The tools menu (the product demonstration comes last: it changes the program's mode).
    {"tools-settings", TOOLS "PICK Settings", "SettingsScreen", "Brightness & Volume", 0},
    {"tools-track-summary", TOOLS "PICK Track Summary", "TripSummaryScreen", nullptr, 0},
    {"tools-geocache-summary", TOOLS "PICK Geocache Summary", "GcSummaryScreen", nullptr, 0},
    {"tools-projection", TOOLS "PICK Waypoint Projection", "WptCreateFromProjectionScreen", nullptr, 0},
    // Its bearing: the coordinate editor on the coordinate keyboard's keypad.
    {"tools-projection-bearing", TOOLS "PICK Waypoint Projection; T 61 122", "CoordEditor", "Cancel", 0},
    {"tools-fish-hunt", TOOLS "PICK Fish & Hunt", "FishHuntScreen", nullptr, 0},
    {"tools-sun-moon", TOOLS "PICK Sun & Moon", "SunMoonScreen", nullptr, 0},
    {"tools-area", TOOLS "PICK Area Calculation", "AreaCaclulateScreen", "Select Points", 0},
    {"tools-help", TOOLS "PICK Help", "ToolsHelpScreen", nullptr, 0},
    {"tools-screen-capture", TOOLS "PICK Screen Capture", "ScreenCapture", nullptr, 0},
    {"tools-owner", TOOLS "PICK Owner Information", "ToolsOwnerInfoScreen", nullptr, 0},
    // The tide and current rows, there while the maps carry stations: the marina's tide gauge,
    // its curve (checked below) and its table of high and low waters.
    {"tools-tides", TOOLS "PICK Tides", "POIListScreen", "Tide Stations", 0},
    {"tools-tide-station", TOOLS "PICK Tides; ROWS; T 120 105", "TideCurrentScreen", nullptr, 0},
    {"tools-tide-table", TOOLS "PICK Tides; ROWS; T 120 105; F1; PICK View Tide Table", "TideTblScreen", nullptr, 0},
    {"tools-currents", TOOLS "PICK Currents", "POIListScreen", "Current Stations", 0},
    // Back on the tools menu after two of its entries: on the page of the last one, its row
    // alone drawn marked.
    {"tools-after-entries", TOOLS "PICK Tides; ROWS; ESC; PICK Currents; ROWS; ESC", "ToolsScreen", "Currents", 0},
    // Three quick taps on the tools menu's title: the service menu; its process manager is a
    // program of its own (checked below).
    {"tools-hidden-menu", TOOLS "TT 131 36", "HiddenMenuScreen", "Process Manager", 0},
    {"tools-process-manager", TOOLS "TT 131 36; PICK Process Manager", "HiddenMenuScreen", nullptr, 0},
    // The settings menu: the entries of this model.
    {"settings-brightness", SETTINGS "PICK Brightness & Volume", "SettingsBrightnessVolumeScreen", nullptr, 0},
    {"settings-power", SETTINGS "PICK Power", "SettingsPowerScreen", nullptr, 0},
    {"settings-date-time", SETTINGS "PICK Date & Time", "SettingsDateTimeScreen", nullptr, 0},
    // The manual time zone's page on the zone the device holds, whose shift it shows (+0); then
    // Auto again for the steps after.
    {"settings-time-zone",
     SETTINGS "PICK Date & Time; S 120 250 120 100; KEY comboTimeZone; T 120 285; KEY btnTimeZone",
     "SettingsTimeZoneScreen", "(GMT) Dublin, London", 0},
    {"settings-time-zone-auto", SETTINGS "PICK Date & Time; S 120 250 120 100; KEY comboTimeZone; T 120 235",
     "SettingsDateTimeScreen", "Auto", 0},
    {"settings-maps", SETTINGS "PICK Maps", "MapSel_TypeListScreen", nullptr, 0},
    // On this keypad model a tap on a map group ticks it and the Right key opens its maps.
    {"settings-maps-right", SETTINGS "PICK Maps; RIGHT", "MapSel_SubTypeListScreen", nullptr, 0},
    {"settings-map-options", SETTINGS "PICK Map Options", "ProfileEditMapOptionsScreen", nullptr, 0},
    {"settings-units", SETTINGS "PICK Units", "ProfileEditUnitsScreen", nullptr, 0},
    {"settings-tracks", SETTINGS "PICK Tracks", "ProfileEditTracksScreen", nullptr, 0},
    {"settings-alarms", SETTINGS "PICK Alarms", "ProfileEditAlarmsScreen", nullptr, 0},
    {"settings-night-mode", SETTINGS "PICK Night Mode", "SettingsNightModeScreen", nullptr, 0},
    {"settings-joystick", SETTINGS "PICK JoyStick", "SettingsJoystickScreen", nullptr, 0},
    {"settings-compass", SETTINGS "PICK Compass", "CompassBkgndScreen", nullptr, 0},
    // The navigation page: the coordinate system, its format, accuracy and the map datum.
    {"settings-navigation", SETTINGS "PICK Navigation", "SettingsNavigationScreen", "Primary Coordinate System", 0},
    // Its position format: the one the positions are shown in.
    {"settings-position-format", SETTINGS "PICK Navigation", "SettingsNavigationScreen", "Degree/Minute/Second", 0},
    {"settings-background", SETTINGS "PICK Background", "SettingsBackgroundScreen", nullptr, 0},
    // The chooser over the demo's backgrounds: the default first, then the two maps of this model.
    {"settings-background-default", SETTINGS "PICK Background", "SettingsBackgroundScreen", "Default Background", 0},
    {"settings-background-next", SETTINGS "PICK Background; RIGHT", "SettingsBackgroundScreen", "Map", 0},
    {"settings-satellite", SETTINGS "PICK Satellite", "DashboardSatelliteScreen", nullptr, 0},
    {"settings-gps", SETTINGS "PICK GPS", "SettingsGpsScreen", nullptr, 0},
    {"settings-memory", SETTINGS "PICK Memory", "SettingsMemoryScreen", nullptr, 0},
    {"settings-connectivity", SETTINGS "PICK Connectivity", "SettingsConnectivityScreen", nullptr, 0},
    {"settings-diagnostics", SETTINGS "PICK Diagnostics", "SettingsDiagnosticScreen", nullptr, 0},
    {"settings-language", SETTINGS "PICK Language", "SettingsLanguageScreen", "English", 0},
    {"settings-product-info", SETTINGS "PICK Product Information", "SettingsProductInfoScreen", "Versions", 0},
    // Back on the settings menu after two of its entries: on the page of the last one, its row
    // alone drawn marked; its page count as its screenfuls, the same before and after a drag by
    // one screenful.
    {"settings-after-entries", SETTINGS "PICK Map Options; ESC; PICK Units; ESC", "SettingsScreen", "Units", 0},
    {"settings-pages", SETTINGS, "SettingsScreen", "Power", 0},
    // The list of data field types a data field of the map opens: its page count as above.
    {"map-field-types", "T 62 293", "DashboardFieldsListScr", nullptr, 0},
    // One waypoint (the nearest) and its pages.
    {"waypoint", WAYPOINT, "WptDetailScreen", "Location", 0},
    {"waypoint-dde", WAYPOINT "T 119 105", "WptDDEScreen", "Bearing:", 0},
    {"waypoint-description", WAYPOINT "T 119 142", "WptDescriptionScreen", "Description", 0},
    {"waypoint-location", WAYPOINT "T 119 179", "WptLocationScreen", "WGS84", 0},
    // The position: the coordinate entry screen over the coordinate keyboard.
    {"waypoint-position", WAYPOINT "T 119 179; T 115 212", "CoordEntryScreen", "Coordinate Entry", 0},
    {"waypoint-hemisphere", WAYPOINT "T 119 179; T 115 212; T 218 76", "CoordEditor", "Cancel", 0},
    // A tap on the position's figures themselves, which lie on its button, opens the same entry.
    {"waypoint-position-figures", WAYPOINT "T 119 179; T 60 195", "CoordEntryScreen", "Coordinate Entry", 0},
    // The latitude's seconds on the keypad, one digit changed, then OK and OK: the waypoint
    // moved keeps its elevation (checked below).
    {"waypoint-moved", WAYPOINT "T 119 179; T 115 212; T 150 76", "CoordEditor", "Cancel", 0},
    // Back, on this keypad model Escape (the touch bar with its back button is hidden; the
    // corners hint at the preview and Go keys): from a waypoint's page to the list, from the
    // list to the main menu, from a geocache's page to its list.
    {"back-from-waypoint", WAYPOINT "ESC", "WptListScreen", "All-Nearest", 6},
    {"back-from-waypoints", "MENU; T 41 159; ESC", "MainMenuScreen", "Waypoints", 0},
    // The user's data in its symbols (checked below): the icon selectors' tiles, three to a row;
    // the nearest waypoint's symbol chosen there in its page's header, on the map (while the
    // drive is still near its start, where the go-to's preview frames the waypoint) and in the
    // list.
    {"symbols-waypoint-selector", WAYPOINT "RET; KEY iconButton", "IconSelectorScreen", "Select Icon", 0},
    {"symbols-track-selector", TRACK "RET; KEY btnClickableIcon", "IconSelectorScreen", "Select Icon", 0},
    {"symbols-waypoint-chosen", WAYPOINT "RET; KEY iconButton; KEY " INFORMATION_BUTTON, "WptDetailScreen", nullptr, 0},
    {"symbols-waypoint-on-map", WAYPOINT "RET; KEY iconButton; KEY " INFORMATION_BUTTON "; F1; PICK View on map",
     "MapPreviewScreen", nullptr, 0},
    {"symbols-waypoint-list", "MENU; T 41 159", "WptListScreen", "All-Nearest", 6},
    // One route and its pages.
    {"route", ROUTE, "RouteDetailsScreen", "Vertical Pro", 0},
    {"route-dde", ROUTE "T 115 99", "RouteDDEScreen", nullptr, 0},
    {"route-description", ROUTE "T 115 144", "RouteDescriptionScreen", nullptr, 0},
    {"route-points", ROUTE "T 115 189", "RoutePointsScreen", nullptr, 0},
    // Its second point moved up in edit mode: the length above the list is the new order's at
    // once, before any save; moved back, the route's own again (checked below).
    {"route-point-moved", ROUTE "T 115 189; F1; PICK Edit Points; T 188 200", "RoutePointsScreen", nullptr, 0},
    {"route-profile", ROUTE "T 115 234", "RouteVPScreen", nullptr, 0},
    {"route-area", ROUTE "T 115 279", "RouteAreaScreen", nullptr, 0},
    // The route list again after a route's points and two Escapes: its bottom as when it opens.
    {"route-points-back", ROUTE "T 115 189; ESC; ESC", "RouteListScreen", "Routes", 0},
    // One stored track (the second row; the first is the active track) and its pages.
    {"track", TRACK, "TrackDetailsScreen", "Riverside Loop", 0},
    {"track-dde", TRACK "T 118 96", "TrackDDEScreen", nullptr, 0},
    {"track-description", TRACK "T 118 142", "TrackDescriptionScreen", nullptr, 0},
    {"track-profile", TRACK "T 118 188", "TrackVPScreen", nullptr, 0},
    {"track-area", TRACK "T 118 234", "AreaCalculationScreen", nullptr, 0},
    // The map hint in the page's bottom left corner is the Left key's on this keypad model (the
    // touch bar with its Map button is hidden): the track on the map.
    {"track-map-key", TRACK "LEFT", "MapPreviewScreen", nullptr, 0},
    // Its replay over the map, at the recorded pace: its marker moves, faster at the menu's 10x
    // (checked below).
    {"track-playback", TRACK "F1; PICK Playback", "PlayTrackScreen", "1x", 0},
    // One geocache (the nearest) and its pages.
    {"geocache", GEOCACHE, "GeocacheDetailsScreen", "Recent Logs", 0},
    {"geocache-dde", GEOCACHE "T 114 145", "GeocacheDDEScreen", nullptr, 0},
    {"geocache-description", GEOCACHE "T 114 176", "GeocacheDescriptionScreen", nullptr, 0},
    {"geocache-logs", GEOCACHE "T 114 207", "GeocacheLogScreen", nullptr, 0},
    {"geocache-hint", GEOCACHE "T 114 238", "GeocacheHintScreen", nullptr, 0},
    {"geocache-status", GEOCACHE "T 114 269", "GeocacheStatusScreen", "Found", 0},
    {"geocache-location", GEOCACHE "T 114 300", "GeocacheLocationScreen", nullptr, 0},
    {"back-from-geocache", GEOCACHE "ESC", "GeoCacheListScreen", "Geocaches", 12},
    // Each list's options menu and its entries; the questions of "Delete All" are answered No.
    {"waypoints-options", "MENU; T 41 159; F1", "TescaContextMenu", "Add Waypoint", 0},
    {"waypoints-add", "MENU; T 41 159; F1; PICK Add Waypoint", "WptCreateScreen", nullptr, 0},
    {"waypoints-on-map", "MENU; T 41 159; F1; PICK View On Map", "MapViewScreen", nullptr, 0},
    {"waypoints-sort", "MENU; T 41 159; F1; PICK Sort & Search", "WptSortByScreen", nullptr, 0},
    {"waypoints-delete-all", "MENU; T 41 159; F1; PICK Delete All", "TescaMessageBox", "delete all waypoints", 0},
    // The options come again after Escape closed them, and after a row that left the list shown.
    {"waypoints-options-again", "MENU; T 41 159; F1; ESC; F1", "TescaContextMenu", "Add Waypoint", 0},
    {"tracks-options", "MENU; T 201 60; F1", "TescaContextMenu", "Show All Tracks", 0},
    {"tracks-sort", "MENU; T 201 60; F1; PICK Sort & Search", "TrackSortScreen", nullptr, 0},
    {"tracks-show-active", "MENU; T 201 60; F1; PICK Show Active Track", "TrackListScreen", nullptr, 0},
    {"tracks-show-active-options", "MENU; T 201 60; F1; PICK Show Active Track; F1", "TescaContextMenu", "Sort & Search",
     0},
    {"tracks-show-all", "MENU; T 201 60; F1; PICK Show All Tracks", "TrackListScreen", "Tracks", 2},
    {"tracks-delete-all", "MENU; T 201 60; F1; PICK Delete All", "TescaMessageBox", "Delete All Tracks?", 0},
    {"routes-options", "MENU; T 201 159; F1", "TescaContextMenu", "Add Route", 0},
    {"routes-sort", "MENU; T 201 159; F1; PICK Sort & Search", "RouteSortAndSearchScreen", nullptr, 0},
    {"routes-add", "MENU; T 201 159; F1; PICK Add Route", "RoutePointsScreen", nullptr, 0},
    {"routes-delete-all", "MENU; T 201 159; F1; PICK Delete All", "TescaMessageBox", "delete all the routes", 0},
    {"geocaches-options", "MENU; T 121 159; F1", "TescaContextMenu", "Geocache Summary", 0},
    {"geocaches-add", "MENU; T 121 159; F1; PICK Add Geocache", "GeocacheCreateScreen", nullptr, 0},
    {"geocaches-sort", "MENU; T 121 159; F1; PICK Sort & Search", "GeocacheFiltersScreen", nullptr, 0},
    {"geocaches-on-map", "MENU; T 121 159; F1; PICK View On Map", "MapViewScreen", nullptr, 0},
    {"geocaches-summary", "MENU; T 121 159; F1; PICK Geocache Summary", "GcSummaryScreen", nullptr, 0},
    {"geocaches-delete-all", "MENU; T 121 159; F1; PICK Delete All", "TescaMessageBox", "delete all geocaches", 0},
    {"poi-options", "MENU; T 121 260; F1", "TescaContextMenu", "Select Map", 0},
    {"poi-select-map", "MENU; T 121 260; F1; PICK Select Map", "MapSel_TypeListScreen", nullptr, 0},
    // After the lists, whose menus follow what these change (the tracks shown, the recording):
    // the stored track's line on the map with the whole track in view, the route's preview
    // framing the route.
    {"track-preview", TRACK "F1; PICK Preview on Map", "MapPreviewScreen", "1.91 km", 0},
    {"route-preview", ROUTE "F1; PICK Preview on Map", "MapPreviewScreen", nullptr, 0},
    // From the map: the stored tracks nearby, the nearest one's details through the map's link.
    {"map-nearby-track", "F1; PICK Search Nearby; TICK TrackButton; F1; PICK Search; T 120 105", "TrackDetailsScreen",
     nullptr, 0},
    // The map's Search Nearby over the places alone (the kinds ticked stay ticked between
    // searches): the town's 24 nearest first (checked below).
    {"search-nearby-poi", "OK; F1; OK; PICK Search Nearby; OK; TICK POIButton; UNTICK TrackButton; F1; PICK Search",
     "SearchNearbyListScreen", "Nearby Search Result", 0},
    // A track recorded from the map's menu, saved at the end of the walk once the drive has
    // given it points.
    {"map-start-track", "F1; PICK Start New Track; KEY btnYes; F1", "TescaContextMenu", "Save Track", 0},
    // Korean chosen (the program's texts have no Korean translation and stay English), the
    // owner's address typed on the Korean keyboard: ㄱ ㅏ ㄴ compose 간, the screen's Backspace
    // takes ㄴ off again, ㄴ back; then English again for the steps after.
    {"settings-language-korean", SETTINGS "PICK Language; PICK 한국어; KEY btnYes", "SettingsScreen", "Power", 0},
    // The language list marks the language set, and only it.
    {"settings-language-marked-korean", SETTINGS "PICK Language", "SettingsLanguageScreen", "한국어", 0},
    {"owner-address-korean",
     TOOLS "PICK Owner Information; OPEN 120 175; KEY Hangul4; KEY Hangul22; KEY Hangul7; KEY btnBackspace; "
           "KEY Hangul7; SHOT owner-address-korean-typing; KEY okKey",
     "ToolsOwnerInfoScreen", "간", 0},
    // In Japanese: the language chosen (Yes to the question), then a text entry composing kanji.
    {"settings-language-japanese", SETTINGS "PICK Language; PICK 日本語; T 75 245", "SettingsScreen", nullptr, 0},
    {"settings-language-marked-japanese", SETTINGS "PICK Language", "SettingsLanguageScreen", "日本語", 0},
    {"owner-name-japanese", TOOLS "PICK Owner Information; MODAL 119 115; KEYS kannji", "TextInputScreen", "漢字", 0},
    {"settings-language-english", SETTINGS "PICK Language; PICK English; KEY btnYes", "SettingsScreen", "Power", 0},
    // While the drive records: a stored track's options offer to save the active track.
    {"track-options-recording", TRACK "F1", "TescaContextMenu", "Save Active Track", 0},
    // The recording saved from the map's menu as a stored track.
    {"map-save-track", "F1; PICK Save Track; KEY btnYes", "TescaInfoPopup", "Saving", 0},
    // "Go" to the second nearest waypoint: a road route through the town, its line on the map;
    // then the route cancelled from a waypoint's options (unless the drive arrived there first),
    // which offer "Go" again.
    {"waypoint-go", "MENU; T 41 159; T 100 150; F1; PICK Go; OK", "MapRegularScreen", "Current Speed", 0},
    // While that route is followed: the map's options offer Route Options (every row read whole
    // beside the menu's scroll bar), which opens the routing choices. Then a tools entry left
    // again, on the page it was on; a route's points drawn to their end, the add row clear of the
    // corner hints; the geocache made on the device, with its two pictures.
    {"map-route-options-menu", "OK; F1", "TescaContextMenu", nullptr, 0},
    {"map-route-options", "OK; F1; PICK Route Options", "SettingsRouteOptionsScreen", "Routing Method", 0},
    {"tools-back-on-its-page", TOOLS "PICK Owner Information; ESC", "ToolsScreen", "Owner Information", 0},
    {"route-points-drawn-up", ROUTE "T 115 189", "RoutePointsScreen", "Points", 0},
    {"geocache-pictures", "MENU; T 121 159; ROWS; ROW Old Mill; S 120 290 120 120; KEY buttonPictures",
     "GeocachePicturesScreen", "(2)", 0},
    {"waypoint-go-cancel", WAYPOINT "F1; PICK? Cancel Route; F1", "TescaContextMenu", "Go", 0},
    // A stored route followed: the map's menu lists its points, one row each; then that route
    // cancelled the same way.
    // The route followed by road, its Distance to End: the road to the next point and the legs
    // after it (checked below); then cancelled.
    {"route-go-distance-to-end", ROUTE "F1; PICK Go; OK", "MapRegularScreen", nullptr, 0},
    {"route-go-distance-cancel", WAYPOINT "F1; PICK? Cancel Route; F1", "TescaContextMenu", "Go", 0},
    {"route-go-points-list", ROUTE "F1; PICK Go; F1; PICK Points List", "GotoRoutePtListScreen", "Goto Route Point",
     3},
    {"route-go-cancel", WAYPOINT "F1; PICK? Cancel Route; F1", "TescaContextMenu", "Go", 0},
    // The nearest fuel's options' GO: a go-to route to it starts and the map shows (checked
    // below). Late in the walk: a route's start records the last fix into the active track.
    {"poi-fuel-place-go", "MENU; T 121 260; T 120 211; ROWS; T 120 105; F1; PICK GO", "MapRegularScreen", "Current Speed", 0},
    // The demonstration mode: its show comes, and Return ends the show on the main menu (checked
    // below). The mode stays, through the program's starts too, until the tools menu stops it.
    {"tools-demo", TOOLS "PICK Play Product Demo", "TescaMessageBox", "Demo Mode Activated.", 0},
    {"demo-stop", TOOLS "PICK Stop Product Demo", "TescaMessageBox", "Demo Mode Deactivated.", 0},
    // The recording's data fields, opened from the active track's details, follow the drive
    // (checked below).
    {"active-track-dde", "MENU; T 201 60; ROWS; T 100 95; T 118 108", "TrackDDEScreen", "Distance Traveled", 0},
    // The recording saved, then "Go": the route records its drive, so the map's options offer
    // Save Track and Pause Track, not Start New Track (checked below). Save Track keeps the
    // drive and ends the route, and Start New Track is offered again.
    {"recording-saved", "F1; PICK Save Track; KEY btnYes", "TescaInfoPopup", "Saving", 0},
    {"route-track-options", "MENU; T 41 159; T 100 150; F1; PICK Go; OK; F1", "TescaContextMenu", "Save Track", 0},
    {"route-track-saved", "F1; PICK Save Track; KEY btnYes", "TescaInfoPopup", "Saving", 0},
    {"route-track-new", "F1", "TescaContextMenu", "Start New Track", 0},
    // The user's geocaches on the map (checked below) in their own symbol and, once marked, in
    // their state's.
    {"symbols-geocache-on-map", CACHE("River Walk") "F1; PICK Preview On Map", "MapPreviewScreen", nullptr, 0},
    {"symbols-found-on-map", CACHE("Forest Maze") "F1; PICK Found; KEY btnNo; F1; PICK Preview On Map",
     "MapPreviewScreen", nullptr, 0},
    {"symbols-not-found-on-map", CACHE("Lookout Tower") "F1; PICK Not Found; KEY btnNo; F1; PICK Preview On Map",
     "MapPreviewScreen", nullptr, 0},
    {"symbols-needs-maintenance-on-map",
     CACHE("Hidden Spring") "F1; PICK Needs Maintenance; KEY btnNo; F1; PICK Preview On Map", "MapPreviewScreen",
     nullptr, 0},
};
#undef TOOLS
#undef SETTINGS
#undef WAYPOINT
#undef ROUTE
#undef TRACK
#undef GEOCACHE
#undef CACHE
#undef INFORMATION_BUTTON

// What the demo model cannot show yet, and why.
// The coordinate keyboard's page that a step's screen shows.
struct KeyboardPageShown {
    const char* step;
    const char* page;
};
const KeyboardPageShown kKeyboardPages[] = {
    {"tools-projection-bearing", "Numeric"},
    {"waypoint-position", "Satellite"},
    {"waypoint-hemisphere", "Hemisphere"},
};

struct Unreached {
    const char* screen;
    const char* reason;
};
const Unreached kUnreached[] = {
    {"the active track's details", "\"Active track is not available\" while the drive records: issue 226 part B"},
    {"the marina's tide and current stations from the map",
     "the map view draws and picks no marine chart objects: the map's pick has no object source"},
    {"settings Calibrate Barometer/Altimeter, Calibrate Compass, Route Options, Assign Button Function",
     "not entries of the demo model's settings list (no barometer, no compass, not model kind 0); its "
     "route options open from the map's options while a route is followed"},
};

// The rows of the screen's visible list; -1 without one.
int ListRows(const QWidget* screen)
{
    for (QAbstractItemView* list : screen->findChildren<QAbstractItemView*>()) {
        if (list->isVisible() && list->model() != nullptr)
            return list->model()->rowCount();
    }
    return -1;
}

std::string PictureName(int number, const char* name)
{
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", number);
    return std::string(CVN_WALK_SCREENSHOTS) + "/" + prefix + name + ".png";
}

// Back to the map as a person gets there: alerts and questions answered, Escape until it shows.
bool BackToMap()
{
    // A question asked again after its No ("Discard route?" on leaving an edit) is what leaving
    // takes: the second time it is agreed to.
    QString refused;
    for (int i = 0; i < 10; ++i) {
        Walker::DismissAlerts();
        if (AppScreen* box = ShownScreen("TescaMessageBox")) {
            const auto* text = box->findChild<QTextEdit*>(QStringLiteral("txtMessage"));
            const QString asked = text != nullptr ? text->toPlainText() : QString();
            const bool again = !asked.isEmpty() && asked == refused;
            refused = asked;
            for (const char* button : {again ? "btnYes" : "btnNo", "btnNo", "btnCancel", "btnClose"}) {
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
        // A notice over the map (a track's "Saving") still has the keys.
        if (shown.count("MapRegularScreen") != 0 && shown.count("TescaContextMenu") == 0 &&
            shown.count("TescaInfoPopup") == 0)
            return true;
        // A short Escape, and where a screen takes none (the lists) a held one.
        Walker::Key(Qt::Key_Escape, Walker::kChangeMs / 5);
        if (ShownNames() == shown)
            Walker::Hold(Qt::Key_Escape);
    }
    return false;
}

// The scale the regular map reads, empty where it does not show.
QString RegularMapScale()
{
    AppScreen* map = ShownScreen("MapRegularScreen");
    const auto* text = map != nullptr ? map->findChild<QLabel*>(QStringLiteral("txtScale")) : nullptr;
    return text != nullptr ? text->text() : QString();
}

// A scale text's length in metres ("150 m", "1.2 km", "500 ft", "0.5 mi"); 0 for another text.
double ScaleMetres(const QString& text)
{
    static const std::map<QString, double> units{{QStringLiteral("m"), 1.0},      {QStringLiteral("km"), 1000.0},
                                                 {QStringLiteral("ft"), 0.3048},   {QStringLiteral("yd"), 0.9144},
                                                 {QStringLiteral("mi"), 1609.344}, {QStringLiteral("nm"), 1852.0}};
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    const auto unit = parts.size() == 2 ? units.find(parts[1].toLower()) : units.end();
    return unit != units.end() ? parts[0].toDouble() * unit->second : 0.0;
}

// On the map after the walk's alerts came and went: + and - still zoom it.
void ZoomKeysStillZoom()
{
    const QString before = RegularMapScale();
    QTest::keyClick(Walker::Window(), Qt::Key_Plus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return RegularMapScale() != before; }, 4 * Walker::kChangeMs))
        << "+ leaves the scale at " << before.toStdString();
    QTest::keyClick(Walker::Window(), Qt::Key_Minus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return RegularMapScale() == before; }, 4 * Walker::kChangeMs))
        << "- does not bring back " << before.toStdString();
}

// Zoomed in three steps from the walk's scale: the map still names its streets at each scale
// (the places, farther apart, leave the view), and - brings the scale back. The closest view
// is written as its own picture.
void NamesShowZoomedIn(int number)
{
    const QString start = RegularMapScale();
    int steps = 0;
    QImage shot;
    for (; steps < 3; ++steps) {
        const QString before = RegularMapScale();
        QTest::keyClick(Walker::Window(), Qt::Key_Plus);
        if (!QTest::qWaitFor([&] { return RegularMapScale() != before; }, 4 * Walker::kChangeMs))
            break;
        // The new scale's frame may come after its scale text. Close in, the view can hold only
        // a stretch of road whose name lies outside it: the drive brings the next named street
        // within a few seconds, as a person watching sees.
        const bool named = QTest::qWaitFor(
            [&] {
                shot = AppLayout::Existing()->grab().toImage();
                return InkPixels(shot, QRect(0, 25, 240, 240), cvnDemoRoot::kStreetNameInk) > 20;
            },
            30000);
        EXPECT_TRUE(named) << "no street names at " << RegularMapScale().toStdString();
    }
    EXPECT_GT(steps, 0) << "+ does not zoom in from " << start.toStdString();
    if (!shot.isNull())
        shot.save(QString::fromStdString(PictureName(number, "map-zoomed-in")));
    for (int i = 0; i < steps; ++i) {
        const QString before = RegularMapScale();
        QTest::keyClick(Walker::Window(), Qt::Key_Minus);
        EXPECT_TRUE(QTest::qWaitFor([&] { return RegularMapScale() != before; }, 4 * Walker::kChangeMs));
    }
    EXPECT_EQ(RegularMapScale(), start);
}

QString LabelText(const QWidget* row, const char* name)
{
    const auto* label = row != nullptr ? row->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label != nullptr ? label->text() : QString();
}

// The demo town's places as its writer puts them on the map.
const std::vector<demo::TownPlace>& TownPlaces()
{
    static const std::vector<demo::TownPlace> places = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    return places;
}

const demo::TownPlace* TownPlaceNamed(const QString& name)
{
    for (const demo::TownPlace& place : TownPlaces()) {
        if (QString::fromStdString(place.name) == name)
            return &place;
    }
    return nullptr;
}

// The started go-to route leads to the place; it is stopped again for the steps after.
void ExpectRouteTo(const char* name)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    ASSERT_NE(link, nullptr);
    const QSharedPointer<const RouteManager::IRoute> route = link->GetActiveRoute();
    ASSERT_FALSE(route.isNull()) << "no route started";
    EXPECT_EQ(route->GetRouteType(), RouteManager::kGotoRoute);
    EXPECT_TRUE(route->IsStarted());
    PointInfo destination;
    ASSERT_TRUE(route->GetPoint(0, destination));
    EXPECT_EQ(destination.name.toStdString(), name);
    const demo::TownPlace* place = TownPlaceNamed(QString::fromLatin1(name));
    ASSERT_NE(place, nullptr);
    EXPECT_NEAR(destination.latitude, place->latitude, 1e-5);
    EXPECT_NEAR(destination.longitude, place->longitude, 1e-5);
    EXPECT_EQ(link->StopActiveRoute(), 1);
}

// The names a POI list paints on its rows, once its search has filled it (bounded).
QStringList PlaceListNames(AppScreen* shown)
{
    auto* screen = qobject_cast<POIListScreen*>(shown);
    if (screen == nullptr || screen->Model() == nullptr)
        return {};
    const bool filled =
        QTest::qWaitFor([&] { return !screen->IsBusy() && screen->GetRowCount(QModelIndex()) > 0; }, 4 * Walker::kChangeMs);
    EXPECT_TRUE(filled) << "the list stays empty";
    QStringList names;
    POIListItem row;
    for (int r = 0; r < screen->GetRowCount(QModelIndex()); ++r) {
        QStyleOptionViewItem option;
        screen->FillItemCtrl(screen->Model()->index(r, 0), &row, option, 1);
        names << LabelText(&row, "textName");
    }
    return names;
}

// Search Nearby's list over the town's places: each place once, nearest first, each distance
// within a metre of GeographicLib's from the search centre on the device's earth (the sphere
// of 111120 m a degree), each row with its distance and bearing.
void ExpectNearbyPlaces(AppScreen* shown)
{
    auto* screen = qobject_cast<SearchNearbyListScreen*>(shown);
    ASSERT_NE(screen, nullptr);
    SearchNearbyFlowMngr* flow = nullptr;
    for (QObject* up = screen->parent(); up != nullptr && flow == nullptr; up = up->parent())
        flow = qobject_cast<SearchNearbyFlowMngr*>(up);
    ASSERT_NE(flow, nullptr);
    SearchNearByDataProvider* provider = flow->Provider();
    const size_t total = TownPlaces().size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !provider->IsSearchRunning() && provider->GetCount() >= static_cast<int>(total); }, 20000))
        << provider->GetCount() << " places";
    ASSERT_EQ(provider->GetCount(), static_cast<int>(total));
    const GeographicLib::Geodesic earth(6366707.02, 0.0);
    std::set<std::string> seen;
    int32_t previous = 0;
    for (int r = 0; r < provider->GetCount(); ++r) {
        SCOPED_TRACE(r);
        const SearchNearbyEntry entry = provider->GetEntry(r);
        ASSERT_EQ(entry.kind, SearchNearby::kPlaces);
        const SearchNearby::NearbyPlace place = provider->GetPlace(entry.position);
        EXPECT_TRUE(seen.insert(place.name.toStdString()).second) << "twice: " << place.name.toStdString();
        const demo::TownPlace* written = TownPlaceNamed(place.name);
        ASSERT_NE(written, nullptr) << place.name.toStdString();
        double metres = 0.0;
        earth.Inverse(flow->Latitude(), flow->Longitude(), written->latitude, written->longitude, metres);
        const int32_t distance = provider->GetEntryDistance(r);
        EXPECT_NEAR(distance, metres, 1.0) << place.name.toStdString();
        EXPECT_GE(distance, previous) << "not nearest first";
        previous = distance;
        QStyleOptionViewItem option;
        ASSERT_TRUE(screen->PaintRow(screen->Model()->index(r, 0), option, cvnCItemCtrlProvider::kFillForPaint));
        const QWidget* row = screen->PaintedRow();
        EXPECT_EQ(LabelText(row, "textName"), place.name);
        EXPECT_FALSE(LabelText(row, "textDistance").isEmpty());
        const auto* arrow = row != nullptr ? row->findChild<QWidget*>(QStringLiteral("statDirection")) : nullptr;
        const auto* bearing = row != nullptr ? row->findChild<QWidget*>(QStringLiteral("textDirection")) : nullptr;
        EXPECT_TRUE((arrow != nullptr && !arrow->isHidden()) ||
                    (bearing != nullptr && !bearing->isHidden() && !LabelText(row, "textDirection").isEmpty()))
            << "no bearing";
    }
    EXPECT_EQ(seen.size(), total);
}

// ---- Search Nearby and the geocache list: each list in the order of its own search, each row's
// distance from where the device is now, following the drive.

// Where the device is now, as the rows measure from it: latitude, longitude.
std::pair<double, double> DeviceNow()
{
    cvnPositionData_t now;
    EXPECT_TRUE(GetDateTimeServices().ReadCurrentPosition(now));
    return {now.latitude, now.longitude};
}

// Metres from where the device is now, on the device's earth (the sphere of 111120 m a degree).
double MetresFromDevice(double latitude, double longitude)
{
    const GeographicLib::Geodesic earth(6366707.02, 0.0);
    const auto [here, there] = DeviceNow();
    double metres = 0.0;
    earth.Inverse(here, there, latitude, longitude, metres);
    return metres;
}

// A row's distance text in metres ("245 m", "1.32 km"); -1 for another text.
double RowMetres(const QString& text)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d+(?:\\.\\d+)?) (m|km)$")).match(text);
    if (!match.hasMatch())
        return -1.0;
    return match.captured(1).toDouble() * (match.captured(2) == QLatin1String("km") ? 1000.0 : 1.0);
}

// Counts the paints a widget gets: what a person sees is what it last painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The row Search Nearby's list last painted reads its place's distance from where the device is
// now; when the drive has moved on, the list paints its rows again with the new distances.
void NearbyRowsFollowTheDrive(AppScreen* shown, int number)
{
    auto* screen = qobject_cast<SearchNearbyListScreen*>(shown);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->List(), nullptr);
    const auto expectDrawn = [screen](const char* when) {
        SCOPED_TRACE(when);
        const QWidget* row = screen->PaintedRow();
        ASSERT_NE(row, nullptr);
        const demo::TownPlace* place = TownPlaceNamed(LabelText(row, "textName"));
        ASSERT_NE(place, nullptr) << LabelText(row, "textName").toStdString();
        const double metres = MetresFromDevice(place->latitude, place->longitude);
        const QString text = LabelText(row, "textDistance");
        // The text's rounding and the drive's metres between the paint and this reading.
        EXPECT_NEAR(RowMetres(text), metres, std::max(25.0, 0.02 * metres))
            << place->name << " reads " << text.toStdString();
    };
    PaintCounter viewport(screen->List()->viewport());
    screen->List()->viewport()->repaint();
    expectDrawn("as it is shown");
    const auto [latitude, longitude] = DeviceNow();
    const int before = viewport.paints;
    // On along the drive by 100 m, and a paint of the list's own after that.
    int afterMove = -1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (afterMove < 0 && MetresFromDevice(latitude, longitude) >= 100.0)
                afterMove = viewport.paints;
            return afterMove >= 0 && viewport.paints > std::max(afterMove, before);
        },
        60000))
        << "the list is not painted again while the drive goes on; moved "
        << MetresFromDevice(latitude, longitude) << " m";
    expectDrawn("after the drive went on");
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "search-nearby-poi-moved")));
}

// The geocache list is in the order of its nearest-first query, around where the device was
// when the list was made; each row reads the distance from where the device is now.
void GeocachesNearestFirstFromWhereTheListWasMade(AppScreen* shown)
{
    auto* screen = qobject_cast<GeoCacheListScreen*>(shown);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Model(), nullptr);
    Geocaches::IGeocacheInfoListPtr list;
    ASSERT_TRUE(InvokeBySignature(screen->parent(), "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)",
                                  Q_ARG(Geocaches::IGeocacheInfoListPtr*, &list)));
    ASSERT_FALSE(list.isNull());
    const auto* query = dynamic_cast<const UserDataObjects::UdoListImplBase*>(list.data());
    ASSERT_NE(query, nullptr);
    const QRegularExpressionMatch centre =
        QRegularExpression(QStringLiteral("NEAREST\\(\\s*(-?[0-9.]+)\\s*,\\s*(-?[0-9.]+)\\s*\\)"))
            .match(query->QueryText());
    ASSERT_TRUE(centre.hasMatch()) << query->QueryText().toStdString();
    const double latitude = centre.captured(1).toDouble();
    const double longitude = centre.captured(2).toDouble();
    const GeographicLib::Geodesic earth(6366707.02, 0.0);
    double previous = 0.0;
    GeoCacheListItem row;
    const int rows = screen->GetRowCount(QModelIndex());
    ASSERT_GT(rows, 1);
    for (int r = 0; r < rows; ++r) {
        const Geocaches::IGeocacheInfoPtr geocache = list->GetItem(r);
        ASSERT_FALSE(geocache.isNull());
        SCOPED_TRACE(geocache->GetName().toStdString());
        const GeoPosition at = geocache->GetPosition();
        double metres = 0.0;
        earth.Inverse(latitude, longitude, at.latitude, at.longitude, metres);
        // The store's measure and this one within a metre.
        EXPECT_GE(metres + 1.0, previous) << "not nearest first from where the list was made";
        previous = metres;
        QStyleOptionViewItem option;
        screen->FillItemCtrl(screen->Model()->index(r, 0), &row, option, 1);
        const QString text = LabelText(&row, "textDistance");
        const double here = MetresFromDevice(at.latitude, at.longitude);
        EXPECT_NEAR(RowMetres(text), here, std::max(25.0, 0.02 * here)) << "reads " << text.toStdString();
    }
}

void ExpectPlaceDescription(AppScreen* screen, const char* name);

// A place of Search Nearby's list opens the details its category's list opens: on its
// description page its own name, phone and address, not the list row's text.
void NearbyPlaceOpensItsOwnDetails(int number)
{
    auto* screen = qobject_cast<SearchNearbyListScreen*>(ShownScreen("SearchNearbyListScreen"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Model(), nullptr);
    CvnVirtualList* list = screen->List();
    ASSERT_NE(list, nullptr);
    // The nearest place with an address (the town's fuel, food and lodging have one).
    int row = -1;
    std::string name;
    for (int r = 0; r < screen->Model()->rowCount(QModelIndex()) && row < 0; ++r) {
        QStyleOptionViewItem option;
        if (!screen->PaintRow(screen->Model()->index(r, 0), option, cvnCItemCtrlProvider::kFillForPaint))
            continue;
        const demo::TownPlace* place = TownPlaceNamed(LabelText(screen->PaintedRow(), "textName"));
        if (place != nullptr && !place->phone.empty()) {
            row = r;
            name = place->name;
        }
    }
    ASSERT_GE(row, 0) << "no place with an address listed";
    SCOPED_TRACE(name);
    const QModelIndex index = screen->Model()->index(row, 0);
    list->scrollTo(index);
    QCoreApplication::processEvents();
    const QRect rect = list->visualRect(index);
    // On its name, not on its Go button.
    Walker::Tap(list->viewport()->mapTo(AppLayout::Existing(), QPoint(rect.left() + 60, rect.center().y())));
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownScreen("POIDetailScreen") != nullptr; }, Walker::kShowMs))
        << "the row opens no details; shown: " << ::testing::PrintToString(ShownNames());
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "search-nearby-poi-place")));
    Walker::Tap(QPoint(113, 140));
    AppScreen* description = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (description = ShownScreen("POIDescriptionScreen")) != nullptr; },
                                Walker::kShowMs))
        << "no description page; shown: " << ::testing::PrintToString(ShownNames());
    AppLayout::Existing()->grab().save(
        QString::fromStdString(PictureName(number, "search-nearby-poi-place-description")));
    ExpectPlaceDescription(description, name.c_str());
}

// The map's data fields as they read: title to value.
std::map<QString, QString> MapFields()
{
    std::map<QString, QString> fields;
    AppScreen* map = ShownScreen("MapRegularScreen");
    if (map == nullptr)
        return fields;
    for (QLabel* title : map->findChildren<QLabel*>(QStringLiteral("title"))) {
        const auto* data = title->parentWidget() != nullptr ? title->parentWidget()->findChild<QLabel*>(QStringLiteral("data")) : nullptr;
        if (title->isVisible() && data != nullptr)
            fields[title->text()] = data->text();
    }
    return fields;
}

// ---- Routes followed and edited.

// The newest point guidance and current maneuver the bus carries, from its making on.
class RouteEndWatch : public cvnBCComponent {
public:
    RouteEndWatch()
    {
        EXPECT_EQ(Subscribe(cvnCManager::GetComponent(CVN_ID_P2P_GUIDANCE), CVN_ID_P2P_GUIDANCE, 100), 0);
        EXPECT_EQ(Subscribe(cvnCManager::GetComponent(CVN_ID_CURRENT_MANEUVER), CVN_ID_CURRENT_MANEUVER, 100), 0);
    }
    ~RouteEndWatch() override { UnsubscribeAll(); }
    cvnDataCallback GetCallback(uint32_t) override { return &RouteEndWatch::OnData; }
    // Metres of the route's legs after its next point; -1 while no guidance runs.
    int64_t Beyond() const { return m_beyond; }
    // Metres by road to the next point; 0 until a road route guides.
    int64_t Road() const { return m_road; }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
    {
        auto* self = static_cast<RouteEndWatch*>(consumer);
        if (item->Lock() != 0)
            return 0;
        if (auto* guidance = dynamic_cast<cvnCDataItem<cvnOffRoadGuidanceData_t>*>(item)) {
            const cvnOffRoadGuidanceData_t& g = guidance->Record();
            self->m_beyond = g.valid != 0 ? int64_t(g.distanceToDestination) - int64_t(g.distanceToTarget) : -1;
        } else if (auto* maneuver = dynamic_cast<cvnCDataItem<cvnCurrentManeuver_t>*>(item)) {
            self->m_road = maneuver->Record().remainingDistance;
        }
        item->Unlock();
        return 0;
    }
    std::atomic<int64_t> m_beyond{-1};
    std::atomic<int64_t> m_road{0};
};

// A distance text of the metric units ("850 m", "1.9 km") in metres; -1 for anything else.
double ShownMetres(const QString& text)
{
    static const QRegularExpression distance(QStringLiteral("^(\\d+(?:\\.\\d+)?) (m|km)$"));
    const QRegularExpressionMatch match = distance.match(text);
    if (!match.hasMatch())
        return -1.0;
    return match.captured(1).toDouble() * (match.captured(2) == QLatin1String("km") ? 1000.0 : 1.0);
}

// A waypoint's latitude seconds on the coordinate keypad, their last digit changed, then the
// keypad's and the entry's OK: the location page shows the elevation the waypoint had.
void WaypointMoveChecks(std::string_view name, const std::string& picture)
{
    if (name != "waypoint-moved")
        return;
    AppLayout* host = AppLayout::Existing();
    const auto elevation = [host] {
        const auto* label = host->findChild<CvnTextBox*>(QStringLiteral("labelElevation"));
        return label != nullptr ? label->content() : QString();
    };
    const QString had = elevation();
    EXPECT_GT(ShownMetres(had), 0.0) << "before the move: " << had.toStdString();
    const auto* field = host->findChild<QLineEdit*>(QStringLiteral("inputWidget"));
    ASSERT_NE(field, nullptr);
    QString typed = field->text();
    const auto digit = typed.lastIndexOf(QRegularExpression(QStringLiteral("\\d")));
    ASSERT_GE(digit, 0) << typed.toStdString();
    typed[digit] = typed[digit] == QLatin1Char('9') ? QLatin1Char('8') : QChar(typed[digit].unicode() + 1);
    std::string keys;
    for (const QChar c : typed)
        keys += c == QLatin1Char('.') ? "KEY Period; " : "KEY Num" + std::string(1, char(c.toLatin1())) + "; ";
    Walker::Run(keys + "KEY OK_7; KEY OK_6");
    ASSERT_TRUE(Walker::WaitFor("WptLocationScreen")) << ::testing::PrintToString(ShownNames());
    Walker::Run("S 120 280 120 130");
    EXPECT_EQ(elevation(), had) << "the seconds typed: " << typed.toStdString();
    AppLayout::Existing()->grab().save(QString::fromStdString(picture));
}

// What the route rows of the walk bring, checked on the screen they show.
void RouteStepChecks(std::string_view name, AppScreen* screen, const std::string& picture)
{
    static QString listed;
    const auto length = [&] {
        const auto* text = screen->findChild<CvnTextBox*>(QStringLiteral("txtDistanceToolBar"));
        return text != nullptr ? text->content() : QString();
    };
    if (name == "route-points")
        listed = length();
    if (name == "route-point-moved") {
        // Park NE first: 227 m back to Park NW, then 334 m across and the last side.
        const QString moved = length();
        EXPECT_FALSE(listed.isEmpty());
        EXPECT_NE(moved, listed) << "the length of the order before the move";
        EXPECT_GT(ShownMetres(moved), ShownMetres(listed));
        Walker::Run("T 188 200");
        EXPECT_TRUE(QTest::qWaitFor([&] { return length() == listed; }, Walker::kShowMs))
            << "moved back: " << length().toStdString() << ", listed: " << listed.toStdString();
    }
    if (name == "route-go-distance-to-end") {
        const RouteEndWatch watch;
        Walker::Run("T 62 293; PICK Distance to End; OK");
        ASSERT_TRUE(Walker::WaitFor("MapRegularScreen"));
        double shown = -1.0;
        // Once the road route guides: the road to the next point and the legs after it, within
        // the field's rounding and the drive between the readings.
        const bool sums = QTest::qWaitFor(
            [&] {
                Walker::DismissAlerts();
                shown = ShownMetres(MapFields()[QStringLiteral("Distance to End")]);
                const int64_t road = watch.Road();
                const int64_t beyond = watch.Beyond();
                return road > 0 && beyond > 100 && std::abs(shown - double(road + beyond)) <= 150.0;
            },
            60000);
        EXPECT_TRUE(sums) << "Distance to End " << shown << " m, by road to the next point " << watch.Road()
                          << " m, legs after it " << watch.Beyond() << " m";
        AppLayout::Existing()->grab().save(QString::fromStdString(picture));
        // The field as the later steps expect it.
        Walker::Run("T 62 293; PICK Current Speed; OK");
    }
}

// ---- The lists as a person reads them: one bottom bar, one row marked, the page count.

// The rows of the shown widget list that are drawn marked (focused, or touched last) inside the
// list's view, by their texts.
QStringList MarkedRows(const QWidget* screen)
{
    QStringList marked;
    for (CvnList* list : screen->findChildren<CvnList*>()) {
        if (!list->isVisible())
            continue;
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            if (row == nullptr || !list->viewport()->rect().intersects(list->visualItemRect(list->item(i))))
                continue;
            QList<CvnListButton*> faces = row->findChildren<CvnListButton*>();
            if (auto* face = qobject_cast<CvnListButton*>(row))
                faces.append(face);
            if (std::any_of(faces.begin(), faces.end(), [](const CvnListButton* face) {
                    return face->hasFocus() || face->ForcedState().testFlag(QStyle::State_HasFocus);
                }))
                marked.append(VisibleTexts(row).join(u' '));
        }
    }
    return marked;
}

// The page indicator of the screen ("2/5", "2 / 9") as page and pages; (0, 0) without one.
std::pair<int, int> PageShown(const QWidget* screen)
{
    static const QRegularExpression page(QStringLiteral("^(\\d+) ?/ ?(\\d+)$"));
    for (const QLabel* label : screen->findChildren<QLabel*>()) {
        const QRegularExpressionMatch match = page.match(label->text().trimmed());
        if (label->isVisible() && match.hasMatch())
            return {match.captured(1).toInt(), match.captured(2).toInt()};
    }
    return {0, 0};
}

// The steps whose list shows one row marked (reading so, where given), and those whose page
// count is read as the list opens and one screenful down.
struct MarkedRowStep {
    const char* step;
    const char* reads;
};
const MarkedRowStep kMarkedRowSteps[] = {
    {"tools-after-entries", "Currents"},
    {"tools-back-on-its-page", "Owner Information"},
    {"settings-after-entries", "Units"},
    {"settings-language-marked-korean", "한국어"},
    {"settings-language-marked-japanese", "日本語"},
};
const char* const kPageCountSteps[] = {"settings-pages", "map-field-types"};

void ExpectListsAsAPersonReadsThem(const char* step, AppScreen* screen, const QImage& shot, int number)
{
    for (const MarkedRowStep& marked : kMarkedRowSteps) {
        if (std::string_view(step) != marked.step)
            continue;
        const QStringList rows = MarkedRows(screen);
        EXPECT_EQ(rows.size(), 1) << "rows drawn marked: " << rows.join(QLatin1String(" | ")).toStdString();
        if (marked.reads != nullptr && !rows.isEmpty()) {
            EXPECT_EQ(rows.front().toStdString(), marked.reads);
        }
    }
    // The bottom of the route list as when it opens from the menu: one bar, where it was.
    if (std::string_view(step) == "route-points-back") {
        const auto opened = std::find_if(std::begin(kSteps), std::end(kSteps),
                                         [](const Step& s) { return std::string_view(s.name) == "menu-routes"; });
        const QImage first(QString::fromStdString(PictureName(int(opened - std::begin(kSteps)) + 1, "menu-routes")));
        ASSERT_FALSE(first.isNull());
        int differing = 0;
        for (int y = 230; y < std::min(shot.height(), first.height()); ++y) {
            for (int x = 0; x < std::min(shot.width(), first.width()); ++x)
                differing += shot.pixel(x, y) != first.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "pixels of the bottom 90 rows unlike the list opened from the menu";
    }
    if (std::none_of(std::begin(kPageCountSteps), std::end(kPageCountSteps),
                     [step](const char* s) { return std::string_view(s) == step; }))
        return;
    CvnList* list = nullptr;
    for (CvnList* shown : screen->findChildren<CvnList*>()) {
        if (shown->isVisible())
            list = shown;
    }
    ASSERT_NE(list, nullptr);
    // The screenfuls of rows a person counts, the last one part full.
    int rowsHeight = 0;
    for (int i = 0; i < list->count(); ++i)
        rowsHeight += list->item(i)->sizeHint().height();
    const int height = list->viewport()->height();
    ASSERT_GT(height, 0);
    const int screenfuls = std::max(1, (rowsHeight + height - 1) / height);
    EXPECT_EQ(PageShown(screen), (std::pair{1, screenfuls})) << "as it opens";
    // Drawn up by one screenful, slowly: no fling.
    Walker::DismissAlerts();
    const QPoint bottom = list->mapTo(list->window(), QPoint(list->width() / 2, list->height() - 10));
    Walker::Drag(bottom, bottom - QPoint(0, height));
    EXPECT_EQ(PageShown(screen), (std::pair{2, screenfuls})) << "one screenful down";
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, (std::string(step) + "-down").c_str())));
}

// ---- The group of steps while a go-to route is followed: menus, lists and pictures read whole.

QPoint PaintedRowAt(const QString& name)
{
    auto* screen = qobject_cast<GeoCacheListScreen*>(ShownScreen("GeoCacheListScreen"));
    if (screen == nullptr || screen->Model() == nullptr)
        return {-1, -1};
    CvnVirtualList* list = nullptr;
    for (CvnVirtualList* shown : screen->findChildren<CvnVirtualList*>())
        list = shown->isVisible() ? shown : list;
    if (list == nullptr)
        return {-1, -1};
    GeoCacheListItem row;
    for (int r = 0; r < screen->GetRowCount(QModelIndex()); ++r) {
        const QModelIndex index = screen->Model()->index(r, 0);
        QStyleOptionViewItem option;
        screen->FillItemCtrl(index, &row, option, 1);
        if (LabelText(&row, "textName") != name)
            continue;
        list->scrollTo(index);
        QCoreApplication::processEvents();
        const QRect rect = list->visualRect(index);
        // On its name, not on its Go button.
        return list->viewport()->mapTo(AppLayout::Existing(), QPoint(rect.left() + 60, rect.center().y()));
    }
    return {-1, -1};
}

// Each row of an options menu drawn into view in turn: its text whole, not cut by its box nor
// under the menu's scroll bar. The menu is left at its first row.
QStringList MenuRowsCut(const QWidget* menu)
{
    const auto* list = menu->findChild<CvnList*>(QStringLiteral("listMenu"));
    if (list == nullptr || !list->isVisible())
        return {};
    QStringList cut;
    auto* scrolled = const_cast<CvnList*>(list);
    for (int i = 0; i < scrolled->count(); ++i) {
        scrolled->scrollToItem(scrolled->item(i));
        QCoreApplication::processEvents();
        for (const QString& text : CutTexts(menu) + TextsDrawnOver(menu)) {
            if (!cut.contains(text))
                cut.append(text);
        }
    }
    scrolled->scrollToTop();
    QCoreApplication::processEvents();
    return cut;
}

void ExpectTheFollowedRoutesGroup(const char* step, AppScreen* screen, int number)
{
    const std::string_view name(step);
    if (name == "map-route-options-menu") {
        QStringList rows;
        for (const ContextMenuItem* row : screen->findChildren<ContextMenuItem*>())
            rows << LabelText(row, "txtMenu");
        EXPECT_TRUE(rows.contains(QStringLiteral("Route Options"))) << rows.join(QLatin1String(" | ")).toStdString();
    }
    if (name == "tools-back-on-its-page") {
        // Its last entry's page, the last one.
        const auto [page, pages] = PageShown(screen);
        EXPECT_GT(pages, 1);
        EXPECT_EQ(page, pages) << "the list came back on another page than its entry's";
    }
    if (name == "route-points-drawn-up") {
        // Drawn up to its end: the add row shows whole, clear of the corner hints and the bar.
        CvnVirtualList* list = screen->findChild<CvnVirtualList*>(QStringLiteral("lvPoints"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->model(), nullptr);
        list->scrollToBottom();
        QCoreApplication::processEvents();
        const QRect add = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(add)) << "the add row cut by the list's end";
        const QRect onScreen(list->viewport()->mapTo(screen, add.topLeft()), add.size());
        for (const char* over : {"previewIcon", "goIcon", "statusBar"}) {
            const QWidget* widget = screen->findChild<QWidget*>(QLatin1String(over));
            if (widget != nullptr && widget->isVisible()) {
                EXPECT_FALSE(QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size()).intersects(onScreen))
                    << "the add row under " << over;
            }
        }
        AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "route-points-drawn-up-end")));
    }
    if (name == "geocache-pictures") {
        // The first of its pictures, drawn, not the placeholder of a missing one.
        const auto* picture = screen->findChild<CvnIcon*>(QStringLiteral("iconPicture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_FALSE(picture->image().isNull()) << "no picture drawn";
        EXPECT_NE(LabelText(screen, "labelPicturesCounter"), QString()) << "no picture counter";
    }
}

// The details of the waypoint list's third row, from the map. A data field tapped before keeps
// the keys, so that the first Escape only leaves it, and an alert of the drive coming over the
// way takes a key or a tap: the way is taken again until each screen shows.
bool ThirdWaypointShown()
{
    for (int i = 0; i < 3; ++i) {
        if (!BackToMap())
            continue;
        Walker::Run("MENU");
        if (!Walker::WaitFor("MainMenuScreen", 2 * Walker::kChangeMs))
            continue;
        Walker::Run("T 41 159");
        // The list's rows, before the tap on one (an alert over the list sends the way round again).
        const bool rows = QTest::qWaitFor(
            [] {
                AppScreen* list = ShownScreen("WptListScreen");
                return list != nullptr && ListRows(list) >= 3;
            },
            4 * Walker::kChangeMs);
        if (!rows)
            continue;
        Walker::Run("T 100 205");
        if (Walker::WaitFor("WptDetailScreen"))
            return true;
    }
    return false;
}

// From its making on: the off-course alarms of the alarms component, and the go-to's guidance
// updates that lie as far off the straight line to the point as the alarm checks' own distance
// (20 m, theirs until the settings come). The values the items hold when subscribed are not
// counted.
class OffCourseWatch : public cvnBCComponent {
public:
    static constexpr uint32_t kGuidanceAlarm = 0x07000002;
    static constexpr uint32_t kBuiltInLimit = 20;

    OffCourseWatch()
    {
        EXPECT_EQ(Subscribe(cvnCManager::GetComponent(kGuidanceAlarm), kGuidanceAlarm, 100), 0);
        EXPECT_EQ(Subscribe(cvnCManager::GetComponent(CVN_ID_P2P_GUIDANCE), CVN_ID_P2P_GUIDANCE, 100), 0);
        m_counting = true;
    }
    ~OffCourseWatch() override { UnsubscribeAll(); }
    cvnDataCallback GetCallback(uint32_t) override { return &OffCourseWatch::OnData; }
    int Alarms() const { return m_alarms; }
    int FarOff() const { return m_farOff; }
    uint32_t MostOff() const { return m_mostOff; }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
    {
        auto* self = static_cast<OffCourseWatch*>(consumer);
        if (!self->m_counting || item->Lock() != 0)
            return 0;
        if (auto* alarm = dynamic_cast<cvnCDataItem<cvnNavAlarm_t>*>(item)) {
            if (alarm->Record().kind == GuidanceAlarms::kOffCourse)
                ++self->m_alarms;
        } else if (auto* guidance = dynamic_cast<cvnCDataItem<cvnOffRoadGuidanceData_t>*>(item)) {
            const cvnOffRoadGuidanceData_t& record = guidance->Record();
            if (record.valid != 0 && record.crossTrackError >= kBuiltInLimit) {
                ++self->m_farOff;
                self->m_mostOff = std::max(self->m_mostOff.load(), record.crossTrackError);
            }
        }
        item->Unlock();
        return 0;
    }
    std::atomic<bool> m_counting{false};
    std::atomic<int> m_alarms{0};
    std::atomic<int> m_farOff{0};
    std::atomic<uint32_t> m_mostOff{0};
};

// "Go" to a waypoint away from the drive (the list's third row), as a person does it over the
// replayed drive: the demo drives with the vehicle profile over the town's road network, so once
// the road route is calculated the map draws it alone, without the straight lines to the point;
// the data fields, changed to the distance, the bearing and the arrival time, read values, and
// the bearing follows the drive. Cancel Route on the waypoint's options ends it again.
// The turn list read past its first rows while the drive, off the route, has the route
// calculated again: the rows are built anew, and the list comes back to where the reader had
// drawn it.
void TheTurnListKeepsItsPlaceThroughARecalculation(int number)
{
    auto* screen = qobject_cast<TurnListScreen*>(ShownScreen("TurnListScreen"));
    ASSERT_NE(screen, nullptr);
    CvnList* list = screen->List();
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->verticalScrollBar();
    // A route recalculated just now may still be coming in, or be short: with fewer rows than a
    // page there is no place to keep (the screen's own test holds the rebuild then).
    if (!QTest::qWaitFor([&] { return bar->maximum() > 0; }, 30000)) {
        std::printf("walk: turn list of %d rows does not scroll; its place is not walked\n", int(list->count()));
        return;
    }
    Walker::DismissAlerts();
    const QPoint bottom = list->mapTo(list->window(), QPoint(list->width() / 2, list->height() - 10));
    Walker::Drag(bottom, bottom - QPoint(0, std::min(bar->maximum(), list->viewport()->height() / 2)));
    ASSERT_GT(bar->value(), 0) << "the drag did not scroll the list";
    // Where the reader is when the rebuild comes (a maneuver passed meanwhile moves the rows),
    // and whether the list comes back there once rows are built again.
    int place = -1;
    bool back = false;
    const QMetaObject::Connection reset = QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset,
                                                           [&] { place = place < 0 ? bar->value() : place; });
    const QMetaObject::Connection moved = QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) {
        back = back || (place > 0 && value == place && list->count() > 0);
    });
    const bool rebuilt = QTest::qWaitFor(
        [&] {
            Walker::DismissAlerts();
            return place >= 0;
        },
        120000);
    ASSERT_TRUE(rebuilt) << "the route was not calculated again while the list showed";
    ASSERT_EQ(ShownScreen("TurnListScreen"), screen);
    EXPECT_GT(place, 0) << "the list was back at its top before the rebuild";
    EXPECT_TRUE(QTest::qWaitFor([&] { return back; }, 20000))
        << "at " << bar->value() << " of " << bar->maximum() << " after the rebuild, not " << place;
    QObject::disconnect(reset);
    QObject::disconnect(moved);
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "go-to-turn-list-recalculated")));
}

void GoToIsGuidedOnTheMap(int number)
{
    ASSERT_TRUE(ThirdWaypointShown()) << ::testing::PrintToString(ShownNames());
    const OffCourseWatch offCourse;
    Walker::Run("F1; T 110 106");
    Walker::DismissAlerts();
    ASSERT_TRUE(Walker::WaitFor("MapRegularScreen")) << ::testing::PrintToString(ShownNames());
    const QRect map(0, 25, 240, 240);
    QImage shot;
    const bool drawn = QTest::qWaitFor(
        [&] {
            Walker::DismissAlerts();
            shot = AppLayout::Existing()->grab().toImage();
            return InkPixels(shot, map, cvnDemoRoot::kActiveRouteInk) > 60 &&
                   InkPixels(shot, map, cvnDemoRoot::kGoToLineInk) == 0;
        },
        20000);
    EXPECT_TRUE(drawn) << "road route pixels: " << InkPixels(shot, map, cvnDemoRoot::kActiveRouteInk)
                       << ", straight line pixels: " << InkPixels(shot, map, cvnDemoRoot::kGoToLineInk);
    shot.save(QString::fromStdString(PictureName(number, "go-to-route")));
    // The drive keeps to its streets, away from the straight line that the guidance measures the
    // course by: the demo's Alarms page has Off Course off, and no off-course alert comes, however
    // far off the line the drive goes (a drive that stays near it proves nothing either way).
    const bool weighed =
        QTest::qWaitFor([&] { return offCourse.Alarms() > 0 || offCourse.FarOff() >= 15; }, 30000);
    EXPECT_EQ(offCourse.Alarms(), 0) << offCourse.FarOff() << " updates up to " << offCourse.MostOff()
                                     << " m off the line" << (weighed ? "" : " (the drive stayed near it)");
    // The bar's fields are picked from the list of field types, each showing its value.
    Walker::Run("T 62 293; PICK Distance to End; OK; T 180 293; PICK Bearing; OK");
    ASSERT_TRUE(Walker::WaitFor("MapRegularScreen"));
    const QRegularExpression distance(QStringLiteral("^\\d+(\\.\\d+)? (m|km)$"));
    const QRegularExpression degrees(QStringLiteral("^\\d+°$"));
    std::map<QString, QString> fields;
    // The point lies away from the drive: no distance of 0.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            fields = MapFields();
            const QString metres = fields[QStringLiteral("Distance to End")];
            return distance.match(metres).hasMatch() && metres.section(u' ', 0, 0).toDouble() > 0.0 &&
                   degrees.match(fields[QStringLiteral("Bearing")]).hasMatch();
        },
        20000))
        << "distance '" << fields[QStringLiteral("Distance to End")].toStdString() << "', bearing '"
        << fields[QStringLiteral("Bearing")].toStdString() << "'";
    const QString bearing = fields[QStringLiteral("Bearing")];
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Walker::DismissAlerts();
            return MapFields()[QStringLiteral("Bearing")] != bearing;
        },
        30000))
        << "the bearing stays at " << bearing.toStdString() << " while the drive goes on";
    // The time: the arrival time over the road route.
    Walker::Run("T 62 293; PICK ETA; OK");
    const QRegularExpression clock(QStringLiteral("^\\d{1,2}:\\d{2}( ?(am|pm|AM|PM))?$"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock.match(MapFields()[QStringLiteral("ETA")]).hasMatch(); }, 20000))
        << "ETA '" << MapFields()[QStringLiteral("ETA")].toStdString() << "'";
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "go-to-fields")));
    // The calculated road route's turn list from the map's options, its maneuvers as rows (here,
    // where the point lies far enough for the drive not to arrive first).
    // While the drive is off the route the route is calculated again, and the menu offers the
    // turn list once that is done: the menu is opened again until it does.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            if (!BackToMap())
                return false;
            Walker::Run("F1; PICK? Turn List");
            return ShownScreen("TurnListScreen") != nullptr;
        },
        120000))
        << ::testing::PrintToString(ShownNames());
    Walker::Run("ROWS");
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "go-to-turn-list")));
    // Its maneuvers name the streets they follow, as the map's road network names them. The
    // waypoint guided to is the third nearest wherever the drive is: a route that turns onto the
    // town's unnamed (dashed) roads alone has no street to name, and its rows are then only weighed
    // against the maneuvers the guidance made.
    {
        const auto namesStreet = [](const QString& text) {
            for (size_t road = 0; road < 17 * 4; ++road) {   // every name a town street has
                if (text.contains(QString::fromStdString(town::NameOf(town::kRoads, road))))
                    return true;
            }
            return false;
        };
        const auto maneuverTexts = [] {
            QStringList texts;
            AppScreen* list = ShownScreen("TurnListScreen");
            IVehicleInfo* vehicle = nullptr;
            if (list != nullptr && list->parent() != nullptr)
                InvokeBySignature(list->parent(), "1QueryInterface(IVehicleInfo**)", Q_ARG(IVehicleInfo**, &vehicle));
            if (vehicle != nullptr) {
                for (const IVehicleInfo::Maneuver& maneuver : vehicle->GetManeuverList())
                    texts << maneuver.text;
            }
            return texts;
        };
        const auto shownText = [] {
            AppScreen* list = ShownScreen("TurnListScreen");
            return list != nullptr ? VisibleTexts(list).join(QLatin1Char('\n')) : QString();
        };
        const bool routeNamesAStreet = namesStreet(maneuverTexts().join(QLatin1Char('\n')));
        if (routeNamesAStreet) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return namesStreet(shownText()); }, 10000))
                << "no street name in the turn list: " << shownText().replace(u'\n', QLatin1String(" | ")).toStdString()
                << "; the route's maneuvers: " << maneuverTexts().join(QLatin1String(" | ")).toStdString();
        } else {
            const QStringList texts = maneuverTexts();
            EXPECT_FALSE(texts.isEmpty()) << "the guidance made no maneuver";
            // A short route: it shows rows, and its last maneuver, the arrival at the waypoint, among them.
            const auto rows = [] {
                AppScreen* screen = ShownScreen("TurnListScreen");
                auto* list = screen != nullptr ? screen->findChild<CvnList*>(QStringLiteral("list")) : nullptr;
                return list != nullptr ? list->count() : 0;
            };
            EXPECT_TRUE(!texts.isEmpty() && QTest::qWaitFor(
                                                [&] { return rows() > 0 && shownText().contains(texts.back()); }, 10000))
                << "the turn list " << shownText().replace(u'\n', QLatin1String(" | ")).toStdString()
                << " lacks the arrival of " << texts.join(QLatin1String(" | ")).toStdString();
            std::printf("walk: the route to the third waypoint turns onto unnamed roads only: %s\n",
                        texts.join(QLatin1String(" | ")).toStdString().c_str());
        }
    }
    TheTurnListKeepsItsPlaceThroughARecalculation(number);
    IRouteManagerLink* link = GetRouteManagerLink();
    ASSERT_NE(link, nullptr);
    const auto running = [link] {
        const QSharedPointer<const RouteManager::IRoute> route = link->GetActiveRoute();
        return !route.isNull() && route->IsStarted();
    };
    // Cancel Route on the waypoint's options ends it. The nearest waypoints change places as the
    // drive goes on, and the one guided to may be reached first: the route then ends by itself,
    // and Go is offered instead. Options that do not open, or a tap the list took for a stop,
    // leave the route: the way is taken once more, and each attempt is said.
    bool stopped = false;
    std::string attempts;
    for (int attempt = 1; attempt <= 3 && !stopped; ++attempt) {
        if (!ThirdWaypointShown()) {
            attempts += "no details; ";
            continue;
        }
        Walker::Run("F1");
        AppScreen* options = Walker::WaitFor("TescaContextMenu", 2 * Walker::kChangeMs) ? ShownScreen("TescaContextMenu") : nullptr;
        const std::string offered = options != nullptr ? VisibleTexts(options).join(QLatin1String(" | ")).toStdString() : "no options";
        const bool picked = Walker::PickIfThere(QStringLiteral("Cancel Route"));
        stopped = QTest::qWaitFor([&] { return !running(); }, 2 * Walker::kChangeMs);
        if (!stopped) {
            AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, ("go-to-cancel-" + std::to_string(attempt)).c_str())));
            std::fprintf(stderr, "walk: cancel attempt %d left the route: %s, %s\n", attempt, picked ? "picked" : "not picked", offered.c_str());
            attempts += offered + (picked ? " (picked); " : "; ");
        }
    }
    EXPECT_TRUE(stopped) << "the go-to route still runs; " << attempts;
    EXPECT_TRUE(BackToMap());
}

// A drop-down of the shown screen set to an entry as a person does: a tap on the box, then on
// the entry's row of the list it opens. True once the box reads the entry.
bool ChooseInDropDown(const char* box, const QString& entry)
{
    AppLayout* host = AppLayout::Existing();
    // The shown screen's box.
    const auto visibleBox = [&]() -> QComboBox* {
        QComboBox* shown = nullptr;
        for (auto* combo : host->findChildren<QComboBox*>(QLatin1String(box)))
            shown = combo->isVisible() ? combo : shown;
        return shown;
    };
    // The box where a tap reaches it: inside the page's scrolled part, under no header.
    const auto shownBox = [&]() -> QComboBox* {
        QComboBox* combo = visibleBox();
        const QPoint centre = combo != nullptr ? combo->mapTo(host, combo->rect().center()) : QPoint(-1, -1);
        QWidget* under = host->rect().contains(centre) ? host->childAt(centre) : nullptr;
        return under != nullptr && (under == combo || combo->isAncestorOf(under)) ? combo : nullptr;
    };
    // Drawn into reach a little at a time, as a person draws a page to the row.
    for (int drag = 0; drag < 12 && shownBox() == nullptr; ++drag) {
        QComboBox* combo = visibleBox();
        if (combo == nullptr)
            return false;
        const bool below = combo->mapTo(host, combo->rect().center()).y() > host->height() / 2;
        Walker::Drag(QPoint(120, below ? 250 : 130), QPoint(120, below ? 130 : 250));
    }
    QAbstractItemView* list = nullptr;
    const auto popUpList = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowType() == Qt::Popup && (list = top->findChild<QAbstractItemView*>()) != nullptr)
                return true;
        }
        return false;
    };
    // A tap on a page still moving only stops it: the box is tapped once it stands still, and
    // again where the first tap opened nothing.
    bool opened = false;
    for (int tap = 0; tap < 3 && !opened; ++tap) {
        QPoint at(-1, -1);
        const bool still = QTest::qWaitFor(
            [&] {
                QComboBox* combo = shownBox();
                const QPoint now = combo != nullptr ? combo->mapTo(host, combo->rect().center()) : QPoint(-1, -1);
                const bool same = combo != nullptr && now == at;
                at = now;
                return same;
            },
            4 * Walker::kChangeMs);
        if (!still)
            continue;
        Walker::Tap(at);
        opened = QTest::qWaitFor(popUpList, 2 * Walker::kChangeMs);
    }
    if (!opened)
        return false;
    // The list opens inside the device's window, where each of its rows can be tapped.
    const QRect window(host->mapToGlobal(QPoint(0, 0)), host->size());
    const QRect opens(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
    EXPECT_TRUE(window.contains(opens)) << box << "'s list opens at " << opens.x() << "," << opens.y() << " "
                                        << opens.width() << "x" << opens.height();
    const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
    if (rows.isEmpty())
        return false;
    list->scrollTo(rows.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(rows.front()).center());
    return QTest::qWaitFor(
        [&] {
            QComboBox* combo = visibleBox();
            return combo != nullptr && combo->currentText() == entry;
        },
        4 * Walker::kChangeMs);
}

// Map Options' Quick Info and POI display, chosen from the tools menu's settings.
bool SetQuickInfoAndPlaces(const QString& quickInfo, const QString& places)
{
    if (!BackToMap())
        return false;
    Walker::Run("MENU; T 201 260; PICK Settings; PICK Map Options");
    if (!Walker::WaitFor("ProfileEditMapOptionsScreen"))
        return false;
    if (!ChooseInDropDown("comboQuickInfo", quickInfo))
        return false;
    return ChooseInDropDown("comboPOI", places);
}

// The geocache summary's lifetime finds: the demo device's own, so the cache it shows found is
// among them.
void ExpectTheLifetimeFinds(const QWidget* screen)
{
    QString value;
    for (QLabel* title : screen->findChildren<QLabel*>(QStringLiteral("textTitle"))) {
        if (title->text() != QLatin1String("Lifetime Found"))
            continue;
        if (auto* shown = title->parentWidget()->findChild<QLabel*>(QStringLiteral("textValue")))
            value = shown->text();
    }
    EXPECT_EQ(value, QString::number(cvnDemoRoot::DemoGeocachesFoundHere()));
    EXPECT_NE(value, QStringLiteral("0"));
}

// A station's curve writes the high and low water times in the plot's top corners, in boxes 64
// pixels wide with the graph's font: each on one line ("04:32 am", not "04:32" over "am").
void ExpectCornerTimesOnOneLine(const QWidget* screen)
{
    auto* graph = screen->findChild<cvnSimpleGraphView*>(QStringLiteral("gvCurrents"));
    ASSERT_NE(graph, nullptr);
    const QFontMetrics metrics(graph->font());
    for (const char* time : {"00:00 am", "00:00 pm"}) {
        EXPECT_EQ(metrics.boundingRect(QRect(0, 0, 64, 50), Qt::TextWordWrap, QLatin1String(time)).height(),
                  metrics.height())
            << time << " wraps";
    }
}

// Map Options with the longest Quick Info chosen, as a person reads the box: its picture.
void MapOptionsWithALongQuickInfo(int number)
{
    ASSERT_NE(ShownScreen("ProfileEditMapOptionsScreen"), nullptr) << ::testing::PrintToString(ShownNames());
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "map-options-quick-info")));
}

// The recorded track's line where the map draws it: its points on the screen, as the store
// keeps them.
std::vector<QPointF> ActiveTrackOnScreen(MapDrawInterface& draw)
{
    std::vector<QPointF> line;
    UgdsApi* store = UserLayerStore();
    const int count = store != nullptr ? store->TRK_ReadTrackPoints(UgdsIds::kActiveTrack, 0, 0, nullptr) : 0;
    std::vector<TrackPoint> points(static_cast<size_t>(std::max(count, 0)));
    const int read = count > 0 ? store->TRK_ReadTrackPoints(UgdsIds::kActiveTrack, 0, count, points.data()) : 0;
    for (int i = 0; i < read; ++i) {
        UgdsStorePoint_t raw;
        raw.lon = points[static_cast<size_t>(i)].lon;
        raw.lat = points[static_cast<size_t>(i)].lat;
        EnginePoint at;
        draw.GeoToScreen(&at, RawLongitudeToDegrees(raw), RawLatitudeToDegrees(raw));
        line.emplace_back(at.x, at.y);
    }
    return line;
}

// Pixels from the point to the nearest segment of the line; a huge number without one.
double PixelsFromLine(const std::vector<QPointF>& line, QPointF point)
{
    double nearest = 1e9;
    for (size_t i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF d = line[i] - a;
        const double length = QPointF::dotProduct(d, d);
        const double along = length > 0.0 ? std::clamp(QPointF::dotProduct(point - a, d) / length, 0.0, 1.0) : 0.0;
        const QPointF foot = a + along * d;
        nearest = std::min(nearest, std::hypot(point.x() - foot.x(), point.y() - foot.y()));
    }
    return nearest;
}

// A place the map draws, tapped where it is drawn, opens its quick information with its name.
// On the regular map a tap opens the map's controls, so the way is a person's way to a map
// that takes taps: the FUEL list's "View on Map". The drive may move the view: the place's
// point is read again right before each tap, and the tap tried a few times over. The drive is
// being recorded meanwhile, in long straight segments: a place within the track's box but well
// off its line is tapped first where there is one, and shows its own name, not the track's.
void APlaceTappedOnTheMapShowsItsName(int number)
{
    ASSERT_TRUE(BackToMap());
    const QString start = RegularMapScale();
    // The demo has the quick information and the places off: both on first.
    ASSERT_TRUE(SetQuickInfoAndPlaces(QStringLiteral("Distance / Bearing Direction"), QStringLiteral("On")))
        << ::testing::PrintToString(ShownNames());
    MapOptionsWithALongQuickInfo(number);
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 121 260; T 120 211; ROWS; F1; PICK View on Map");
    ASSERT_TRUE(Walker::WaitFor("MapViewScreen")) << ::testing::PrintToString(ShownNames());
    const auto popUpTexts = [](QWidget* control) {
        QStringList texts;
        for (BaseMapPopUp* popUp : control->findChildren<BaseMapPopUp*>())
            if (popUp->isVisible())
                texts += VisibleTexts(popUp);
        return texts;
    };
    // A place under a waypoint or geocache opens that object's information instead: each
    // place is tried once, the next one after it.
    std::set<std::string> tapped;
    std::string tried;
    bool shown = false;
    // Places in the recorded track's box, off its line, that showed something else.
    std::string besideTrackMissed;
    for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
        Walker::DismissAlerts();
        auto* screen = qobject_cast<MapBaseScreen*>(ShownScreen("MapViewScreen"));
        // A tap that opened an object's details: back to the map it came from.
        if (screen == nullptr) {
            tried += "left the map for " + ::testing::PrintToString(ShownNames()) + "; ";
            Walker::Key(Qt::Key_Escape);
            continue;
        }
        QWidget* control = screen->findChild<QWidget*>(QStringLiteral("cvnMapControl"));
        IMapViewProvider* view = screen->GetMapViewProvider();
        MapDrawInterface* draw = view != nullptr ? view->MapDraw() : nullptr;
        ASSERT_TRUE(control != nullptr && draw != nullptr);
        const auto at = [&](const demo::TownPlace& place) {
            EnginePoint point;
            draw->GeoToScreen(&point, place.longitude, place.latitude);
            return QPoint(point.x, point.y);
        };
        // Not yet tried, drawn where the renderer finds it, clear of the edges and of other
        // places; beside the track when one is.
        const auto candidate = [&](bool besideTrack) -> const demo::TownPlace* {
            // A whole frame, as a person sees it before tapping.
            (void)QTest::qWaitFor(
                [&] {
                    control->grab();
                    return draw->IsDrawComplete() != 0;
                },
                4 * Walker::kChangeMs);
            const std::vector<QPointF> track = ActiveTrackOnScreen(*draw);
            QRectF trackBox;
            for (const QPointF& point : track)
                trackBox = trackBox.isNull() ? QRectF(point, QSizeF(1, 1)) : trackBox.united(QRectF(point, QSizeF(1, 1)));
            for (const demo::TownPlace& place : TownPlaces()) {
                const QPoint point = at(place);
                if (tapped.count(place.name) != 0 || !control->rect().adjusted(20, 20, -20, -20).contains(point))
                    continue;
                // Beyond the pick's square, turned as the map turns.
                if (besideTrack && (!trackBox.contains(point) || PixelsFromLine(track, point) < 80.0))
                    continue;
                // Under a pop-up the tap would open that pop-up's object.
                bool covered = false;
                for (BaseMapPopUp* popUp : control->findChildren<BaseMapPopUp*>())
                    covered = covered || (popUp->isVisible() && popUp->geometry().adjusted(-8, -8, 8, 8).contains(point));
                if (covered)
                    continue;
                bool alone = true;
                for (const demo::TownPlace& other : TownPlaces()) {
                    const QPoint there = at(other);
                    alone = alone && (&other == &place || std::abs(there.x() - point.x()) > 24 ||
                                      std::abs(there.y() - point.y()) > 24);
                }
                if (!alone)
                    continue;
                // A waypoint or geocache drawn within the pick's reach is what the tap opens:
                // the stored objects come before the map's.
                if (auto* provider = dynamic_cast<CvnMapViewProvider*>(view)) {
                    std::vector<uint32_t> stored;
                    provider->FindObjectsNear(point.x(), point.y(), cvnMapQuickInfo::kPickTolerance, stored);
                    provider->PickUserLayer(cvnMapQuickInfo::kWaypointLayerEntry, point.x(), point.y(),
                                            cvnMapQuickInfo::kPickTolerance, stored);
                    if (!stored.empty())
                        continue;
                }
                PickResults picked;
                draw->PickFeatures(EnginePoint{point.x(), point.y()}, &picked, 0);
                for (const auto& record : picked.records) {
                    if (record != nullptr && QString::fromStdU16String(record->description).toStdString() == place.name)
                        return &place;
                }
            }
            return nullptr;
        };
        const demo::TownPlace* target = candidate(true);
        const bool besideTrack = target != nullptr;
        if (target == nullptr)
            target = candidate(false);
        // Too far out the map draws no places, or too close together: a step closer in.
        if (target == nullptr) {
            const auto* scale = screen->findChild<QLabel*>(QStringLiteral("txtScale"));
            const QString before = scale != nullptr ? scale->text() : QString();
            tried += "no place drawn apart at " + before.toStdString() + "; ";
            QTest::keyClick(Walker::Window(), Qt::Key_Plus);
            (void)QTest::qWaitFor([&] { return scale != nullptr && scale->text() != before; }, 4 * Walker::kChangeMs);
            continue;
        }
        tapped.insert(target->name);
        const QString name = QString::fromStdString(target->name);
        // A tap while an earlier pop-up shows only closes it: then once more, where the place
        // is drawn now.
        bool named = false;
        for (int tap = 0; tap < 2 && !named; ++tap) {
            // The view opens on the list's place, whose name may show already: that one is not
            // what the tap shows.
            if (popUpTexts(control).contains(name)) {
                tried += target->name + " shown before the tap; ";
                break;
            }
            Walker::Tap(control->mapTo(control->window(), at(*target)));
            QStringList texts;
            named = QTest::qWaitFor([&] { return (texts = popUpTexts(control)).contains(name); }, 4 * Walker::kChangeMs);
            shown = shown || named;
            if (!texts.isEmpty()) {
                if (!named)
                    tried += target->name + ": " + texts.join(QLatin1String(" | ")).toStdString() + "; ";
                if (!named && besideTrack)
                    besideTrackMissed += target->name + ": " + texts.join(QLatin1String(" | ")).toStdString() + "; ";
                break;
            }
        }
    }
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "map-place-tapped")));
    EXPECT_TRUE(shown) << tried;
    EXPECT_TRUE(besideTrackMissed.empty()) << besideTrackMissed;
    // Off again, and the map at its scale of before, as the steps after expect the map: a
    // person zooms toward that scale until it reads as it did.
    EXPECT_TRUE(SetQuickInfoAndPlaces(QStringLiteral("Off"), QStringLiteral("Off")));
    EXPECT_TRUE(BackToMap());
    for (int press = 0; press < 16 && RegularMapScale() != start; ++press) {
        const QString before = RegularMapScale();
        const bool closer = ScaleMetres(before) > ScaleMetres(start);
        QTest::keyClick(Walker::Window(), closer ? Qt::Key_Plus : Qt::Key_Minus);
        (void)QTest::qWaitFor([&] { return RegularMapScale() != before; }, 4 * Walker::kChangeMs);
    }
    EXPECT_EQ(RegularMapScale(), start);
}

// Each row of a place list that names a place of the town reads the distance from where the
// device is now to the place written, and a bearing: so a search by name's rows read as the
// category's for the same place. Rows of no place (the chart's station groups) are passed.
void ExpectPlaceRowsMeasuredFromHere(AppScreen* shown)
{
    auto* screen = qobject_cast<POIListScreen*>(shown);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->IsBusy() && screen->GetRowCount(QModelIndex()) > 0; },
                                4 * Walker::kChangeMs))
        << "the list stays empty";
    const GeographicLib::Geodesic earth(6366707.02, 0.0);
    const QRegularExpression distance(QStringLiteral("^(\\d+(?:\\.\\d+)?) (m|km)$"));
    int measured = 0;
    POIListItem row;
    for (int r = 0; r < screen->GetRowCount(QModelIndex()); ++r) {
        QStyleOptionViewItem option;
        screen->FillItemCtrl(screen->Model()->index(r, 0), &row, option, 1);
        const QString name = LabelText(&row, "textName");
        const demo::TownPlace* place = TownPlaceNamed(name);
        if (place == nullptr)
            continue;
        SCOPED_TRACE(name.toStdString());
        ns_PlaceSearch::GeoPosition3D here;
        ns_PlaceSearch::GetSearchLocation(here);
        double metres = 0.0;
        earth.Inverse(here.latitude, here.longitude, place->latitude, place->longitude, metres);
        const QString text = LabelText(&row, "textDistance");
        const QRegularExpressionMatch match = distance.match(text);
        ASSERT_TRUE(match.hasMatch()) << "distance '" << text.toStdString() << "'";
        const double read = match.captured(1).toDouble() * (match.captured(2) == QLatin1String("km") ? 1000.0 : 1.0);
        // The text's rounding and the drive's metres between the two readings.
        EXPECT_NEAR(read, metres, std::max(25.0, 0.02 * metres)) << "reads " << text.toStdString();
        const auto* arrow = row.findChild<QWidget*>(QStringLiteral("statDirection"));
        const auto* bearing = row.findChild<QWidget*>(QStringLiteral("textDirection"));
        EXPECT_TRUE((arrow != nullptr && !arrow->isHidden()) ||
                    (bearing != nullptr && !bearing->isHidden() && !LabelText(&row, "textDirection").isEmpty()))
            << "no bearing";
        ++measured;
    }
    EXPECT_GT(measured, 0) << "no row names a place of the town";
}

// A search by name at the POI root lists the town's places and the chart's stations whose names
// start with the text (in any case), each once, and no station group whatever the text; and
// its rows read as their category's.
void ExpectRootNameSearch(AppScreen* screen, const char* typed)
{
    QStringList places = PlaceListNames(screen);
    EXPECT_FALSE(places.contains(QStringLiteral("Tide Stations"))) << "a group for any text";
    EXPECT_FALSE(places.contains(QStringLiteral("Current Stations"))) << "a group for any text";
    const town::Scene scene = town::MakeScene(cvnDemoRoot::kTownSeed);
    QStringList names;
    for (const demo::TownPlace& place : demo::TownPlaceList(scene))
        names << QString::fromStdString(place.name);
    for (const tides::HarmonicStation& station : demo::TownStations(scene))
        names << station.name;
    QStringList expected;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String(typed), Qt::CaseInsensitive))
            expected << name;
    }
    ASSERT_FALSE(expected.isEmpty()) << "the town has places of \"" << typed << "\"";
    places.sort();
    expected.sort();
    EXPECT_EQ(places, expected);
    ExpectPlaceRowsMeasuredFromHere(screen);
}

// A place's description page reads the place's own details: its name, its phone, and its house
// number on one of the town's streets with that street's city.
void ExpectPlaceDescription(AppScreen* screen, const char* name)
{
    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    const auto place = std::find_if(written.begin(), written.end(),
                                    [name](const demo::TownPlace& p) { return p.name == name; });
    ASSERT_NE(place, written.end());
    ASSERT_FALSE(place->phone.empty()) << "a place with a phone and an address";
    const auto* area = screen->findChild<QTextEdit*>(QStringLiteral("txtDescription"));
    ASSERT_NE(area, nullptr);
    const QString text = area->toPlainText();
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QLatin1String(name)));
    EXPECT_FALSE(text.contains(QLatin1String("POI_Test"))) << "the list's text, not the place's";
    EXPECT_TRUE(text.contains(QString::fromStdString(place->phone)));
    // The streets' names in the map's code page, read back as the screen shows them.
    bool onAStreet = false;
    for (const demo::TownStreet& street : demo::TownStreetList(town::MakeScene(cvnDemoRoot::kTownSeed))) {
        const QString address = QString::fromStdString(place->houseNumber) + QLatin1Char(' ') +
                                QString::fromLatin1(demo::ToMapCodePage(street.name));
        onAStreet = onAStreet || text.contains(address);
    }
    EXPECT_TRUE(onAStreet) << "no address of house number " << place->houseNumber << " on a street";
    EXPECT_TRUE(text.contains(QLatin1String("City")));
}

// The replay marker's ring colour on the map.
constexpr uint16_t kReplayMarkerInk = 0x03C0;

// Where the replay marker is on the map: the box of its pixels, empty while none show.
QRect ReplayMarker()
{
    const QImage shot = AppLayout::Existing()->grab().toImage();
    QRect box;
    for (int y = 25; y < 270 && y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (((qRed(p) >> 3) << 11 | (qGreen(p) >> 2) << 5 | qBlue(p) >> 3) == kReplayMarkerInk)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The replay shows its marker on the track; the speed chosen in the replay's menu (this model's
// speed picture is no button) reads on the map, and the marker then moves along the track.
void ReplayMarkerMovesAtTheChosenSpeed(AppScreen* screen, int number)
{
    QRect start;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Walker::DismissAlerts();
            start = ReplayMarker();
            return start.width() >= 8;
        },
        20000))
        << "no replay marker on the map";
    if (start.isEmpty())
        return;
    Walker::Run("F1; PICK 10x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return LabelText(screen, "txtPlaySpeedValue_2") == QLatin1String("10x"); },
                                4 * Walker::kChangeMs))
        << "the speed reads " << LabelText(screen, "txtPlaySpeedValue_2").toStdString();
    QRect now;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Walker::DismissAlerts();
            now = ReplayMarker();
            const QPoint moved = now.center() - start.center();
            return !now.isEmpty() && moved.manhattanLength() >= 4;
        },
        20000))
        << "the marker stays at " << start.center().x() << "," << start.center().y();
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "track-playback-10x")));
}

// The values of a screen's data fields, in their boxes' order.
QStringList FieldValues(const QWidget* screen)
{
    QStringList texts;
    for (QLabel* data : screen->findChildren<QLabel*>(QStringLiteral("data")))
        texts << data->text();
    return texts;
}

// The fields' values come from their provider, a little after the screen (bounded).
bool FieldValuesCome(const QWidget* screen)
{
    return QTest::qWaitFor(
        [screen] {
            const QStringList values = FieldValues(screen);
            return !values.isEmpty() && !values.contains(QString());
        },
        4 * Walker::kChangeMs);
}

// The labels a line of which runs past its box: a data field's rule fits its value or elides
// it, never cuts it (a coordinate's two lines are measured each; a word-wrapped or fitted label
// lays its text out itself).
QStringList CutFieldLines(const QWidget* screen)
{
    QStringList cut;
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->hasScaledContents() || Qt::mightBeRichText(label->text()))
            continue;
        const int room = label->contentsRect().width() - std::max(0, label->indent());
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            if (label->fontMetrics().horizontalAdvance(line) > room + 1)
                cut.append(label->objectName() + QLatin1String(": ") + line);
        }
    }
    return cut;
}

// The dashboard's pages, switched as a person does it with the options key ("Switch Dashboard",
// then the page's button on the page menu): each draws its layout's pictures and its providers'
// values over the screens' background, with no black band where the page leaves room, and each
// line of its texts fits its box.
void DashboardPagesAreDrawn(int number)
{
    struct Page {
        const char* name;
        QPoint button;  // on the page menu
        const char* layout;
    };
    const Page pages[] = {
        {"road", {118, 59}, "DashboardRoadCompassScr"},
        {"strip", {195, 59}, "DashboardStripCompassScr"},
        {"compass", {41, 59}, "DashboardCompassScr"},
        {"satellite", {41, 157}, "DashboardSatelliteScreen"},
        {"data-only", {118, 157}, "DashboardNavFieldsScreen"},
        {"dashboard", {118, 255}, "DashboardScr"},
    };
    // The longest run of rows that are black (almost) from edge to edge.
    const auto blackBand = [](const QImage& shot) {
        int longest = 0;
        int run = 0;
        for (int y = 0; y < shot.height(); ++y) {
            int black = 0;
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                black += std::max({qRed(p), qGreen(p), qBlue(p)}) <= 12 ? 1 : 0;
            }
            run = black * 20 >= shot.width() * 19 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 41 260");
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        Walker::DismissAlerts();
        Walker::Run("F1; PICK Switch Dashboard");
        if (!Walker::WaitFor("DashboardMenuScreen")) {
            ADD_FAILURE() << "no page menu; shown: " << ::testing::PrintToString(ShownNames());
            continue;
        }
        Walker::Tap(page.button);
        Walker::DismissAlerts();
        AppScreen* screen = Walker::WaitFor(page.layout) ? ShownScreen(page.layout) : nullptr;
        if (screen == nullptr) {
            ADD_FAILURE() << page.layout << " does not show; shown: " << ::testing::PrintToString(ShownNames());
            continue;
        }
        EXPECT_TRUE(FieldValuesCome(screen)) << "values: " << FieldValues(screen).join(QLatin1String(" | ")).toStdString();
        const QImage shot = AppLayout::Existing()->grab().toImage();
        shot.save(QString::fromStdString(PictureName(number, (std::string("dashboard-") + page.name).c_str())));
        EXPECT_LT(blackBand(shot), 4) << "a black band " << blackBand(shot) << " rows high";
        const QStringList cut = CutFieldLines(screen);
        EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(QLatin1String(" | ")).toStdString();
    }
    EXPECT_TRUE(BackToMap());
}

// Four data fields under the map, chosen as a person does it: the options' "Edit # of
// Fields...", the selector's up arrow twice, a tap on the map to close it. Every field reads a
// type and a value at once, the two whose slots were never picked too. The Down key brings back
// the two fields of the steps after (the selector's down arrow lies below the screen's edge).
void FourMapFieldsAllShow(int number)
{
    ASSERT_TRUE(BackToMap());
    Walker::Run("OK; F1; PICK Edit # of Fields...; T 120 207; T 120 207; T 30 100");
    AppScreen* map = ShownScreen("MapRegularScreen");
    ASSERT_NE(map, nullptr);
    const auto shownTexts = [map](const char* name) {
        QStringList texts;
        for (QLabel* label : map->findChildren<QLabel*>(QLatin1String(name))) {
            if (label->isVisible())
                texts << label->text().trimmed();
        }
        return texts;
    };
    const bool four = QTest::qWaitFor(
        [&] {
            const QStringList titles = shownTexts("title");
            const QStringList values = shownTexts("data");
            return titles.size() == 4 && !titles.contains(QString()) && values.size() == 4 && !values.contains(QString());
        },
        4 * Walker::kChangeMs);
    EXPECT_TRUE(four) << "titles: " << shownTexts("title").join(QLatin1String(" | ")).toStdString()
                      << "; values: " << shownTexts("data").join(QLatin1String(" | ")).toStdString();
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "map-four-fields")));
    Walker::Run("F1; PICK Edit # of Fields...");
    Walker::Key(Qt::Key_Down);
    Walker::Key(Qt::Key_Down);
    Walker::Key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTexts("title").size() == 2; }, 4 * Walker::kChangeMs))
        << "fields: " << shownTexts("title").size();
    EXPECT_TRUE(BackToMap());
}

// Values that follow the drive on pages a person keeps open: a waypoint's distance changes while
// the drive moves, and the active track's time grows while it records (a new recording is
// started from the map's options when none runs).
void PagesFollowTheDrive(int number)
{
    const auto shownText = [](const char* layout, const char* name) {
        AppScreen* screen = ShownScreen(layout);
        const auto* label = screen != nullptr ? screen->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label != nullptr ? label->text() : QString();
    };
    const auto follows = [&](const char* layout, const char* name, int ms) {
        const QString first = shownText(layout, name);
        const bool changed = QTest::qWaitFor(
            [&] {
                Walker::DismissAlerts();
                return !shownText(layout, name).isEmpty() && shownText(layout, name) != first;
            },
            ms);
        EXPECT_TRUE(changed) << name << " stays at \"" << first.toStdString() << "\"";
    };
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 41 159; ROWS; T 100 95");
    ASSERT_TRUE(Walker::WaitFor("WptDetailScreen")) << ::testing::PrintToString(ShownNames());
    follows("WptDetailScreen", "labelDistance", 30000);
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "waypoint-following")));

    ASSERT_TRUE(BackToMap());
    Walker::Run("F1");
    if (Walker::WaitFor("TescaContextMenu", 2 * Walker::kChangeMs) && Walker::PickIfThere(QStringLiteral("Start New Track")))
        Walker::TapNamed(QStringLiteral("btnYes"));
    // A recording just started has no points to show yet: the person comes back a little later.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            if (!BackToMap())
                return false;
            Walker::Run("MENU; T 201 60; ROWS; T 100 95");
            return Walker::WaitFor("TrackDetailsScreen", 2 * Walker::kChangeMs);
        },
        30000))
        << ::testing::PrintToString(ShownNames());
    EXPECT_EQ(shownText("TrackDetailsScreen", "txtTrackName"), QStringLiteral("Active Track"));
    // Recorded over the replayed drive, the track starts on the device's date, not on the day
    // the drive's log was recorded.
    {
        const QString started = shownText("TrackDetailsScreen", "txtSaveTime");
        const QDate day = QDate::fromString(started.left(8), QStringLiteral("MM/dd/yy")).addYears(100);
        EXPECT_TRUE(day.isValid() && std::abs(day.daysTo(QDateTime::currentDateTimeUtc().date())) <= 1)
            << "the active track starts " << started.toStdString();
    }
    follows("TrackDetailsScreen", "txtDuration", 60000);
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "active-track-following")));
    EXPECT_TRUE(BackToMap());
}

// Tools -> Area Calculation -> Walk around the perimeter -> Yes: a fresh active track records
// the drive, and the area and perimeter over the map follow it.
void TheWalkedAreaFollowsTheDrive(int number)
{
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 201 260; PICK Area Calculation; KEY btnWalkAround; KEY btnStartTracking");
    ASSERT_TRUE(Walker::WaitFor("MapAreaScreen")) << ::testing::PrintToString(ShownNames());
    const auto value = [](const char* name) {
        AppScreen* screen = ShownScreen("MapAreaScreen");
        const auto* label = screen != nullptr ? screen->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label != nullptr ? label->text() : QString();
    };
    // The leading number of a text ("0.00459 sqKm", "0.8 km"); 0 for none.
    const auto leading = [](const QString& text) { return text.section(QLatin1Char(' '), 0, 0).toDouble(); };
    QString area;
    QString perimeter;
    const auto grown = [&](const QString& fromArea, const QString& fromPerimeter) {
        return QTest::qWaitFor(
            [&] {
                Walker::DismissAlerts();
                area = value("txtAreaValue");
                perimeter = value("txtPerimeterValue");
                return leading(area) > 0.0 && leading(perimeter) > 0.0 && area != fromArea && perimeter != fromPerimeter;
            },
            60000);
    };
    EXPECT_TRUE(grown(QString(), QString())) << "area \"" << area.toStdString() << "\", perimeter \""
                                             << perimeter.toStdString() << "\" while the drive records";
    const QString firstArea = area;
    const QString firstPerimeter = perimeter;
    EXPECT_TRUE(grown(firstArea, firstPerimeter)) << "stays at \"" << area.toStdString() << "\" / \""
                                                  << perimeter.toStdString() << "\"";
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "area-walked")));
    EXPECT_TRUE(BackToMap());
}

// An alarm of the demo's alarm clock falls due over the map: the device runs the alarm
// notifier, and the alarm comes up over the screens under its name, until it is answered.
// Settings, GPS, Off: the page shows the position the device now assumes, where the drive was
// last (the demo town, near 47 N 8 E), not the zero of a position never set; On again hides it.
void TheGpsPageOffShowsTheLastPosition(int number)
{
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 201 260; PICK Settings; PICK GPS");
    ASSERT_TRUE(Walker::WaitFor("SettingsGpsScreen")) << ::testing::PrintToString(ShownNames());
    ASSERT_TRUE(ChooseInDropDown("comboGpsOnOff", QStringLiteral("Off")));
    AppScreen* page = ShownScreen("SettingsGpsScreen");
    ASSERT_NE(page, nullptr);
    auto* position = page->findChild<CvnTextBox*>(QStringLiteral("PrimaryCoord"));
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(position->isVisible());
    const QRegularExpression town(QStringLiteral("^47\u00B0.* N (7\u00B05|8\u00B00).* E$"));
    EXPECT_TRUE(town.match(position->content()).hasMatch()) << position->content().toStdString();
    // The entry fields below hold that position in the form it is written in: their digits are
    // the line's, each field's text whole within it.
    const auto digits = [](const QString& text) { return QString(text).remove(QRegularExpression(QStringLiteral("\\D"))); };
    QString fieldDigits;
    for (cvnInputWidget* field : page->findChildren<cvnInputWidget*>()) {
        if (!field->isVisible())
            continue;
        fieldDigits += digits(field->text());
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width())
            << "cut: " << field->text().toStdString();
    }
    EXPECT_EQ(fieldDigits.toStdString(), digits(position->content()).toStdString());
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "settings-gps-off")));
    EXPECT_TRUE(ChooseInDropDown("comboGpsOnOff", QStringLiteral("On")));
    EXPECT_FALSE(position->isVisible());
    EXPECT_TRUE(BackToMap());
}

// Brightness & Volume: a tap on each slider's + and - where they are drawn moves it a step, and
// each stands inside the screen.
void TheBrightnessSlidersStepByTheirSigns(int number)
{
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 201 260; PICK Settings; PICK Brightness & Volume");
    ASSERT_TRUE(Walker::WaitFor("SettingsBrightnessVolumeScreen")) << ::testing::PrintToString(ShownNames());
    AppScreen* page = ShownScreen("SettingsBrightnessVolumeScreen");
    ASSERT_NE(page, nullptr);
    const QRect window = page->window()->rect();
    for (const char* name : {"sliderBrightness", "sliderVolume"}) {
        SCOPED_TRACE(name);
        auto* slider = page->findChild<CvnHorizontalSlider*>(QLatin1String(name));
        ASSERT_NE(slider, nullptr);
        const QRect shown(slider->mapTo(page->window(), QPoint(0, 0)), slider->size());
        EXPECT_TRUE(window.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // Half way first, so that both signs have room to move it.
        slider->setValue(2 * CvnHorizontalSlider::kStep);
        QCoreApplication::processEvents();
        const int half = slider->value();
        const QPixmap plus = slider->property("plus").value<QPixmap>();
        const QPixmap minus = slider->property("minus").value<QPixmap>();
        ASSERT_FALSE(plus.isNull());
        // Where a person sees the signs: the middle of the ink of each end's picture.
        const int y = slider->height() / 2;
        Walker::Tap(slider->mapTo(page->window(), QPoint(slider->width() - 1 - plus.width() / 2, y)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() == half + CvnHorizontalSlider::kStep; }, Walker::kChangeMs))
            << "+ tapped: " << slider->value();
        Walker::Tap(slider->mapTo(page->window(), QPoint(minus.width() / 2, y)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() == half; }, Walker::kChangeMs))
            << "- tapped: " << slider->value();
    }
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "settings-brightness-signs")));
    EXPECT_TRUE(BackToMap());
}

void TheAlarmClocksAlarmComesUp(int number)
{
    ASSERT_TRUE(BackToMap());
    std::shared_ptr<cvnHost::Program> notifier = cvnHost::StartProgram(u"\\HDD\\APP\\WakeAlert.exe", u"");
    ASSERT_NE(notifier, nullptr);
    EXPECT_TRUE(notifier->Wait(20000));
    AppScreen* box = nullptr;
    const bool shown = QTest::qWaitFor(
        [&box] {
            box = ShownScreen("TescaMessageBox");
            return box != nullptr && VisibleTexts(box).contains(QLatin1String(cvnDemoRoot::kDemoAlarmName));
        },
        20000);
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "alarm")));
    ASSERT_TRUE(shown) << "no alarm; shown: " << ::testing::PrintToString(ShownNames());
    // Over the screens, not under them.
    const QPoint centre = box->mapTo(AppLayout::Existing(), box->rect().center());
    const QWidget* top = AppLayout::Existing()->childAt(centre);
    EXPECT_TRUE(top != nullptr && (top == box || box->isAncestorOf(top))) << "the alarm lies under another screen";
    Walker::DismissAlerts();
    EXPECT_TRUE(QTest::qWaitFor([] { return ShownScreen("TescaMessageBox") == nullptr; }, 4 * Walker::kChangeMs))
        << "the alarm stays after its answer";
}

// ---- The demonstration mode, the recording beside a route, and an edit open at the stop.

// DEMO_MODE as the settings file holds it for the next start; -1 without it.
int SavedDemoMode()
{
    QFile file(QString::fromStdString(cvnHost::DeviceRoot() + "/HDD/App/Settings.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    static const QRegularExpression demo(QStringLiteral("name=\"DEMO_MODE\"[^>]*>\\s*(\\d+)\\s*<"));
    const QRegularExpressionMatch match = demo.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The texts of every entry of the shown options menu, in view or not.
QStringList MenuEntries(const AppScreen* menu)
{
    QStringList entries;
    for (const QLabel* entry : menu->findChildren<QLabel*>(QStringLiteral("txtMenu")))
        entries << entry->text();
    return entries;
}

bool RouteRuns()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    const QSharedPointer<const RouteManager::IRoute> route = link != nullptr ? link->GetActiveRoute() : nullptr;
    return !route.isNull() && route->IsStarted();
}

// The steps whose picture shows a symbol of the user-data skin, by its ink: where on the screen
// (a page's header icon, the map below the preview's header, the list rows' icons) and how
// many of its pixels at least (a symbol on the map may lie partly under another).
struct SymbolShown {
    const char* step;
    uint16_t ink;
    QRect where;
    int least;
};
const QRect kPreviewMap(0, 56, 240, 244);
const SymbolShown kSymbolsShown[] = {
    {"symbols-waypoint-chosen", cvnDemoRoot::kInformationInk, QRect(0, 25, 60, 40), 100},
    {"symbols-waypoint-on-map", cvnDemoRoot::kInformationInk, kPreviewMap, 20},
    {"symbols-waypoint-list", cvnDemoRoot::kInformationInk, QRect(0, 70, 60, 220), 100},
    {"symbols-geocache-on-map", cvnDemoRoot::kGeocacheBoxInk, kPreviewMap, 20},
    {"symbols-found-on-map", cvnDemoRoot::kFoundInk, kPreviewMap, 20},
    {"symbols-not-found-on-map", cvnDemoRoot::kNotFoundInk, kPreviewMap, 20},
    {"symbols-needs-maintenance-on-map", cvnDemoRoot::kNeedsMaintenanceInk, kPreviewMap, 20},
};
// The icon selectors and the symbols they lay out: those of the list's category.
const std::pair<const char*, const char*> kSelectorsShown[] = {
    {"symbols-waypoint-selector", "Waypoint"},
    {"symbols-track-selector", "Trip"},
};

// Settings > Memory: the screen's walk ends with the volume shown, and each folder's size is
// what the folder-size scanner sums for it; the picture again, with the sizes.
void CheckMemorySizes(const char* step, AppScreen* screen, const std::string& picture)
{
    if (std::string_view(step) != "settings-memory")
        return;
    const auto text = [screen](const char* name) {
        const auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("textTotalSize").endsWith(QLatin1String("B")); }, 20000))
        << "the volume was never shown";
    const SettingsMemoryWorker::Folders folders = SettingsMemoryWorker::FoldersFromIni();
    const char* const boxes[] = {"textApplicationSize", "textMapSize", "textUserSize"};
    FolderSizeScanner::Allow();
    for (int i = 0; i < SettingsMemoryWorker::kFolderCount; ++i) {
        SCOPED_TRACE(boxes[i]);
        ASSERT_FALSE(folders.paths[i].isEmpty());
        const uint64_t bytes = FolderSizeScanner::Instance().ScanFolderSize(folders.paths[i], true);
        EXPECT_GT(bytes, 0u) << folders.paths[i].toStdString();
        EXPECT_EQ(text(boxes[i]), FormatSize(bytes));
    }
    AppLayout::Existing()->grab().save(QString::fromStdString(picture));
}

void CheckUserSymbols(const char* step, AppScreen* screen, const std::string& picture)
{
    for (const auto& [selectorStep, category] : kSelectorsShown) {
        if (std::string_view(step) != selectorStep)
            continue;
        std::vector<uint16_t> ids;
        for (const cvnDemoRoot::UserSymbol& symbol :
             std::string_view(category) == "Trip" ? cvnDemoRoot::UserLineSymbols() : cvnDemoRoot::UserPointSymbols()) {
            if (std::string_view(symbol.category) == category)
                ids.push_back(symbol.id);
        }
        ASSERT_GE(ids.size(), 3u);
        // The tiles come in batches after the pop-up first paints.
        const auto tile = [screen](uint16_t id) {
            return screen->findChild<CvnPushButton*>(QStringLiteral("ImgBtn%1").arg(id));
        };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(ids.begin(), ids.end(), [&](uint16_t id) { return tile(id) != nullptr; }); },
            4 * Walker::kChangeMs))
            << category << " symbols without a tile";
        std::vector<QPoint> places;
        for (const uint16_t id : ids) {
            SCOPED_TRACE(id);
            CvnPushButton* button = tile(id);
            if (button == nullptr)
                continue;
            places.push_back(button->mapTo(screen, QPoint(0, 0)));
            const auto* icon = button->findChild<CvnIcon*>();
            ASSERT_NE(icon, nullptr);
            const QImage image = icon->image().toImage();
            EXPECT_FALSE(image.isNull()) << "a blank tile";
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
            EXPECT_GT(drawn, image.width() * image.height() / 8) << "a tile without its symbol";
        }
        // In the list's order, three to a row.
        for (size_t i = 1; i < places.size(); ++i) {
            if (i % 3 != 0) {
                EXPECT_EQ(places[i].y(), places[i - 1].y()) << "tile " << i;
                EXPECT_GT(places[i].x(), places[i - 1].x()) << "tile " << i;
            } else {
                EXPECT_GT(places[i].y(), places[i - 1].y()) << "tile " << i;
                EXPECT_EQ(places[i].x(), places[0].x()) << "tile " << i;
            }
        }
        AppLayout::Existing()->grab().save(QString::fromStdString(picture));
    }
    for (const SymbolShown& shown : kSymbolsShown) {
        if (std::string_view(step) != shown.step)
            continue;
        QImage drawn;
        const bool found = QTest::qWaitFor(
            [&] {
                drawn = AppLayout::Existing()->grab().toImage();
                return InkPixels(drawn, shown.where, shown.ink) >= shown.least;
            },
            4 * Walker::kChangeMs);
        EXPECT_TRUE(found) << "symbol pixels: " << InkPixels(drawn, shown.where, shown.ink);
        drawn.save(QString::fromStdString(picture));
    }
}

// The show's slides as a person watches them, one every five seconds: each a drawn picture with
// its texts, not a field of one colour. Then an alert comes up over the show, as the first fix's
// does at a start in demonstration mode: its OK closes the alert and nothing else.
void TheShowsSlidesAndAnAlertOverIt(int number)
{
    auto* demo = AppLayout::Existing()->findChild<ProductDemoScreen*>(QStringLiteral("ProductDemoScreen"));
    ASSERT_NE(demo, nullptr);
    std::vector<QImage> slides;
    for (int slide = 0; slide < demo->PictureFiles().size() && slide < 3; ++slide) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return demo->PictureIndex() == slide; }, 3 * ProductDemoScreen::kSlideMs))
            << "slide " << slide << " never comes";
        QTest::qWait(100);
        const QImage shot = AppLayout::Existing()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(QString::fromStdString(PictureName(number, ("demo-slide-" + std::to_string(slide + 1)).c_str())));
        std::set<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 200u) << "slide " << slide << " is a field of " << colours.size() << " colours";
        // Its caption: light letters on the dark ground below the picture.
        int letters = 0;
        for (int y = 240; y < 320; ++y) {
            for (int x = 0; x < 240; ++x)
                letters += qGray(shot.pixel(x, y)) > 160 ? 1 : 0;
        }
        EXPECT_GT(letters, 300) << "slide " << slide << " has no caption";
        for (const QImage& earlier : slides)
            EXPECT_NE(earlier, shot) << "slide " << slide << " repeats an earlier one";
        slides.push_back(shot);
    }
    EXPECT_EQ(slides.size(), 3u) << demo->PictureFiles().join(QLatin1String(", ")).toStdString();

    // The alert as the alarm flow gets it from the first fix.
    const std::set<std::string> under = ShownNames();
    UIFlowMngr* alarms = FindFlow(QStringLiteral("AlarmFlow"), QStringLiteral("MainAlarmFlow"));
    ASSERT_NE(alarms, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(alarms, "OnSetAlarm", Q_ARG(QString, QStringLiteral("Alert")),
                                          Q_ARG(QString, QStringLiteral("\nGPS Fix Acquired\n")), Q_ARG(int, 15000),
                                          Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(bool, false)));
    ASSERT_TRUE(Walker::WaitFor("TescaMessageBox")) << ::testing::PrintToString(ShownNames());
    AppScreen* box = ShownScreen("TescaMessageBox");
    QWidget* ok = box != nullptr ? box->findChild<QWidget*>(QStringLiteral("btnOk")) : nullptr;
    ASSERT_TRUE(ok != nullptr && ok->isVisible());
    EXPECT_TRUE(VisibleTexts(box).join(QLatin1Char(' ')).contains(QLatin1String("GPS Fix Acquired")));
    const QPoint at = ok->mapTo(AppLayout::Existing(), ok->rect().center());
    QWidget* top = AppLayout::Existing()->childAt(at);
    EXPECT_TRUE(top != nullptr && (top == ok || ok->isAncestorOf(top))) << "the alert lies under the show";
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "demo-alert")));
    Walker::Tap(ok->mapTo(ok->window(), ok->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([] { return ShownScreen("TescaMessageBox") == nullptr; }, 4 * Walker::kChangeMs))
        << "the alert stays after its OK";
    // A moment for anything the tap would have set going.
    QTest::qWait(Walker::kChangeMs);
    EXPECT_TRUE(demo->isVisible() && demo->IsSlideShowRunning()) << "the alert's OK ended the show";
    EXPECT_EQ(ShownNames(), under) << "a screen came with the alert's OK";
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "demo-alert-answered")));
}

void CheckDemoRecordingAndRouteRows(const char* step, AppScreen* screen, int number)
{
    const std::string_view name(step);
    const auto text = [screen](const char* child) {
        const auto* box = screen->findChild<QLabel*>(QLatin1String(child));
        return box != nullptr ? box->text() : QString();
    };
    if (name == "tools-demo") {
        const auto shown = [] {
            const QWidget* demo = AppLayout::Existing()->findChild<QWidget*>(QStringLiteral("ProductDemoScreen"));
            return demo != nullptr && demo->isVisible();
        };
        ASSERT_TRUE(QTest::qWaitFor(shown, 20000)) << "no show; shown: " << ::testing::PrintToString(ShownNames());
        // The settings' worker writes the file a little after the request.
        EXPECT_TRUE(QTest::qWaitFor([] { return SavedDemoMode() == 1; }, 4 * Walker::kChangeMs))
            << "DEMO_MODE " << SavedDemoMode();
        AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "demo-show")));
        TheShowsSlidesAndAnAlertOverIt(number);
        Walker::Key(Qt::Key_Return);
        EXPECT_TRUE(Walker::WaitFor("MainMenuScreen")) << ::testing::PrintToString(ShownNames());
        EXPECT_FALSE(shown());
        AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "demo-show-ended")));
    } else if (name == "demo-stop") {
        EXPECT_TRUE(QTest::qWaitFor([] { return SavedDemoMode() == 0; }, 4 * Walker::kChangeMs))
            << "DEMO_MODE " << SavedDemoMode();
        // The notice goes by itself, with no button to tap.
        EXPECT_TRUE(QTest::qWaitFor([] { return ShownScreen("TescaMessageBox") == nullptr; }, 4 * Walker::kChangeMs));
    } else if (name == "active-track-dde") {
        EXPECT_EQ(LabelText(screen, "txtTrackName"), QStringLiteral("Active Track"));
        // Its length with every recomputation, its statistics as the points come.
        for (const char* figure : {"txtDistance", "txtDurationInfo"}) {
            const QString first = text(figure);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    Walker::DismissAlerts();
                    return !text(figure).isEmpty() && text(figure) != first;
                },
                90000))
                << figure << " stays at \"" << first.toStdString() << "\"";
        }
        AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "active-track-dde-following")));
    } else if (name == "route-track-options") {
        EXPECT_TRUE(RouteRuns());
        const QStringList entries = MenuEntries(screen);
        EXPECT_TRUE(entries.contains(QStringLiteral("Pause Track"))) << entries.join(QLatin1String(" | ")).toStdString();
        EXPECT_FALSE(entries.contains(QStringLiteral("Start New Track"))) << entries.join(QLatin1String(" | ")).toStdString();
    } else if (name == "route-track-new") {
        EXPECT_FALSE(RouteRuns()) << "Save Track ends the route";
    }
}

// What the program asked of the shell, by message code (the walk's shell side takes it all).
struct ShellRequests {
    static void Add(uint32_t code)
    {
        const std::lock_guard lock(mutex);
        codes.push_back(code);
    }
    static bool Asked(uint32_t code)
    {
        const std::lock_guard lock(mutex);
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    static inline std::mutex mutex;
    static inline std::vector<uint32_t> codes;
};

// The power button held, as the device tool presses it: "Powering off..." comes over the map
// and the program asks the shell to power off. The walk's shell never asks back, so the notice
// is taken away here.
void PowerButtonHeldShowsPoweringOff(int number)
{
    ASSERT_TRUE(BackToMap());
    const cvnHost::WindowHandle window = cvnHost::FindWindow(cvnHost::kApplicationWindowClass);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(cvnHost::PostMessage(window, kPowerButtonLongPressedMessage, 0, 0));
    ASSERT_TRUE(Walker::WaitFor("TescaInfoPopup")) << ::testing::PrintToString(ShownNames());
    AppScreen* notice = ShownScreen("TescaInfoPopup");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(LabelText(notice, "txtMessage"), QStringLiteral("Powering off..."));
    EXPECT_TRUE(ShownScreen("MapRegularScreen") != nullptr) << "over the map";
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "power-button-held")));
    EXPECT_TRUE(QTest::qWaitFor([] { return ShellRequests::Asked(CVN_SHELL_MSG_POWER_OFF); }, 4 * Walker::kChangeMs))
        << "no power-off asked of the shell";
    notice->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return ShownScreen("TescaInfoPopup") == nullptr; }, 4 * Walker::kChangeMs));
}

// The description typed last on a waypoint's page, which stays open while the shell stops the
// program.
struct KeptEdit {
    static inline QString waypoint;
    static inline QString description;
};

void LeaveADescriptionEditOpen(int number)
{
    ASSERT_TRUE(BackToMap());
    Walker::Run("MENU; T 41 159; ROWS; T 100 95; T 119 142; OK");
    AppScreen* page = Walker::WaitFor("WptDescriptionScreen") ? ShownScreen("WptDescriptionScreen") : nullptr;
    ASSERT_NE(page, nullptr) << ::testing::PrintToString(ShownNames());
    KeptEdit::waypoint = LabelText(page, "labelNameCover");
    Walker::Run("MODAL 119 202; KEYS kept");
    const auto* area = page->findChild<QTextEdit*>(QStringLiteral("description"));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->toPlainText().endsWith(QLatin1String("kept")); }, 4 * Walker::kChangeMs))
        << "the page shows \"" << area->toPlainText().toStdString() << "\"";
    KeptEdit::description = area->toPlainText();
    AppLayout::Existing()->grab().save(QString::fromStdString(PictureName(number, "waypoint-description-open-at-stop")));
    // The stop as the shell's unload (its Ctrl-C), the power-off and a restart bring it: the
    // shell's "close application" closes the program's window, which takes the pages with it.
    const QPointer<AppScreen> open(page);
    emit ShellManager::singleton_t::Instance()->SigPrivateCloseWindows();
    // As in the program, the closed window's widgets go before the event loop ends.
    EXPECT_TRUE(QTest::qWaitFor([&open] { return open.isNull(); }, 4 * Walker::kChangeMs)) << "the page outlives the close";
}

// The stored text of the waypoint of that name, read by a store opened from the device's files
// with the device's own store settings; empty without one.
QString StoredWaypointText(const QString& waypoint)
{
    std::map<QString, QString> ini;
    {
        std::ifstream in(cvnHost::DeviceRoot() + "/HDD/App/Tesca.ini", std::ios::binary);
        bool inStore = false;
        for (std::string line; std::getline(in, line);) {
            const QString row = QString::fromStdString(line).trimmed();
            if (row.startsWith(u'['))
                inStore = row == QLatin1String("[UGDS]");
            else if (const qsizetype equals = row.indexOf(u'='); inStore && equals > 0)
                ini[row.left(equals).trimmed()] = row.mid(equals + 1).trimmed();
        }
    }
    UserDataObjects::UgdsManagerServices s;
    s.iniString = [&ini](const QString& section, const QString& key) -> std::optional<QString> {
        const auto it = ini.find(key);
        return section == QLatin1String("UGDS") && it != ini.end() ? std::optional<QString>(it->second) : std::nullopt;
    };
    s.sdCardPresent = [] { return false; };
    s.readSetting = [](uint32_t) -> std::optional<int> { return std::nullopt; };
    s.readTextSetting = [](uint32_t) -> std::optional<QString> { return std::nullopt; };
    s.topVisibleFlow = []() -> QObject* { return nullptr; };
    s.mainFrame = []() -> QWidget* { return nullptr; };
    s.systemManager = []() -> QObject* { return nullptr; };
    s.showMainMap = [] {};
    s.setSearchTableLoaded = [](bool) {};
    s.makeProgressScreen = [](QWidget*) -> QObject* { return nullptr; };
    s.symbolPixmap = [](int, int, int, int, int) -> QPixmap { return {}; };
    s.currentTrackPoint = [](uint32_t(&words)[4]) { words[0] = words[1] = words[2] = words[3] = 0; };
    UserDataObjects::UgdsManager store(s);
    UserDataObjects::UgdsManager::SetInstance(&store);
    QString found;
    QVector<UserDataObjects::UgdsManager::UgdsID_t> ids;
    if (store.Init(nullptr) && store.Search(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"), ids)) {
        for (const UserDataObjects::UgdsManager::UgdsID_t id : ids) {
            const QString text = QString::fromUtf8(store.ReadObjectText(id, 1));
            if (text.contains(QLatin1String("<name>") + waypoint + QLatin1String("</name>")))
                found = text;
        }
    }
    UserDataObjects::UgdsManager::SetInstance(nullptr);
    return found;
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
    QTimer questions;
    QObject::connect(&questions, &QTimer::timeout, &Walker::AnswerQuestionLeftOpen);
    questions.start(1000);
    // The drive's first fix asks to be tapped away, about a second after the map shows: a
    // person does so before anything else, or it lands on whatever screen comes next.
    if (QTest::qWaitFor([] { return ShownScreen("TescaMessageBox") != nullptr; }, 60000))
        Walker::DismissAlerts();
    else
        ADD_FAILURE() << "the first fix's alert never comes";
    // The keys reach the program right after the alert, with no tap on the map first.
    Walker::Key(Qt::Key_Escape);
    EXPECT_NE(ShownScreen("MainMenuScreen"), nullptr)
        << "Escape after the alert; shown: " << ::testing::PrintToString(ShownNames());
    {
        // The start-up's POI table directory hands out the town's table by the names the place
        // search gives it, and knows it by them.
        IPoiTableDirectory* directory = GetPoiTableDirectory();
        const std::shared_ptr<const ns_PlaceSearch::IPlaceDatabases> databases = ns_PlaceSearch::CurrentPlaceDatabases();
        ASSERT_NE(directory, nullptr);
        ASSERT_TRUE(databases != nullptr && databases->GetCount() >= 1 && databases->GetAt(0)->GetRegion(0) != nullptr);
        const QByteArray file = ns_PlaceSearch::SourceFileName(databases->GetAt(0)->GetPath()).toLatin1();
        const QByteArray name = databases->GetAt(0)->GetRegion(0)->GetName();
        const PoiTableRef table = directory->FindTable(file, name);
        EXPECT_NE(table, nullptr) << file.constData() << " / " << name.constData();
        QByteArray database;
        QByteArray tableName;
        EXPECT_TRUE(directory->GetNames(table, database, tableName));
        EXPECT_EQ(database, file);
        EXPECT_EQ(tableName, name);
    }
    if (const char* script = std::getenv("CVN_WALK_SCRIPT")) {
        // Looking around by hand: the screens a script reaches, with their widgets.
        const QStringList scripts = QString::fromLatin1(script).split(QLatin1Char('|'));
        for (const QString& one : scripts) {
            BackToMap();
            std::printf("=== %s\n", qPrintable(one));
            Walker::insideModal = Dump;
            Walker::Run(one.toStdString());
            Dump();
        }
        return;
    }
    int number = 0;
    QElapsedTimer clock;
    clock.start();
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        ++number;
        // Unbuffered: where a run that is stopped from outside had got to.
        std::fprintf(stderr, "walk: step %s at %lld ms\n", step.name, static_cast<long long>(clock.elapsed()));
        if (!BackToMap()) {
            ADD_FAILURE() << "the map does not come back; shown: " << ::testing::PrintToString(ShownNames());
            continue;
        }
        // Before the demonstration mode, which keeps the map from then on.
        if (std::string_view(step.name) == "tools-demo") {
            std::fprintf(stderr, "walk: zoom and go-to at %lld ms\n", static_cast<long long>(clock.elapsed()));
            ZoomKeysStillZoom();
            NamesShowZoomedIn(number);
            GoToIsGuidedOnTheMap(number);
            APlaceTappedOnTheMapShowsItsName(number);
            DashboardPagesAreDrawn(number);
            PagesFollowTheDrive(number);
            TheWalkedAreaFollowsTheDrive(number);
            TheAlarmClocksAlarmComesUp(number);
            TheGpsPageOffShowsTheLastPosition(number);
            FourMapFieldsAllShow(number);
            TheBrightnessSlidersStepByTheirSigns(number);
        }
        // What is checked of the screen the step brings; a step that opens a screen with its own
        // event loop checks it from inside.
        const auto check = [&] {
            AppScreen* screen = ShownScreen(step.layout);
            const std::string picture = PictureName(number, step.name);
            const QImage shot = AppLayout::Existing()->grab().toImage();
            shot.save(QString::fromStdString(picture));
            // The title bar over the field types' list, not a black band above its title.
            if (std::string_view(step.name) == "map-fields") {
                EXPECT_GT(LitShare(shot, QRect(0, 0, 240, 22)), 0.5) << "no title bar";
            }
            // The data fields over the strip compass: their panels, not the bare black ground.
            if (std::string_view(step.name) == "menu-dashboard") {
                EXPECT_GT(LitShare(shot, QRect(6, 25, 231, 80)), 0.5) << "no data field panels";
                // In the device's own language and font from the start: its values fit.
                if (screen != nullptr) {
                    EXPECT_TRUE(FieldValuesCome(screen));
                    const QStringList cut = CutFieldLines(screen);
                    EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(QLatin1String(" | ")).toStdString();
                }
            }
            // The map names its streets and places: the names' inks over the map, between the
            // status bar and the data fields. The quick first frame of a view has no labels: the
            // names come with the frame after it.
            // (After "Go" the map shows the route's start closer in, where few places are named.)
            if (std::string_view(step.layout) == "MapRegularScreen" && std::string_view(step.name) != "waypoint-go") {
                const QRect map(0, 25, 240, 240);
                // A started route shows at the guidance's close scale, where the places,
                // farther apart, leave the view.
                const int placeInk =
                    std::string_view(step.name) == "poi-fuel-place-go" || std::string_view(step.name) == "route-go-distance-to-end" ? 0 : 40;
                QImage named = shot;
                const auto inks = [&] {
                    return std::pair{InkPixels(named, map, cvnDemoRoot::kStreetNameInk),
                                     InkPixels(named, map, cvnDemoRoot::kPlaceNameInk)};
                };
                const bool shown = QTest::qWaitFor(
                    [&] {
                        named = AppLayout::Existing()->grab().toImage();
                        return inks().first > 40 && inks().second >= placeInk;
                    },
                    4 * Walker::kChangeMs);
                EXPECT_TRUE(shown) << "street and place name pixels: " << inks().first << ", " << inks().second;
                named.save(QString::fromStdString(picture));
            }
            if (screen == nullptr) {
                ADD_FAILURE() << step.layout << " does not show; shown: " << ::testing::PrintToString(ShownNames());
                return;
            }
            const QStringList texts = VisibleTexts(screen);
            EXPECT_FALSE(texts.isEmpty()) << "an empty screen";
            for (const QString& text : texts)
                EXPECT_FALSE(text.contains(QLatin1String("not available"), Qt::CaseInsensitive)) << text.toStdString();
            if (step.rows > 0) {
                EXPECT_GE(ListRows(screen), step.rows) << "too few rows";
            }
            if (std::string_view(step.name) == "poi-fuel-place-dde") {
                EXPECT_FALSE(texts.contains(QStringLiteral("10 Km"))) << "the layout's placeholder in the title block";
            }
            // The pages' and the options' captions and values, each whole and apart.
            if (const std::string_view name = step.name; name.starts_with("waypoint") || name == "route" ||
                name.starts_with("track") || name.starts_with("geocache") || std::string_view(step.layout) == "TescaContextMenu") {
                const QStringList cut = CutTexts(screen) + TextsDrawnOver(screen);
                EXPECT_TRUE(cut.isEmpty()) << "cut or drawn over: " << cut.join(QLatin1String(" | ")).toStdString();
                // An options menu's rows further down too, each drawn into view.
                if (std::string_view(step.layout) == "TescaContextMenu") {
                    const QStringList rows = MenuRowsCut(screen);
                    EXPECT_TRUE(rows.isEmpty()) << "menu rows cut or drawn over: "
                                                << rows.join(QLatin1String(" | ")).toStdString();
                }
            }
            RouteStepChecks(step.name, screen, picture);
            WaypointMoveChecks(step.name, picture);
            // The road route's line in the route colour over the map after "Go".
            if (std::string_view(step.name) == "waypoint-go") {
                const QRect map(0, 25, 240, 240);
                QImage drawn = shot;
                const bool shown = QTest::qWaitFor(
                    [&] {
                        drawn = AppLayout::Existing()->grab().toImage();
                        return InkPixels(drawn, map, kRouteLineInk) > 60;
                    },
                    4 * Walker::kChangeMs);
                EXPECT_TRUE(shown) << "route line pixels: " << InkPixels(drawn, map, kRouteLineInk);
                drawn.save(QString::fromStdString(picture));
            }
            if (std::string_view(step.name) == "tools-process-manager") {
                // The process manager runs as a program of this device; it is ended again here.
                std::optional<cvnHost::TaskEntry> lister;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&lister] {
                        for (const cvnHost::TaskEntry& task : cvnHost::ListTasks())
                            if (task.name == u"TaskLister")
                                lister = task;
                        return lister.has_value();
                    },
                    20000))
                    << "no TaskLister runs";
                if (lister) {
                    EXPECT_TRUE(cvnHost::EndTask(*lister, 5000));
                }
            }
            for (const KeyboardPageShown& shown : kKeyboardPages) {
                if (std::string_view(step.name) != shown.step)
                    continue;
                auto* keyboard = screen->findChild<cvnMultiPageKeyboard*>();
                ASSERT_NE(keyboard, nullptr) << "no keyboard";
                EXPECT_EQ(keyboard->objectName(), QStringLiteral("Kestra2CoordKeyboard_EN"));
                EXPECT_EQ(keyboard->currentWidget()->objectName(), QLatin1String(shown.page));
            }
            if (std::string_view(step.name) == "poi-fuel-place-go")
                ExpectRouteTo("North Pumps");
            if (std::string_view(step.name) == "poi-search-name") {
                // No station group for a name that is none of theirs.
                EXPECT_EQ(PlaceListNames(screen), QStringList{QStringLiteral("North Pumps")});
            }
            // A place found by name reads as in its category: its distance and bearing from here.
            for (const char* measured : {"poi-fuel", "poi-search-name", "poi-fuel-search-name"}) {
                if (std::string_view(step.name) == measured)
                    ExpectPlaceRowsMeasuredFromHere(screen);
            }
            if (std::string_view(step.name) == "tools-geocache-summary")
                ExpectTheLifetimeFinds(screen);
            if (std::string_view(step.name) == "tools-tide-station" || std::string_view(step.name) == "poi-current-station")
                ExpectCornerTimesOnOneLine(screen);
            // The stations listed by name; their screens read the curve at the cursor.
            if (std::string_view(step.name) == "tools-tides") {
                EXPECT_EQ(PlaceListNames(screen), QStringList{QStringLiteral("Marina Gauge")});
            }
            if (std::string_view(step.name) == "tools-currents" || std::string_view(step.name) == "poi-current-stations") {
                EXPECT_EQ(PlaceListNames(screen), QStringList{QStringLiteral("Marina Channel")});
            }
            for (const auto& [stationStep, readout] : {std::pair{"tools-tide-station", "txtLevel"},
                                                       std::pair{"poi-current-station", "txtSpeed"}}) {
                if (std::string_view(step.name) != stationStep)
                    continue;
                const auto* value = screen->findChild<CvnTextBox*>(QLatin1String(readout));
                ASSERT_NE(value, nullptr);
                EXPECT_FALSE(value->content().isEmpty()) << "no value at the cursor: no curve";
            }
            if (std::string_view(step.name) == "poi-fuel-search-name") {
                EXPECT_EQ(PlaceListNames(screen), QStringList{QStringLiteral("Harbour Gas")});
            }
            if (std::string_view(step.name) == "search-nearby-poi")
                ExpectNearbyPlaces(screen);
            // The lists fill from a worker: their picture again, with the rows found.
            if (std::string_view(step.name) == "poi-search-name" || std::string_view(step.name) == "poi-fuel-search-name" ||
                std::string_view(step.name) == "search-nearby-poi") {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                AppLayout::Existing()->grab().save(QString::fromStdString(picture));
            }
            ExpectListsAsAPersonReadsThem(step.name, screen, shot, number);
            ExpectTheFollowedRoutesGroup(step.name, screen, number);
            CheckDemoRecordingAndRouteRows(step.name, screen, number);
            CheckUserSymbols(step.name, screen, picture);
            CheckMemorySizes(step.name, screen, picture);
            if (std::string_view(step.name) == "menu-geocaches" || std::string_view(step.name) == "back-from-geocache")
                GeocachesNearestFirstFromWhereTheListWasMade(screen);
            if (std::string_view(step.name) == "search-nearby-poi") {
                NearbyRowsFollowTheDrive(screen, number);
                NearbyPlaceOpensItsOwnDetails(number);
            }
            // Search by Name at the POI root; the fuel's description.
            for (const auto& [searchStep, typed] : {std::pair{"poi-root-search-har", "har"},
                                                    std::pair{"poi-root-search-h", "h"},
                                                    std::pair{"poi-root-search-riv", "riv"},
                                                    std::pair{"poi-root-search-mar", "mar"}}) {
                if (std::string_view(step.name) != searchStep)
                    continue;
                ExpectRootNameSearch(screen, typed);
                AppLayout::Existing()->grab().save(QString::fromStdString(picture));
            }
            if (std::string_view(step.name) == "poi-fuel-place-description")
                ExpectPlaceDescription(screen, "North Pumps");
            // The zone of where the device is, from the device's time-zone file: Central European
            // time, an hour more in summer (near a change either is right).
            if (std::string_view(step.name) == "settings-date-time") {
                const auto* shift = screen->findChild<CvnTextBox*>(QStringLiteral("lblTimeZoneShift"));
                ASSERT_NE(shift, nullptr);
                const QTimeZone central("Europe/Berlin");
                const QDateTime now = QDateTime::currentDateTimeUtc();
                QStringList right;
                for (const QDateTime& at : {now.addSecs(-7200), now, now.addSecs(7200)})
                    right << QStringLiteral("+%1").arg(central.offsetFromUtc(at) / 3600);
                EXPECT_TRUE(right.contains(shift->content())) << shift->content().toStdString();
            }
            if (std::string_view(step.name) == "track-playback")
                ReplayMarkerMovesAtTheChosenSpeed(screen, number);
            if (step.shows != nullptr) {
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                        [&step](const QString& text) { return text.contains(QString::fromUtf8(step.shows)); }))
                    << "no \"" << step.shows << "\" among " << texts.join(QLatin1String(" | ")).toStdString();
            }
        };
        if (std::string_view(step.script).find("MODAL ") != std::string_view::npos) {
            Walker::insideModal = [&] {
                Walker::WaitFor(step.layout);
                check();
            };
            Walker::Run(step.script);
            Walker::insideModal = nullptr;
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
        check();
    }
    std::fprintf(stderr, "walk: the alarm at %lld ms\n", static_cast<long long>(clock.elapsed()));
    // An alarm of the alarm clock falls due: the device runs the alarm notifier, whose message
    // the program takes.
    {
        std::shared_ptr<cvnHost::Program> notifier = cvnHost::StartProgram(u"\\HDD\\APP\\WakeAlert.exe", u"");
        ASSERT_NE(notifier, nullptr);
        EXPECT_TRUE(notifier->Wait(20000));
        EXPECT_EQ(notifier->ExitCode(), 0);
        // The program's trace lines go to its debug log.
        const std::string log = cvnHost::DeviceRoot() + "/HDD/App/Log/bvDebuglog1.txt";
        EXPECT_TRUE(QTest::qWaitFor(
            [&log] {
                std::ifstream in(log, std::ios::binary);
                const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                return text.find("uiAlarmClockMsg received") != std::string::npos;
            },
            20000));
    }
    // The power button held, after the alarm.
    PowerButtonHeldShowsPoweringOff(++number);
    // Last: a description typed, its page left open while the shell stops the program (read
    // after the stop).
    LeaveADescriptionEditOpen(number + 1);
    for (const Unreached& unreached : kUnreached)
        ::testing::Test::RecordProperty(unreached.screen, unreached.reason);
    // No tap of the walk met the freeze guard.
    EXPECT_FALSE(std::filesystem::exists(cvnHost::DeviceRoot() + "/HDD/UI_freezes.log"));
}

// What the program says of itself over a whole walk: Qt's messages from the application's
// start on (ahead of the program's own routing, which still gets them) and the debug output.
// Lines that only tell of a fault (a call or a connection by a name the class does not have,
// a style sheet Qt cannot read, a freeze where none was) must not come. The connections to
// buttons that some layouts lack, and the guidance sound that no component takes, write
// their lines by design.
class SaidLines {
public:
    SaidLines()
    {
        qAddPreRoutine([] { s_next = qInstallMessageHandler(&Note); });
        cvnHost::SetDebugSink([](std::u16string_view text) { Add(QString::fromStdU16String(std::u16string(text))); });
    }
    ~SaidLines() { cvnHost::SetDebugSink({}); }
    SaidLines(const SaidLines&) = delete;
    SaidLines& operator=(const SaidLines&) = delete;

    // The lines of a fault among these and the debug log's text.
    static QStringList Faults(const std::string& debugLog)
    {
        QStringList lines = QString::fromStdString(debugLog).split(QLatin1Char('\n'));
        {
            const std::lock_guard lock(s_mutex);
            lines += s_lines;
        }
        QStringList faults;
        for (const QString& line : lines) {
            for (const char* fault : {"QMetaObject::invokeMethod: No such method", "QObject::connect: No such",
                                      "Could not parse stylesheet", "UI freeze detected!"}) {
                if (line.contains(QLatin1String(fault)))
                    faults << line;
            }
        }
        return faults;
    }

private:
    static void Add(const QString& line)
    {
        const std::lock_guard lock(s_mutex);
        s_lines << line;
    }
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        Add(text);
        if (s_next != nullptr)
            s_next(type, context, text);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_next = nullptr;
};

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
             QStringLiteral(KESTRA2_KEYBOARD), QStringLiteral("--keyboard"),
             QStringLiteral(KESTRA2_COORD_KEYBOARD), QStringLiteral("--language"), QStringLiteral(DEMO_KOREAN),
             QStringLiteral("--keyboard"), QStringLiteral(KESTRA2_KEYBOARD_KOR ",Korean,Hangul,KR"),
             QStringLiteral("--language"), QStringLiteral(JAPANESE_LANGUAGE), QStringLiteral("--keyboard"),
             QStringLiteral(JAPANESE_KEYBOARD), QStringLiteral("--data"), QStringLiteral(JAPANESE_DICTIONARY),
             QStringLiteral("--program"), QStringLiteral(CVN_WAKE_ALERT),
             QStringLiteral("--program"), QStringLiteral(CVN_TRACK_SAVER),
             QStringLiteral("--system-program"), QStringLiteral(CVN_TASK_LISTER),
             QStringLiteral("BT_Bold.ttf=" CVN_DEMO_LATIN_FONT)});
        ASSERT_EQ(written, 0);
        // A tap the freeze guard takes is written down.
        WriteHost("HDD/FreezeLog.req", "");
        WriteHost("screen.json", R"({"screens": [{"name": "Device", "x": 0, "y": 0, "width": 240, "height": 320}]})");
    }
};

TEST_F(WalkTest, APersonReachesEveryScreenOfTheTable)
{
    // Before the run's own time is up: what each thread was doing, not a bare stop.
    const cvnHostTesting::HangReport hang(std::chrono::seconds(CVN_WALK_HANG_SECONDS));
    ASSERT_NO_FATAL_FAILURE(WriteDemoDevice());
    // Only this walk's pictures in the folder: a step taken out leaves none behind.
    QDir shots(QStringLiteral(CVN_WALK_SCREENSHOTS));
    shots.removeRecursively();
    QDir().mkpath(shots.path());
    // The device's environment for this walk only: the programs a later test starts must not
    // get a screen file inside this test's root, which goes with it.
    struct Environment {
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        void Set(const char* name, const std::string& value)
        {
            const char* was = std::getenv(name);
            saved.emplace_back(name, was != nullptr ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
        ~Environment()
        {
            for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
                if (it->second)
                    ::setenv(it->first.c_str(), it->second->c_str(), 1);
                else
                    ::unsetenv(it->first.c_str());
            }
        }
    } environment;
    environment.Set("QT_QPA_PLATFORM", "offscreen:configfile=" + Host("screen.json"));
    environment.Set("QT_PLUGIN_PATH", CVN_PLUGIN_DIR);
    environment.Set("FONTCONFIG_FILE", CVN_FONTS_CONF);
    environment.Set(cvnHost::kDeviceSerialVariable, "0151DEMO0001");
    // The programs the walk starts belong to this device.
    environment.Set(cvnHost::kDeviceRootVariable, root_);
    // The shell's side: messages of this process only, every request to the shell taken.
    cvnIpcSetNamePrefix(cvnHost::ToUtf16("cvnWalk" + std::to_string(::getpid()) + "_"));
    ShellManager::singleton_t::Instance()->SetSender([](uint32_t code, const void*, uint32_t) {
        ShellRequests::Add(code);
        return true;
    });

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
    // What would reach the console: the program's trace lines must not.
    static QStringList console;
    console.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg || type == QtInfoMsg)
            console << text;
    });
    const SaidLines said;
    char name[] = "Kestra2WinCE";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(RunKestra2WinCEProgram(1, argv), 0);
    qInstallMessageHandler(before);
    // The stop kept what the open page showed, and the next start finds the demonstration mode off.
    if (!KeptEdit::waypoint.isEmpty()) {
        const QString stored = StoredWaypointText(KeptEdit::waypoint);
        EXPECT_TRUE(stored.contains(KeptEdit::description))
            << KeptEdit::waypoint.toStdString() << ": " << stored.toStdString();
    }
    EXPECT_EQ(SavedDemoMode(), 0);
    // Before a PC connection the shell closes the program and runs the track saver: the active
    // track of the program's store, as GPX (the walk's replayed drive is not recorded into it).
    {
        std::shared_ptr<cvnHost::Program> saver = cvnHost::StartProgram(u"\\HDD\\APP\\TrackSaver.exe", u"");
        ASSERT_NE(saver, nullptr);
        EXPECT_TRUE(saver->Wait(20000));
        EXPECT_EQ(saver->ExitCode(), 0);
        const std::string gpx = ReadHost("HDD/Tracks/Corvana_ActiveTrack.gpx");
        EXPECT_NE(gpx.find("<name>Corvana_ActiveTrack</name>"), std::string::npos) << gpx.substr(0, 1500);
        EXPECT_TRUE(gpx.ends_with("</gpx>\r\n"));
    }
    EXPECT_TRUE(console.filter(QStringLiteral("keyPressEvent")).isEmpty()) << console.join(u'\n').toStdString();
    EXPECT_TRUE(console.filter(QStringLiteral("obsolete")).isEmpty()) << console.join(u'\n').toStdString();
    // They are in the error log's debug file instead; its ring holds failures only.
    const std::string trace = ReadHost("HDD/App/Log/bvDebuglog1.txt");
    EXPECT_NE(trace.find("CvnList::keyPressEvent(QKeyEvent * event)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Host("HDD/App/Log/bvErrorIndex.001")));
    const QStringList faults = SaidLines::Faults(trace);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The program leaves its common pictures registered for the process's end; the test's
    // process goes on, so they go here.
    QResource::unregisterResource(QString::fromStdString(Host("HDD/App/ImagesCommon.bin")));
}

}  // namespace
