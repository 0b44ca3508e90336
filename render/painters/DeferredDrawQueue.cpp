#include "DeferredDrawQueue.h"

#include "PainterSet.h"
#include "cvnSkinStyles.h"

#include <cstring>
#include <new>

namespace {
constexpr uint32_t kAreaKind = 1;  // the style kind whose painters read edge flags
}  // namespace

DeferredDrawQueue::DeferredDrawQueue(PainterSet* set) : m_set(set) {
    for (int32_t level = 0; level < kLevels; ++level) ClearLevel(level);
}

DeferredDrawQueue::~DeferredDrawQueue() = default;

void DeferredDrawQueue::SetArena(uint32_t size, void* start) {
    m_start = static_cast<uint8_t*>(start);
    m_size = m_start ? size : 0;
    m_end = m_start ? m_start + m_size : nullptr;
    for (int32_t level = 0; level < kLevels; ++level) ClearLevel(level);
    m_next = m_start;
}

bool DeferredDrawQueue::InArena(const void* p) const {
    auto* b = static_cast<const uint8_t*>(p);
    return m_start && b >= m_start && b < m_end;
}

int32_t DeferredDrawQueue::Add(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style,
                               uint32_t levelWord) {
    const uint32_t level = levelWord & ~kFlatBit;
    if (level >= static_cast<uint32_t>(kLevels)) return 0;

    // Only the points go into the arena, unless they are there already; 4-aligned. Copied flags
    // are the entry's own, so that they take no room the arena's bound does not count.
    const bool copyPoints = geometry.points && !InArena(geometry.points);
    uint8_t* at = m_next;
    size_t pad = 0;
    if (copyPoints && at) pad = (alignof(PainterPoint) - reinterpret_cast<uintptr_t>(at) % alignof(PainterPoint)) % alignof(PainterPoint);
    const uint64_t pointBytes = copyPoints ? uint64_t{geometry.count} * sizeof(PainterPoint) : 0;
    const uint64_t need = pad + pointBytes;
    if (need > 0 && (!at || need > static_cast<uint64_t>(m_end - at))) return 0;

    std::unique_ptr<QueuedFeature> entry(new (std::nothrow) QueuedFeature);
    if (!entry) return 0;
    entry->geometry = geometry;
    entry->levelWord = levelWord;
    entry->geometry.blob = nullptr;
    if (geometry.blob) {
        if (!entry->blob.CopyFrom(*geometry.blob) && geometry.blob->data && geometry.blob->length > 0)
            return 0;
        entry->geometry.blob = &entry->blob;
    }
    // Only area painters read edge flags, and an area's flags are one a point. Pieces of lines
    // (dashes, arrowheads, offset lines) carry the whole line's flags pointer, which may hold
    // fewer bytes than the piece has points: for those the pointer is kept and never read.
    if (geometry.edgeFlags && geometry.count > 0 && style && style->kind == kAreaKind) {
        entry->flags.reset(new (std::nothrow) uint8_t[geometry.count]);
        if (!entry->flags) return 0;
        std::memcpy(entry->flags.get(), geometry.edgeFlags, geometry.count);
        entry->geometry.edgeFlags = entry->flags.get();
    }

    std::vector<Run>& runs = m_runs[level];
    if (runs.back().style != style) {
        runs.emplace_back();
        runs.back().style = style;
    }
    at += pad;
    if (copyPoints) {
        std::memcpy(at, geometry.points, static_cast<size_t>(pointBytes));
        entry->geometry.points = reinterpret_cast<const PainterPoint*>(at);
        m_next = at + pointBytes;
    }
    runs.back().entries.push_back(std::move(entry));
    m_inUse[level] = 1;
    return 1;
}

void DeferredDrawQueue::DrawLevel(uint32_t levelWord) {
    const uint32_t level = levelWord & ~kFlatBit;
    if (level >= static_cast<uint32_t>(kLevels) || !m_inUse[level]) return;
    m_inUse[level] = 0;
    std::vector<Run>& runs = m_runs[level];
    // By index: a painter may queue further features while the level draws.
    for (size_t r = 1; r < runs.size(); ++r) {
        const cvnSkin::StyleRecord* style = runs[r].style;
        Painter* painter = m_set ? m_set->PainterFor(style) : nullptr;
        if (!painter) continue;
        for (size_t e = 0; e < runs[r].entries.size(); ++e) {
            QueuedFeature* entry = runs[r].entries[e].get();
            if (!entry) continue;
            if (entry->levelWord & kFlatBit)
                painter->DrawProjected(entry->geometry, style);
            else
                painter->Draw(entry->geometry, style);
        }
    }
}

int32_t DeferredDrawQueue::Clear(bool force) {
    bool kept = false;
    for (int32_t level = 0; level < kLevels; ++level) {
        if (force || !m_inUse[level])
            ClearLevel(level);
        else
            kept = true;
    }
    if (kept) return 0;
    m_next = m_start;
    return 1;
}

void DeferredDrawQueue::ClearLevel(int32_t level) {
    if (level < 0 || level >= kLevels) return;
    m_runs[level].clear();
    m_runs[level].emplace_back();
    m_inUse[level] = 0;
}
