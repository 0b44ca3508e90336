#include "CCellWalkServices.h"

#include "CCoordSystem.h"
#include "CLayerShared.h"
#include "CellGrid.h"
#include "CellTree.h"
#include "GeoMetric.h"

#include <algorithm>
#include <cstdint>

struct CCellWalkServices::State {
    CCellWalkHeader header{};
    CBoxCellIterator box;
    CCoordScale scale{};
    CCoordSystem coords{1.0, &scale};
    CNearCellIterator near{&coords};
    // Tree-indexed layers: the walks of the layer's tree; their page references go with them.
    CTreeHeader treeHeader{};
    std::unique_ptr<CTreeBoxIterator> treeBox;
    std::unique_ptr<CTreeNearIterator> treeNear;
    bool isNear = false;
    bool pending = false;   // the iterator stands on the first cell of a ring not yet opened
    uint32_t ring = 0;
};

CCellWalkServices::CCellWalkServices() = default;
CCellWalkServices::~CCellWalkServices() = default;

void CCellWalkServices::Install()
{
    static CCellWalkServices services;
    EngSetCellWalkServices(&services);
}

bool CCellWalkServices::HeaderOf(const CLayerShared* layer, CCellWalkHeader* out)
{
    if (layer == nullptr || out == nullptr) {
        return false;
    }
    const uint32_t first = layer->firstParameter;
    const uint32_t last = layer->secondParameter;
    const int lowest = CellLevelCode(first);
    const int highest = CellLevelCode(last);
    if (lowest < 0 || highest < 0 || first > last) {
        return false;
    }
    *out = CCellWalkHeader{};
    out->extent = CMapBox{layer->box[0], layer->box[1], layer->box[2], layer->box[3]};
    out->finestLevel = highest / 2;
    out->firstCell = first;
    out->lastCell = last;
    out->lowestCode = lowest;
    out->highestCode = highest;
    return true;
}

CCellWalkServices::State* CCellWalkServices::Find(CCellWalk* walk)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_states.find(walk);
    return found != m_states.end() ? found->second.get() : nullptr;
}

CCellWalkServices::State* CCellWalkServices::Make(CCellWalk* walk)
{
    // A state is only touched by its walk's thread; the map's nodes stay where they are.
    std::lock_guard<std::mutex> hold(m_lock);
    std::unique_ptr<State>& slot = m_states[walk];
    slot = std::make_unique<State>();
    return slot.get();
}

void CCellWalkServices::Forget(CCellWalk* walk)
{
    std::unique_ptr<State> gone;
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_states.find(walk);
    if (found != m_states.end()) {
        gone = std::move(found->second);
        m_states.erase(found);
    }
}

size_t CCellWalkServices::HeldWalks()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_states.size();
}

int CCellWalkServices::Begin(CCellWalk* walk, const CMapBox& box, CLayerShared* layer, CLayerData*, uint8_t)
{
    if (auto* indexed = dynamic_cast<CIndexCellWalk*>(walk)) {
        return BeginTree(indexed, box, layer);
    }
    if (walk == nullptr || dynamic_cast<CGridCellWalk*>(walk) == nullptr) {
        return 0;
    }
    CCellWalkHeader header;
    if (!HeaderOf(layer, &header)) {
        // No cells: a walk that stands on none.
        Forget(walk);
        walk->flags = 0;
        return 1;
    }
    State* state = Make(walk);
    state->header = header;
    walk->flags = 0;
    if (state->box.Begin(box, state->header)) {
        walk->MovedToCell(static_cast<int32_t>(state->box.cell));
    }
    return 1;
}

namespace {

// A tree walk's cell: its box comes from the tree, not from its number.
void StandOnTreeCell(CCellWalk* walk, uint32_t cell, const CMapBox& box)
{
    if (auto* indexed = dynamic_cast<CIndexCellWalk*>(walk)) {
        indexed->entryBox = box;
    } else if (auto* near = dynamic_cast<CNearIndexWalk*>(walk)) {
        near->entryBox = box;
    }
    walk->MovedToCell(static_cast<int32_t>(cell));
}

}  // namespace

int CCellWalkServices::BeginTree(CIndexCellWalk* walk, const CMapBox& box, CLayerShared* layer)
{
    if (layer == nullptr) {
        return 0;
    }
    if (!layer->HasCells()) {
        Forget(walk);
        walk->flags = 0;
        return 1;
    }
    CTreeHeader header;
    if (!TreeHeaderOf(layer, layer->CellTree(), &header)) {
        return 0;
    }
    State* state = Make(walk);
    state->treeHeader = header;
    state->treeBox = std::make_unique<CTreeBoxIterator>(layer->CellTree());
    walk->flags = 0;
    if (state->treeBox->Begin(box, header)) {
        StandOnTreeCell(walk, state->treeBox->cell, state->treeBox->box);
    }
    return 1;
}

int CCellWalkServices::NextCell(CCellWalk* walk)
{
    State* state = walk != nullptr ? Find(walk) : nullptr;
    if (state == nullptr) {
        return 0;
    }
    if (state->isNear) {
        return NearStep(static_cast<CNearCellWalk*>(walk), *state);
    }
    if (state->treeBox != nullptr) {
        if (!state->treeBox->Next()) {
            walk->flags = static_cast<uint8_t>(walk->flags & ~CCellWalk::kOnCell);
            return 0;
        }
        StandOnTreeCell(walk, state->treeBox->cell, state->treeBox->box);
        return 1;
    }
    if (!state->box.Next()) {
        walk->flags = static_cast<uint8_t>(walk->flags & ~CCellWalk::kOnCell);
        return 0;
    }
    walk->MovedToCell(static_cast<int32_t>(state->box.cell));
    return 1;
}

void CCellWalkServices::DecodePart(uint32_t cellCode, CMapBox* box, const CLayerShared* layer)
{
    if (box == nullptr) {
        return;
    }
    CCellWalkHeader header;
    if (!HeaderOf(layer, &header) || !CellBounds(cellCode, header.extent, box)) {
        *box = CMapBox{0, 0, 0, 0};
    }
}

void CCellWalkServices::IndexChainLast(CIndexCellWalk*) {}

void CCellWalkServices::ClearTextRecords(CIndexCellWalk*) {}

namespace {

void OpenRing(CNearCellWalk* walk, uint32_t ring, uint32_t width)
{
    walk->ringWidth = static_cast<int32_t>(width);
    walk->ringCount = static_cast<int32_t>(ring + 1);
    walk->innerRadius = static_cast<int32_t>(ring * width);
    walk->outerRadius = static_cast<int32_t>((ring + 1) * width);
}

// A tree's ring 0 holds the cells whose boxes hold the point; ring k > 0 the band from
// (k - 1) to k ring widths, the last one cut at the walk's radius.
void OpenTreeRing(CNearCellWalk* walk, uint32_t ring)
{
    const int64_t width = CTreeNearIterator::kRingWidth;
    const int64_t outer = std::min<int64_t>(static_cast<int64_t>(ring) * width, walk->maxRadius);
    walk->ringWidth = static_cast<int32_t>(width);
    walk->ringCount = static_cast<int32_t>(std::min<uint32_t>(ring + 1, INT32_MAX));
    walk->innerRadius = ring == 0 ? 0 : static_cast<int32_t>(std::min<int64_t>((ring - 1) * width, outer));
    walk->outerRadius = static_cast<int32_t>(outer);
}

void NoCells(CNearCellWalk* walk, int32_t radius)
{
    walk->maxRadius = radius < 0 ? 0 : radius;
    walk->radiusSquared = GeoSquareScaled(static_cast<uint32_t>(walk->maxRadius));
}

}  // namespace

int CCellWalkServices::BeginNear(CNearCellWalk* walk, GeoMapPoint p, int32_t radius, CLayerShared* layer,
                                 CLayerData*, uint8_t stepwise)
{
    const bool tree = dynamic_cast<CNearIndexWalk*>(walk) != nullptr;
    if (walk == nullptr || layer == nullptr || (!tree && dynamic_cast<CNearGridWalk*>(walk) == nullptr)) {
        return 0;
    }
    CTreeHeader treeHeader;
    if (tree && layer->HasCells() && !TreeHeaderOf(layer, layer->CellTree(), &treeHeader)) {
        return 0;
    }
    State* state = Make(walk);
    state->isNear = true;
    state->scale.scale[0] = layer->xScale;
    state->scale.scale[1] = layer->yScale;
    state->scale.origin[0] = layer->xOffset;
    state->scale.origin[1] = layer->yOffset;
    walk->coords = &state->coords;
    walk->stepwise = stepwise;
    walk->flags = 0;
    walk->suspended = 0;
    if (tree ? !layer->HasCells() : !HeaderOf(layer, &state->header)) {
        NoCells(walk, radius);
        return 1;
    }
    const CMapBox extent = tree ? treeHeader.extent : state->header.extent;
    const int32_t asked = radius;
    if (radius < 0) {
        // The farthest corner of the layer.
        uint32_t farthest = 0;
        for (const GeoMapPoint corner : {GeoMapPoint{extent.minX, extent.minY}, GeoMapPoint{extent.maxX, extent.minY},
                                         GeoMapPoint{extent.minX, extent.maxY}, GeoMapPoint{extent.maxX, extent.maxY}}) {
            farthest = std::max(farthest, GeoDistanceMeters(state->coords, p, corner));
        }
        radius = static_cast<int32_t>(std::min<uint32_t>(farthest + 1, INT32_MAX));
    }
    if (tree) {
        walk->maxRadius = radius;
        walk->radiusSquared = GeoSquareScaled(static_cast<uint32_t>(radius));
        state->treeHeader = treeHeader;
        state->treeNear = std::make_unique<CTreeNearIterator>(layer->CellTree(), &state->coords);
        // Rings are suspended here, at every new ring, not by the iterator's pause.
        if (!state->treeNear->Begin(p.x, p.y, radius, treeHeader, false)) {
            return 1;
        }
        state->ring = state->treeNear->ring;
        OpenTreeRing(walk, state->ring);
        StandOnTreeCell(walk, state->treeNear->cell, state->treeNear->box);
        walk->ForgetCell();
        return 1;
    }
    if (!state->near.Begin(p.x, p.y, asked, state->header, false)) {
        NoCells(walk, asked);
        return 1;
    }
    walk->maxRadius = radius;
    walk->radiusSquared = GeoSquareScaled(static_cast<uint32_t>(radius));
    state->ring = state->near.ring;
    OpenRing(walk, state->ring, state->near.ringWidth);
    walk->MovedToCell(static_cast<int32_t>(state->near.cell));
    walk->ForgetCell();
    return 1;
}

namespace {

bool NearNext(CTreeNearIterator* tree, CNearCellIterator& grid)
{
    return tree != nullptr ? tree->Next() : grid.Next();
}

}  // namespace

void CCellWalkServices::OpenNearCell(CNearCellWalk* walk, State& state)
{
    if (state.treeNear != nullptr) {
        state.ring = state.treeNear->ring;
        OpenTreeRing(walk, state.ring);
        StandOnTreeCell(walk, state.treeNear->cell, state.treeNear->box);
    } else {
        state.ring = state.near.ring;
        OpenRing(walk, state.ring, state.near.ringWidth);
        walk->MovedToCell(static_cast<int32_t>(state.near.cell));
    }
    walk->ForgetCell();
}

int CCellWalkServices::NearStep(CNearCellWalk* walk, State& state)
{
    if (state.pending) {
        return 0;   // suspended until ContinueNear
    }
    if (!NearNext(state.treeNear.get(), state.near)) {
        walk->flags = static_cast<uint8_t>(walk->flags & ~CCellWalk::kOnCell);
        walk->suspended = 0;
        return 0;
    }
    const uint32_t ring = state.treeNear != nullptr ? state.treeNear->ring : state.near.ring;
    if (ring != state.ring && walk->stepwise) {
        state.pending = true;
        walk->suspended = 1;
        return 0;
    }
    OpenNearCell(walk, state);
    return 1;
}

int CCellWalkServices::ContinueNear(CNearCellWalk* walk)
{
    State* state = walk != nullptr ? Find(walk) : nullptr;
    if (state == nullptr || !state->isNear) {
        return 0;
    }
    // The rest of the current ring is passed over: the next ring opens.
    while (!state->pending) {
        if (!NearNext(state->treeNear.get(), state->near)) {
            walk->flags = static_cast<uint8_t>(walk->flags & ~CCellWalk::kOnCell);
            return 0;
        }
        const uint32_t ring = state->treeNear != nullptr ? state->treeNear->ring : state->near.ring;
        state->pending = ring != state->ring;
    }
    state->pending = false;
    walk->suspended = 0;
    OpenNearCell(walk, *state);
    return 1;
}
