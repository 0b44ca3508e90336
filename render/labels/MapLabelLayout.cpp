#include "MapLabelLayout.h"

#include "GroundProjection.h"
#include "LabelDrawer.h"
#include "LineLabels.h"
#include "MapCanvas.h"
#include "MapDrawEngine.h"
#include "MapSymbolSet.h"
#include "PainterSet.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

int32_t MapLabelLayout::LabelKindFor(int32_t group, int32_t typeCode, int32_t labelValue)
{
    if (labelValue != 5 && labelValue != 6)
        return kKindShield;
    switch (group) {
    case kGroupPoint:
        switch (typeCode) {
        case 12: return 1;
        case 13: return 2;
        case 14: return 3;
        case 15: return 4;
        case 28:
        case 31: return 0;
        default: return 15;
        }
    case kGroupArea:
        switch (typeCode) {
        case 23: return 12;
        case 24: return 11;
        default: return 16;
        }
    case kGroupLine:
        switch (typeCode) {
        case 2: return 6;
        case 4: return 7;
        case 5: return 8;
        case 6:
        case 8:
        case 9: return 9;
        case 16:
        case 17:
        case 18:
        case 20: return 10;
        default: return 14;
        }
    case kGroupText:
        switch (typeCode) {
        case 1: return 17;
        case 2: return 18;
        default: return 19;
        }
    default:
        return 15;
    }
}

void MapLabelLayout::MakeLabelBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w,
                                  int32_t h, bool straight, LabelQuad& quad,
                                  std::array<int32_t, 4>& box)
{
    if (straight) {
        const int32_t mx = (x0 + x1) / 2;
        const int32_t my = (y0 + y1) / 2;
        const int32_t top = my - h - 3;
        quad = {LabelPoint{mx, top}, LabelPoint{mx + w, top}, LabelPoint{mx + w, my},
                LabelPoint{mx, my}};
        box = {mx, top, mx + w, my};
        return;
    }
    // A zero width has no direction to widen along: leave the chord unwidened.
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const int64_t twoW = 2 * int64_t(w);
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (twoW != 0) {
        a = int32_t((dy * h + 1) / twoW);
        b = int32_t((dx * h + 1) / -twoW);
        c = int32_t((dy * h + 1) / -twoW);
        d = int32_t((dx * h + 1) / twoW);
    }
    quad = {LabelPoint{x0 + a, y0 + b}, LabelPoint{x0 + c, y0 + d}, LabelPoint{x1 + c, y1 + d},
            LabelPoint{x1 + a, y1 + b}};
    box = {x0, y0, x1, y1};
}

namespace {

int64_t Cross(const LabelPoint& o, const LabelPoint& p, const LabelPoint& q)
{
    return (int64_t(p.x) - o.x) * (int64_t(q.y) - o.y) - (int64_t(p.y) - o.y) * (int64_t(q.x) - o.x);
}

// p lies on the line of a-b; is it within the segment's range on both axes?
bool WithinRange(const LabelPoint& a, const LabelPoint& b, const LabelPoint& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsIntersect(const LabelPoint& a0, const LabelPoint& a1, const LabelPoint& b0,
                       const LabelPoint& b1)
{
    const int64_t d1 = Cross(b0, b1, a0);
    const int64_t d2 = Cross(b0, b1, a1);
    const int64_t d3 = Cross(a0, a1, b0);
    const int64_t d4 = Cross(a0, a1, b1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && WithinRange(b0, b1, a0)) || (d2 == 0 && WithinRange(b0, b1, a1)) ||
           (d3 == 0 && WithinRange(a0, a1, b0)) || (d4 == 0 && WithinRange(a0, a1, b1));
}

bool CornerInside(const LabelPoint& p, const LabelQuad& q)
{
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int64_t c = Cross(p, q[i], q[(i + 1) % 4]);
        if (c == 0)
            continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return sign != 0;
}

}  // namespace

bool MapLabelLayout::QuadsOverlap(const LabelQuad& a, const LabelQuad& b)
{
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            if (SegmentsIntersect(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4]))
                return true;
    return CornerInside(a[0], b) || CornerInside(b[0], a);
}

size_t MapLabelLayout::CopyLabelText(const char16_t* text, char16_t (&out)[kTextUnits])
{
    size_t n = 0;
    if (text != nullptr)
        while (n < kTextUnits - 1 && text[n] != 0)
            ++n;
    // A high surrogate as the last kept unit would lose its partner.
    if (n == kTextUnits - 1 && text[n] != 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    for (size_t i = 0; i < n; ++i)
        out[i] = text[i];
    out[n] = 0;
    return n;
}

namespace {

constexpr double kDegreesPerMetre = 9.000000009e-06;
// Boxes of point symbols and labels around their point, in pixels.
constexpr int32_t kShieldLeft = 15, kShieldRight = 30, kShieldAbove = 30, kShieldBelow = 15;
constexpr int32_t kSymbolWidth = 50, kLabelAbove = 20, kLabelBelow = 3;
// Contour hash: the text's units, then the two cells of 4 x cellSize degrees.
constexpr uint32_t kHashMix = 6885331;
constexpr double kCellsPerStep = 4.0;
// Resolve: a new label's run must hold its text plus this much; a size change up to this much
// keeps the quad.
constexpr int32_t kRunMargin = 20;
constexpr int32_t kResizeSlack = 2;
constexpr int32_t kShieldLength = 30;
constexpr int32_t kStraightLength = 4;
constexpr int32_t kGeoLabelSymbol = 5;

uint32_t HashUnit(uint32_t t, uint32_t c)
{
    return c + ((t & 0x20) != 0 ? kHashMix : 0) + 2 * (t + 26);
}

// The integer part of a cell number; non-finite or huge values stay within int32.
int32_t CellOf(double v)
{
    if (!(v > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t ChordLength(const std::array<int32_t, 4>& c)
{
    const int64_t dx = int64_t(c[2]) - c[0];
    const int64_t dy = int64_t(c[3]) - c[1];
    return LabelLineLength(dx, dy);
}

bool SameExtent(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b)
{
    return a[0] == b[0] && a[1] == b[1] && static_cast<uint16_t>(a[2]) == static_cast<uint16_t>(b[2]);
}

constexpr std::array<int32_t, 3> kNoExtent = {-1, -1, -1};

LabelQuad BoxQuad(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {LabelPoint{left, top}, LabelPoint{left, bottom}, LabelPoint{right, bottom},
            LabelPoint{right, top}};
}

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

MapLabelLayout::MapLabelLayout(PainterSet* painters, const MapSymbolSet* symbols)
    : m_painters(painters),
      m_symbols(symbols),
      m_projection(painters != nullptr ? painters->projection : nullptr)
{
    UpdateCellSize();
}

void MapLabelLayout::UpdateCellSize()
{
    const int32_t level = m_symbols != nullptr ? m_symbols->GetLevel() : 0;
    const auto index = static_cast<size_t>(std::clamp(level, 0, MapDrawEngine::kZoomLevels - 1));
    m_cellSize = MapDrawEngine::kZoomScales[index] * kDegreesPerMetre;
}

bool MapLabelLayout::Perspective() const
{
    return m_painters != nullptr && m_painters->perspective != 0 && m_projection != nullptr;
}

void MapLabelLayout::BeginFrame()
{
    if (m_resolved != 0) {
        PreviousFrame().Clear();
        m_current = 1 - m_current;
        m_resolved = 0;
    }
    CurrentFrame().Clear();
    UpdateCellSize();
    m_viewRect = {};
    m_clipRect = {};
}

void MapLabelLayout::UpdateViewRect(MapCanvas* canvas)
{
    if (Perspective()) {
        int32_t left = 0, right = 0, top = 0, bottom = 0;
        m_projection->GetGroundBounds(&left, &right, &top, &bottom);
        m_viewRect = {left, top, right, bottom};
        int32_t x = 0, y = 0;
        m_projection->Project(left, top, &m_clipRect[0], &m_clipRect[1]);
        m_projection->Project(right, top, &m_clipRect[2], &y);
        m_projection->Project(left, bottom, &x, &m_clipRect[3]);
        return;
    }
    if (canvas == nullptr && m_painters != nullptr)
        canvas = m_painters->canvas;
    if (canvas == nullptr)
        return;
    m_viewRect = {0, 0, canvas->GetWidth(), canvas->GetHeight()};
    m_clipRect = m_viewRect;
}

void MapLabelLayout::EnsureViewRect()
{
    if (m_viewRect == std::array<int32_t, 4>{})
        UpdateViewRect(nullptr);
}

bool MapLabelLayout::MissesClip(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    return left > m_clipRect[2] || top > m_clipRect[3] || right < m_clipRect[0] ||
           bottom < m_clipRect[1];
}

const cvnSkin::TextStyle* MapLabelLayout::SymbolFor(const MapLabel& label) const
{
    if (m_symbols == nullptr)
        return nullptr;
    const cvnSkin::StyleRecord* style =
        label.priority == kKindShield ? m_symbols->GetShieldSymbol(label.symbolId)
        : label.alongLine != 0        ? m_symbols->GetLabelSymbol(kAlongLineSymbol)
                                      : m_symbols->GetLabelSymbol(label.priority);
    // Only text styles measure and name a label drawer.
    return dynamic_cast<const cvnSkin::TextStyle*>(style);
}

const cvnSkin::TextStyle* MapLabelLayout::PointSymbol(int32_t kind, int32_t symbolId, int32_t& x,
                                                      int32_t& y)
{
    if (m_symbols == nullptr)
        return nullptr;
    const auto* symbol = dynamic_cast<const cvnSkin::TextStyle*>(
        kind == kKindShield ? m_symbols->GetShieldSymbol(symbolId) : m_symbols->GetLabelSymbol(kind));
    if (symbol == nullptr)
        return nullptr;
    EnsureViewRect();
    if (y < m_viewRect[1])
        return nullptr;
    if (Perspective()) {
        m_projection->Project(x, y, &x, &y);
        if (y < m_projection->HorizonRow())
            return nullptr;
    }
    return symbol;
}

std::unique_ptr<MapLabel> MapLabelLayout::Record(std::unique_ptr<MapLabel> reuse)
{
    if (!reuse)
        return std::unique_ptr<MapLabel>(new (std::nothrow) MapLabel());
    *reuse = MapLabel();
    return reuse;
}

const MapLabel* MapLabelLayout::FindBlocker(const LabelQuad& quad, int32_t id, int32_t priority,
                                            int32_t state) const
{
    if (priority == 0)
        return nullptr;
    for (const auto& [key, label] : Current()) {
        if (!((id != -1 && id == label->key.id) || QuadsOverlap(quad, label->quad)))
            continue;
        if (priority > label->priority)
            return label.get();
        if (priority == label->priority && state <= LabelState(label->key))
            return label.get();
    }
    return nullptr;
}

std::unique_ptr<MapLabel> MapLabelLayout::TakeColliders(const LabelQuad& quad, int32_t id)
{
    std::unique_ptr<MapLabel> first;
    LabelMap& labels = CurrentFrame().labels;
    for (auto it = labels.begin(); it != labels.end();) {
        MapLabel& label = *it->second;
        if (label.priority != 0 && ((id != -1 && id == label.key.id) || QuadsOverlap(quad, label.quad))) {
            if (!first)
                first = std::move(it->second);
            it = labels.erase(it);
        } else {
            ++it;
        }
    }
    return first;
}

MapLabelLayout::Reservation MapLabelLayout::Reserve(const LabelQuad& quad, int32_t id,
                                                    uint16_t subKey, int32_t priority, int32_t state)
{
    (void)subKey;  // identity is decided by the caller's key; collisions go by id and overlap
    Reservation r;
    if (FindBlocker(quad, id, priority, state) != nullptr) {
        r.blocked = true;
        return r;
    }
    r.reuse = TakeColliders(quad, id);
    return r;
}

int32_t MapLabelLayout::LabelState(const MapLabelKey& key) const
{
    const auto now = Current().find(key);
    if (now == Current().end())
        return 0;
    const auto before = Previous().find(key);
    if (before == Previous().end())
        return 1;
    const LabelPosition& a = now->second->position;
    const LabelPosition& b = before->second->position;
    if (!SameExtent(a.extent, b.extent))
        return 1;
    if (a.centreSegment == b.centreSegment && a.centrePermille == b.centrePermille)
        return 3;
    return 2;
}

bool MapLabelLayout::PreviousLabelOnGeometry(const MapLabelKey& key,
                                             const std::array<int32_t, 3>& extent,
                                             const MapLabel** out) const
{
    const auto it = Previous().find(key);
    const MapLabel* label = it != Previous().end() ? it->second.get() : nullptr;
    if (out != nullptr)
        *out = label;
    return label != nullptr && SameExtent(label->position.extent, extent);
}

void MapLabelLayout::ReplaceLabel(LabelMap& map, std::unique_ptr<MapLabel> label)
{
    if (!label || (label->key.id == -1 && label->key.subKey == 0))
        return;
    const MapLabelKey key = label->key;
    const auto it = map.find(key);
    if (it != map.end()) {
        it->second = std::move(label);
        return;
    }
    try {
        map.emplace(key, std::move(label));
    } catch (const std::bad_alloc&) {
        // Not placed; the label goes with its pointer.
    }
}

void MapLabelLayout::ReserveSymbol(int32_t x, int32_t y, const MapLabelKey& key, int32_t kind,
                                   int32_t symbolId)
{
    if (PointSymbol(kind, symbolId, x, y) == nullptr)
        return;
    // A key that is never stored must not displace anything.
    if (key.id == -1 && key.subKey == 0)
        return;
    const bool shield = kind == kKindShield;
    const int32_t left = shield ? Clamp32(int64_t(x) - kShieldLeft) : x;
    const int32_t right = Clamp32(int64_t(x) + (shield ? kShieldRight : kSymbolWidth));
    const int32_t top = Clamp32(int64_t(y) - (shield ? kShieldAbove : kLabelAbove));
    const int32_t bottom = Clamp32(int64_t(y) + (shield ? kShieldBelow : kLabelBelow));
    if (MissesClip(left, top, right, bottom))
        return;
    const LabelQuad quad = BoxQuad(left, top, right, bottom);
    const int32_t state = Previous().count(key) != 0 ? 3 : 1;
    Reservation r = Reserve(quad, key.id, key.subKey, kind, state);
    if (r.blocked)
        return;
    std::unique_ptr<MapLabel> label = Record(std::move(r.reuse));
    if (!label)
        return;
    label->position.state = state;
    label->priority = kind;
    label->key = key;
    label->anchor = {x, y};
    label->box = {left, top, right, shield ? bottom : y};
    label->symbolId = symbolId;
    label->quad = quad;
    ReplaceLabel(CurrentFrame().labels, std::move(label));
}

void MapLabelLayout::PlacePointLabel(int32_t x, int32_t y, const char16_t* text, int32_t kind,
                                     int32_t symbolId)
{
    const cvnSkin::TextStyle* symbol = PointSymbol(kind, symbolId, x, y);
    if (symbol == nullptr)
        return;
    // Past the last key a label would only displace others and then be dropped.
    Frame& frame = CurrentFrame();
    if (frame.pointCounter >= kLastPointKey)
        return;
    char16_t stored[kTextUnits];
    CopyLabelText(text, stored);
    const bool shield = kind == kKindShield;
    int32_t left = x, right = 0, top = 0, bottom = 0;
    if (shield) {
        left = Clamp32(int64_t(x) - kShieldLeft);
        right = Clamp32(int64_t(x) + kShieldRight);
        top = Clamp32(int64_t(y) - kShieldAbove);
        bottom = Clamp32(int64_t(y) + kShieldBelow);
    } else {
        right = Clamp32(int64_t(x) + symbol->GetTextWidth(stored));
        top = Clamp32(int64_t(y) - kLabelAbove);
        bottom = Clamp32(int64_t(y) + kLabelBelow);
    }
    if (MissesClip(left, top, right, bottom))
        return;
    const LabelQuad quad = BoxQuad(left, top, right, bottom);
    Reservation r = Reserve(quad, -1, kLastPointKey, kind, 0);
    if (r.blocked)
        return;
    std::unique_ptr<MapLabel> label = Record(std::move(r.reuse));
    if (!label)
        return;
    label->position.state = 2;
    label->priority = kind;
    label->key = MapLabelKey{-1, static_cast<uint16_t>(++frame.pointCounter), 0};
    std::copy(std::begin(stored), std::end(stored), label->text);
    label->anchor = {x, y};
    label->box = {left, top, right, bottom};
    label->symbolId = symbolId;
    label->quad = quad;
    ReplaceLabel(frame.labels, std::move(label));
}

void MapLabelLayout::PlaceRepeatedLabels(const LabelPoint* points, int32_t count,
                                         const char16_t* text, int32_t kind)
{
    if (points == nullptr || text == nullptr || text[0] == 0)
        return;
    for (int32_t i = 0; i < count - 1; i += 2) {
        if (i % 20 != 0)
            continue;
        const int32_t x = static_cast<int32_t>((int64_t(points[i].x) + points[i + 1].x) >> 1);
        const int32_t y = static_cast<int32_t>((int64_t(points[i].y) + points[i + 1].y) >> 1);
        PlacePointLabel(x, y, text, kind, kGeoLabelSymbol);
    }
}

void MapLabelLayout::PlaceGeoLabel(const char16_t* text, int32_t w, int32_t h, double lonA,
                                   double latA, double lonB, double latB, int32_t priority,
                                   const LabelMapView& view)
{
    if (text == nullptr || text[0] == 0)
        return;
    char16_t stored[kTextUnits];
    const size_t units = CopyLabelText(text, stored);
    uint32_t t = 0;
    for (size_t i = 0; i < units; ++i)
        t = HashUnit(t, stored[i]);
    const double step = kCellsPerStep * m_cellSize;
    const int32_t lonCell = CellOf(((lonA + lonB) * 0.5 + 180.0) / step);
    const int32_t latCell = CellOf(((latA + latB) * 0.5 + 90.0) / step);
    t = HashUnit(t, static_cast<uint32_t>(lonCell));
    t = HashUnit(t, static_cast<uint32_t>(latCell));
    const MapLabelKey key{static_cast<int32_t>(t), 1, 0};

    LabelGeoPoint a{lonA, latA}, b{lonB, latB};
    const auto before = Previous().find(key);
    if (before != Previous().end() && before->second->geoAnchored != 0 &&
        SameExtent(before->second->position.extent, kNoExtent)) {
        a = before->second->geoStart;
        b = before->second->geoEnd;
    }

    EnsureViewRect();
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.GeoToView(a.lon, -a.lat, &x0, &y0);
    view.GeoToView(b.lon, -b.lat, &x1, &y1);
    if (Perspective()) {
        m_projection->Project(x0, y0, &x0, &y0);
        m_projection->Project(x1, y1, &x1, &y1);
    }
    if (x0 == x1 && y0 == y1)
        return;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    LabelQuad quad;
    std::array<int32_t, 4> box;
    MakeLabelBox(x0, y0, x1, y1, w, h, false, quad, box);
    Reservation r = Reserve(quad, key.id, key.subKey, priority, 0);
    if (r.blocked)
        return;
    std::unique_ptr<MapLabel> label = Record(std::move(r.reuse));
    if (!label)
        return;
    label->priority = priority;
    label->key = key;
    label->position.extent = kNoExtent;
    std::copy(std::begin(stored), std::end(stored), label->text);
    label->anchor = {static_cast<int32_t>((int64_t(x0) + x1) / 2),
                     static_cast<int32_t>((int64_t(y0) + y1) / 2)};
    label->box = box;
    label->symbolId = kGeoLabelSymbol;
    label->alongLine = 1;
    label->geoAnchored = 1;
    label->geoStart = a;
    label->geoEnd = b;
    label->quad = quad;
    ReplaceLabel(CurrentFrame().labels, std::move(label));
}

bool MapLabelLayout::EnsureLabelText(MapLabel& label, LabelMapView& view) const
{
    if (label.priority == kPriorityPlaceholder)
        return false;
    if (label.text[0] != 0)
        return true;
    if (label.key.id == -1)
        return false;
    char name[kTextUnits];
    if (view.GetFieldText(label.key.id, label.key.subKey, name, sizeof name)) {
        name[sizeof name - 1] = 0;
        view.DecodeString(label.key.subKey, name, label.text, kTextUnits);
        label.text[kTextUnits - 1] = 0;
    }
    return true;
}

void MapLabelLayout::ResolveLabels(LabelMapView& view)
{
    LabelMap& labels = CurrentFrame().labels;
    LabelMap result;
    while (!labels.empty()) {
        // Moved node by node, so nothing here allocates a map entry.
        auto node = labels.extract(labels.begin());
        MapLabel& label = *node.mapped();
        const cvnSkin::TextStyle* symbol = SymbolFor(label);
        if (symbol == nullptr || !EnsureLabelText(label, view))
            continue;
        if (label.priority == 0) {
            // Boxes grew to their texts since placement: what now overlaps it goes, whichever
            // comes first in key order.
            for (auto it = result.begin(); it != result.end();)
                it = it->second->priority != 0 && QuadsOverlap(label.quad, it->second->quad)
                         ? result.erase(it)
                         : std::next(it);
            result.insert(std::move(node));
            continue;
        }
        if (!(label.priority == kKindShield && label.alongLine == 0)) {
            // A shield at a line stands upright in the box placement gave it, which is no chord:
            // only its run is checked; stretching the box along its diagonal would shear it off
            // the shield.
            const bool shield = label.priority == kKindShield;
            const int64_t l = shield ? 0 : int64_t(symbol->GetTextWidth(label.text)) + 1;
            const int64_t o = label.alongLine != 0 ? ChordLength(label.box)
                                                   : int64_t(label.box[2]) - label.box[0];
            const int64_t n = label.priority == kKindShield ? kShieldLength
                              : label.alongLine != 0        ? l
                                                            : kStraightLength;
            const int64_t run = label.position.runLength;
            if (o == 0 || (run > 0 && label.position.state == 1 && run < n + kRunMargin))
                continue;
            if (!shield && std::abs(l - o) > kResizeSlack) {
                if (label.alongLine != 0) {
                    const int64_t grow = l - o;
                    const int32_t sx = Clamp32(grow * (int64_t(label.box[0]) - label.box[2]) / (2 * o));
                    const int32_t sy = Clamp32(grow * (int64_t(label.box[1]) - label.box[3]) / (2 * o));
                    for (size_t i = 0; i < 4; ++i) {
                        const int64_t k = i < 2 ? 1 : -1;
                        label.quad[i].x = Clamp32(int64_t(label.quad[i].x) + k * sx);
                        label.quad[i].y = Clamp32(int64_t(label.quad[i].y) + k * sy);
                    }
                } else {
                    MakeLabelBox(label.anchor[0], label.anchor[1], label.anchor[0], label.anchor[1],
                                 static_cast<int32_t>(l), symbol->GetTextHeight(), true, label.quad,
                                 label.box);
                }
            }
        }
        // Every overlapping label must yield for this one to stay; then they all go.
        bool lost = false;
        for (auto it = result.begin(); it != result.end() && !lost; ++it) {
            const MapLabel& other = *it->second;
            lost = QuadsOverlap(label.quad, other.quad) &&
                   (other.priority < label.priority ||
                    (other.priority == label.priority && other.position.state > label.position.state));
        }
        if (lost)
            continue;
        for (auto it = result.begin(); it != result.end();)
            it = QuadsOverlap(label.quad, it->second->quad) ? result.erase(it) : std::next(it);
        result.insert(std::move(node));
    }
    labels.swap(result);
    m_resolved = 1;
}

void MapLabelLayout::DrawLabels(LabelMapView& view)
{
    if (m_resolved == 0)
        ResolveLabels(view);
    if (m_painters == nullptr)
        return;
    for (auto& [key, label] : CurrentFrame().labels) {
        const cvnSkin::TextStyle* symbol = SymbolFor(*label);
        if (symbol == nullptr)
            continue;
        LabelDrawer* drawer = m_painters->LabelDrawerOf(symbol->painterType);
        if (drawer == nullptr)
            continue;
        LabelItem item;
        item.anchor = label->anchor.data();
        item.text = label->text;
        item.box = label->box.data();
        item.colour = 0;
        drawer->Draw(&item, symbol);
    }
}
