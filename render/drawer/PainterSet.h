// One painter of every type with the canvas, projection and deferred queue they share; every
// line and area feature reaches the painters through DrawFeature.
#pragma once

#include "Painter.h"

#include <cstdint>

class MapCanvas;
class PerspectiveProjection;
class DeferredDrawQueue;
class LabelDrawer;

class PainterSet {
public:
    static constexpr int32_t kLabelDrawers = 11;
    static constexpr int32_t kLinePainters = 15;
    static constexpr int32_t kAreaPainters = 9;
    static constexpr int32_t kSymbolPainters = 3;

    PainterSet();
    ~PainterSet();
    PainterSet(const PainterSet&) = delete;
    PainterSet& operator=(const PainterSet&) = delete;

    // Draws at once for bucket 0 (and buckets beyond the queue's levels), else queues; 0 when the
    // queue had no room.
    int32_t DrawFeature(const cvnSkin::StyleRecord* style, const PainterPoint* points, uint32_t count,
                        uint32_t colour, const uint8_t* edgeFlags, const AttributeBlob* blob,
                        uint32_t bucket);
    int32_t QueueFeature(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style,
                         uint32_t bucketWord);
    void SetQueueArena(uint32_t size, void* start);
    int32_t ClearQueue(bool force);
    void DrawQueueLevel(uint32_t level);

    // The line painter for a line style, the area painter for an area style, else none.
    Painter* PainterFor(const cvnSkin::StyleRecord* style) const;
    Painter* LinePainter(int32_t type) const;
    Painter* AreaPainter(int32_t type) const;
    SymbolPainter* SymbolPainterOf(int32_t type) const;
    LabelDrawer* LabelDrawerOf(int32_t kind) const;
    DeferredDrawQueue* Queue() const { return queue; }
    bool HighQuality() const { return highQuality && *highQuality; }

    MapCanvas* canvas = nullptr;
    // The view canvas's full-quality byte; none reads as a quick frame.
    const uint8_t* highQuality = nullptr;
    PerspectiveProjection* projection = nullptr;
    LabelDrawer* labelDrawers[kLabelDrawers] = {};
    Painter* linePainters[kLinePainters] = {};
    Painter* areaPainters[kAreaPainters] = {};
    SymbolPainter* symbolPainters[kSymbolPainters] = {};
    uint8_t perspective = 0;
    // How deep composite styles have handed a feature on; styles naming each other stop here.
    int32_t nesting = 0;

private:
    DeferredDrawQueue* queue = nullptr;
};
