#include "ContourDrawer.h"

#include "CMapView.h"
#include "FrameItemSource.h"
#include "MapLabelLayout.h"
#include "MapServiceLabelView.h"
#include "MapSymbolSet.h"
#include "PainterSet.h"
#include "cvnSkinStyles.h"

#include <cstdio>
#include <cstdlib>
#include <new>

ViewContourDrawer::ViewContourDrawer(MapSymbolSet* symbols, PainterSet* painters, CMapView* view)
    : m_labels(new (std::nothrow) MapLabelLayout(painters, symbols)), m_symbols(symbols), m_painters(painters),
      m_view(view)
{
}

ViewContourDrawer::~ViewContourDrawer() = default;

void ViewContourDrawer::Configure(uint8_t labels, const cvnSkin::StyleRecord* indexStyle,
                                  const cvnSkin::StyleRecord* contourStyle, IFrameItemSource* values)
{
    m_labelsFlag = labels;
    if (m_labels != nullptr)
        m_labels->BeginFrame();
    m_indexStyle = indexStyle;
    m_contourStyle = contourStyle;
    m_values = values;
}

void ViewContourDrawer::DrawSegment(const ScreenPoint& from, const ScreenPoint& to, int32_t index)
{
    const bool indexLine = index % kIndexInterval == 0;
    if (m_symbols != nullptr && m_painters != nullptr) {
        const cvnSkin::StyleRecord* style = indexLine ? m_indexStyle : m_contourStyle;
        const auto* line = dynamic_cast<const cvnSkin::LineStyle*>(style);
        Painter* painter = line != nullptr ? m_painters->LinePainter(line->painterType) : nullptr;
        if (painter != nullptr) {
            const PainterPoint points[2] = {{from.x, from.y}, {to.x, to.y}};
            FeatureGeometry geometry;
            geometry.points = points;
            geometry.count = 2;
            geometry.colour = line->colour;
            if (m_painters->perspective)
                painter->DrawProjected(geometry, style);
            else
                painter->Draw(geometry, style);
        }
    }

    if (m_labels == nullptr || m_labelsFlag == 0 || index < 0 || !indexLine || m_symbols == nullptr ||
        m_symbols->GetLevel() >= kLabelLevelLimit || m_view == nullptr || m_values == nullptr)
        return;
    const int64_t length = std::llabs(int64_t{to.x} - from.x) + std::llabs(int64_t{to.y} - from.y);
    int32_t value = 0;
    if (length <= kLabelMinLength || !m_values->GetContourValue(index, &value))
        return;
    char digits[kLabelChars + 1];
    std::snprintf(digits, sizeof digits, "%d", value);
    char16_t text[kLabelChars + 1];
    size_t n = 0;
    for (; digits[n] != 0; ++n)
        text[n] = static_cast<char16_t>(digits[n]);
    text[n] = 0;
    const CViewTransform& transform = m_view->GetTransform();
    const MapPoint a = transform.ViewToGeo(from);
    const MapPoint b = transform.ViewToGeo(to);
    const MapServiceLabelView view(transform, m_view->GetFeatureAccess());
    // The layout takes latitudes; view-plane y is minus the latitude.
    m_labels->PlaceGeoLabel(text, kLabelSize, kLabelSize, a.x, -a.y, b.x, -b.y, kLabelPriority, view);
}

void ViewContourDrawer::DrawLabels()
{
    if (m_labels == nullptr || m_view == nullptr)
        return;
    MapServiceLabelView view(m_view->GetTransform(), m_view->GetFeatureAccess());
    m_labels->DrawLabels(view);
}
