#include "MapOverlays.h"

#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "IMapQuickInfo.h"

#include <QPainter>
#include <QSize>
#include <QVariant>

namespace {

QPoint PointProperty(const QWidget* screen, const char* name, const QString& rootName)
{
    QVariant value = screen->property(name);
    if (!value.isValid()) {
        if (const QWidget* root = screen->findChild<QWidget*>(rootName))
            value = root->property(name);
    }
    // The layouts give the centre as a size (half the highlight's width and height); a point
    // serves as well.
    if (value.typeId() == QMetaType::QSize) {
        const QSize size = value.toSize();
        return QPoint(size.width(), size.height());
    }
    return value.toPoint();
}

}  // namespace

AnimatedHighlight::AnimatedHighlight(QWidget* parent) : AppScreen(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose);
    LoadLayout();
    m_center = PointProperty(this, "Center", ProxyName());
}

void AnimatedHighlight::MoveCenterTo(QPoint point)
{
    move(point - m_center);
}

void AnimatedHighlight::Start()
{
    if (auto* animation = findChild<CvnAnimationCtrl*>(QStringLiteral("AnimatedHighlightClass")))
        animation->Start();
}

void AnimatedHighlight::Stop()
{
    if (auto* animation = findChild<CvnAnimationCtrl*>(QStringLiteral("AnimatedHighlightClass")))
        animation->Stop();
}

Pin::Pin(QWidget* parent) : BaseMapBubble(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    LoadLayout();
    ReadOffset();
}

void Pin::OnLayoutLoaded()
{
    for (const char* name : {"picPin", "picArrow"}) {
        if (auto* icon = findChild<CvnIcon*>(QString::fromLatin1(name)))
            icon->hide();
    }
}

void Pin::paintEvent(QPaintEvent* event)
{
    BaseMapBubble::paintEvent(event);
    if (m_quickInfo == nullptr)
        return;
    QPainter painter(this);
    if (const auto* pin = findChild<CvnIcon*>(QStringLiteral("picPin")))
        painter.drawPixmap(pin->mapTo(this, QPoint(0, 0)), pin->image());
    const int angle = m_quickInfo->GetReverseBearing();
    if (const auto* arrow = findChild<CvnIcon*>(QStringLiteral("picArrow"))) {
        const QPixmap& picture = arrow->image();
        painter.save();
        painter.translate(m_offset);
        painter.rotate(angle);
        painter.drawPixmap(-(picture.width() / 2), -kArrowLift, picture);
        painter.restore();
    }
}
