#include "TescaBaseScreen.h"

#include "AppEnvironment.h"
#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "OpenPopups.h"
#include "TescaMainFrame.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace {

TescaBaseScreen::BackgroundSource g_backgroundSource = nullptr;

// In the coordinates of the top-level window; edges inclusive.
QRect TopLevelRect(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

bool Usable(const QWidget* widget)
{
    return widget->isEnabled() && widget->isVisible();
}

// A list's rows stand for the list: of the list that holds the widget, the row it made current
// last (the one touched, or reached by the keys), when it shows. Null outside a list.
QWidget* CurrentRowOfList(QWidget* widget)
{
    for (QWidget* up = widget != nullptr ? widget->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
        auto* list = qobject_cast<QListWidget*>(up);
        if (list == nullptr)
            continue;
        QListWidgetItem* current = list->currentItem();
        QWidget* row = current != nullptr ? list->itemWidget(current) : nullptr;
        return row != nullptr && row->isVisible() ? row : nullptr;
    }
    return nullptr;
}

bool HasRange(const QScrollBar* bar)
{
    return bar != nullptr && bar->minimum() != bar->maximum();
}

bool IsCandidate(const QWidget* widget, bool withTextEdits)
{
    if (!Usable(widget))
        return false;
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QComboBox*>(widget) || widget->inherits("CvnHorizontalSlider"))
        return true;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return withTextEdits && HasRange(edit->verticalScrollBar());
    return false;
}

QList<QWidget*> Candidates(const QWidget* root, bool withTextEdits)
{
    QList<QWidget*> candidates;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (IsCandidate(widget, withTextEdits))
            candidates.append(widget);
    }
    return candidates;
}

QScrollArea* ScrollAreaAbove(const QWidget* widget)
{
    for (QWidget* up = widget != nullptr ? widget->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    }
    return nullptr;
}

bool HasVerticalBar(const QAbstractScrollArea* area)
{
    return area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->verticalScrollBar() != nullptr;
}

bool Better(const QRect& p, const QRect& q, const QRect& strip, int key)
{
    const bool pInside = strip.contains(p);
    const bool qInside = strip.contains(q);
    if (pInside && !qInside)
        return true;
    if (qInside && !pInside)
        return false;
    switch (key) {
    case Qt::Key_Left:
        return p.right() > q.right();
    case Qt::Key_Up:
        return p.bottom() > q.bottom();
    case Qt::Key_Right:
        return p.left() < q.left();
    case Qt::Key_Down:
        return p.top() < q.top();
    default:
        return false;
    }
}

// The strip the key searches from F across S; opposite: the wrap-around strip.
QRect Strip(const QRect& f, const QRect& s, int key, bool opposite)
{
    const int m = (key == Qt::Key_Left || key == Qt::Key_Right) ? 1 : 20;
    int x1 = f.left() - m, x2 = f.right() + m, y1 = f.top() - m, y2 = f.bottom() + m;
    const bool towardsStart = (key == Qt::Key_Left || key == Qt::Key_Up) != opposite;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        x1 = towardsStart ? s.left() - 1 : f.right() + 1;
        x2 = towardsStart ? f.left() - 1 : s.right() + 1;
    } else {
        y1 = towardsStart ? s.top() - 1 : f.bottom() + 1;
        y2 = towardsStart ? f.top() - 1 : s.bottom() + 1;
    }
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

QWidget* BestInStrip(const QList<QWidget*>& candidates, const QWidget* from, const QRect& strip, int key)
{
    QWidget* best = nullptr;
    for (QWidget* candidate : candidates) {
        if (candidate == from)
            continue;
        const QRect r = TopLevelRect(candidate);
        if (!r.intersects(strip))
            continue;
        if (best == nullptr || Better(r, TopLevelRect(best), strip, key))
            best = candidate;
    }
    return best;
}

int Sum(const QRect& r)
{
    return r.left() + r.top();
}

}  // namespace

TescaBaseScreen::TescaBaseScreen(QObject* owner, QWidget* parent, bool showTitleBar)
    : AppScreen(parent), m_owner(owner), m_showTitleBar(showTitleBar)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

TescaBaseScreen::~TescaBaseScreen()
{
    // A modal run of this screen ends with it (0): the loop lives in Exec's frame.
    if (m_execLoop != nullptr)
        m_execLoop->exit(0);
}

int TescaBaseScreen::Exec()
{
    if (m_execLoop != nullptr)
        return -1;
    QEventLoop loop;
    m_execLoop = &loop;
    QPointer<TescaBaseScreen> self(this);
    show();
    setFocus();
    const int code = loop.exec();
    if (self != nullptr && self->m_execLoop == &loop)
        self->m_execLoop = nullptr;
    return code;
}

void TescaBaseScreen::exitExec(int code)
{
    if (m_execLoop == nullptr)
        return;
    m_execLoop->exit(code);
    m_execLoop = nullptr;
    hide();
}

void TescaBaseScreen::setVisible(bool visible)
{
    if (visible && m_closed) {
        FreezeLogLine(QStringLiteral("The screen %1 is forced to show after closing it will produced UI freeze!")
                          .arg(QStringLiteral("%1(%2)").arg(QString::fromLatin1(metaObject()->className()),
                                                            objectName())));
    }
    AppScreen::setVisible(visible);
}

void TescaBaseScreen::RetranslateLayout()
{
    AppLayout* host = AppLayout::Existing();
    if (host == nullptr)
        return;
    if (m_layoutName.isEmpty())
        m_layoutName = QString::fromLatin1(metaObject()->className());
    host->RetranslateLayout(this, m_layoutName.toLatin1());
}

void TescaBaseScreen::UnloadLayout()
{
    m_focusedWidget = nullptr;
    AppScreen::UnloadLayout();
}

bool TescaBaseScreen::ConnectWidget(QWidget* screen, const QString& childName, const char* signal,
                                    const QObject* receiver, const char* slot)
{
    QWidget* child = screen != nullptr ? screen->findChild<QWidget*>(childName) : nullptr;
    if (child == nullptr || !connect(child, signal, receiver, slot)) {
        qDebug() << "Connection fails or widget not found. See debug console.";
        return false;
    }
    return true;
}

bool TescaBaseScreen::ConnectClicked(QWidget* screen, const QString& childName, const QObject* receiver,
                                     const char* slot)
{
    return ConnectWidget(screen, childName, SIGNAL(clicked()), receiver, slot);
}

void TescaBaseScreen::SetWidgetVisible(QWidget* screen, const QString& childName, bool visible)
{
    QWidget* child = screen != nullptr ? screen->findChild<QWidget*>(childName) : nullptr;
    if (child == nullptr)
        return;
    if (visible) {
        child->show();
        child->raise();
    } else {
        child->hide();
    }
}

void TescaBaseScreen::SetWidgetHidden(QWidget* screen, const QString& childName, bool hidden)
{
    SetWidgetVisible(screen, childName, !hidden);
}

void TescaBaseScreen::SetWidgetShown(QWidget* screen, const QString& childName, bool visible)
{
    QWidget* child = screen != nullptr ? screen->findChild<QWidget*>(childName) : nullptr;
    if (child == nullptr)
        return;
    child->setVisible(visible);
    child->raise();
}

void TescaBaseScreen::SetWidgetText(QWidget* screen, const QString& childName, const QString& text)
{
    if (auto* box = screen != nullptr ? screen->findChild<CvnTextBox*>(childName) : nullptr)
        box->setContent(text);
}

void TescaBaseScreen::HideBottomBars(QWidget* screen)
{
    for (const char* name : {"statusBar", "panelBottom", "bottomBar"}) {
        if (QWidget* bar = screen != nullptr ? screen->findChild<QWidget*>(QLatin1String(name)) : nullptr)
            bar->hide();
    }
}

void TescaBaseScreen::SetBackgroundSource(BackgroundSource source)
{
    g_backgroundSource = source;
}

void TescaBaseScreen::GetFocusedWidget(QWidget** widget)
{
    if (widget != nullptr)
        *widget = m_focusedWidget;
}

void TescaBaseScreen::SetFocusedWidget(QWidget* widget)
{
    m_focusedWidget = widget;
    if (widget != nullptr)
        widget->setFocus();
}

void TescaBaseScreen::showEvent(QShowEvent* event)
{
    if (TescaMainFrame* frame = TescaMainFrame::Existing()) {
        if (m_showTitleBar)
            frame->ShowTitleBar();
        else
            frame->HideTitleBar();
    }
    AppScreen::showEvent(event);
    setFocus();
    if (CorvanaControls::IsKeypadNavigation())
        HideBottomBars(this);
}

void TescaBaseScreen::paintEvent(QPaintEvent* event)
{
    AppScreen::paintEvent(event);
    const QPixmap* background = g_backgroundSource != nullptr ? g_backgroundSource() : nullptr;
    QPainter painter(this);
    // The screen paints every pixel itself (opaque, no system background): without a picture
    // whatever was shown before would stay where no child paints.
    if (background == nullptr || background->isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawPixmap(0, 0, *background);
}

void TescaBaseScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateLayout();
    AppScreen::changeEvent(event);
}

void TescaBaseScreen::closeEvent(QCloseEvent* event)
{
    exitExec(0);
    m_closed = true;
    AppScreen::closeEvent(event);
}

bool TescaBaseScreen::focusNextPrevChild(bool)
{
    return false;
}

void TescaBaseScreen::focusInEvent(QFocusEvent* event)
{
    AppScreen::focusInEvent(event);
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    if (keypad)
        HideBottomBars(this);
    // Back on a list, the focus goes to the row the person left it on: the list stays on that
    // page rather than scrolling back to the row that had the focus before.
    if (QWidget* row = CurrentRowOfList(m_focusedWidget))
        m_focusedWidget = row;
    if (m_focusedWidget == nullptr || !m_focusedWidget->isVisible())
        m_focusedWidget = FindNextFocus(nullptr, Qt::Key_Down);
    if (m_focusedWidget != nullptr)
        m_focusedWidget->setFocus();
    if (!keypad)
        return;
    if (QWidget* menu = OpenContextMenu(); menu != nullptr && menu->isVisible())
        menu->setFocus();
    if (UIFlowMngr* flow = FindFlow(QString(), QStringLiteral("MessageBoxFlow")))
        InvokeBySignature(flow, "1OnActiveMessageBox()");
    if (QWidget* box = OpenMessageBox())
        box->setFocus();
    if (UIFlowMngr* flow = FindFlow(QString(), QStringLiteral("ALARM_MBOX_FLOW")))
        InvokeBySignature(flow, "1OnActiveMessageBox()");
    if (QWidget* popup = ShownBrightnessPopup())
        popup->setFocus();
}

void TescaBaseScreen::focusOutEvent(QFocusEvent* event)
{
    AppScreen::focusOutEvent(event);
}

bool TescaBaseScreen::ClickChild(const char* name)
{
    auto* button = findChild<QAbstractButton*>(QLatin1String(name));
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

void TescaBaseScreen::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return) {
        if (!event->isAutoRepeat())
            m_keyArmed = true;
        return;
    }
    if (key == Qt::Key_Alt || key == Qt::Key_F1) {
        if (!event->isAutoRepeat() && !ClickChild("btnContextMenu"))
            ClickChild("btnMenu");
        return;
    }
    AppScreen::keyPressEvent(event);
}

void TescaBaseScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape:
        if (event->isAutoRepeat())
            return;
        m_keyArmed = false;
        if (auto* back = findChild<QAbstractButton*>(QStringLiteral("btnBack"))) {
            if (back->isEnabled())
                back->click();
        } else {
            ClickChild("btnMain");
        }
        return;
    case Qt::Key_Return:
        if (event->isAutoRepeat() || !m_keyArmed)
            return;
        m_keyArmed = false;
        OnEnter();
        return;
    case Qt::Key_Alt:
    case Qt::Key_F1:
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!event->isAutoRepeat())
            OnPlusMinus(key == Qt::Key_Plus);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        OnArrowKey(event);
        return;
    default:
        AppScreen::keyReleaseEvent(event);
    }
}

void TescaBaseScreen::OnEnter()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!Usable(widget))
            continue;
        if (auto* list = qobject_cast<CvnList*>(widget)) {
            QListWidgetItem* item = list->currentItem();
            QWidget* itemWidget = item != nullptr ? list->itemWidget(item) : nullptr;
            if (itemWidget != nullptr && itemWidget->hasFocus()) {
                list->onKeyAction();
                return;
            }
        } else if (auto* virtualList = qobject_cast<CvnVirtualList*>(widget)) {
            if (virtualList->hasFocus()) {
                virtualList->onKeyAction();
                return;
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->hasFocus()) {
                button->click();
                return;
            }
        }
    }
}

void TescaBaseScreen::MoveFocus(QWidget* from, QWidget* to)
{
    if (from != nullptr)
        from->clearFocus();
    to->setFocus();
    m_focusedWidget = to;
}

void TescaBaseScreen::OnPlusMinus(bool plus)
{
    QWidget* focused = m_focusedWidget;
    if (auto* edit = qobject_cast<QTextEdit*>(focused)) {
        QScrollBar* bar = edit->verticalScrollBar();
        bar->setValue(plus ? 0 : bar->maximum());
        return;
    }
    if (QScrollArea* area = ScrollAreaAbove(focused)) {
        if (!HasVerticalBar(area))
            return;
        const QRect f = TopLevelRect(focused);
        QWidget* best = nullptr;
        for (QWidget* candidate : Candidates(area, false)) {
            const QRect r = TopLevelRect(candidate);
            if (plus && r.top() < f.top() && (best == nullptr || r.top() < TopLevelRect(best).top()))
                best = candidate;
            if (!plus && r.bottom() > f.top() && (best == nullptr || r.bottom() > TopLevelRect(best).bottom()))
                best = candidate;
        }
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(plus ? 0 : bar->maximum());
        if (best != nullptr)
            MoveFocus(focused, best);
        return;
    }
    if (focused == nullptr)
        return;

    QWidget* target = nullptr;
    QWidget* previous = nullptr;
    if (plus) {
        target = FindNextFocus(nullptr, Qt::Key_Down);
    } else {
        const QRect f = TopLevelRect(focused);
        int bottom = f.bottom();
        int right = f.right();
        for (QWidget* candidate : Candidates(this, true)) {
            const QRect r = TopLevelRect(candidate);
            if (r.bottom() > bottom || (r.bottom() == bottom && r.right() > right)) {
                previous = target;
                target = candidate;
                bottom = r.bottom();
                right = r.right();
            }
        }
    }
    if (target == nullptr || target == focused)
        return;
    if (auto* edit = qobject_cast<QTextEdit*>(target)) {
        QScrollBar* bar = edit->verticalScrollBar();
        if (bar->isVisible() && HasRange(bar))
            bar->setValue(plus ? 0 : bar->maximum());
        else if (previous != nullptr)
            target = previous;
    } else {
        for (QScrollArea* area = ScrollAreaAbove(target); area != nullptr; area = ScrollAreaAbove(area)) {
            QScrollBar* bar = area->verticalScrollBar();
            if (bar->isVisible() && HasRange(bar)) {
                bar->setValue(plus ? 0 : bar->maximum());
                break;
            }
        }
    }
    MoveFocus(focused, target);
}

void TescaBaseScreen::OnArrowKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    QWidget* current = nullptr;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget->hasFocus()) {
            current = widget;
            break;
        }
    }

    // A text edit scrolls itself until its edge; at a side edge the first key is absorbed.
    if (auto* edit = qobject_cast<QTextEdit*>(current)) {
        const QScrollBar* bar = vertical ? edit->verticalScrollBar() : edit->horizontalScrollBar();
        if (bar != nullptr) {
            const int value = bar->value();
            if ((key == Qt::Key_Down && value >= bar->maximum()) || (key == Qt::Key_Up && value <= bar->minimum())) {
                // on to the search
            } else if (key == Qt::Key_Right && value >= bar->maximum()) {
                m_leftEdgeArmed = false;
                if (!m_rightEdgeArmed) {
                    m_rightEdgeArmed = true;
                    return;
                }
                m_rightEdgeArmed = false;
            } else if (key == Qt::Key_Left && value <= bar->minimum()) {
                m_rightEdgeArmed = false;
                if (!m_leftEdgeArmed) {
                    m_leftEdgeArmed = true;
                    return;
                }
                m_leftEdgeArmed = false;
            } else {
                return;
            }
        }
    }

    QWidget* target = nullptr;
    bool searchOn = true;
    if (vertical && current != nullptr) {
        // The nearest area that scrolls vertically: an inner one that only scrolls sideways
        // leaves the keys to the one around it.
        QScrollArea* area = ScrollAreaAbove(current);
        while (area != nullptr && !HasVerticalBar(area))
            area = ScrollAreaAbove(area);
        if (area == nullptr && m_upDownInScrollAreaOnly)
            area = ScrollAreaAbove(current);
        if (area != nullptr) {
            const QRect c = TopLevelRect(current);
            QWidget* best = nullptr;
            QRect b;
            for (QWidget* candidate : Candidates(area, false)) {
                if (candidate == current)
                    continue;
                const QRect r = TopLevelRect(candidate);
                const bool beyond = key == Qt::Key_Down ? r.top() > c.bottom() : r.bottom() < c.top();
                if (!beyond)
                    continue;
                bool better = best == nullptr;
                if (!better) {
                    const int edge = key == Qt::Key_Down ? b.top() - r.top() : r.bottom() - b.bottom();
                    better = edge > 0 ||
                             (edge == 0 && std::abs(r.left() - c.left()) < std::abs(b.left() - c.left()));
                }
                if (better) {
                    best = candidate;
                    b = r;
                }
            }
            if (best != nullptr) {
                area->ensureWidgetVisible(best, 0, 0);
                target = best;
                searchOn = false;
            } else {
                QScrollBar* bar = area->verticalScrollBar();
                bar->setValue(key == Qt::Key_Down ? bar->maximum() : 0);
                // At the area's end the focus stays inside it.
                if (m_upDownInScrollAreaOnly)
                    searchOn = false;
            }
        }
    }
    if (searchOn && (!m_horizontalOnly || !vertical))
        target = FindNextFocus(current, key);

    if (target != nullptr) {
        MoveFocus(current, target);
        update();
        return;
    }
    if (m_edgeButtons && !event->isAutoRepeat()) {
        if (key == Qt::Key_Left)
            ClickChild("btnMap");
        else if (key == Qt::Key_Right)
            ClickChild("btnGo");
    }
}

QWidget* TescaBaseScreen::FindNextFocus(QWidget* from, int key)
{
    const QList<QWidget*> descendants = findChildren<QWidget*>();
    // A list keeps the focus and moves its own current row.
    for (QWidget* widget : descendants) {
        if (!Usable(widget))
            continue;
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            QListWidgetItem* item = list->currentItem();
            if (from != nullptr && item != nullptr && list->itemWidget(item) == from) {
                m_focusedWidget = from;
                return nullptr;
            }
        }
        if (from != nullptr && qobject_cast<QListView*>(widget) == from)
            return nullptr;
    }

    const QRect s = TopLevelRect(this);
    const QRect f = from != nullptr ? TopLevelRect(from) : QRect(0, 0, 0, 0);
    const QList<QWidget*> candidates = Candidates(this, true);
    QWidget* result = nullptr;
    if (from != nullptr) {
        const QRect strip = Strip(f, s, key, false);
        result = BestInStrip(candidates, from, strip, key);
        if (result == nullptr || !strip.contains(TopLevelRect(result))) {
            QWidget* wrapped = BestInStrip(candidates, from, Strip(f, s, key, true), key);
            if (result == nullptr)
                result = wrapped;
        }
    } else {
        for (QWidget* candidate : candidates) {
            if (result == nullptr || Sum(TopLevelRect(candidate)) < Sum(TopLevelRect(result)))
                result = candidate;
        }
    }

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        for (QWidget* widget : descendants) {
            if (!Usable(widget))
                continue;
            if (auto* list = qobject_cast<QListWidget*>(widget)) {
                QListWidgetItem* item = list->currentItem();
                result = item != nullptr ? list->itemWidget(item) : nullptr;
                break;
            }
            auto* view = qobject_cast<QListView*>(widget);
            if (view == nullptr || view == from)
                continue;
            const QRect v = TopLevelRect(view);
            if (result == nullptr || (from == nullptr && Sum(v) < Sum(TopLevelRect(result))) ||
                (from != nullptr && Better(v, TopLevelRect(result), s, key)))
                result = view;
        }
    }
    return result;
}
