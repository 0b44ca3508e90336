#include "CvnPopupHandler.h"

#include "CorvanaControls.h"
#include "CvnHorizontalSlider.h"
#include "CvnPopup.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Interface thread only; the top pop-up last.
QList<CvnPopupHandler*>& Stack()
{
    static QList<CvnPopupHandler*> stack;
    return stack;
}

bool IsCandidate(QWidget* widget)
{
    return widget->isEnabled() && widget->isVisible() &&
           (qobject_cast<QAbstractButton*>(widget) != nullptr || qobject_cast<CvnHorizontalSlider*>(widget) != nullptr);
}

bool Better(const QRect& c, const QRect& b, const QRect& area, int key)
{
    const bool cInside = area.contains(c);
    const bool bInside = area.contains(b);
    if (cInside && !bInside)
        return true;
    if (!cInside && bInside)
        return false;
    switch (key) {
    case Qt::Key_Left: return c.right() > b.right();
    case Qt::Key_Up: return c.bottom() > b.bottom();
    case Qt::Key_Right: return c.left() < b.left();
    case Qt::Key_Down: return c.top() < b.top();
    default: return false;
    }
}

}  // namespace

CvnPopupHandler::CvnPopupHandler(QWidget* parent) : AppScreen(parent), m_pParent(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoMousePropagation);
    if (parent != nullptr)
        connect(parent, &QObject::destroyed, this, &CvnPopupHandler::onParentDestroyed);
    NoteFocusBefore();
    Stack().append(this);
}

CvnPopupHandler::~CvnPopupHandler()
{
    // A pop-up deleted while it shows gets no hide event.
    ThawParent();
    QList<CvnPopupHandler*>& stack = Stack();
    const bool top = !stack.isEmpty() && stack.last() == this;
    stack.removeOne(this);
    if (top && !stack.isEmpty())
        stack.last()->setFocus();
    else
        HandFocusBack();
}

QList<CvnPopupHandler*> CvnPopupHandler::OpenPopups()
{
    return Stack();
}

void CvnPopupHandler::onParentDestroyed()
{
    m_pParent = nullptr;
    // The widgets around the opener are going with it: the focus is not handed back to them.
    m_focusBefore = nullptr;
    close();
}

void CvnPopupHandler::OnTapOutside()
{
    close();
}

CvnPopup* CvnPopupHandler::Popup()
{
    if (m_pPopup == nullptr)
        m_pPopup = findChild<CvnPopup*>();
    return m_pPopup;
}

void CvnPopupHandler::UseScreenshotBackground()
{
    m_pScreenshotSource = AppLayout::Existing();
    m_bScreenshotBkgd = true;
    if (CvnPopup* frame = Popup())
        frame->UseScreenshotBkgd(m_pScreenshotSource);
    if (m_pScreenshotSource != nullptr && m_pScreenshotSource != m_pParent) {
        setParent(m_pScreenshotSource);
        raise();
        show();
    }
}

QRect CvnPopupHandler::GlobalRect(const QWidget* widget)
{
    if (widget == nullptr)
        return QRect(0, 0, 0, 0);
    QRect rect = widget->geometry();
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        rect.translate(up->pos());
    return rect;
}

QRect CvnPopupHandler::SearchArea(const QRect& p, const QRect& c, int key, bool wrap)
{
    // Inclusive edges; the band reaches 20 pixels beyond the current widget across the way.
    auto band = [](int left, int right, int top, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); };
    const bool back = (key == Qt::Key_Left) != wrap;  // towards the left edge
    const bool up = (key == Qt::Key_Up) != wrap;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        return back ? band(p.left() - 1, c.left() - 1, c.top() - 20, c.bottom() + 20)
                    : band(c.right() + 1, p.right() + 1, c.top() - 20, c.bottom() + 20);
    case Qt::Key_Up:
    case Qt::Key_Down:
        return up ? band(c.left() - 20, c.right() + 20, p.top() - 1, c.top() - 1)
                  : band(c.left() - 20, c.right() + 20, c.bottom() + 1, p.bottom() + 1);
    default:
        return QRect(0, 0, 0, 0);
    }
}

QWidget* CvnPopupHandler::FindNextFocus(QWidget* current, int key)
{
    const QRect popupRect = GlobalRect(this);
    QList<QWidget*> candidates;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget != current && IsCandidate(widget))
            candidates.append(widget);
    }
    if (current == nullptr) {
        QWidget* best = nullptr;
        int bestSum = 0;
        for (QWidget* widget : candidates) {
            const QRect r = GlobalRect(widget);
            if (best == nullptr || r.left() + r.top() < bestSum) {
                best = widget;
                bestSum = r.left() + r.top();
            }
        }
        return best;
    }
    const QRect currentRect = GlobalRect(current);
    auto pass = [&](const QRect& area) {
        QWidget* best = nullptr;
        for (QWidget* widget : candidates) {
            const QRect r = GlobalRect(widget);
            if (!r.intersects(area))
                continue;
            if (best == nullptr || Better(r, GlobalRect(best), area, key))
                best = widget;
        }
        return best;
    };
    const QRect area = SearchArea(popupRect, currentRect, key, false);
    QWidget* first = pass(area);
    if (first != nullptr && area.contains(GlobalRect(first)))
        return first;
    const QRect wrapped = SearchArea(popupRect, currentRect, key, true);
    QWidget* second = pass(wrapped);
    if (first == nullptr)
        return second;
    return second != nullptr && wrapped.contains(GlobalRect(second)) ? second : first;
}

void CvnPopupHandler::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CvnPopupHandler::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    CvnPopup* frame = Popup();
    // The panel as last painted, in the pop-up's coordinates.
    if (frame != nullptr && !frame->popupRect().contains(event->position().toPoint()))
        OnTapOutside();
}

void CvnPopupHandler::keyPressEvent(QKeyEvent* event)
{
    qDebug("CvnPopup::keyPressEvent: %s      class: %s", qPrintable(objectName()), metaObject()->className());
    if (event->key() != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
    // No key press reaches the widgets below.
    event->accept();
}

void CvnPopupHandler::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (!event->isAutoRepeat()) {
            if (auto* close = findChild<QAbstractButton*>(QStringLiteral("btnClose")))
                close->click();
            else if (m_bCloseOnEscape)
                this->close();
        }
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (key == Qt::Key_Return) {
        if (!event->isAutoRepeat()) {
            for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
                if (button->hasFocus()) {
                    button->click();
                    break;
                }
            }
        }
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        event->accept();
        // Only a widget inside holds a place to move from: the pop-up itself has the focus when
        // the one above it went, and the search then starts from the top-left as at its showing.
        QWidget* current = QApplication::focusWidget();
        if (current == this || (current != nullptr && !isAncestorOf(current)))
            current = nullptr;
        if (QWidget* next = FindNextFocus(current, key)) {
            if (current != nullptr)
                current->clearFocus();
            next->setFocus();
            update();
        }
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void CvnPopupHandler::showEvent(QShowEvent* event)
{
    NoteFocusBefore();
    QWidget::showEvent(event);
    if (CorvanaControls::IsKeypadNavigation()) {
        if (QWidget* close = findChild<QWidget*>(QStringLiteral("btnClose")))
            close->hide();
        if (QWidget* first = FindNextFocus(nullptr, Qt::Key_Down))
            first->setFocus();
        else
            setFocus();
    }
    // The still picture stands for the live screen below, which need not repaint meanwhile.
    if (m_bScreenshotBkgd && m_pParent != nullptr && m_pParent != m_pScreenshotSource) {
        m_pParent->setUpdatesEnabled(false);
        m_parentFrozen = true;
    }
}

void CvnPopupHandler::hideEvent(QHideEvent* event)
{
    ThawParent();
    HandFocusBack();
    QWidget::hideEvent(event);
}

bool CvnPopupHandler::focusNextPrevChild(bool)
{
    return true;
}

void CvnPopupHandler::NoteFocusBefore()
{
    QWidget* focus = KeysWidget(this);
    if (focus != nullptr && focus != this && !isAncestorOf(focus))
        m_focusBefore = focus;
}

void CvnPopupHandler::HandFocusBack()
{
    QWidget* focus = KeysWidget(this);
    if (focus == nullptr || (focus != this && !isAncestorOf(focus)))
        return;
    QWidget* before = m_focusBefore;
    if (before == nullptr || isAncestorOf(before) || !before->isVisible() || !before->isEnabled())
        return;
    before->setFocus();
}

void CvnPopupHandler::ThawParent()
{
    if (m_parentFrozen && m_pParent != nullptr)
        m_pParent->setUpdatesEnabled(true);
    m_parentFrozen = false;
}
