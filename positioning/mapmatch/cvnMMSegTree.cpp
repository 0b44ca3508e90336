#include "cvnMMSegTree.h"

#include "bvErrorLog.h"
#include "cvnGeoFlat.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr const char* kSource = "cvnMM_SegTree";

void ClearElement(SegTreeElement& e)
{
    delete[] e.shape;
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.id = -1;
}

GeoMapPoint StartPoint(const CRoadSegment& s)
{
    GeoMapPoint p;
    CRoadSegment::GetStartPoint(p, s);
    return p;
}

GeoMapPoint EndPoint(const CRoadSegment& s)
{
    GeoMapPoint p;
    CRoadSegment::GetEndPoint(p, s);
    return p;
}

void Append(SegTreeElement*& head, SegTreeElement* e)
{
    SegTreeElement** at = &head;
    while (*at != nullptr)
        at = &(*at)->nextSibling;
    *at = e;
}

// Unlinks e from wherever it hangs, without touching its children.
void Detach(SegTreeElement* e, SegTreeElement** root)
{
    SegTreeElement** chain = e->parent != nullptr ? &e->parent->firstChild : root;
    while (*chain != nullptr && *chain != e)
        chain = &(*chain)->nextSibling;
    if (*chain == e)
        *chain = e->nextSibling;
}

}  // namespace

int cvnMMTreeInit(cvnMMSegTree_t& tree, uint16_t poolSize)
{
    cvnMMTreeFree(tree);
    const uint16_t n = poolSize > 32767 ? 32767 : poolSize;
    tree.pool = new (std::nothrow) SegTreeElement[n];
    tree.sort.items = new (std::nothrow) cvnMMSortItem_t[n];
    tree.sort.paths = new (std::nothrow) SegTreeElement*[n];
    tree.stacks[0] = new (std::nothrow) SegTreeElement*[n];
    tree.stacks[1] = new (std::nothrow) SegTreeElement*[n];
    tree.scratch = new (std::nothrow) SegTreeElement*[n];
    if (tree.pool == nullptr || tree.sort.items == nullptr || tree.sort.paths == nullptr || tree.stacks[0] == nullptr ||
        tree.stacks[1] == nullptr || tree.scratch == nullptr) {
        cvnMMTreeFree(tree);
        return -1;
    }
    for (uint16_t i = 0; i < n; ++i) {
        tree.pool[i].shape = nullptr;
        ClearElement(tree.pool[i]);
    }
    tree.capacity = static_cast<int16_t>(n);
    tree.sort.capacity = n;
    tree.sort.pathCapacity = n;
    return 0;
}

void cvnMMTreeFree(cvnMMSegTree_t& tree)
{
    if (tree.pool != nullptr)
        cvnMMPruneTree(tree, true);
    delete[] tree.pool;
    delete[] tree.sort.items;
    delete[] tree.sort.paths;
    delete[] tree.stacks[0];
    delete[] tree.stacks[1];
    delete[] tree.scratch;
    cvnMMFreeNearbySegList(tree);
    const int16_t nextId = tree.nextId;
    tree = cvnMMSegTree_t{};
    tree.nextId = nextId;
}

void cvnMMFreeNearbySegList(cvnMMSegTree_t& tree)
{
    tree.nearby.holders.clear();
    tree.nearby.holders.shrink_to_fit();
}

SegTreeElement* cvnMMAllocElement(SegTreeElement* parent, const cvnMMParams_t& /*params*/, cvnMMSegTree_t& tree)
{
    if (tree.pool == nullptr)
        return nullptr;
    for (int16_t i = 0; i < tree.capacity; ++i) {
        SegTreeElement& e = tree.pool[i];
        if (e.id != -1)
            continue;
        e.id = tree.nextId;
        tree.nextId = tree.nextId == 32767 ? 0 : static_cast<int16_t>(tree.nextId + 1);
        e.parent = parent;
        e.firstChild = nullptr;
        e.nextSibling = nullptr;
        Append(parent != nullptr ? parent->firstChild : tree.root, &e);
        return &e;
    }
    return nullptr;
}

void cvnMMFillShapeTable(SegTreeElement& e, const GeoMapPoint* points, uint16_t n, const CMapDbClient& client)
{
    e.shapeCount = n;
    float sum = 0.0f;
    for (uint16_t i = 0; i < n; ++i) {
        cvnMMShapeEntry_t& s = e.shape[i];
        s.point = points[i];
        if (i > 0) {
            const int32_t d = cvnMapDistance(client, e.shape[i - 1].point, s.point);
            sum += static_cast<float>(d > 0 ? d : 0);
        }
        s.cumulative = i == 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(sum + 0.5f));
    }
    for (uint16_t i = 0; i < n; ++i) {
        cvnMMShapeEntry_t& s = e.shape[i];
        s.bearing = i + 1 < n ? cvnMapBearing(client, s.point, e.shape[i + 1].point)
                              : (i > 0 ? e.shape[i - 1].bearing : int16_t(0));
    }
    e.length = n == 0 ? 0 : e.shape[n - 1].cumulative;
    for (uint16_t i = 0; i < n; ++i) {
        cvnMMShapeEntry_t& s = e.shape[i];
        s.toEnd = e.length - s.cumulative;
        int reverse = (i == 0 ? s.bearing : e.shape[i - 1].bearing) + 180;
        if (reverse > 359)
            reverse -= 360;
        s.reverseBearing = static_cast<int16_t>(reverse);
    }
}

SegTreeElement* cvnMMCreateElement(SegTreeElement* parent, const cvnMMNearbyRecord_t& nearby,
                                   const cvnMMParams_t& params, cvnMMSegTree_t& tree, const CMapDbClient& client)
{
    SegTreeElement* e = cvnMMAllocElement(parent, params, tree);
    if (e == nullptr)
        return nullptr;
    // Scores, flags and counters start at 0, whatever the slot held before.
    const int16_t id = e->id;
    SegTreeElement* const links[3] = {e->parent, e->firstChild, e->nextSibling};
    delete[] e->shape;
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    e->id = id;
    e->parent = links[0];
    e->firstChild = links[1];
    e->nextSibling = links[2];
    e->segment = nearby.segment;
    e->endPoint = EndPoint(nearby.segment);
    e->endKey = e->endPoint;
    e->startPoint = StartPoint(nearby.segment);
    e->length = static_cast<int32_t>(std::min<uint32_t>(cvnGetSegmentLength(nearby.segment, client), INT32_MAX));

    const uint16_t n = nearby.shape.shape.points == nullptr ? 0 : nearby.shape.shape.count;
    if (n != 0) {
        e->shape = new (std::nothrow) cvnMMShapeEntry_t[n];
        if (e->shape == nullptr) {
            bvErrorLog_Write(kSource, 411, "Error on allocating MM shape points");
            // A half-made element must not be visited: give the slot back at once.
            cvnMMRemoveElement(e, &tree.root);
            return nullptr;
        }
        cvnMMFillShapeTable(*e, nearby.shape.shape.points, n, client);
        const int32_t leg = nearby.shape.index;
        e->legIndex = static_cast<int16_t>(leg >= 0 && leg < n ? leg : 0);
        if (nearby.projected.x != 0 && nearby.projected.x != INT32_MAX) {
            const cvnMMShapeEntry_t& at = e->shape[e->legIndex];
            const int32_t d = cvnMapDistance(client, nearby.projected, at.point);
            e->progress = (d > 0 ? d : 0) + at.cumulative;
        }
        if (n >= 2) {
            e->firstLegBearing = cvnMapBearing(client, e->shape[0].point, e->shape[1].point);
            e->lastLegBearing = cvnMapBearing(client, e->shape[n - 2].point, e->shape[n - 1].point);
        }
    }
    e->legHeading = nearby.heading;
    if (parent != nullptr && !(parent->firstLegBearing == 0 && parent->lastLegBearing == 0) &&
        !(e->firstLegBearing == 0 && e->lastLegBearing == 0))
        e->turnAngle = cvnAngleDiff(parent->lastLegBearing, e->firstLegBearing);
    e->life = SegTreeElement::kLive;
    e->onRoute = 0;
    if (parent != nullptr) {
        e->historyScore = parent->historyScore;
        e->inheritedCount = parent->deadReckoningCount + parent->inheritedCount;
    }
    ++tree.live;
    return e;
}

void cvnMMPruneTree(cvnMMSegTree_t& tree, bool all)
{
    if (tree.pool == nullptr)
        return;
    const auto isKept = [&](const SegTreeElement* e) {
        return !all && e != nullptr && e->id != -1 && e->life == SegTreeElement::kKept;
    };
    // Links among kept elements survive; the rest are cut before any slot is cleared.
    for (int16_t i = 0; i < tree.capacity; ++i) {
        SegTreeElement& e = tree.pool[i];
        if (e.id == -1 || !isKept(&e))
            continue;
        if (!isKept(e.parent))
            e.parent = nullptr;
        if (!isKept(e.firstChild))
            e.firstChild = nullptr;
        if (!isKept(e.nextSibling))
            e.nextSibling = nullptr;
    }
    tree.root = nullptr;
    for (int16_t i = 0; i < tree.capacity; ++i) {
        SegTreeElement& e = tree.pool[i];
        if (e.id == -1)
            continue;
        if (isKept(&e)) {
            if (e.parent == nullptr)
                tree.root = &e;
            continue;
        }
        ClearElement(e);
        --tree.live;
    }
    for (int16_t i = 0; i < tree.capacity; ++i) {
        if (tree.pool[i].id != -1)
            tree.pool[i].life = SegTreeElement::kLive;
    }
}

void cvnMMRemoveElement(SegTreeElement* element, SegTreeElement** root)
{
    if (element == nullptr || root == nullptr)
        return;
    SegTreeElement* e = element;
    if (*root == e && e->firstChild == nullptr && e->nextSibling == nullptr) {
        *root = nullptr;
    } else {
        const bool wasRoot = *root == e;
        Detach(e, root);
        if (wasRoot && *root == nullptr)
            *root = e->firstChild;   // it had no sibling: its first child leads the roots
        // Its children become roots, at the end of the root chain.
        SegTreeElement* child = e->firstChild;
        while (child != nullptr) {
            SegTreeElement* next = child->nextSibling;
            child->parent = nullptr;
            child->nextSibling = nullptr;
            if (*root != child)
                Append(*root, child);
            child = next;
        }
    }
    delete[] e->shape;
    e->shape = nullptr;
    e->shapeCount = 0;
    e->id = -1;
    e->parent = e->firstChild = e->nextSibling = nullptr;
}

namespace {

bool Push(cvnMMSegTree_t& tree, int which, SegTreeElement* e)
{
    if (tree.tops[which] >= tree.capacity) {
        char text[80];
        std::snprintf(text, sizeof text, "PutStack: Failed to add element %d to SegTree Stack", tree.tops[which]);
        bvErrorLog_Write(kSource, 105, text);
        return false;
    }
    tree.stacks[which][tree.tops[which]++] = e;
    return true;
}

}  // namespace

void PutStack(cvnMMSegTree_t& tree, cvnMMVisit visit, void* context)
{
    if (tree.stacks[0] == nullptr || tree.stacks[1] == nullptr)
        return;
    for (SegTreeElement* r = tree.root; r != nullptr; r = r->nextSibling) {
        tree.tops[0] = tree.tops[1] = 0;
        Push(tree, 0, r);
        while (tree.tops[0] > 0) {
            SegTreeElement* e = tree.stacks[0][--tree.tops[0]];
            visit(*e, context);
            for (SegTreeElement* c = e->firstChild; c != nullptr; c = c->nextSibling)
                Push(tree, 1, c);
            while (tree.tops[1] > 0) {
                if (!Push(tree, 0, tree.stacks[1][--tree.tops[1]]))
                    continue;
            }
        }
    }
}
