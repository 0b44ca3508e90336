#include "cvnSimpleGraphView.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CorvanaControls.h"
#include "cvnChartBrushes.h"

namespace {

// A press this close to the cursor or a marker (|dx| < 16) takes it instead of panning.
constexpr int kGrabDistance = 16;
// Rows between grid lines.
constexpr int kGridStep = 40;
// The marked area's path runs this far below the chart between series.
constexpr int kBelowChart = 5;

template <class T>
const T& PerSeries(const QVector<T>& list, int i, const T& fallback)
{
    if (list.isEmpty())
        return fallback;
    return i < list.size() ? list[i] : list.last();
}

QPixmap Transparent(int width, int height)
{
    QPixmap pixmap(std::max(1, width), std::max(1, height));
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

using namespace cvnChartBrushes;

cvnSimpleGraphView::cvnSimpleGraphView(QWidget* parent)
    : QWidget(parent),
      m_drawingArea(rect()),
      m_background(QColor(255, 255, 255, 128)),
      m_foreground(DefaultForeground()),
      m_startFlagBrush(DefaultStartFlagBrush()),
      m_endFlagBrush(DefaultEndFlagBrush())
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (QObject* sounds = CorvanaControls::GetSoundManager())
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
}

cvnSimpleGraphView::~cvnSimpleGraphView() = default;

// ---- points and positions

int cvnSimpleGraphView::mapXToIndex(int x) const
{
    const int count = static_cast<int>(m_points.size());
    if (count == 0 || x < m_points[0].x())
        return -1;
    if (x >= m_points[count - 1].x())
        return count - 1;
    // points[lo].x <= x < points[hi].x throughout.
    int lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (m_points[mid].x() <= x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int cvnSimpleGraphView::clampIndex(int index) const
{
    return std::clamp(index, 0, std::max(0, static_cast<int>(m_points.size()) - 1));
}

int cvnSimpleGraphView::exactIndexAtViewX(int x) const
{
    const int i = mapXToIndex(x - m_livePan);
    return i >= 0 && m_points[i].x() == x - m_livePan ? i : -1;
}

bool cvnSimpleGraphView::IndexToDrawAreaCoord(int index, QPoint& out) const
{
    if (!isIndex(index))
        return false;
    out = QPoint(m_points[index].x() + m_livePan, m_points[index].y());
    return true;
}

bool cvnSimpleGraphView::IndexToControlCoord(int index, QPoint& out) const
{
    if (!IndexToDrawAreaCoord(index, out))
        return false;
    out += m_drawingArea.topLeft();
    return true;
}

bool cvnSimpleGraphView::IsPointVisible(int index) const
{
    QPoint p;
    return IndexToDrawAreaCoord(index, p) && p.x() >= 0 && p.x() < areaWidth();
}

int cvnSimpleGraphView::firstVisiblePointIndex() const { return mapXToIndex(-m_livePan); }

int cvnSimpleGraphView::lastVisiblePointIndex() const { return mapXToIndex(areaWidth() - m_livePan - 1); }

// ---- data and the chart picture

void cvnSimpleGraphView::setData(QVector<cvnPointData> series)
{
    if (series.isEmpty())
        return;
    m_series = std::move(series);
    m_points.clear();
    for (const cvnPointData& s : std::as_const(m_series))
        m_points += s;
    m_textLayerDirty = true;
    m_areaComplete = false;
    m_markStart = m_markEnd = -1;
    setPanOffset(0);
    rebuildChart();
    refreshPlot();
}

void cvnSimpleGraphView::setPanOffset(int offset)
{
    if (m_series.isEmpty() || offset < 0 || offset >= m_points.size())
        return;
    m_chartWidth = m_points.isEmpty() ? 0 : m_points.last().x() - m_points.first().x() + 1;
    m_textLayerDirty = true;
    m_committedPan = m_livePan = -offset;
}

void cvnSimpleGraphView::setColors(const QVector<QBrush>& fills, const QVector<QColor>& lines,
                                   const QVector<QColor>& outlines)
{
    m_fillBrushes = fills;
    m_lineColors = lines;
    m_outlineColors = outlines;
}

void cvnSimpleGraphView::rebuildChart()
{
    const int h = m_drawingArea.height();
    m_fillPaths.clear();
    m_gapPath = QPainterPath();
    for (int s = 0; s < m_series.size(); ++s) {
        const cvnPointData& series = m_series[s];
        if (series.isEmpty())
            continue;
        QPainterPath area(QPointF(series.first().x(), h - 1));
        for (const QPoint& p : series)
            area.lineTo(p);
        area.lineTo(series.last().x(), h - 1);
        area.closeSubpath();
        m_fillPaths.append(area);
    }
    int previousLast = -1;
    bool havePrevious = false;
    for (const cvnPointData& series : std::as_const(m_series)) {
        if (series.isEmpty())
            continue;
        if (havePrevious)
            m_gapPath.addRect(QRectF(previousLast, 0, series.first().x() - previousLast, h));
        previousLast = series.last().x();
        havePrevious = true;
    }
    rebuildMarkedArea();
    m_textLayerDirty = true;
    m_chartCache = QPixmap();
}

void cvnSimpleGraphView::rebuildMarkedArea()
{
    m_markedAreaPath = QPainterPath();
    if (!m_areaComplete || m_markStart == m_markEnd || !isIndex(m_markStart) || !isIndex(m_markEnd))
        return;
    const int a = std::min(m_markStart, m_markEnd);
    const int b = std::max(m_markStart, m_markEnd);
    const int h = m_drawingArea.height();
    int first = 0;
    for (const cvnPointData& series : std::as_const(m_series)) {
        const int last = first + static_cast<int>(series.size()) - 1;
        if (series.isEmpty() || last < a) {
            first = last + 1;
            continue;
        }
        if (first > b)
            break;
        const int from = std::max(a, first);
        const int to = std::min(b, last);
        if (!m_markedAreaPath.isEmpty())
            m_markedAreaPath.lineTo(m_points[from].x(), h + kBelowChart);
        m_markedAreaPath.moveTo(m_points[from].x(), h - 1);
        for (int i = from; i <= to; ++i)
            m_markedAreaPath.lineTo(m_points[i]);
        if (to == b) {
            m_markedAreaPath.lineTo(m_points[b].x(), h - 1);
            m_markedAreaPath.closeSubpath();
            break;
        }
        m_markedAreaPath.lineTo(m_points[to].x(), h + kBelowChart);
        first = last + 1;
    }
}

void cvnSimpleGraphView::buildChartPicture()
{
    const int h = m_drawingArea.height();
    m_chartRect = QRect(0, 0, m_chartWidth, h);
    if (!m_chartCache.isNull() || m_points.isEmpty() || m_chartWidth <= 0 || h <= 0)
        return;
    m_chartCache = QPixmap(m_chartWidth, h);
    m_chartCache.fill(m_background.color());
    QPainter painter(&m_chartCache);
    painter.fillRect(m_chartCache.rect(), m_background);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_fillPaths.size(); ++i)
        painter.fillPath(m_fillPaths[i], PerSeries(m_fillBrushes, i, m_foreground));
    if (!m_markedAreaPath.isEmpty())
        painter.fillPath(m_markedAreaPath, m_markerFillColor);
    painter.setBrush(Qt::NoBrush);
    int drawn = 0;
    for (const cvnPointData& series : std::as_const(m_series)) {
        if (series.isEmpty())
            continue;
        painter.setPen(QPen(PerSeries(m_outlineColors, drawn, m_outlineColor), m_lineWidth + 2 * m_outlineWidth,
                            Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolyline(series.constData(), static_cast<int>(series.size()));
        painter.setPen(QPen(PerSeries(m_lineColors, drawn, m_lineColor), m_lineWidth, Qt::SolidLine, Qt::SquareCap,
                            Qt::BevelJoin));
        painter.drawPolyline(series.constData(), static_cast<int>(series.size()));
        ++drawn;
    }
    painter.fillPath(m_gapPath, m_gapColor);
}

void cvnSimpleGraphView::refreshPlot()
{
    if (m_lockRefresh) {
        m_refreshPending = true;
        return;
    }
    buildChartPicture();
    if (!m_chartCache.isNull() || m_points.isEmpty()) {
        m_plot = m_chartCache;
        update();
    }
}

void cvnSimpleGraphView::LockDataRefresh() { m_lockRefresh = true; }

void cvnSimpleGraphView::UnlockDataRefresh()
{
    m_lockRefresh = false;
    if (m_refreshPending) {
        m_refreshPending = false;
        refreshPlot();
    }
}

void cvnSimpleGraphView::RefreshAll()
{
    rebuildChart();
    refreshPlot();
}

void cvnSimpleGraphView::setDrawingArea(const QRect& area)
{
    if (area == m_drawingArea)
        return;
    if (!m_customCursorLine)
        m_cursorLinePixmap = QPixmap();
    m_textLayer = QPixmap();
    m_markerLinePixmap = QPixmap();
    m_textLayerDirty = true;
    m_drawingArea = area;
    emit drawingAreaChanged(area);
    setPanOffset(0);
    rebuildChart();
    refreshPlot();
}

void cvnSimpleGraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect bounded(m_drawingArea.topLeft(), m_drawingArea.size().boundedTo(event->size()));
    if (bounded.isValid() && bounded != m_drawingArea)
        setDrawingArea(bounded);
}

void cvnSimpleGraphView::TestSlot()
{
    QRect area = m_drawingArea;
    area.setLeft(100);
    setDrawingArea(area);
}

void cvnSimpleGraphView::setCursorLinePixmap(const QPixmap& p)
{
    m_cursorLinePixmap = p;
    m_customCursorLine = true;
}

void cvnSimpleGraphView::AddStaticUserDrawingObject(IUserDrawingObject* object, QRect rect, EUserDOOrder, int id)
{
    if (!object)
        return;
    m_userObjects.append(UserObject{rect, id, object});
    object->Attach(id, this);
}

void cvnSimpleGraphView::ShowCursor(bool show)
{
    m_showCursor = show;
    update();
}

void cvnSimpleGraphView::SetWaitingForClickMode(bool waiting)
{
    m_waitingForClick = waiting;
    update();
}

// ---- cursor

void cvnSimpleGraphView::setCursorPos(int index)
{
    if (m_points.isEmpty() || !isIndex(index) || index == m_cursorPos)
        return;
    m_cursorPos = index;
    refreshPlot();
    emit cursorPosChanged(index);
}

void cvnSimpleGraphView::moveCursorRight()
{
    if (!m_showCursor)
        return;
    const int next = m_cursorPos + 1;
    if (isIndex(next) && m_points[next].x() + m_livePan < areaWidth() - 1) {
        m_cursorPos = next;
        emit cursorPosChanged(next);
        update();
    }
}

void cvnSimpleGraphView::moveCursorLeft()
{
    if (!m_showCursor)
        return;
    const int previous = m_cursorPos - 1;
    if (isIndex(previous) && m_points[previous].x() + m_livePan >= 0) {
        m_cursorPos = previous;
        emit cursorPosChanged(previous);
        update();
    }
}

void cvnSimpleGraphView::setVisibleCursorPos(int x)
{
    // With one point per pixel column the point at index -committedPan is the view's left
    // edge. With fewer points that index may not exist: then the point at the view x.
    const int leftIndex = -m_committedPan;
    if (isIndex(leftIndex))
        setCursorPos(x + mapXToIndex(m_points[leftIndex].x()));
    else
        setCursorPos(mapXToIndex(x - m_livePan));
}

void cvnSimpleGraphView::AlignCursorPos(EAlignCursorType type)
{
    if (type == eAlignMiddle)
        setVisibleCursorPos(areaWidth() / 2);
}

void cvnSimpleGraphView::lockCursorAt(EAlignCursorType type)
{
    switch (type) {
    case eAlignRight:
        m_lockedX = areaWidth() - 1;
        break;
    case eAlignLeft:
        m_lockedX = 0;
        break;
    case eAlignMiddle:
        m_lockedX = areaWidth() / 2;
        break;
    case eAlignRelease:
        m_cursorLocked = false;
        return;
    }
    m_cursorLocked = true;
    followLockedCursor();
}

void cvnSimpleGraphView::followLockedCursor()
{
    if (!m_cursorLocked)
        return;
    const int i = exactIndexAtViewX(m_lockedX);
    if (i >= 0)
        setCursorPos(i);
}

void cvnSimpleGraphView::setPanningStart(int index)
{
    if (!isIndex(index))
        return;
    setPanOffset(m_points[index].x());
    if (m_showCursor)
        setVisibleCursorPos(areaWidth() / 2);
    refreshPlot();
}

// ---- markers

void cvnSimpleGraphView::setMarkStart(int index)
{
    if (!isIndex(index))
        return;
    if (!markerPlaced())
        m_startOnly = true;
    if (index != m_markStart) {
        m_markStart = index;
        rebuildMarkedArea();
        m_chartCache = QPixmap();
        m_textLayerDirty = true;
        refreshPlot();
    }
}

void cvnSimpleGraphView::setMarkEnd(int index)
{
    if (!isIndex(index) || !markerPlaced())
        return;
    m_areaComplete = true;
    m_startOnly = false;
    if (index != m_markEnd)
        m_markEnd = index;
    rebuildMarkedArea();
    m_chartCache = QPixmap();
    m_textLayerDirty = true;
    refreshPlot();
}

void cvnSimpleGraphView::swapMarkersIfReversed()
{
    if (m_areaComplete && m_markEnd < m_markStart) {
        std::swap(m_markStart, m_markEnd);
        emit markStartChanged(m_markStart);
        emit markEndChanged(m_markEnd);
    }
}

void cvnSimpleGraphView::moveMarkStart(int index, bool commit)
{
    if (m_points.isEmpty())
        return;
    index = clampIndex(index);
    if (!markerPlaced())
        m_startOnly = true;
    if (index == m_markStart && !commit)
        return;
    m_markStart = index;
    if (commit) {
        m_dragRebuild = true;
        rebuildMarkedArea();
        m_chartCache = QPixmap();
        refreshPlot();
        m_textLayerDirty = true;
        if (m_areaComplete && m_markEnd < m_markStart)
            swapMarkersIfReversed();
        else
            emit markStartChanged(m_markStart);
    }
    update();
}

void cvnSimpleGraphView::moveMarkEnd(int index, bool commit)
{
    if (m_points.isEmpty())
        return;
    index = clampIndex(index);
    if (!markerPlaced())
        m_startOnly = true;
    if (index == m_markEnd && !commit)
        return;
    m_markEnd = index;
    if (commit) {
        m_dragRebuild = true;
        rebuildMarkedArea();
        m_chartCache = QPixmap();
        refreshPlot();
        m_textLayerDirty = true;
        if (m_areaComplete && m_markEnd < m_markStart)
            swapMarkersIfReversed();
        else
            emit markEndChanged(m_markEnd);
    }
    update();
}

void cvnSimpleGraphView::moveMarkers(int start, int end)
{
    if (m_points.isEmpty())
        return;
    const int w = areaWidth();
    if (start == -1)
        start = firstVisiblePointIndex();
    else if (start == -2)
        start = mapXToIndex(w / 3 - m_livePan);
    if (end == -1)
        end = mapXToIndex(w - m_livePan);
    else if (end == -2)
        end = mapXToIndex((w / 3) * 2 - m_livePan);
    m_markStart = clampIndex(start);
    m_markEnd = clampIndex(end);
    m_areaComplete = true;
    m_startOnly = false;
    emit markStartChanged(m_markStart);
    emit markEndChanged(m_markEnd);
    m_chartCache = QPixmap();
    rebuildMarkedArea();
    refreshPlot();
    m_textLayerDirty = true;
    update();
}

void cvnSimpleGraphView::ShowMarkers(bool reset)
{
    m_areaComplete = true;
    if (reset || m_markStart == -1 || m_markEnd == -1) {
        moveMarkers(-2, -2);
        return;
    }
    m_chartCache = QPixmap();
    m_textLayerDirty = true;
    rebuildMarkedArea();
    refreshPlot();
    update();
}

void cvnSimpleGraphView::HideMarkers()
{
    m_areaComplete = false;
    m_textLayerDirty = true;
    m_chartCache = QPixmap();
    rebuildChart();
    refreshPlot();
}

void cvnSimpleGraphView::removeMarkedArea()
{
    m_startOnly = m_areaComplete = false;
    m_markStart = m_markEnd = 0;
    rebuildChart();
    refreshPlot();
}

void cvnSimpleGraphView::dropMarkedArea()
{
    m_markedAreaPath = QPainterPath();
    m_dragRebuild = true;
    m_chartCache = QPixmap();
    refreshPlot();
}

// ---- zoom

void cvnSimpleGraphView::setZoomInData(QVector<cvnPointData> series, int index)
{
    const bool hadMarker = markerPlaced();
    LockDataRefresh();
    setData(std::move(series));
    setPanningStart(index);
    setVisibleCursorPos(areaWidth() / 2);
    if (hadMarker) {
        moveMarkers(-1, -1);
        ShowMarkers(false);
    }
    UnlockDataRefresh();
}

void cvnSimpleGraphView::setZoomOutData(QVector<cvnPointData> series, int index)
{
    const bool hadMarker = markerPlaced();
    LockDataRefresh();
    setData(std::move(series));
    setPanningStart(index);
    setVisibleCursorPos(areaWidth() / 2);
    if (hadMarker)
        ShowMarkers(true);
    UnlockDataRefresh();
}

// ---- touch

void cvnSimpleGraphView::mousePressEvent(QMouseEvent* event)
{
    emit clicked(objectName());
    QWidget::mousePressEvent(event);
    if (m_points.isEmpty())
        return;
    if (m_waitingForClick)
        emit activated();
    const QPoint pos = event->position().toPoint() - m_drawingArea.topLeft();
    m_pressPos = pos;
    m_dragMode = 0;
    const auto near = [&](int index) {
        return isIndex(index) && std::abs(pos.x() - (m_points[index].x() + m_committedPan)) < kGrabDistance;
    };
    if (m_touchEnabled && m_showCursor && !m_cursorLocked && near(m_cursorPos)) {
        m_dragMode = 1;
        m_dragOrigin = m_cursorPos;
    } else if (m_touchEnabled && markerPlaced() && near(m_markStart)) {
        m_dragMode = 2;
        m_dragOrigin = m_markStart;
        dropMarkedArea();
    } else if (m_touchEnabled && m_areaComplete && near(m_markEnd)) {
        m_dragMode = 3;
        m_dragOrigin = m_markEnd;
        dropMarkedArea();
    }
    if (m_dragMode != 0) {
        m_firstVisible = firstVisiblePointIndex();
        m_lastVisible = mapXToIndex(areaWidth() - m_committedPan);
    }
}

void cvnSimpleGraphView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_points.isEmpty())
        return;
    const QPoint pos = event->position().toPoint() - m_drawingArea.topLeft();
    const int dx = pos.x() - m_pressPos.x();
    const auto dragged = [&] {
        const int i = clampIndex(mapXToIndex(m_points[m_dragOrigin].x() + dx));
        return std::clamp(i, std::min(m_firstVisible, m_lastVisible), std::max(m_firstVisible, m_lastVisible));
    };
    if (m_dragMode == 1 && m_touchEnabled && isIndex(m_dragOrigin)) {
        m_cursorPos = dragged();
        emit cursorPosChanged(m_cursorPos);
    } else if ((m_dragMode == 2 || m_dragMode == 3) && m_touchEnabled && isIndex(m_dragOrigin)) {
        (m_dragMode == 2 ? m_markStart : m_markEnd) = dragged();
        m_dragRebuild = true;
    } else if (m_dragMode == 0 && m_panningEnabled) {
        const int w = areaWidth();
        const int pan = m_committedPan + dx;
        // Neither end of the chart may come inside the view; landing on an end is allowed.
        if (w - pan > m_chartWidth || pan > 0)
            return;
        m_livePan = std::max(std::min(pan, 0), w - m_chartWidth);
        followLockedCursor();
    }
    update();
}

void cvnSimpleGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_points.isEmpty())
        return;
    const QPoint pos = event->position().toPoint() - m_drawingArea.topLeft();
    if (m_dragMode == 0) {
        if (pos == m_pressPos && m_showCursor) {
            setCursorPos(mapXToIndex(pos.x() - m_livePan));
            return;
        }
        if (m_panningEnabled && m_livePan != m_committedPan) {
            setPanOffset(-m_livePan);
            emit Panning(mapXToIndex(-m_livePan));
            refreshPlot();
            return;
        }
    }
    if (m_dragRebuild) {
        m_dragRebuild = false;
        rebuildMarkedArea();
        m_chartCache = QPixmap();
        refreshPlot();
    }
    if (m_touchEnabled) {
        if (m_dragMode == 1) {
            emit cursorPosChanged(m_cursorPos);
        } else if (m_dragMode == 2 || m_dragMode == 3) {
            m_textLayerDirty = true;
            if (m_areaComplete && m_markEnd < m_markStart)
                swapMarkersIfReversed();
            else if (m_dragMode == 2)
                emit markStartChanged(m_markStart);
            else
                emit markEndChanged(m_markEnd);
            update();
        }
    }
    m_dragMode = 0;
}

// ---- painting

void cvnSimpleGraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint area = m_drawingArea.topLeft();
    if (!m_plot.isNull())
        painter.drawPixmap(area, m_plot, QRect(-m_livePan, 0, m_drawingArea.width(), m_drawingArea.height()));
    if (m_textLayerDirty)
        buildTextLayer();
    if (!m_textLayer.isNull())
        painter.drawPixmap(area, m_textLayer);
    for (const UserObject& entry : std::as_const(m_userObjects))
        entry.object->Draw(&painter, entry.id, entry.rect.translated(area), this);
    drawMarkers(painter);
    drawFlags(painter);
    if (m_showCursor) {
        drawCursor(painter);
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawValueBox(painter);
    }
}

void cvnSimpleGraphView::buildTextLayer()
{
    if (!m_drawGrids && !m_displayProvider)
        return;
    if (m_textLayer.isNull())
        m_textLayer = Transparent(m_drawingArea.width(), m_drawingArea.height());
    m_textLayer.fill(Qt::transparent);
    QPainter painter(&m_textLayer);
    if (m_drawGrids) {
        painter.setPen(QPen(m_background.color().lighter(150), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        for (int y = 0; y < m_drawingArea.height(); y += kGridStep)
            painter.drawLine(0, y, m_drawingArea.width(), y);
    }
    if (m_displayProvider)
        drawEdgeTexts(painter);
    DrawTextLayer(painter);
    m_textLayerDirty = false;
}

void cvnSimpleGraphView::drawEdgeTexts(QPainter& painter)
{
    QFont font = painter.font();
    font.setPointSize(12);
    font.setBold(false);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(m_textColor, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QFontMetrics metrics(font);
    const int w = areaWidth();
    const QRect chart(0, 0, m_chartWidth, m_drawingArea.height());

    const int i0 = m_areaComplete ? m_markStart : mapXToIndex(-m_livePan);
    const QString start = m_displayProvider->GetStartText(i0);
    QRect r = metrics.boundingRect(start);
    painter.save();
    painter.translate(chart.bottomLeft() + QPoint(r.height(), -8));
    painter.rotate(-90);
    DrawOutlineText(&painter, r, Qt::AlignLeft, start);
    painter.restore();

    const int i1 = m_areaComplete ? m_markEnd : clampIndex(mapXToIndex(w - m_livePan - 1));
    const QString end = m_displayProvider->GetEndText(i1);
    r = metrics.boundingRect(end);
    painter.save();
    painter.translate(chart.bottomLeft() + QPoint(w, -8));
    painter.rotate(-90);
    DrawOutlineText(&painter, r, Qt::AlignLeft, end);
    painter.restore();

    const QString range = m_displayProvider->GetRangeText(i0, i1);
    r = metrics.boundingRect(range);
    DrawOutlineText(&painter, r.translated(chart.left() + (w - r.width()) / 2, chart.bottom()),
                    Qt::AlignHCenter | Qt::AlignVCenter, range);
}

void cvnSimpleGraphView::DrawOutlineText(QPainter* painter, const QRect& rect, int flags, const QString& text)
{
    const QPen kept = painter->pen();
    painter->setPen(palette().color(QPalette::BrightText));
    for (const QPoint shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        painter->drawText(rect.translated(shift), flags, text);
    painter->setPen(palette().color(QPalette::Text));
    painter->drawText(rect, flags, text);
    painter->setPen(kept);
}

void cvnSimpleGraphView::buildMarkerPixmaps()
{
    if (!m_markerLinePixmap.isNull() && !m_markerKnobPixmap.isNull())
        return;
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, m_markerLineColor.darker(200));
    gradient.setColorAt(1, m_markerLineColor.lighter(150));

    const int w = m_markerWidth + 3;
    const int h = m_drawingArea.height();
    m_markerLinePixmap = Transparent(w, h);
    {
        QPainter painter(&m_markerLinePixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QLineF line(w / 2, 3, w / 2, h - 10);
        painter.setPen(QPen(m_markerOutlineColor, m_markerWidth + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(line);
        painter.setPen(QPen(QBrush(gradient), m_markerWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(line);
    }
    const int side = 5 * m_markerWidth;
    m_markerKnobPixmap = Transparent(side, side);
    QPainter painter(&m_markerKnobPixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(gradient);
    painter.setPen(QPen(m_markerOutlineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), 2.0 * m_markerWidth, 2.0 * m_markerWidth);
}

void cvnSimpleGraphView::drawMarkers(QPainter& painter)
{
    const bool start = markerPlaced() && isIndex(m_markStart);
    const bool end = m_areaComplete && isIndex(m_markStart) && isIndex(m_markEnd) && m_markEnd != m_markStart;
    if (!start && !end)
        return;
    buildMarkerPixmaps();
    const QPoint area = m_drawingArea.topLeft();
    const int h = m_drawingArea.height();
    const int lineWidth = m_markerLinePixmap.width();
    const auto drawLine = [&](const QPoint& p) {
        const int rows = std::max(1, h - p.y() - 1);
        painter.drawPixmap(QPoint(area.x() + p.x() - lineWidth / 2, area.y() + p.y()), m_markerLinePixmap,
                           QRect(0, 0, lineWidth, rows));
    };
    QPoint p;
    if (start && IndexToDrawAreaCoord(m_markStart, p)) {
        drawLine(p);
        painter.drawPixmap(area.x() + p.x() - m_markerKnobPixmap.width() / 2,
                           area.y() + p.y() - m_markerKnobPixmap.height() / 2, m_markerKnobPixmap);
    }
    if (end && IndexToDrawAreaCoord(m_markEnd, p)) {
        drawLine(p);
        painter.drawPixmap(area.x() + p.x() - m_markerKnobPixmap.width() / 2,
                           m_drawingArea.bottom() - 2 * (m_cursorWidth + m_outlineWidth), m_markerKnobPixmap);
    }
}

void cvnSimpleGraphView::drawFlags(QPainter& painter)
{
    if (m_points.isEmpty())
        return;
    const QPoint area = m_drawingArea.topLeft();
    if (!m_startFlag.isNull() && m_committedPan == 0) {
        const QPoint& first = m_points.first();
        painter.drawPixmap(area.x() + first.x(), area.y() + first.y() - m_startFlag.height(), m_startFlag);
    }
    if (!m_endFlag.isNull() && m_committedPan == areaWidth() - m_chartWidth) {
        const QPoint& last = m_points.last();
        painter.drawPixmap(area.x() + last.x() + m_committedPan, area.y() + last.y() - m_endFlag.height(), m_endFlag);
    }
}

QPixmap cvnSimpleGraphView::CreateCursorLinePixmap()
{
    const int w = 2 * (m_outlineWidth + 2 * m_cursorWidth);
    const int h = m_drawingArea.height();
    QPixmap line = Transparent(w, h);
    QPainter painter(&line);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);

    const int outer = m_cursorWidth + 2 * m_outlineWidth;
    const QRectF outerBand(w / 2 - outer / 2, 0, outer, h);
    QLinearGradient band(outerBand.left(), 0, outerBand.right(), 0);
    band.setColorAt(0, m_cursorColor.darker(200));
    band.setColorAt(0.5, m_cursorColor);
    band.setColorAt(1, m_cursorColor.darker(200));
    painter.fillRect(outerBand, band);

    const QRectF innerBand(w / 2 - m_cursorWidth / 2, 0, m_cursorWidth, h);
    QLinearGradient inner(innerBand.left(), 0, innerBand.right(), 0);
    QColor dark = m_cursorColor.darker(150);
    dark.setAlpha(200);
    QColor faint = m_background.color();
    faint.setAlpha(10);
    inner.setColorAt(0, dark);
    inner.setColorAt(1, faint);
    painter.fillRect(innerBand, inner);
    return line;
}

void cvnSimpleGraphView::drawCursor(QPainter& painter)
{
    if (m_points.isEmpty() || !(m_drawCursorFlags & (edcDrawCircle | edcDrawLine)))
        return;
    m_cursorPos = clampIndex(m_cursorPos);
    QPoint p;
    if (m_cursorLocked) {
        const int i = exactIndexAtViewX(m_lockedX);
        if (i < 0)
            return;
        p = QPoint(m_lockedX, m_points[i].y());
    } else {
        const QPoint& q = m_points[m_cursorPos];
        p = QPoint(q.x() + m_livePan, q.y() < -1024 ? 0 : q.y());
    }
    const QPoint area = m_drawingArea.topLeft();
    painter.setClipRect(m_drawingArea);
    if (m_drawCursorFlags & edcDrawLine) {
        if (m_cursorLinePixmap.isNull())
            m_cursorLinePixmap = CreateCursorLinePixmap();
        painter.drawPixmap(area.x() + p.x() - m_cursorLinePixmap.width() / 2, area.y(), m_cursorLinePixmap);
    }
    if (m_drawCursorFlags & edcDrawCircle) {
        if (m_cursorCirclePixmap.isNull()) {
            const int side = 5 * m_cursorWidth;
            m_cursorCirclePixmap = Transparent(side, side);
            QPainter circle(&m_cursorCirclePixmap);
            circle.setRenderHint(QPainter::Antialiasing, true);
            const QPointF centre(side / 2.0, side / 2.0);
            QColor fill = m_background.color();
            fill.setAlpha(200);
            circle.setPen(QPen(m_lineColor.lighter(150), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            circle.setBrush(fill);
            circle.drawEllipse(centre, 2.0 * m_cursorWidth, 2.0 * m_cursorWidth);
            circle.setPen(Qt::NoPen);
            circle.setBrush(m_lineColor.darker(120));
            circle.drawEllipse(centre, m_cursorWidth, m_cursorWidth);
        }
        painter.drawPixmap(area.x() + p.x() - m_cursorCirclePixmap.width() / 2,
                           area.y() + p.y() - m_cursorCirclePixmap.height() / 2, m_cursorCirclePixmap);
    }
    painter.setClipRect(rect());
}

void cvnSimpleGraphView::drawValueBox(QPainter& painter)
{
    if (m_waitingForClick || !m_displayProvider || m_points.isEmpty())
        return;
    QFont font = painter.font();
    font.setPointSize(10);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    const QPoint& q = m_points[clampIndex(m_cursorPos)];
    const int y = q.y() + m_drawingArea.top();
    QString first, second;
    m_displayProvider->GetCursorTexts(mapXToIndex(q.x()), y, first, second);
    // The texts' sizes, placed from the box's corner: the metrics' rectangles are relative to
    // the baseline and would hang the texts above the box by their ascent.
    const QRect r1(QPoint(0, 0), metrics.boundingRect(first).size());
    const QRect r2(QPoint(0, 0), metrics.boundingRect(second).size());
    const int w = std::max(r1.width(), r2.width());
    const int visible = q.x() + m_livePan;
    const int x = visible - w - 2 * m_cursorWidth < 0 ? m_drawingArea.left() + visible + 2 * m_cursorWidth
                                                       : m_drawingArea.left() + visible - 2 * m_cursorWidth - w;
    int top = y - r1.height() - r2.height();
    if (top < 0)
        top = y;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().brush(QPalette::Base));
    painter.drawRoundedRect(QRect(x, top, w, r1.height() + r2.height()), 5, 5);
    painter.setPen(QPen(palette().color(QPalette::Text), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawText(r1.translated(x, top + r2.height()), Qt::AlignHCenter | Qt::AlignVCenter, first);
    painter.drawText(r2.translated(x, top), Qt::AlignHCenter | Qt::AlignVCenter, second);
}
