#include "CvnMapControl.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "CorvanaControls.h"
#include "IMapView.h"

namespace {

// A press held this long without leaving the tap tolerance is a long press.
constexpr int kLongPressMs = 701;
// A finger that moves this far (pixels, either axis) is no longer a tap.
constexpr int kTapTolerance = 10;
// A held arrow key repeats at this interval.
constexpr int kRepeatMs = 100;
// The largest magnifier, pixels across.
constexpr int kLargestLens = 229;
// The side of the picture's square that the lens magnifies, pixels.
constexpr int kLensSourceSide = 101;
// The lens's clip circle lies this far inside its radius.
constexpr int kLensInset = 15;
const QColor kRimColour(164, 164, 175, 200);

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

}  // namespace

CvnMapControl::CvnMapControl(QWidget* parent) : QWidget(parent)
{
    qDebug().nospace() << "Create " << static_cast<void*>(this);
    setFocusPolicy(Qt::WheelFocus);
    if (QObject* sounds = CorvanaControls::GetSoundManager())
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
    auto& timers = CorvanaControls::GetControlTimerSource();
    m_longPressTimer = timers.Create(CorvanaControls::IControlTimerSource::Kind::Basic, this,
                                     [this] { OnLongPressTimer(); });
    if (CorvanaControls::IsKeypadNavigation())
        m_repeatTimer = timers.Create(CorvanaControls::IControlTimerSource::Kind::Timer, this,
                                      [this] { OnRepeatKeyTimer(); });
}

CvnMapControl::~CvnMapControl()
{
    qDebug().nospace() << "Destroy " << static_cast<void*>(this);
    if (m_view)
        m_view->DetachControl(this);
    if (m_repeatTimer)
        m_repeatTimer->Stop();
    m_repeatTimer.reset();
    m_longPressTimer.reset();
}

void CvnMapControl::SetMapViewInterface(IMapView* mapView)
{
    qDebug().nospace() << "Set " << static_cast<void*>(this) << " " << static_cast<void*>(mapView);
    if (m_view)
        m_view->DetachControl(this);
    m_view = mapView;
    if (m_view) {
        m_view->AttachControl(this);
        m_view->SetViewRect(rect());
    }
}

void CvnMapControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->SetViewRect(rect());
}

void CvnMapControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_view)
        m_view->Show(this);
}

void CvnMapControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_view)
        m_view->Hide(this);
}

void CvnMapControl::keyPressEvent(QKeyEvent* event)
{
    if (m_view)
        m_view->KeyPress(event);
    if (IsArrowKey(event->key()) && m_repeatTimer && !m_repeatTimer->IsActive()) {
        m_repeatKey = event->key();
        m_repeatTimer->Start(kRepeatMs);
    }
    QWidget::keyPressEvent(event);
}

void CvnMapControl::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (m_repeatTimer && m_repeatTimer->IsActive()) {
        m_repeatTimer->Stop();
        m_repeatKey = -1;
    }
    if (m_view)
        m_view->KeyRelease(event);
}

void CvnMapControl::OnRepeatKeyTimer()
{
    if (m_repeatKey == -1)
        return;
    QKeyEvent repeated(QEvent::KeyPress, m_repeatKey, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(this, &repeated);
}

void CvnMapControl::mousePressEvent(QMouseEvent* event)
{
    m_stillTap = m_pressed = true;
    m_pressPos = m_currentPos = event->position().toPoint();
    m_longPressTimer->Start(kLongPressMs);
    if (m_view)
        m_view->MousePress(event);
    m_clickPending = true;
}

void CvnMapControl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_magnifying) {
        m_currentPos = event->position().toPoint();
        update();
        return;
    }
    if (!m_pressed || !m_stillTap) {
        if (m_view)
            m_view->MouseMove(event);
        return;
    }
    // Any move ends the tap; only a move out of the tolerance ends the wait for a long press.
    m_clickPending = false;
    const QPoint d = event->position().toPoint() - m_pressPos;
    m_stillTap = -kTapTolerance < d.x() && d.x() < kTapTolerance && -kTapTolerance < d.y() && d.y() < kTapTolerance;
    if (!m_stillTap)
        m_longPressTimer->Stop();
}

void CvnMapControl::OnLongPressTimer()
{
    if (!m_magnifying) {
        m_magnifying = true;
        m_longPressTimer->Stop();
        if (m_view) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(m_pressPos), mapToGlobal(QPointF(m_pressPos)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            m_view->LongPress(&press);
        }
    }
    update();
}

void CvnMapControl::mouseReleaseEvent(QMouseEvent* event)
{
    m_stillTap = m_pressed = false;
    m_longPressTimer->Stop();
    if (m_magnifying) {
        m_magnifying = false;
        event->accept();
        update();
        if (m_view) {
            // The view hears of the release where the long press began, not under the lens.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos), mapToGlobal(QPointF(m_pressPos)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            m_view->MouseRelease(&release);
        }
    } else if (m_view) {
        m_view->MouseRelease(event);
    }
    if (m_clickPending) {
        m_clickPending = false;
        emit clicked(objectName());
    }
}

void CvnMapControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_view)
        m_view->MouseDoubleClick(event);
    QWidget::mouseDoubleClickEvent(event);
}

void CvnMapControl::enterEvent(QEnterEvent*) {}

void CvnMapControl::leaveEvent(QEvent*) {}

int CvnMapControl::LensDiameter() const
{
    return std::min(2 * std::min(width(), height()) / 3, kLargestLens);
}

void CvnMapControl::paintEvent(QPaintEvent* event)
{
    if (!m_view)
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    const QPixmap picture = m_view->Render(area);
    if (!picture.isNull())
        painter.drawPixmap(area.topLeft(), picture, area);
    if (CorvanaControls::IsKeypadNavigation()) {
        QPoint at;
        if (m_view->GetKeypadCursor(&at)) {
            painter.drawPixmap(at - QPoint(m_panCursorImage.width() / 2, m_panCursorImage.height() / 2),
                               m_panCursorImage);
        } else {
            at = m_view->GetCursorPoint();
            painter.drawPixmap(at - QPoint(m_cursorImage.width() / 2, m_cursorImage.height() / 2), m_cursorImage);
        }
    }
    if (!picture.isNull() && m_magnifying)
        DrawMagnifier(painter, picture);
}

void CvnMapControl::DrawMagnifier(QPainter& painter, const QPixmap& picture)
{
    const int d = LensDiameter();
    if (d <= 0)
        return;
    const int r = d / 2;
    if (m_rimPixmap.size() != QSize(d, d)) {
        m_rimPixmap = QPixmap(d, d);
        m_rimPixmap.fill(Qt::transparent);
        QRadialGradient rim(QPointF(r, r), r, QPointF(r, r));
        rim.setColorAt(0, QColor(255, 255, 255, 0));
        rim.setColorAt(0.7, QColor(255, 255, 255, 0));
        rim.setColorAt(1, kRimColour);
        QPainter rimPainter(&m_rimPixmap);
        rimPainter.setRenderHint(QPainter::Antialiasing);
        rimPainter.setCompositionMode(QPainter::CompositionMode_Source);
        rimPainter.setPen(Qt::NoPen);
        rimPainter.setBrush(rim);
        rimPainter.drawRect(m_rimPixmap.rect());
    }
    const QPoint lens(m_currentPos.x(), m_currentPos.y() - r + r / 2);
    const QPoint topLeft = lens - QPoint(r, r);
    if (m_zoomPixmap.size() != QSize(d, d)) {
        m_zoomPixmap = QPixmap(d, d);
        m_zoomPixmap.fill(Qt::lightGray);
    }
    {
        const int half = kLensSourceSide / 2;
        QPainter zoomPainter(&m_zoomPixmap);
        zoomPainter.drawPixmap(m_zoomPixmap.rect(), picture,
                               QRect(lens - QPoint(half, half), QSize(kLensSourceSide, kLensSourceSide)));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(QPointF(lens), r - kLensInset, r - kLensInset);
    painter.setClipPath(clip);
    painter.drawPixmap(topLeft, m_zoomPixmap);
    painter.drawPixmap(topLeft, m_rimPixmap);
    painter.setClipping(false);
    painter.setPen(QPen(kRimColour));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(lens), r - kLensInset, r - kLensInset);
}
