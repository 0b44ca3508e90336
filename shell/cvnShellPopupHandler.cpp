#include "cvnShellPopupHandler.h"

#include "CorvanaControls.h"
#include "CvnHorizontalSlider.h"

#include <QAbstractButton>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>

#include <vector>

namespace {

constexpr int kBandSlack = 20;

// The widgets keyboard navigation may choose: enabled, visible buttons and sliders, depth
// first in child order.
std::vector<QWidget*> Candidates(const QWidget& popup)
{
    std::vector<QWidget*> out;
    for (QWidget* widget : popup.findChildren<QWidget*>()) {
        if (!widget->isEnabled() || !widget->isVisible())
            continue;
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<CvnHorizontalSlider*>(widget))
            out.push_back(widget);
    }
    return out;
}

QRect Span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect Band(const QRect& p, const QRect& f, int key, bool wrapped)
{
    switch (key) {
    case Qt::Key_Left:
        return wrapped ? Span(f.right() + 1, f.top() - kBandSlack, p.right() + 1, f.bottom() + kBandSlack)
                       : Span(p.left() - 1, f.top() - kBandSlack, f.left() - 1, f.bottom() + kBandSlack);
    case Qt::Key_Right:
        return wrapped ? Span(p.left() - 1, f.top() - kBandSlack, f.left() - 1, f.bottom() + kBandSlack)
                       : Span(f.right() + 1, f.top() - kBandSlack, p.right() + 1, f.bottom() + kBandSlack);
    case Qt::Key_Up:
        return wrapped ? Span(f.left() - kBandSlack, f.bottom() + 1, f.right() + kBandSlack, p.bottom() + 1)
                       : Span(f.left() - kBandSlack, p.top() - 1, f.right() + kBandSlack, f.top() - 1);
    default:  // Down
        return wrapped ? Span(f.left() - kBandSlack, p.top() - 1, f.right() + kBandSlack, f.top() - 1)
                       : Span(f.left() - kBandSlack, f.bottom() + 1, f.right() + kBandSlack, p.bottom() + 1);
    }
}

// Inside the band beats partly inside; else the edge nearest the key's side, the earlier on a tie.
bool Better(const QRect& band, const QRect& best, const QRect& candidate, int key)
{
    const bool candidateIn = band.contains(candidate);
    const bool bestIn = band.contains(best);
    if (candidateIn && !bestIn)
        return true;
    if (bestIn && !candidateIn)
        return false;
    switch (key) {
    case Qt::Key_Left: return candidate.right() > best.right();
    case Qt::Key_Up: return candidate.bottom() > best.bottom();
    case Qt::Key_Right: return candidate.left() < best.left();
    default: return candidate.top() < best.top();
    }
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

}  // namespace

ShellPopupHandler::ShellPopupHandler() : CvnPopup(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ShellPopupHandler::onParentDestroyed()
{
    close();
}

void ShellPopupHandler::onOutsideClick()
{
    close();
}

QRect ShellPopupHandler::navigationRect(const QWidget* widget) const
{
    if (widget == this)
        return QRect(mapToGlobal(pos()), size());
    QRect rect = widget->geometry();
    for (const QWidget* ancestor = widget->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        rect.translate(ancestor->pos());
        if (ancestor == this)
            break;
    }
    return rect;
}

QWidget* ShellPopupHandler::findNearestWidget(QWidget* current, int key)
{
    const std::vector<QWidget*> candidates = Candidates(*this);
    if (current == nullptr) {
        // First focus: the top-left-most button, whatever the key.
        QWidget* best = nullptr;
        int bestSum = 0;
        for (QWidget* widget : candidates) {
            if (!qobject_cast<QAbstractButton*>(widget))
                continue;
            const QRect rect = navigationRect(widget);
            const int sum = rect.x() + rect.y();
            if (best == nullptr || sum < bestSum) {
                best = widget;
                bestSum = sum;
            }
        }
        return best;
    }
    const QRect popup = navigationRect(this);
    const QRect from = navigationRect(current);
    auto search = [&](const QRect& band, QRect& bestRect) {
        QWidget* best = nullptr;
        for (QWidget* widget : candidates) {
            if (widget == current)
                continue;
            const QRect rect = navigationRect(widget);
            if (!band.intersects(rect))
                continue;
            if (best == nullptr || Better(band, bestRect, rect, key)) {
                best = widget;
                bestRect = rect;
            }
        }
        return best;
    };
    const QRect band = Band(popup, from, key, false);
    QRect firstRect;
    QWidget* first = search(band, firstRect);
    if (first != nullptr && band.contains(firstRect))
        return first;
    const QRect wrappedBand = Band(popup, from, key, true);
    QRect wrappedRect;
    QWidget* wrapped = search(wrappedBand, wrappedRect);
    if (first == nullptr)
        return wrapped;
    if (wrapped != nullptr && wrappedBand.contains(wrappedRect))
        return wrapped;
    return first;
}

void ShellPopupHandler::keyPressEvent(QKeyEvent* event)
{
    qDebug("CvnPopup::keyPressEvent: %s      class: %s", qPrintable(objectName()), metaObject()->className());
    if (event->key() != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
    event->accept();
}

void ShellPopupHandler::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && !event->isAutoRepeat()) {
        if (auto* close = findChild<QAbstractButton*>(QStringLiteral("btnClose")))
            close->click();
        else
            this->close();
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (key == Qt::Key_Return && !event->isAutoRepeat()) {
        // The focus child of this window: a tool-tip window holds it without being active.
        QWidget* focused = focusWidget();
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            if (button == focused) {
                button->click();
                break;
            }
        }
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (IsArrow(key)) {
        event->accept();
        QWidget* current = focusWidget();
        if (current == this || (current != nullptr && !isAncestorOf(current)))
            current = nullptr;
        if (QWidget* target = findNearestWidget(current, key)) {
            if (current != nullptr)
                current->clearFocus();
            target->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ShellPopupHandler::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!CorvanaControls::IsKeypadNavigation())
        return;
    if (QWidget* close = findChild<QWidget*>(QStringLiteral("btnClose")))
        close->hide();
    if (QWidget* first = findNearestWidget(nullptr, Qt::Key_Down))
        first->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void ShellPopupHandler::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ShellPopupHandler::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The frame's edges count as inside. The frame is kept in the coordinates of the widget's
    // geometry, which a window frame of the platform can move off (0, 0).
    if (!popupRect().contains(event->position().toPoint() + geometry().topLeft()))
        onOutsideClick();
}

QPixmap CaptureWindow(WId window, int x, int y, int width, int height)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    QSize client = screen->geometry().size();
    if (window != 0) {
        if (QWidget* widget = QWidget::find(window))
            client = widget->size();
    }
    if (width < 0)
        width = client.width();
    if (height < 0)
        height = client.height();
    const int sourceX = width == client.width() ? x : x + client.width() - width + 1;
    const int sourceY = height == client.height() ? y : y + client.height() - height + 1;
    QPixmap picture = screen->grabWindow(window, sourceX, sourceY, width, height);
    if (picture.hasAlphaChannel())
        picture = QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_RGB32));
    return picture;
}
