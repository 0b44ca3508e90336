// The features highlighted in one map view (search results, picked objects): the view keeps
// their union box, tells the screen area to redraw after each change and carries out a pending
// zoom request once the selection changes: zoom until the selected layers show, or zoom to a
// fixed scale around the selection.
//
// Items keep their order; the array grows and shrinks by one on the engine heap. Used on the
// thread of its view.
#pragma once

#include <cstdint>

#include "CRecordDecoder.h"
#include "GeoTypes.h"
#include "IMapViewContext.h"
#include "ISelectionFeatures.h"
#include "IntRect.h"

struct SelectionItem {
    CFeaturePos pos{0xFFFF, 0, 0xFFFFFFFFu, 0xFFFF};
    int32_t highlight = 1;

    // Map index, layer id, cell number and the low 16 bits of the record index.
    bool SameFeature(const SelectionItem& other) const;
};

class CViewSelection {
public:
    static constexpr int32_t kZoomNone = 0;
    static constexpr int32_t kZoomToVisibility = 2;
    static constexpr int32_t kZoomToScale = 3;
    static constexpr double kNoScale = -1.0;
    // Pixels added to the margin around a feature's box.
    static constexpr double kMarginPixels = 10.0;
    // A feature without a cell: inverted, so that it adds nothing to a union.
    static constexpr CGeoBox kNoFeatureBox{360.0, -360.0, 360.0, -360.0};

    // Both borrowed; either may be null (no context: no screen boxes and no zoom; no features:
    // every feature box is the inverted box).
    CViewSelection(IMapViewContext* view, const ISelectionFeatures* features);
    ~CViewSelection();
    CViewSelection(const CViewSelection&) = delete;
    CViewSelection& operator=(const CViewSelection&) = delete;

    // Frees the items: no items, empty box, no zoom request, changed flag 1.
    void Clear();

    // The out arguments may be null. Each returns 1 when a screen box was reported (the whole
    // screen after a zoom), 0 otherwise; changed is 1 after a zoom. Adding fails (0, nothing
    // changed) when memory runs out or the selection is full.
    int Add(const SelectionItem& item, int* changed, IntRect* screenBox);
    int AddMany(const SelectionItem* items, uint16_t count, bool replace, int* changed, IntRect* screenBox);
    int Remove(const SelectionItem& item, int* changed, IntRect* screenBox);
    int RemoveMany(const SelectionItem* items, uint16_t count, int* changed, IntRect* screenBox);

    uint16_t Count() const { return m_count; }
    // The fresh item's position for an index not below the count.
    CFeaturePos GetItem(uint16_t index) const;

    // 1 when the selection has items and a box; visible and screenBox then tell where its
    // margin box shows on the screen.
    int GetScreenBox(int* visible, IntRect* screenBox) const;
    // The union box grown by the margin; the plain box when the selection or its box is empty.
    CGeoBox GetBoxWithMargin() const;
    void UpdateBox();
    bool IsBoxEmpty() const;
    const CGeoBox& Box() const { return m_box; }
    CGeoBox GetFeatureBox(const SelectionItem& item) const;
    // The feature's box grown by the margin; visible and screenBox tell where it shows.
    CGeoBox GetFeatureBoxWithMargin(const SelectionItem& item, int* visible, IntRect* screenBox) const;
    // The union of the highlighted items' boxes; all 0.0 when none of them has a box.
    CGeoBox ComputeUnionBox(const SelectionItem* items, uint16_t count) const;
    // The first point of the first highlighted item whose record decodes, else fallback.
    GeoPoint GetFirstPointPosition(const SelectionItem* items, uint16_t count, GeoPoint fallback) const;
    // Carries out the pending zoom request for these items; 0 when nothing was done, else the
    // changed flag as it stood. The request is dropped in any case.
    int ApplyZoom(const SelectionItem* items, uint16_t count);

    // The zoom request carried out after the next change; kNoScale for no target scale.
    void SetZoomRequest(int32_t mode, double targetScale);
    int32_t ZoomMode() const { return m_zoomMode; }
    double TargetScale() const { return m_targetScale; }
    int32_t ChangedFlag() const { return m_changed; }
    void SetMargin(uint16_t margin) { m_margin = margin; }
    uint16_t Margin() const { return m_margin; }

private:
    // The screen part of a box; false when it does not show.
    bool ScreenBoxOf(const CGeoBox& box, IntRect& out) const;
    CGeoBox Grow(const CGeoBox& box) const;
    int Find(const SelectionItem& item) const;
    bool Append(const SelectionItem& item);
    void RemoveAt(uint16_t index);
    bool ZoomToVisibility(const SelectionItem* items, uint16_t count);
    void ZoomToScale(const SelectionItem* items, uint16_t count, const CGeoBox& box);

    SelectionItem* m_items = nullptr;
    uint16_t m_count = 0;
    IMapViewContext* m_view;
    const ISelectionFeatures* m_features;
    CGeoBox m_box{0.0, 0.0, 0.0, 0.0};
    int32_t m_zoomMode = kZoomNone;
    int32_t m_changed = 1;
    double m_targetScale = kNoScale;
    uint16_t m_margin = 0;
};
