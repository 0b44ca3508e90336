#include "WidgetsTransition.h"

#include "Qt4Values.h"
#include "TescaMainFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeLine>

namespace WidgetsTransitionSettings {
namespace {
// Written once during start-up, read afterwards on the interface thread.
bool g_animationsEnabled = false;
}  // namespace

void SetAnimationsEnabled(bool on)
{
    g_animationsEnabled = on;
}

bool AnimationsEnabled()
{
    return g_animationsEnabled;
}

}  // namespace WidgetsTransitionSettings

namespace {

QPointer<WidgetsTransition> g_transition;

// The effect a new instance starts with (animations on).
constexpr int kStartEffect = 6;

void CrossFade(QPainter& painter, int level, const QPixmap& from, const QPixmap& to)
{
    painter.drawPixmap(0, 0, from);
    QPixmap faded(to.size());
    faded.fill(Qt::transparent);
    {
        QPainter fade(&faded);
        fade.drawPixmap(0, 0, to);
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fade.fillRect(faded.rect(), QColor(0, 0, 0, level));
    }
    painter.drawPixmap(0, 0, faded);
}

}  // namespace

WidgetsTransition* WidgetsTransition::Instance()
{
    if (g_transition == nullptr) {
        g_transition = new WidgetsTransition(TescaMainFrame::Instance());
        g_transition->SetEffect(kStartEffect, kEaseInOut, kDefaultDurationMs);
    }
    return g_transition;
}

WidgetsTransition::WidgetsTransition(QWidget* parent) : QWidget(parent), m_timeLine(new QTimeLine(kDefaultDurationMs, this))
{
    m_timeLine->setFrameRange(0, kLastLevel);
    m_timeLine->setEasingCurve(Qt4::EasingCurveFromQt4CurveShape(kLinear));
    connect(m_timeLine, &QTimeLine::frameChanged, this, &WidgetsTransition::setChildOpacity);
    connect(m_timeLine, &QTimeLine::finished, this, &WidgetsTransition::setChildVisibility);
    hide();
}

bool WidgetsTransition::IsRunning() const
{
    return m_timeLine->state() == QTimeLine::Running;
}

void WidgetsTransition::SetEffect(int effect, int curve, int durationMs)
{
    if (!WidgetsTransitionSettings::AnimationsEnabled())
        return;
    m_effect = effect;
    m_timeLine->setEasingCurve(Qt4::EasingCurveFromQt4CurveShape(curve));
    m_timeLine->setDuration(durationMs);
}

void WidgetsTransition::Setup(QWidget* parent, const QList<QWidget*>& widgets, bool shown)
{
    if (IsRunning()) {
        m_timeLine->stop();
        setChildVisibility();
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent != nullptr && parent != parentWidget()) {
        setParent(parent);
        setGeometry(parent->rect());
    }
    hide();
    m_widgets = widgets;
    m_level = shown ? kLastLevel : 0;
    m_shown = shown;
}

void WidgetsTransition::TakePictures()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    const QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren;
    m_fromPicture = QPixmap(parent->size());
    m_fromPicture.fill(Qt::transparent);
    parent->render(&m_fromPicture, QPoint(), QRegion(), flags);
    m_toPicture = QPixmap(parent->size());
    m_toPicture.fill(Qt::transparent);
    for (QWidget* widget : m_widgets) {
        if (widget != nullptr)
            widget->render(&m_toPicture, widget->mapTo(parent, QPoint(0, 0)), QRegion(), flags);
    }
}

void WidgetsTransition::Show(bool animate)
{
    if (m_shown || IsRunning())
        return;
    if (animate) {
        TakePictures();
        show();
        m_level = 0;
        m_timeLine->setDirection(QTimeLine::Forward);
        m_timeLine->start();
        return;
    }
    for (QWidget* widget : m_widgets) {
        if (widget != nullptr)
            widget->show();
    }
    m_shown = true;
}

void WidgetsTransition::Hide(bool animate)
{
    if (!m_shown || IsRunning())
        return;
    for (QWidget* widget : m_widgets) {
        if (widget != nullptr)
            widget->hide();
    }
    if (animate) {
        TakePictures();
        show();
        m_level = kLastLevel;
        m_timeLine->setDirection(QTimeLine::Backward);
        m_timeLine->start();
        return;
    }
    m_shown = false;
}

void WidgetsTransition::Switch(bool animate)
{
    if (m_shown)
        Hide(animate);
    else
        Show(animate);
}

void WidgetsTransition::setChildOpacity(int frame)
{
    m_level = frame;
    update();
}

void WidgetsTransition::setChildVisibility()
{
    if (m_timeLine->direction() == QTimeLine::Forward)
        Show(false);
    else
        m_shown = false;
    hide();
    if (QWidget* parent = parentWidget())
        parent->update();
}

void WidgetsTransition::Start(QWidget* widget, int effect, int durationMs)
{
    if (widget == nullptr)
        return;
    if (!WidgetsTransitionSettings::AnimationsEnabled()) {
        widget->show();
        return;
    }
    // Shown once so that it is laid out and can be drawn.
    widget->setVisible(true);
    widget->setVisible(false);
    WidgetsTransition* transition = Instance();
    TescaMainFrame* frame = TescaMainFrame::Instance();
    transition->SetEffect(effect, kLinear, durationMs);
    transition->Setup(frame, {widget}, false);
    transition->Show(true);
    transition->raise();
    frame->ShowTitleBar();
}

void WidgetsTransition::StartHide(QWidget* widget, int effect, int durationMs)
{
    if (widget == nullptr)
        return;
    if (!WidgetsTransitionSettings::AnimationsEnabled()) {
        widget->hide();
        return;
    }
    WidgetsTransition* transition = Instance();
    TescaMainFrame* frame = TescaMainFrame::Instance();
    transition->SetEffect(effect, kLinear, durationMs);
    transition->Setup(frame, {widget}, true);
    transition->Hide(true);
    transition->raise();
    frame->ShowTitleBar();
}

void WidgetsTransition::ShowMainFrame()
{
    if (!WidgetsTransitionSettings::AnimationsEnabled())
        return;
    Instance()->Setup(TescaMainFrame::Instance(), {}, false);
}

// Accepted, so that nothing below the covering picture sees the input.
void WidgetsTransition::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void WidgetsTransition::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void WidgetsTransition::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (!IsRunning())
        return;
    QPainter painter(this);
    PaintFrame(painter, m_effect, m_level, m_fromPicture, m_toPicture);
}

void WidgetsTransition::PaintFrame(QPainter& painter, int effect, int level, const QPixmap& from, const QPixmap& to)
{
    const int t = level;
    const int w = from.width();
    const int h = from.height();
    const int cx = w / 2;
    const int cy = h / 2;
    switch (effect) {
    case 1:
        painter.drawPixmap(0, 0, from);
        painter.drawPixmap(0, -(kLastLevel - t) * h / kLastLevel, to);
        break;
    case 2:
    case 9:
        painter.drawPixmap(t * w / kLastLevel, 0, from);
        painter.drawPixmap(-(kLastLevel - t) * w / kLastLevel, 0, to);
        break;
    case 3: {
        painter.drawPixmap(0, 0, from);
        QRect target(0, 0, w * t / kLastLevel, h * t / kLastLevel);
        target.moveCenter(from.rect().center());
        painter.drawPixmap(target, to);
        break;
    }
    case 4: {
        painter.drawPixmap(0, 0, from);
        // A source height of 0 would draw the whole picture.
        const int part = cy * t / kLastLevel;
        if (part > 0) {
            painter.drawPixmap(0, 0, to, 0, 0, w, part);
            painter.drawPixmap(0, h - part, to, 0, h - part, w, part);
        }
        break;
    }
    case 5: {
        painter.drawPixmap(0, 0, from);
        const int part = cx * t / kLastLevel;
        if (part > 0) {
            painter.drawPixmap(0, 0, to, 0, 0, part, h);
            painter.drawPixmap(w - part, 0, to, w - part, 0, part, h);
        }
        break;
    }
    case 6: {
        painter.drawPixmap(0, 0, from);
        const int upper = cy;
        const int lower = h - cy;
        painter.drawPixmap(0, -(kLastLevel - t) * upper / kLastLevel, to, 0, 0, w, upper);
        painter.drawPixmap(0, cy + (kLastLevel - t) * lower / kLastLevel, to, 0, cy, w, lower);
        break;
    }
    case 7: {
        painter.drawPixmap(0, 0, from);
        const int left = cx;
        const int right = w - cx;
        painter.drawPixmap(-(kLastLevel - t) * left / kLastLevel, 0, to, 0, 0, left, h);
        painter.drawPixmap(cx + (kLastLevel - t) * right / kLastLevel, 0, to, cx, 0, right, h);
        break;
    }
    case 8:
        painter.drawPixmap(0, t * h / kLastLevel, from);
        painter.drawPixmap(0, -(kLastLevel - t) * h / kLastLevel, to);
        break;
    case 10:
        painter.drawPixmap(0, 0, from);
        painter.drawPixmap(-(kLastLevel - t) * w / kLastLevel, 0, to);
        break;
    default:
        CrossFade(painter, t, from, to);
        break;
    }
}
