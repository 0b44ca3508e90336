#include "PainterSet.h"

#include "DeferredDrawQueue.h"
#include "LabelDrawer.h"
#include "cvnSkinStyles.h"

#include <new>

PainterSet::PainterSet() {
    for (int32_t t = 0; t < kLinePainters; ++t) linePainters[t] = CreateLinePainter(t, this);
    for (int32_t t = 0; t < kAreaPainters; ++t) areaPainters[t] = CreateAreaPainter(t, this);
    for (int32_t k = 0; k < kLabelDrawers; ++k) labelDrawers[k] = CreateLabelDrawer(k, this);
    for (int32_t t = 0; t < kSymbolPainters; ++t) symbolPainters[t] = CreateSymbolPainter(t, this);
    queue = new (std::nothrow) DeferredDrawQueue(this);
}

PainterSet::~PainterSet() {
    if (queue) queue->Clear(true);
    for (auto*& p : linePainters) { delete p; p = nullptr; }
    for (auto*& p : areaPainters) { delete p; p = nullptr; }
    for (auto*& p : labelDrawers) { delete p; p = nullptr; }
    for (auto*& p : symbolPainters) { delete p; p = nullptr; }
    canvas = nullptr;
    projection = nullptr;
    delete queue;
}

Painter* PainterSet::LinePainter(int32_t type) const {
    return type >= 0 && type < kLinePainters ? linePainters[type] : nullptr;
}

Painter* PainterSet::AreaPainter(int32_t type) const {
    return type >= 0 && type < kAreaPainters ? areaPainters[type] : nullptr;
}

SymbolPainter* PainterSet::SymbolPainterOf(int32_t type) const {
    return type >= 0 && type < kSymbolPainters ? symbolPainters[type] : nullptr;
}

LabelDrawer* PainterSet::LabelDrawerOf(int32_t kind) const {
    return kind >= 0 && kind < kLabelDrawers ? labelDrawers[kind] : nullptr;
}

Painter* PainterSet::PainterFor(const cvnSkin::StyleRecord* style) const {
    if (!style) return nullptr;
    // The kind word names the record; the cast confirms it, so a mislabelled record draws nothing.
    if (style->kind == 0) {
        auto* line = dynamic_cast<const cvnSkin::LineStyle*>(style);
        return line ? LinePainter(line->painterType) : nullptr;
    }
    if (style->kind == 1) {
        auto* area = dynamic_cast<const cvnSkin::AreaStyle*>(style);
        return area ? AreaPainter(area->painterType) : nullptr;
    }
    return nullptr;
}

int32_t PainterSet::DrawFeature(const cvnSkin::StyleRecord* style, const PainterPoint* points,
                                uint32_t count, uint32_t colour, const uint8_t* edgeFlags,
                                const AttributeBlob* blob, uint32_t bucket) {
    if (!style) return 0;
    Painter* painter = PainterFor(style);
    if (!painter) return 0;
    const FeatureGeometry geometry{points, count, colour, edgeFlags, blob};
    // Buckets beyond the queue's levels are drawn at once rather than lost.
    const uint32_t level = bucket & ~DeferredDrawQueue::kFlatBit;
    if (level == 0 || level >= static_cast<uint32_t>(DeferredDrawQueue::kLevels) || !queue)
        return perspective ? painter->DrawProjected(geometry, style) : painter->Draw(geometry, style);
    return queue->Add(geometry, style, perspective ? (level | DeferredDrawQueue::kFlatBit) : level);
}

int32_t PainterSet::QueueFeature(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style,
                                 uint32_t bucketWord) {
    return queue ? queue->Add(geometry, style, bucketWord) : 0;
}

void PainterSet::SetQueueArena(uint32_t size, void* start) {
    if (queue) queue->SetArena(size, start);
}

int32_t PainterSet::ClearQueue(bool force) { return queue ? queue->Clear(force) : 1; }

void PainterSet::DrawQueueLevel(uint32_t level) {
    if (queue) queue->DrawLevel(level);
}
