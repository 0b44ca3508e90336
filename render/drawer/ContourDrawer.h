// What the map service's contour tracing calls for every segment of a topography item (through
// its MapItemVisitor): the view's contour lines and their elevation labels are drawn through it.
#pragma once

#include "ScreenPoint.h"

#include <cstdint>
#include <memory>

class CMapView;
class IFrameItemSource;
class MapLabelLayout;
class MapSymbolSet;
class PainterSet;
namespace cvnSkin {
class StyleRecord;
}

class ContourDrawer {
public:
    virtual ~ContourDrawer() = default;
    // from and to in flat view pixels; index is the contour's number in the traced item.
    virtual void DrawSegment(const ScreenPoint& from, const ScreenPoint& to, int32_t index) = 0;
};

// Draws a view's contours: every fifth an index line, labelled with its value on closer levels.
class ViewContourDrawer final : public ContourDrawer {
public:
    static constexpr int32_t kIndexInterval = 5;
    // Levels from this one on are too far out for contour labels.
    static constexpr int32_t kLabelLevelLimit = 10;
    // Shorter segments (|dx| + |dy|, pixels) get no label.
    static constexpr int32_t kLabelMinLength = 9;
    static constexpr int32_t kLabelSize = 20;
    static constexpr int32_t kLabelPriority = 13;
    static constexpr int32_t kLabelChars = 25;

    // None is owned; the label layout is its own.
    ViewContourDrawer(MapSymbolSet* symbols, PainterSet* painters, CMapView* view);
    ~ViewContourDrawer() override;
    ViewContourDrawer(const ViewContourDrawer&) = delete;
    ViewContourDrawer& operator=(const ViewContourDrawer&) = delete;

    // Before a tracing: the labels switch, the two line styles and where the contour values
    // are read; starts a new frame of the labels.
    void Configure(uint8_t labels, const cvnSkin::StyleRecord* indexStyle, const cvnSkin::StyleRecord* contourStyle,
                   IFrameItemSource* values);
    void DrawSegment(const ScreenPoint& from, const ScreenPoint& to, int32_t index) override;
    // Draws the labels placed since Configure.
    void DrawLabels();

    MapLabelLayout* Labels() const { return m_labels.get(); }
    uint8_t LabelsFlag() const { return m_labelsFlag; }

private:
    std::unique_ptr<MapLabelLayout> m_labels;
    MapSymbolSet* m_symbols;
    PainterSet* m_painters;
    uint8_t m_labelsFlag = 0;
    CMapView* m_view;
    const cvnSkin::StyleRecord* m_indexStyle = nullptr;
    const cvnSkin::StyleRecord* m_contourStyle = nullptr;
    IFrameItemSource* m_values = nullptr;
};
