#include "CViewSelection.h"

#include <algorithm>
#include <cstring>

#include "EngMemory.h"
#include "GeoBoxRelation.h"

namespace {

bool Empty(const CGeoBox& b)
{
    return b.minX == 0.0 && b.maxX == 0.0 && b.minY == 0.0 && b.maxY == 0.0;
}

void Merge(IntRect& into, const IntRect& box, bool& any)
{
    if (!any) {
        into = box;
        any = true;
        return;
    }
    into.left = std::min(into.left, box.left);
    into.top = std::min(into.top, box.top);
    into.right = std::max(into.right, box.right);
    into.bottom = std::max(into.bottom, box.bottom);
}

void Report(int* changed, int value, IntRect* screenBox, const IntRect& box, bool any)
{
    if (changed != nullptr) {
        *changed = value;
    }
    if (screenBox != nullptr && any) {
        *screenBox = box;
    }
}

}   // namespace

bool SelectionItem::SameFeature(const SelectionItem& other) const
{
    return pos.mapIndex == other.pos.mapIndex && pos.layerId == other.pos.layerId &&
           pos.cellNumber == other.pos.cellNumber && (pos.recordIndex & 0xFFFFu) == (other.pos.recordIndex & 0xFFFFu);
}

CViewSelection::CViewSelection(IMapViewContext* view, const ISelectionFeatures* features)
    : m_view(view), m_features(features)
{
}

CViewSelection::~CViewSelection()
{
    EngFree(m_items);
}

void CViewSelection::Clear()
{
    EngFree(m_items);
    m_items = nullptr;
    m_count = 0;
    m_box = {0.0, 0.0, 0.0, 0.0};
    m_zoomMode = kZoomNone;
    m_targetScale = kNoScale;
    m_changed = 1;
}

void CViewSelection::SetZoomRequest(int32_t mode, double targetScale)
{
    m_zoomMode = mode;
    m_targetScale = targetScale;
}

CFeaturePos CViewSelection::GetItem(uint16_t index) const
{
    return index < m_count ? m_items[index].pos : SelectionItem{}.pos;
}

int CViewSelection::Find(const SelectionItem& item) const
{
    for (uint16_t i = 0; i < m_count; ++i) {
        if (m_items[i].SameFeature(item)) {
            return i;
        }
    }
    return -1;
}

bool CViewSelection::Append(const SelectionItem& item)
{
    if (m_count == UINT16_MAX) {
        return false;
    }
    auto* grown = static_cast<SelectionItem*>(EngAlloc((m_count + 1u) * sizeof(SelectionItem)));
    if (grown == nullptr) {
        return false;
    }
    if (m_count != 0) {
        std::memcpy(grown, m_items, m_count * sizeof(SelectionItem));
    }
    grown[m_count] = item;
    EngFree(m_items);
    m_items = grown;
    ++m_count;
    return true;
}

void CViewSelection::RemoveAt(uint16_t index)
{
    const uint16_t left = m_count - 1;
    if (left == 0) {
        EngFree(m_items);
        m_items = nullptr;
        m_count = 0;
        return;
    }
    auto* shrunk = static_cast<SelectionItem*>(EngAlloc(left * sizeof(SelectionItem)));
    if (shrunk == nullptr) {
        // Keep the block and close the gap in place: the order stays.
        std::memmove(m_items + index, m_items + index + 1, (left - index) * sizeof(SelectionItem));
        m_count = left;
        return;
    }
    std::memcpy(shrunk, m_items, index * sizeof(SelectionItem));
    std::memcpy(shrunk + index, m_items + index + 1, (left - index) * sizeof(SelectionItem));
    EngFree(m_items);
    m_items = shrunk;
    m_count = left;
}

CGeoBox CViewSelection::GetFeatureBox(const SelectionItem& item) const
{
    CGeoBox box = kNoFeatureBox;
    if (m_features == nullptr || !m_features->FeatureBox(item.pos, box)) {
        return kNoFeatureBox;
    }
    return box;
}

CGeoBox CViewSelection::ComputeUnionBox(const SelectionItem* items, uint16_t count) const
{
    CGeoBox u{0.0, 0.0, 0.0, 0.0};
    bool any = false;
    for (uint16_t i = 0; items != nullptr && i < count; ++i) {
        if (items[i].highlight == 0) {
            continue;
        }
        const CGeoBox b = GetFeatureBox(items[i]);
        if (b.minX > b.maxX || b.minY > b.maxY) {
            continue;   // no cell: nothing to add
        }
        if (!any) {
            u = b;
            any = true;
            continue;
        }
        u.minX = std::min(u.minX, b.minX);
        u.maxX = std::max(u.maxX, b.maxX);
        u.minY = std::min(u.minY, b.minY);
        u.maxY = std::max(u.maxY, b.maxY);
    }
    return u;
}

void CViewSelection::UpdateBox()
{
    m_box = ComputeUnionBox(m_items, m_count);
}

bool CViewSelection::IsBoxEmpty() const
{
    return Empty(m_box);
}

CGeoBox CViewSelection::Grow(const CGeoBox& box) const
{
    const double resolution = m_view != nullptr ? m_view->Transform().resolution : 0.0;
    // Without a resolution there is no pixel to measure the margin in.
    const double d = resolution > 0.0 ? (m_margin + kMarginPixels) / resolution : 0.0;
    return {box.minX - d, box.maxX + d, box.minY - d, box.maxY + d};
}

CGeoBox CViewSelection::GetBoxWithMargin() const
{
    if (m_count == 0 || IsBoxEmpty()) {
        return m_box;
    }
    return Grow(m_box);
}

bool CViewSelection::ScreenBoxOf(const CGeoBox& box, IntRect& out) const
{
    if (m_view == nullptr) {
        return false;
    }
    const MapViewTransform transform = m_view->Transform();
    const CGeoBox view = m_view->ViewBox();
    if (transform.projection == nullptr || GeoBoxRelation(box, view).overlap == 0) {
        return false;
    }
    const MapBox clipped{std::max(box.minX, view.minX), std::min(box.maxX, view.maxX), std::max(box.minY, view.minY),
                         std::min(box.maxY, view.maxY)};
    const IntRect r = transform.projection->ProjectBox(clipped);
    const IntRect s = m_view->ScreenRect();
    if (!(r.left < s.right && r.right > s.left && r.top < s.bottom && r.bottom > s.top)) {
        return false;
    }
    out = {std::max(r.left, s.left), std::max(r.top, s.top), std::min(r.right, s.right), std::min(r.bottom, s.bottom)};
    return true;
}

CGeoBox CViewSelection::GetFeatureBoxWithMargin(const SelectionItem& item, int* visible, IntRect* screenBox) const
{
    const CGeoBox box = Grow(GetFeatureBox(item));
    IntRect r{0, 0, 0, 0};
    const bool shows = ScreenBoxOf(box, r);
    if (visible != nullptr) {
        *visible = shows ? 1 : 0;
    }
    if (shows && screenBox != nullptr) {
        *screenBox = r;
    }
    return box;
}

int CViewSelection::GetScreenBox(int* visible, IntRect* screenBox) const
{
    if (visible != nullptr) {
        *visible = 0;
    }
    if (m_count == 0 || IsBoxEmpty()) {
        return 0;
    }
    IntRect r{0, 0, 0, 0};
    if (ScreenBoxOf(GetBoxWithMargin(), r)) {
        if (visible != nullptr) {
            *visible = 1;
        }
        if (screenBox != nullptr) {
            *screenBox = r;
        }
    }
    return 1;
}

GeoPoint CViewSelection::GetFirstPointPosition(const SelectionItem* items, uint16_t count, GeoPoint fallback) const
{
    for (uint16_t i = 0; m_features != nullptr && items != nullptr && i < count; ++i) {
        GeoPoint p{0.0, 0.0};
        if (items[i].highlight != 0 && m_features->FirstPoint(items[i].pos, p)) {
            return p;
        }
    }
    return fallback;
}

bool CViewSelection::ZoomToVisibility(const SelectionItem* items, uint16_t count)
{
    if (m_features == nullptr) {
        return false;
    }
    // Layers that a scale setting shows; record kind 16 (points with texts) counts as one.
    auto eligible = [](const ISelectionFeatures::LayerInfo& l) { return l.scaleControlled || l.recordKind == 16; };
    auto layerOf = [this](const SelectionItem& item, ISelectionFeatures::LayerInfo& out) {
        return item.highlight != 0 && m_features->FindLayer(item.pos.mapIndex, item.pos.layerId, out);
    };
    auto seenBefore = [&](uint16_t index, uint16_t layer) {
        for (uint16_t j = 0; j < index; ++j) {
            ISelectionFeatures::LayerInfo earlier;
            if (layerOf(items[j], earlier) && earlier.engineLayer == layer) {
                return true;
            }
        }
        return false;
    };
    for (uint16_t i = 0; i < count; ++i) {
        ISelectionFeatures::LayerInfo layer;
        if (layerOf(items[i], layer) && eligible(layer) && m_view->IsLayerShown(layer.engineLayer)) {
            return false;
        }
    }
    const double current = m_view->Transform().currentScale;
    for (uint16_t i = 0; i < count; ++i) {
        ISelectionFeatures::LayerInfo layer;
        if (!layerOf(items[i], layer) || !eligible(layer) || seenBefore(i, layer.engineLayer)) {
            continue;
        }
        double found = 0.0;
        const bool point = layer.recordKind == 11 || layer.recordKind == 16;
        if ((m_features->FindScaleWithLevel(layer.engineLayer, current, true, found) ||
             (point && m_features->FindScaleWithLevel(layer.engineLayer, current, false, found))) &&
            found > 0.0) {
            m_view->ZoomBy(current / found);
            return true;
        }
    }
    return false;
}

void CViewSelection::ZoomToScale(const SelectionItem* items, uint16_t count, const CGeoBox& box)
{
    const double current = m_view->Transform().currentScale;
    const bool target = m_targetScale > 0.0;
    if (target && m_targetScale != current) {
        m_view->ZoomBy(current / m_targetScale);
    }
    if (GeoBoxRelation(box, m_view->ViewBox()).inside != 0) {
        return;
    }
    const GeoPoint centre{(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5};
    m_view->SetCentreAndScale(GetFirstPointPosition(items, count, centre),
                              target ? m_targetScale : m_view->Transform().currentScale);
}

int CViewSelection::ApplyZoom(const SelectionItem* items, uint16_t count)
{
    if (m_view == nullptr || m_zoomMode == kZoomNone) {
        return 0;
    }
    const CGeoBox box = ComputeUnionBox(items, count);
    int result = 0;
    if (!Empty(box)) {
        m_view->OnSelectionBox(box);
        m_view->RefreshVisibility();
        if (m_zoomMode == kZoomToVisibility) {
            ZoomToVisibility(items, count);
        } else if (m_zoomMode == kZoomToScale) {
            ZoomToScale(items, count, box);
        }
        result = m_changed;
    }
    m_zoomMode = kZoomNone;
    m_targetScale = kNoScale;
    m_changed = 1;
    return result;
}

int CViewSelection::Add(const SelectionItem& item, int* changed, IntRect* screenBox)
{
    const int found = Find(item);
    bool counts = item.highlight != 0;
    if (found >= 0) {
        SelectionItem& old = m_items[found];
        counts = old.highlight != 0 || item.highlight != 0;
        old.highlight = item.highlight;
    } else if (!Append(item)) {
        Report(changed, 0, screenBox, {}, false);
        return 0;
    }
    UpdateBox();
    if (ApplyZoom(&item, 1) != 0) {
        Report(changed, 1, screenBox, m_view->ScreenRect(), true);
        return 1;
    }
    IntRect r{0, 0, 0, 0};
    int visible = 0;
    if (counts) {
        GetFeatureBoxWithMargin(item, &visible, &r);
    }
    Report(changed, 0, screenBox, r, visible != 0);
    return visible;
}

int CViewSelection::AddMany(const SelectionItem* items, uint16_t count, bool replace, int* changed,
                            IntRect* screenBox)
{
    const bool zoomed = ApplyZoom(items, count) != 0;
    IntRect merged{0, 0, 0, 0};
    bool any = false;
    if (replace) {
        int visible = 0;
        IntRect old{0, 0, 0, 0};
        GetScreenBox(&visible, &old);
        if (visible != 0) {
            Merge(merged, old, any);
        }
        Clear();
    }
    for (uint16_t i = 0; items != nullptr && i < count; ++i) {
        IntRect r{0, 0, 0, 0};
        if (Add(items[i], nullptr, &r) != 0) {
            Merge(merged, r, any);
        }
    }
    if (zoomed) {
        Report(changed, 1, screenBox, m_view->ScreenRect(), true);
        return 1;
    }
    Report(changed, 0, screenBox, merged, any);
    return any ? 1 : 0;
}

int CViewSelection::Remove(const SelectionItem& item, int* changed, IntRect* screenBox)
{
    if (changed != nullptr) {
        *changed = 0;
    }
    const int found = Find(item);
    if (found < 0) {
        return 0;
    }
    const SelectionItem removed = m_items[found];
    RemoveAt(static_cast<uint16_t>(found));
    UpdateBox();
    if (removed.highlight == 0) {
        return 0;
    }
    int visible = 0;
    IntRect r{0, 0, 0, 0};
    GetFeatureBoxWithMargin(removed, &visible, &r);
    Report(nullptr, 0, screenBox, r, visible != 0);
    return visible;
}

int CViewSelection::RemoveMany(const SelectionItem* items, uint16_t count, int* changed, IntRect* screenBox)
{
    IntRect merged{0, 0, 0, 0};
    bool any = false;
    for (uint16_t i = 0; items != nullptr && i < count; ++i) {
        IntRect r{0, 0, 0, 0};
        if (Remove(items[i], nullptr, &r) != 0) {
            Merge(merged, r, any);
        }
    }
    Report(changed, any ? 1 : 0, screenBox, merged, any);
    return any ? 1 : 0;
}
