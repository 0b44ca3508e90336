#include "cvnColorIndicatorCtrl.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

cvnColorIndicatorCtrl::cvnColorIndicatorCtrl(QWidget* parent) : QWidget(parent) {}

cvnColorIndicatorCtrl::cvnColorIndicatorCtrl(uint rgb, QWidget* parent) : QWidget(parent), m_color(rgb) {}

cvnColorIndicatorCtrl::~cvnColorIndicatorCtrl() = default;

bool cvnColorIndicatorCtrl::setMargin(int margin)
{
    m_margin = margin;
    update();
    return true;
}

void cvnColorIndicatorCtrl::setColor(uint rgb)
{
    m_color = rgb;
    update();
}

void cvnColorIndicatorCtrl::Init(uint rgb, int margin)
{
    m_color = rgb;
    m_margin = margin;
}

void cvnColorIndicatorCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawColor(&painter);
}

void cvnColorIndicatorCtrl::DrawColor(QPainter* painter)
{
    if (!painter)
        return;
    painter->fillRect(QRect(m_margin, m_margin, width() - 2 * m_margin - 1, height() - 2 * m_margin - 1),
                      QColor::fromRgba(m_color));
}

QPixmap CPaletteCache::GetIndicatorShadow(QSize size, const QRect& rect, int shadowWidth, int radius, int margin)
{
    if (size == m_shadowSize && shadowWidth == m_shadowWidth && margin == m_shadowMargin && !m_shadow.isNull())
        return m_shadow;
    m_shadowSize = size;
    m_shadowWidth = shadowWidth;
    m_shadowRadius = radius;
    m_shadowMargin = margin;
    m_shadow = QPixmap(size);
    m_shadow.fill(QColor(0, 0, 0, 0));
    {
        QPainter painter(&m_shadow);
        painter.setRenderHint(QPainter::Antialiasing, false);
        cvnActiveColorIndicatorCtrl::DrawShadow(&painter, rect, shadowWidth, radius);
    }
    return m_shadow;
}

QPixmap CPaletteCache::GetSelectionPixmap(const QSize& size)
{
    if (m_selection.isNull() || m_selection.size() != size)
        m_selection = cvnActiveColorIndicatorCtrl::CreateSelectionPixmap(size, false);
    return m_selection;
}

QPixmap CPaletteCache::GetSemiTransSelectionPixmap(const QSize& size)
{
    if (m_semiTransSelection.isNull() || m_semiTransSelection.size() != size)
        m_semiTransSelection = cvnActiveColorIndicatorCtrl::CreateSelectionPixmap(size, true);
    return m_semiTransSelection;
}

cvnActiveColorIndicatorCtrl::cvnActiveColorIndicatorCtrl(QWidget* parent, CPaletteCache* cache)
    : cvnColorIndicatorCtrl(parent)
{
    Init(cache);
}

cvnActiveColorIndicatorCtrl::cvnActiveColorIndicatorCtrl(uint rgb, QWidget* parent, CPaletteCache* cache)
    : cvnColorIndicatorCtrl(rgb, parent)
{
    Init(cache);
}

cvnActiveColorIndicatorCtrl::~cvnActiveColorIndicatorCtrl()
{
    if (m_ownsCache)
        delete m_cache;
}

void cvnActiveColorIndicatorCtrl::Init(CPaletteCache* cache)
{
    m_selected = false;
    m_hilite = eHiliteNone;
    m_ownsCache = cache == nullptr;
    m_cache = cache ? cache : new CPaletteCache;
}

void cvnActiveColorIndicatorCtrl::setSelected(bool selected)
{
    m_hilite = eHiliteNone;
    m_selected = selected;
    update();
}

void cvnActiveColorIndicatorCtrl::setHilited(EHiliteState state)
{
    m_hilite = state;
    update();
}

bool cvnActiveColorIndicatorCtrl::setMargin(int margin)
{
    if (margin != this->margin()) {
        cvnColorIndicatorCtrl::setMargin(margin);
        CreateIndicatorPixmap();
    }
    return true;
}

void cvnActiveColorIndicatorCtrl::setGeometryAndMargin(QRect rect, int margin)
{
    const bool marginChanged = margin != this->margin();
    cvnColorIndicatorCtrl::Init(color(), margin);
    if (rect.size() == size() && marginChanged) {
        CreateIndicatorPixmap();
        update();
    }
    if (rect != geometry())
        setGeometry(rect);
}

void cvnActiveColorIndicatorCtrl::CreateIndicatorPixmap()
{
    if (m_indicator.isNull() || m_indicator.size() != size())
        m_indicator = QPixmap(size());
    m_indicator.fill(QColor(255, 255, 255, 0));
    QPainter painter(&m_indicator);
    const QColor colour = QColor::fromRgba(color());
    if (!IsValidSize()) {
        painter.fillRect(rect(), QBrush(colour, Qt::SolidPattern));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int m = margin();
    const QRect tile(m, m, width() - 2 * m - 1, height() - 2 * m - 1);
    const int h = tile.height();
    const int w = tile.width();
    const double u = h * 0.01;
    const int r = static_cast<int>(u * 15.0);

    painter.drawPixmap(0, 0, m_cache->GetIndicatorShadow(size(), tile, 5, r, m));

    QPainterPath face;
    face.addRoundedRect(tile, r, r, Qt::AbsoluteSize);
    painter.fillPath(face, colour);

    // The lower part, a shade darker under a gentle curve: the tile looks lit from above.
    const QColor darker = colour.lighter(90);
    const double y0 = m + h / 2 - static_cast<int>(u * -3.0);
    const double y1 = y0 - static_cast<int>(u * 10.0);
    const double cx = m + w / 2.0;
    const double k = static_cast<int>(w * 0.01 * 20.0);
    QPainterPath curve;
    curve.setFillRule(Qt::WindingFill);
    curve.moveTo(m, y0);
    curve.cubicTo(cx - k, y1, cx + k, y1, m + w, y1);
    curve.moveTo(m, y0);
    curve.lineTo(m + w, y1);
    curve.lineTo(m + w, y0 + r);
    curve.lineTo(m, y0 + r);
    curve.lineTo(m, y0);
    painter.fillPath(curve, darker);
    QPainterPath lower;
    lower.addRoundedRect(QRectF(m, y0, w, tile.bottom() - y0), r, r, Qt::AbsoluteSize);
    painter.fillPath(lower, darker);
}

void cvnActiveColorIndicatorCtrl::DrawShadow(QPainter* painter, QRect rect, int s, int d)
{
    const QRect R = rect.translated(s, s);
    const QPointF M = R.center();

    QPainterPath one;
    one.moveTo(M);
    one.lineTo(R.left(), R.bottom() - d);
    one.arcTo(QRectF(R.left(), R.bottom() - 2 * d, 2 * d, 2 * d), 180, 90);
    one.lineTo(R.right() - d, R.bottom());
    const QRectF bottomRight(R.right() - 2 * d, R.bottom() - 2 * d, 2 * d, 2 * d);
    one.arcTo(bottomRight, 270, 45);
    const QPointF P = one.currentPosition();
    one.lineTo(M);

    QPainterPath two;
    two.moveTo(M);
    two.lineTo(P);
    two.arcTo(bottomRight, 315, 45);
    two.lineTo(R.right(), R.top() + d);
    two.arcTo(QRectF(R.right() - 2 * d, R.top(), 2 * d, 2 * d), 360, 90);
    two.lineTo(M.x(), R.top());
    two.lineTo(M);

    const QColor dark(0, 0, 0, 200);
    const QColor light(0, 0, 0, 30);
    QLinearGradient down(QPointF(M.x(), R.bottom() - s), QPointF(M.x(), R.bottom()));
    down.setColorAt(0, dark);
    down.setColorAt(1, light);
    painter->fillPath(one, down);
    QLinearGradient right(QPointF(R.right() - s, M.y()), QPointF(R.right(), M.y()));
    right.setColorAt(0, dark);
    right.setColorAt(1, light);
    painter->fillPath(two, right);
}

QPixmap cvnActiveColorIndicatorCtrl::CreateSelectionPixmap(const QSize& size, bool semiTransparent)
{
    if (size.width() < 30 || size.height() < 30)
        return QPixmap();
    QPixmap frame(size);
    frame.fill(QColor(255, 255, 255, 0));
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRect F(3, 3, size.width() - 7, size.height() - 7);
        const int r = static_cast<int>(F.height() * 0.01 * 15.0);
        if (!semiTransparent)
            DrawShadow(&painter, F, 5, r);
        const int alpha = semiTransparent ? 100 : 255;
        const QColor yellow(255, 255, 0, alpha);
        QPainterPath face;
        face.addRoundedRect(QRectF(3.0, 3.0, F.width(), F.height()), r, r, Qt::AbsoluteSize);
        painter.fillPath(face, yellow);
        painter.setPen(QPen(yellow.lighter(70), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(F, r, r, Qt::AbsoluteSize);
    }
    return frame;
}

void cvnActiveColorIndicatorCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if ((m_selected && m_hilite == eHiliteNone) || m_hilite == eHiliteOn)
        painter.drawPixmap(0, 0, m_selection);
    painter.drawPixmap(0, 0, m_indicator);
}

void cvnActiveColorIndicatorCtrl::resizeEvent(QResizeEvent*)
{
    CreateIndicatorPixmap();
    m_selection = m_cache->GetSelectionPixmap(size());
}

void cvnActiveColorIndicatorCtrl::mousePressEvent(QMouseEvent*)
{
    update();
    emit sigBeginSelect(this);
}

void cvnActiveColorIndicatorCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (QRect(0, 0, width() - 1, height() - 1).contains(event->position().toPoint())) {
        m_selected = true;
        m_hilite = eHiliteNone;
        repaint();
        emit sigEndSelect(this, true);
        emit sigSelected(this);
    } else {
        emit sigEndSelect(this, false);
        update();
    }
}
