#include "StationGraphOverlays.h"

#include "INavStationProfile.h"
#include "cvnSimpleGraphView.h"

#include <QPainter>

namespace {

// The band below the plot that carries the chosen moment's label.
const QColor kLabelBand(1, 68, 121);
constexpr int kLabelPixelSize = 12;
// The corner boxes of the edge texts, inset from the plot's corners.
constexpr int kCornerInset = 8;
constexpr int kCornerWidth = 64;
constexpr int kCornerHeight = 50;

}  // namespace

StationGraphOverlay::StationGraphOverlay() : m_whitePen(Qt::white) {}

StationGraphOverlay::~StationGraphOverlay() = default;

void StationGraphOverlay::Attach(int, ISimpleGraphData* graph)
{
    if (graph == nullptr || graph->GetControl() == nullptr)
        return;
    m_labelFont = graph->GetControl()->font();
    m_labelFont.setBold(false);
    m_labelFont.setPixelSize(kLabelPixelSize);
}

void StationGraphOverlay::SetMarkerIndex(int index)
{
    m_markerIndex = index;
    ReadCursorTexts(index);
}

void StationGraphOverlay::Draw(QPainter* painter, int, const QRect&, ISimpleGraphData* graph)
{
    cvnSimpleGraphView* view = graph != nullptr ? graph->GetControl() : nullptr;
    if (painter == nullptr || view == nullptr)
        return;
    const QRect area = view->drawingArea();
    DrawMiddleLine(painter, area);
    int x = 0;
    QPoint at;
    if (m_markerIndex >= 0 && graph->IndexToControlCoord(m_markerIndex, at)) {
        x = at.x();
        DrawMarker(painter, graph, x);
    }
    DrawEventIcons(painter, graph);
    DrawMarkerLabel(painter, graph, x);

    QRect boxes[4];
    boxes[0] = QRect(area.x() + kCornerInset, area.y() + kCornerInset, kCornerWidth, kCornerHeight);
    boxes[1] = boxes[0];
    boxes[1].moveRight(area.right() - kCornerInset);
    boxes[2] = boxes[0].translated(0, kCornerHeight);
    boxes[3] = boxes[1].translated(0, kCornerHeight);
    QString texts[4];
    EdgeTexts(&texts[0], &texts[1], &texts[2], &texts[3]);
    painter->save();
    painter->setPen(QPen(Qt::black));
    DrawCornerTexts(painter, graph, boxes, texts);
    painter->restore();
}

void StationGraphOverlay::DrawMarker(QPainter* painter, ISimpleGraphData* graph, int x)
{
    cvnSimpleGraphView* view = graph->GetControl();
    const QRect area = view->drawingArea();
    painter->setClipRect(area);
    if (m_cursorLine.isNull())
        m_cursorLine = graph->CreateCursorLinePixmap();
    painter->drawPixmap(x - m_cursorLine.width() / 2, area.top(), m_cursorLine);
    painter->setClipRect(view->rect());
}

void StationGraphOverlay::DrawMarkerLabel(QPainter* painter, ISimpleGraphData* graph, int x)
{
    cvnSimpleGraphView* view = graph->GetControl();
    const QRect area = view->drawingArea();
    QRect band = view->rect();
    band.setTop(area.y() + area.height());
    painter->setClipRect(view->rect());
    painter->fillRect(band, kLabelBand);
    if (m_markerIndex < 0)
        return;
    const int half = band.width() / 6;
    painter->save();
    painter->setFont(m_labelFont);
    painter->setPen(m_whitePen);
    painter->drawText(QRect(x - half, band.top(), 2 * half, band.height()), Qt::AlignCenter, LabelText());
    painter->restore();
}

// ---- currents

CurrentGraphOverlay::CurrentGraphOverlay(INavCurrentProfile* profile) : m_profile(profile) {}

void CurrentGraphOverlay::ReadCursorTexts(int index)
{
    QString date;
    QString time;
    if (m_profile != nullptr)
        m_profile->GetColumnDateTimeTexts(index, &date, &time);
}

QString CurrentGraphOverlay::LabelText()
{
    return m_profile != nullptr ? m_profile->GetSelectedTimeText() : QString();
}

void CurrentGraphOverlay::EdgeTexts(QString* leftTime, QString* rightTime, QString* leftValue, QString* rightValue)
{
    if (m_profile == nullptr)
        return;
    m_profile->GetEdgeTimeTexts(leftTime, rightTime);
    m_profile->GetEdgeValueTexts(leftValue, rightValue);
}

void CurrentGraphOverlay::DrawMiddleLine(QPainter* painter, const QRect& area)
{
    painter->save();
    painter->setPen(m_whitePen);
    const int y = area.y() + area.height() / 2;
    painter->drawLine(area.left(), y, area.right(), y);
    painter->restore();
}

void CurrentGraphOverlay::DrawEventIcons(QPainter* painter, ISimpleGraphData* graph)
{
    const QVector<QPoint>* marked = m_profile != nullptr ? m_profile->GetExtrema() : nullptr;
    if (marked == nullptr)
        return;
    const QRect area = graph->GetControl()->drawingArea();
    for (const QPoint& point : *marked) {
        // A sector the indicator has no picture for draws nothing.
        if (point.y() < 0 || point.y() >= m_icons.size())
            continue;
        QPoint at;
        if (!graph->IndexToControlCoord(point.x(), at))
            continue;
        const QPixmap& icon = m_icons[point.y()];
        QRect box(QPoint(0, 0), icon.size());
        box.moveCenter(at);
        if (box.top() < area.top())
            box.moveTop(area.top());
        else if (box.bottom() > area.bottom())
            box.moveBottom(area.bottom());
        painter->drawPixmap(box.topLeft(), icon);
    }
}

void CurrentGraphOverlay::DrawCornerTexts(QPainter* painter, ISimpleGraphData*, const QRect (&boxes)[4],
                                          const QString (&texts)[4])
{
    painter->drawText(boxes[0], Qt::TextWordWrap, texts[0]);
    painter->drawText(boxes[1], Qt::TextWordWrap | Qt::AlignRight, texts[1]);
    const QFont previous = painter->font();
    painter->setFont(LabelFont());
    painter->drawText(boxes[2], Qt::AlignLeft | Qt::AlignTop, texts[2]);
    painter->drawText(boxes[3], Qt::AlignRight, texts[3]);
    painter->setFont(previous);
}

// ---- tides

TideGraphOverlay::TideGraphOverlay(INavTideProfile* profile) : m_profile(profile) {}

void TideGraphOverlay::ReadCursorTexts(int index)
{
    QString date;
    QString time;
    if (m_profile != nullptr)
        m_profile->GetColumnDateTimeTexts(index, &date, &time);
}

QString TideGraphOverlay::LabelText()
{
    return m_profile != nullptr ? m_profile->GetSelectedTimeText() : QString();
}

void TideGraphOverlay::EdgeTexts(QString* leftTime, QString* rightTime, QString* leftValue, QString* rightValue)
{
    if (m_profile == nullptr)
        return;
    m_profile->GetEdgeTimeTexts(leftTime, rightTime);
    m_profile->GetEdgeValueTexts(leftValue, rightValue);
}

void TideGraphOverlay::DrawCornerTexts(QPainter* painter, ISimpleGraphData* graph, const QRect (&boxes)[4],
                                       const QString (&texts)[4])
{
    graph->DrawOutlineText(painter, boxes[0], Qt::TextWordWrap, texts[0]);
    graph->DrawOutlineText(painter, boxes[1], Qt::TextWordWrap | Qt::AlignRight, texts[1]);
    painter->setFont(LabelFont());
    graph->DrawOutlineText(painter, boxes[2], Qt::AlignLeft | Qt::AlignTop, texts[2]);
    graph->DrawOutlineText(painter, boxes[3], Qt::AlignRight, texts[3]);
}
