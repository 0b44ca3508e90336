#include "cvnChartPlot.h"

#include "cvnChartBrushes.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixels between two series on the chart picture.
constexpr int kSeriesGap = 10;
// Pixels between two grid lines.
constexpr int kGridStep = 40;
// The narrowest window, percent of the total x range.
constexpr qreal kNarrowestWindow = 10;
// A press this close to the cursor or a marker (percent of the window) grabs it.
constexpr qreal kGrabDistance = 5;
// Step of the arrow keys, percent of the index range.
constexpr qreal kKeyStep = 2;
// Point size of the value labels.
constexpr int kLabelPointSize = 10;
// Cumulative shares that overshoot the window end by rounding only are not past it.
constexpr qreal kShareTolerance = 1e-9;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

// Toward zero; a value no int holds (or NaN from bad input) is held at the int's ends or 0.
int Truncate(qreal value)
{
    if (!(value > std::numeric_limits<int>::min() && value < std::numeric_limits<int>::max()))
        return value > 0 ? std::numeric_limits<int>::max() : (value < 0 ? std::numeric_limits<int>::min() : 0);
    return static_cast<int>(value);
}

QPen RoundPen(const QBrush& brush, qreal width)
{
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

qreal SecondsSince1970(const QDateTime& time)
{
    return static_cast<qreal>(time.toMSecsSinceEpoch()) / 1000.0;
}

}  // namespace

using namespace cvnChartBrushes;

cvnChartPlot::cvnChartPlot(QWidget* parent)
    : QWidget(parent),
      m_background(QColor(255, 255, 255, 128)),
      m_foreground(DefaultForeground()),
      m_startFlagBrush(DefaultStartFlagBrush()),
      m_endFlagBrush(DefaultEndFlagBrush())
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(1);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setAttribute(Qt::WA_TranslucentBackground);
    m_chartWidth = width();
}

cvnChartPlot::~cvnChartPlot() = default;

void cvnChartPlot::storeStarts(const QVector<int>& seriesStarts)
{
    // A start that is not past the previous one or not inside the samples would leave a
    // series without samples, and the walks below would read past the vector.
    m_seriesStarts = {0};
    for (int start : seriesStarts)
        if (start > m_seriesStarts.last() && start < m_points.size())
            m_seriesStarts.append(start);
}

void cvnChartPlot::layOutAnew()
{
    m_layoutStale = true;
    calculateRanges();
    updateRanges(0, 100);
    rebuildChart();
    refreshPlot();
}

void cvnChartPlot::setData(const QVector<QPointF>& points, const QVector<int>& seriesStarts)
{
    if (points.isEmpty())
        return;
    m_points.clear();
    m_points.reserve(points.size());
    for (const QPointF& p : points)
        m_points.append(ChartPoint{QPointF(), QDateTime(), p.x(), p.y()});
    storeStarts(seriesStarts);
    m_chartType = X_Y;
    layOutAnew();
}

void cvnChartPlot::setData(const QVector<VertProfileData>& samples, const QVector<int>& seriesStarts,
                           CHART_TYPE type)
{
    if (samples.isEmpty())
        return;
    m_points.clear();
    m_points.reserve(samples.size());
    for (const VertProfileData& s : samples)
        m_points.append(
            ChartPoint{QPointF(), QDateTime::fromString(s.time, Qt::ISODate), s.distance, s.elevation});
    storeStarts(seriesStarts);
    m_chartType = type;
    layOutAnew();
}

void cvnChartPlot::setData(const QVector<BaromData>& samples, const QVector<int>& seriesStarts)
{
    if (samples.isEmpty())
        return;
    m_points.clear();
    m_points.reserve(samples.size());
    for (const BaromData& s : samples)
        m_points.append(ChartPoint{QPointF(), QDateTime::fromString(s.time, Qt::ISODate), s.pressure, 0});
    storeStarts(seriesStarts);
    m_chartType = TIME_PRESSURE;
    layOutAnew();
}

void cvnChartPlot::setChartType(CHART_TYPE type)
{
    if (type == m_chartType)
        return;
    m_chartType = type;
    layOutAnew();
}

void cvnChartPlot::setColors(const QVector<QBrush>& fills, const QVector<QColor>& lines,
                             const QVector<QColor>& outlines)
{
    m_fills = fills;
    m_lines = lines;
    m_outlines = outlines;
}

void cvnChartPlot::setLowerRange(int percent)
{
    m_lowerRange = qBound(0, percent, 100);
    refreshPlot();
}

void cvnChartPlot::setUpperRange(int percent)
{
    m_upperRange = qBound(0, percent, 100);
    refreshPlot();
}

int cvnChartPlot::sampleIndex(qreal percent) const
{
    const int n = static_cast<int>(m_points.size());
    return qBound(0, Truncate(n * percent * 0.01), n - 1);
}

qreal cvnChartPlot::plottedX(const ChartPoint& point) const
{
    switch (m_chartType) {
    case TIME_ELEV:
    case TIME_PRESSURE:
        return SecondsSince1970(point.time);
    case X_Y:
    case DIST_ELEV:
        break;
    }
    return point.first;
}

qreal cvnChartPlot::plottedY(const ChartPoint& point) const
{
    return m_chartType == TIME_PRESSURE ? point.first : point.second;
}

void cvnChartPlot::calculateRanges()
{
    m_ranges.clear();
    m_totalXRange = 0;
    if (m_points.isEmpty())
        return;
    const int series = static_cast<int>(m_seriesStarts.size());
    const int n = static_cast<int>(m_points.size());
    for (int i = 0; i < series; ++i) {
        SeriesRange range;
        const int begin = m_seriesStarts[i];
        range.length = (i + 1 < series ? m_seriesStarts[i + 1] : n) - begin;
        const ChartPoint& first = m_points[begin];
        range.xMin = range.xMax = plottedX(first);
        range.yMin = range.yMax = plottedY(first);
        for (int k = begin; k < begin + range.length; ++k) {
            const qreal x = plottedX(m_points[k]);
            const qreal y = plottedY(m_points[k]);
            range.xMin = std::min(range.xMin, x);
            range.xMax = std::max(range.xMax, x);
            range.yMin = std::min(range.yMin, y);
            range.yMax = std::max(range.yMax, y);
        }
        range.yRange = range.yMax - range.yMin;
        if (range.yRange == 0)
            range.yRange = 1;
        range.xRange = range.xMax - range.xMin;
        if (range.xRange == 0)
            range.xRange = 1;
        m_totalXRange += range.xRange;
        m_ranges.push_back(range);
    }
}

void cvnChartPlot::updateRanges(qreal from, qreal to)
{
    if (m_points.isEmpty() || m_ranges.empty())
        return;
    const int series = static_cast<int>(m_ranges.size());
    // Only the gaps left of the window's end take room from the widget.
    int last = series - 1;
    if (series > 1) {
        qreal cumulative = 0;
        for (int i = 0; i < series; ++i) {
            cumulative += m_ranges[i].xRange / m_totalXRange * 100;
            if (cumulative > to + kShareTolerance) {
                last = i - 1;
                break;
            }
        }
    }
    const int gapPixels = last * kSeriesGap;
    qreal available = width() - gapPixels;
    if (to > from)
        available = available * 100 / (to - from);
    const int full = Truncate(available);

    m_layoutOffset = m_scrollOffset = Truncate(full * from * -0.01);
    m_unitsPerPixel = m_totalXRange / full;

    const int chartWidth = full + kSeriesGap * (series - 1);
    if (chartWidth == m_chartWidth && !m_layoutStale)
        return;
    m_chartWidth = chartWidth;
    m_layoutStale = false;

    const int h = height();
    int t = 0;
    for (int i = 0; i < series; ++i) {
        const SeriesRange& range = m_ranges[i];
        const int w = Truncate(range.xRange / m_unitsPerPixel + t);
        const int begin = m_seriesStarts[i];
        for (int k = begin; k < begin + range.length; ++k) {
            ChartPoint& point = m_points[k];
            const qreal x = (plottedX(point) - range.xMin) / range.xRange * (w - t) + t;
            const qreal v = (plottedY(point) - range.yMin) / range.yRange * (m_upperRange - m_lowerRange) +
                            m_lowerRange;
            point.position = QPointF(x, (1 - v * 0.01) * h);
        }
        t = w + kSeriesGap;
    }
    m_gapsPainted = false;
}

void cvnChartPlot::updatePos()
{
    if (m_windowWidth == 0)
        m_windowWidth = 100;
    m_cursor = qBound<qreal>(0, m_cursor, 100);
    m_markStart = qBound<qreal>(0, m_markStart, 100);
    m_markEnd = qBound<qreal>(0, m_markEnd, 100);
    const qreal scale = 1 / m_windowWidth;
    m_cursorView = (m_cursor - m_windowStart) * scale * 100;
    if (m_marking || m_marked)
        m_markStartView = (m_markStart - m_windowStart) * scale * 100;
    if (m_marked)
        m_markEndView = (m_markEnd - m_windowStart) * scale * 100;
}

void cvnChartPlot::updateZoomedPos()
{
    if (m_windowWidth == 0)
        m_windowWidth = 100;
    m_cursor = qBound<qreal>(0, m_windowWidth * m_cursorView * 0.01 + m_windowStart, 100);
    if (m_marking || m_marked)
        m_markStart = qBound<qreal>(0, m_windowWidth * m_markStartView * 0.01 + m_windowStart, 100);
    if (m_marked)
        m_markEnd = qBound<qreal>(0, m_windowWidth * m_markEndView * 0.01 + m_windowStart, 100);
}

// ---- Drawing

void cvnChartPlot::rebuildChart()
{
    m_areaPaths.clear();
    m_polylines.clear();
    m_outlinePath = std::make_unique<QPainterPath>();
    m_gapPath = std::make_unique<QPainterPath>();
    if (!m_points.isEmpty() && !m_ranges.empty()) {
        const qreal h = height();
        QPainterPath& outline = *m_outlinePath;
        outline.moveTo(m_points.first().position.x(), h);
        const int series = static_cast<int>(m_ranges.size());
        for (int i = 0; i < series; ++i) {
            const int begin = m_seriesStarts[i];
            const int end = begin + m_ranges[i].length;
            auto area = std::make_unique<QPainterPath>();
            area->moveTo(m_points[begin].position.x(), h);
            QPolygonF polyline;
            polyline.reserve(end - begin);
            for (int k = begin; k < end; ++k) {
                const QPointF& p = m_points[k].position;
                outline.lineTo(p);
                area->lineTo(p);
                polyline.append(p);
            }
            m_polylines.append(polyline);
            const qreal lastX = m_points[end - 1].position.x();
            area->lineTo(lastX, h);
            area->closeSubpath();
            m_areaPaths.push_back(std::move(area));
            if (i + 1 < series) {
                outline.lineTo(lastX, h + 5);
                outline.lineTo(lastX + kSeriesGap, h + 5);
                m_gapPath->addRect(QRectF(lastX, 0, kSeriesGap, h));
            }
        }
        outline.lineTo(m_points.last().position.x(), h);
        outline.closeSubpath();
        if (!m_gapPath->isEmpty())
            outline = outline.subtracted(*m_gapPath);
    }
    rebuildMarkedArea();
    m_basePicture = QPixmap();
}

void cvnChartPlot::rebuildMarkedArea()
{
    m_markedPath = std::make_unique<QPainterPath>();
    if (m_points.isEmpty())
        return;
    if (m_marked && marksApart() && m_outlinePath) {
        const qreal xs = m_points[sampleIndex(m_markStart)].position.x();
        const qreal xe = m_points[sampleIndex(m_markEnd)].position.x();
        m_markedPath->addRect(QRectF(std::min(xs, xe), 0, std::abs(xe - xs), height()));
        *m_markedPath = m_outlinePath->intersected(*m_markedPath);
    }
    m_markedAreaDirty = false;
    m_markedAreaPainted = false;
    m_gapsPainted = false;
}

const QBrush& cvnChartPlot::fillFor(int series) const
{
    if (m_fills.isEmpty())
        return m_foreground;
    return m_fills[std::min<qsizetype>(series, m_fills.size() - 1)];
}

QColor cvnChartPlot::lineFor(int series) const
{
    return m_lines.isEmpty() ? m_lineColor : m_lines[std::min<qsizetype>(series, m_lines.size() - 1)];
}

QColor cvnChartPlot::outlineFor(int series) const
{
    return m_outlines.isEmpty() ? m_outlineColor
                                : m_outlines[std::min<qsizetype>(series, m_outlines.size() - 1)];
}

QPixmap cvnChartPlot::GetBackgroundChart()
{
    if (m_basePicture.isNull()) {
        const QSize size(m_chartWidth, height());
        if (size.isEmpty())
            return QPixmap();
        m_basePicture = QPixmap(size);
        m_basePicture.fill(m_background.color());
        m_baseRect = m_basePicture.rect();
        QPainter painter(&m_basePicture);
        painter.setRenderHint(QPainter::Antialiasing);
        const int series = static_cast<int>(m_areaPaths.size());
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < series; ++i)
            painter.fillPath(*m_areaPaths[i], fillFor(i));
        drawMarkedArea(&painter);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < m_polylines.size(); ++i) {
            painter.setPen(RoundPen(outlineFor(i), m_lineWidth + 2 * m_outlineWidth));
            painter.drawPolyline(m_polylines[i]);
        }
        for (int i = 0; i < m_polylines.size(); ++i) {
            painter.setPen(RoundPen(lineFor(i), m_lineWidth));
            painter.drawPolyline(m_polylines[i]);
        }
        drawGaps(&painter);
    } else {
        // Painting would copy a picture the display still shares: only when there is some.
        const bool marks = !m_markedAreaPainted && markedAreaDrawable();
        const bool gaps = !m_gapsPainted && gapsDrawable();
        if (marks || gaps) {
            QPainter painter(&m_basePicture);
            painter.setRenderHint(QPainter::Antialiasing);
            if (marks)
                drawMarkedArea(&painter);
            if (gaps)
                drawGaps(&painter);
        }
    }
    return m_basePicture;
}

bool cvnChartPlot::marksApart() const
{
    return m_markStart >= 0 && m_markStart <= 100 && m_markEnd >= 0 && m_markEnd <= 100 && m_markStart != m_markEnd;
}

bool cvnChartPlot::markedAreaDrawable() const
{
    return m_marked && marksApart() && !m_basePicture.isNull() && m_markedPath;
}

bool cvnChartPlot::gapsDrawable() const { return m_gapPath && !m_gapPath->isEmpty(); }

void cvnChartPlot::drawMarkedArea(QPainter* painter)
{
    if (markedAreaDrawable()) {
        painter->fillPath(*m_markedPath, QBrush(m_markerFillColor));
        m_markedAreaPainted = true;
    }
}

void cvnChartPlot::drawGaps(QPainter* painter)
{
    if (gapsDrawable() && !m_gapsPainted) {
        painter->fillPath(*m_gapPath, QBrush(m_gapColor));
        m_gapsPainted = true;
    }
}

void cvnChartPlot::refreshPlot()
{
    if (!m_outlinePath)
        return;
    m_displayPicture = GetBackgroundChart();
    if (m_points.isEmpty() || m_displayPicture.isNull()) {
        update();
        return;
    }
    QPainter painter(&m_displayPicture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect widget = rect();
    const QColor backgroundColour = m_background.color();

    painter.setPen(QPen(QBrush(backgroundColour.lighter(150)), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    for (int y = widget.top(); y < widget.bottom(); y += kGridStep)
        painter.drawLine(QPointF(widget.left() - m_scrollOffset, y), QPointF(widget.right() - m_scrollOffset, y));

    QLinearGradient markerGradient(0, 0, 1, 1);
    markerGradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    markerGradient.setColorAt(0, m_markerLineColor.darker(200));
    markerGradient.setColorAt(1, m_markerLineColor.lighter(150));
    const QBrush marker(markerGradient);
    painter.setBrush(marker);

    const qreal baseHeight = m_baseRect.height();
    auto markerLines = [&](QPointF p) {
        painter.setPen(RoundPen(m_markerOutlineColor, m_markerWidth + 2));
        painter.drawLine(p, QPointF(p.x(), baseHeight));
        painter.setPen(RoundPen(marker, m_markerWidth));
        painter.drawLine(p, QPointF(p.x(), baseHeight));
    };
    const bool startInRange = m_markStart >= 0 && m_markStart <= 100;
    if ((m_marking || m_marked) && startInRange) {
        const QPointF p = m_points[sampleIndex(m_markStart)].position;
        markerLines(p);
        painter.setPen(RoundPen(m_markerOutlineColor, 2.0));
        painter.drawEllipse(p, 2.0 * m_markerWidth, 2.0 * m_markerWidth);
    }
    if (m_marked && marksApart()) {
        const QPointF p = m_points[sampleIndex(m_markEnd)].position + QPointF(0, m_lineWidth + m_outlineWidth);
        markerLines(p);
        painter.setPen(RoundPen(m_markerOutlineColor, m_outlineWidth));
        painter.drawEllipse(QPointF(p.x(), baseHeight - 2.0 * m_markerWidth), 2.0 * m_markerWidth,
                            2.0 * m_markerWidth);
    }

    const qreal flagShift = m_cursorWidth + 2 * m_outlineWidth;
    const qreal flagRadius = 2.0 * m_cursorWidth;
    if (m_startFlag.isNull()) {
        painter.setBrush(m_startFlagBrush);
        painter.setPen(RoundPen(m_markerOutlineColor, m_outlineWidth));
        painter.drawEllipse(m_points.first().position + QPointF(flagShift, 0), flagRadius, flagRadius);
    }
    if (m_endFlag.isNull()) {
        painter.setBrush(m_endFlagBrush);
        painter.setPen(RoundPen(m_markerOutlineColor, m_outlineWidth));
        painter.drawEllipse(m_points.last().position - QPointF(flagShift, 0), flagRadius, flagRadius);
    }

    const QPointF p = m_points[sampleIndex(m_cursor)].position;
    const int bar = m_cursorWidth + 2 * m_outlineWidth;
    QLinearGradient barGradient(0, 0, 1, 0);
    barGradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    barGradient.setColorAt(0, m_cursorColor.darker(200));
    barGradient.setColorAt(0.5, m_cursorColor);
    barGradient.setColorAt(1, m_cursorColor.darker(200));
    painter.setPen(Qt::NoPen);
    painter.setBrush(barGradient);
    painter.drawRect(QRect(Truncate(p.x() - bar / 2), m_baseRect.top(), bar, m_baseRect.height()));
    QColor shadowFrom = m_cursorColor.darker(150);
    shadowFrom.setAlpha(200);
    QColor shadowTo = backgroundColour;
    shadowTo.setAlpha(10);
    QLinearGradient shadow(0, 0, 1, 0);
    shadow.setCoordinateMode(QGradient::ObjectBoundingMode);
    shadow.setColorAt(0, shadowFrom);
    shadow.setColorAt(1, shadowTo);
    painter.setBrush(shadow);
    painter.drawRect(QRect(Truncate(p.x() + m_cursorWidth), m_baseRect.top(), m_cursorWidth, m_baseRect.height()));
    QColor knob = backgroundColour;
    knob.setAlpha(200);
    painter.setPen(RoundPen(m_lineColor.lighter(150), 2.0));
    painter.setBrush(knob);
    painter.drawEllipse(p, 2.0 * m_cursorWidth, 2.0 * m_cursorWidth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_lineColor.darker(120));
    painter.drawEllipse(p, qreal(m_cursorWidth), qreal(m_cursorWidth));

    if (m_layoutOffset == 0 && !m_startFlag.isNull())
        painter.drawPixmap(m_baseRect.left(),
                           Truncate(m_points.first().position.y() - m_startFlag.height() - 2.0), m_startFlag);
    if (m_layoutOffset == width() - m_chartWidth && !m_endFlag.isNull())
        painter.drawPixmap(m_baseRect.right() - m_endFlag.width() - 10,
                           Truncate(m_points.last().position.y() - m_endFlag.height() - 2.0), m_endFlag);

    drawTexts(&painter);
    painter.end();
    update();
}

QString cvnChartPlot::valueText(qreal value) const
{
    return QStringLiteral("%1").arg(value, 0, 'g');
}

void cvnChartPlot::drawTexts(QPainter* painter)
{
    const int n = static_cast<int>(m_points.size());
    if (n == 0)
        return;
    QFont font = painter->font();
    font.setBold(true);
    font.setPointSize(kLabelPointSize);
    painter->setFont(font);
    const QFontMetrics metrics = painter->fontMetrics();
    const QRect widget = rect();

    const int leftIndex = qBound(0, Truncate(n * m_windowStart * 0.01), n - 1);
    const int rightIndex = qBound(0, Truncate(n * m_windowEnd * 0.01 - 1.0), n - 1);
    const ChartPoint& leftSample = m_points[leftIndex];
    const ChartPoint& rightSample = m_points[rightIndex];

    painter->setPen(RoundPen(m_background.color().lighter(150), 3.0));
    const QString left = valueText(plottedY(leftSample));
    const QRect leftBox = metrics.boundingRect(left);
    painter->save();
    painter->translate(widget.bottomLeft() + QPoint(leftBox.height() - m_scrollOffset, 0));
    painter->rotate(-90);
    painter->drawText(leftBox, kCentred, left);
    painter->restore();

    const QString right = valueText(plottedY(rightSample));
    const QRect rightBox = metrics.boundingRect(right);
    painter->save();
    painter->translate(widget.bottomRight() + QPoint(-m_scrollOffset, 0));
    painter->rotate(-90);
    painter->drawText(rightBox, kCentred, right);
    painter->restore();

    qreal span = 0;
    if (m_chartType == X_Y || m_chartType == DIST_ELEV)
        span = rightSample.first - leftSample.first;
    else
        span = static_cast<qreal>(leftSample.time.secsTo(rightSample.time));
    const QString spanText = valueText(span);
    const QRect spanBox = metrics.boundingRect(spanText);
    painter->save();
    painter->translate((widget.width() - spanBox.width()) / 2 + widget.left() - m_scrollOffset, widget.bottom());
    painter->drawText(spanBox, kCentred, spanText);
    painter->restore();

    const ChartPoint& sample = m_points[sampleIndex(m_cursor)];
    const QPointF p = sample.position;
    const QString upper = valueText(plottedY(sample));
    const QString lower = (m_chartType == X_Y || m_chartType == DIST_ELEV)
                              ? valueText(sample.first)
                              : sample.time.toString(QStringLiteral("dd.MM.yy hh:mm:ss"));
    painter->setPen(RoundPen(palette().text(), 3.0));
    QRect lowerBox = metrics.boundingRect(lower);
    QRect upperBox = metrics.boundingRect(upper);
    int x = Truncate(p.x() - lowerBox.width() - 2 * m_cursorWidth);
    if (x < widget.left() - m_layoutOffset)
        x = Truncate(p.x() + 2 * m_cursorWidth);
    const int y = Truncate(p.y() - lowerBox.height() - upperBox.height());
    upperBox.moveTopLeft(QPoint(x, y));
    lowerBox.moveTopLeft(QPoint(x, y + upperBox.height()));
    painter->setBrush(palette().base());
    painter->drawRoundedRect(QRect(x, y, std::max(lowerBox.width(), upperBox.width()),
                                   lowerBox.height() + upperBox.height()),
                             5, 5, Qt::AbsoluteSize);
    painter->drawText(upperBox, kCentred, upper);
    painter->drawText(lowerBox, kCentred, lower);
}

void cvnChartPlot::paintEvent(QPaintEvent*)
{
    if (m_displayPicture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_displayPicture, QRect(-m_scrollOffset, 0, width(), height()));
}

void cvnChartPlot::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

// ---- Interaction

void cvnChartPlot::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    event->accept();
    m_pressPosition = event->position().toPoint();
    if (width() <= 0)
        return;
    const qreal p = m_pressPosition.x() * 100 / width();
    if (std::abs(p - m_cursorView) < kGrabDistance) {
        m_dragMode = 1;
        m_dragStart = m_cursorView;
        return;
    }
    if ((m_marking || m_marked) && std::abs(p - m_markStartView) < kGrabDistance) {
        m_dragMode = 2;
        m_dragStart = m_markStartView;
    } else if (m_marked && std::abs(p - m_markEndView) < kGrabDistance) {
        m_dragMode = 3;
        m_dragStart = m_markEndView;
    } else {
        return;
    }
    // The profile is drawn without the marked area while a marker moves.
    m_markedPath.reset();
    m_markedAreaDirty = true;
    m_basePicture = QPixmap();
}

void cvnChartPlot::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    event->accept();
    if (width() <= 0)
        return;
    const int x = event->position().toPoint().x();
    const qreal d = (x - m_pressPosition.x()) * 100 / width();
    switch (m_dragMode) {
    case 0:
        m_scrollOffset = std::max(std::min(m_layoutOffset + (x - m_pressPosition.x()), 0), width() - m_chartWidth);
        break;
    case 1:
        m_cursorView = d + m_dragStart;
        break;
    case 2:
        m_markStartView = d + m_dragStart;
        m_markedAreaDirty = true;
        break;
    case 3:
        m_markEndView = d + m_dragStart;
        m_markedAreaDirty = true;
        break;
    default:
        break;
    }
    updateZoomedPos();
    refreshPlot();
    if (m_dragMode == 1)
        emit cursorPosChanged(m_chartType, m_points.isEmpty() ? 0 : plottedY(m_points[sampleIndex(m_cursor)]));
}

void cvnChartPlot::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    event->accept();
    if (m_dragMode == 0 && m_scrollOffset != m_layoutOffset) {
        m_windowWidth = std::max(m_windowEnd - m_windowStart, kNarrowestWindow);
        const qreal windowWidth = m_windowWidth;
        const int shift = m_chartWidth > 0 ? (m_layoutOffset - m_scrollOffset) * 100 / m_chartWidth : 0;
        qreal s = qBound<qreal>(0, shift + m_windowStart, 100);
        const qreal e = qBound<qreal>(0, windowWidth + s, 100);
        s = qBound<qreal>(0, e - windowWidth, 100);
        m_windowStart = s;
        m_windowEnd = e;
        m_windowCentre = (s + e) * 0.5;
        if (!m_points.isEmpty()) {
            updateRanges(s, e);
            updatePos();
            refreshPlot();
        }
        return;
    }
    if (m_markedAreaDirty) {
        rebuildMarkedArea();
        refreshPlot();
    }
    if (!m_points.isEmpty()) {
        switch (m_dragMode) {
        case 1:
            emit cursorPosChanged(m_chartType, plottedY(m_points[sampleIndex(m_cursor)]));
            break;
        case 2:
            emit markStartChanged(m_chartType, plottedY(m_points[sampleIndex(m_markStart)]));
            break;
        case 3:
            emit markEndChanged(m_chartType, plottedY(m_points[sampleIndex(m_markEnd)]));
            break;
        default:
            break;
        }
    }
    m_dragMode = 0;
}

void cvnChartPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    event->accept();
    if (m_points.isEmpty())
        return;
    if (!m_marking && !m_marked) {
        m_markStart = m_cursor;
        m_marking = true;
        updatePos();
        emit markStartChanged(m_chartType, plottedY(m_points[sampleIndex(m_markStart)]));
    } else if (m_marking) {
        m_markEnd = m_cursor;
        m_marked = true;
        m_marking = false;
        updatePos();
        updateZoomedPos();
        rebuildMarkedArea();
        refreshPlot();
        emit markEndChanged(m_chartType, plottedY(m_points[sampleIndex(m_markEnd)]));
    }
}

void cvnChartPlot::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        removeMarkedArea();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_marking && !m_marked) {
            m_markStart = m_cursor;
            m_marking = true;
            updatePos();
        } else if (m_marking) {
            m_markEnd = m_cursor;
            m_marked = true;
            m_marking = false;
            updatePos();
            rebuildMarkedArea();
            refreshPlot();
        }
        break;
    case Qt::Key_Left:
        m_cursor = std::max<qreal>(m_cursor - kKeyStep, 0);
        updatePos();
        refreshPlot();
        break;
    case Qt::Key_Right:
        m_cursor = std::min<qreal>(m_cursor + kKeyStep, 100);
        updatePos();
        refreshPlot();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void cvnChartPlot::removeMarkedArea()
{
    m_marked = m_marking = false;
    m_markStart = m_markEnd = 0;
    rebuildChart();
    refreshPlot();
}

void cvnChartPlot::zoomIn()
{
    setFocus();
    if (m_points.isEmpty())
        return;
    if (!m_marked && m_windowWidth <= kNarrowestWindow)
        return;
    qreal start = 0;
    qreal end = 0;
    if (m_marked) {
        start = std::min(m_markStart, m_markEnd);
        end = std::max(m_markStart, m_markEnd);
    } else {
        const quint16 level = static_cast<quint16>(m_zoomFactor * m_zoomLevel);
        const qreal half = 100.0 / (level * 2);
        start = m_cursor - half;
        end = m_cursor + half;
        if (end - start <= kNarrowestWindow)
            return;
        m_zoomLevel = level;
    }
    qreal width = end - start;
    // A marked area narrower than the narrowest window widens to it (its end follows).
    if (width < kNarrowestWindow) {
        width = kNarrowestWindow;
        end = start + width;
    }
    if (end - width < 0 || start < 0) {
        end = width;
        start = 0;
    }
    if (width + start > 100 || end > 100) {
        start = 100 - width;
        end = 100;
    }
    m_windowWidth = width;
    m_windowStart = start;
    m_windowEnd = end;
    zooooooom();
}

void cvnChartPlot::zoomOut()
{
    setFocus();
    if (m_points.isEmpty() || (m_windowStart <= 0 && m_windowEnd >= 100))
        return;
    const qreal f = m_zoomFactor;
    const qreal c = m_windowCentre;
    const qreal start = c - (c - m_windowStart) * f;
    const qreal end = (m_windowEnd - c) * f + c;
    const qreal w = end - start;
    if (w > 100) {
        m_windowStart = 0;
        m_windowEnd = 100;
        m_windowWidth = 100;
    } else {
        m_windowStart = start;
        m_windowEnd = end;
        m_windowWidth = std::max(w, kNarrowestWindow);
        if (start < 0) {
            m_windowStart = 0;
            m_windowEnd = m_windowWidth;
        }
        if (m_windowEnd > 100) {
            m_windowEnd = 100;
            m_windowStart = 100 - m_windowWidth;
        }
    }
    if (!m_marked) {
        m_zoomLevel = static_cast<quint16>(m_zoomLevel / m_zoomFactor);
        if (m_zoomLevel == 0)
            m_zoomLevel = 1;
    }
    zooooooom();
}

void cvnChartPlot::zooooooom()
{
    m_windowCentre = (m_windowStart + m_windowEnd) * 0.5;
    if (m_points.isEmpty())
        return;
    updateRanges(m_windowStart, m_windowEnd);
    updatePos();
    rebuildChart();
    refreshPlot();
}
