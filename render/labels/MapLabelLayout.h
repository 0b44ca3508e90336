// Per-view label placement: while a frame's features are drawn, labels, shields and symbol boxes
// reserve room without overlapping one another; near the end of the frame the surviving labels
// get their real texts, are measured again, settled by priority and drawn. A label keeps its
// place from the previous frame while it still fits, so labels do not jump as the map moves.
// Smaller priorities are stronger; priority 0 is never blocked nor displaced.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class MapCanvas;
class MapSymbolSet;
class PainterSet;
class PerspectiveProjection;

namespace cvnSkin {
class TextStyle;
}

struct LabelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Collision quadrilateral: convex, corners in order around the shape.
using LabelQuad = std::array<LabelPoint, 4>;

// Identity of a label across frames: normally the feature's id and layer. extra is carried along
// but takes no part in the order, so keys differing only in it are one key.
struct MapLabelKey {
    int32_t id = 0;
    uint16_t subKey = 0;
    int32_t extra = 0;
};

struct MapLabelKeyOrder {
    bool operator()(const MapLabelKey& a, const MapLabelKey& b) const
    {
        const uint32_t ia = static_cast<uint32_t>(a.id);
        const uint32_t ib = static_cast<uint32_t>(b.id);
        return ia != ib ? ia < ib : a.subKey < b.subKey;
    }
};

// Where a label sits on its line run (segment index and per-mille pairs) and, for every label,
// how much of its placement it inherited: 0 unset, 1 new, 2 re-placed or a point label without
// a feature, 3 kept from the previous frame.
struct LabelPosition {
    int32_t startSegment = 0;
    int32_t startPermille = 0;
    int32_t centreSegment = 0;
    int32_t centrePermille = 0;
    int32_t endSegment = 0;
    int32_t endPermille = 0;
    // The feature's geometry extent record: 16-bit, 16-bit, 32-bit and 16-bit fields.
    std::array<int32_t, 3> extent{};
    int32_t state = 0;
    int32_t runLength = 0;
};

struct LabelGeoPoint {
    double lon = 0;
    double lat = 0;
};

struct MapLabel {
    static constexpr size_t kTextUnits = 256;  // the terminating zero included

    LabelGeoPoint geoStart, geoEnd;  // contour labels only
    std::array<int32_t, 2> anchor{};
    // Straight labels: left, top, right, bottom; labels along a line: the chord x0, y0, x1, y1.
    std::array<int32_t, 4> box{};
    MapLabelKey key;
    int32_t priority = 0;
    int32_t symbolId = 0;
    char16_t text[kTextUnits] = {};
    uint8_t alongLine = 0;
    uint8_t geoAnchored = 0;
    LabelPosition position;
    LabelQuad quad{};
};

// What the layout uses of the map service's view: its transform and the feature names of its
// feature access. View-plane points are (longitude, minus latitude).
class LabelMapView {
public:
    virtual ~LabelMapView() = default;
    virtual void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const = 0;
    // The 8-bit name of the feature with that id in that layer, zero-terminated within size;
    // false, and out emptied, when there is none.
    virtual bool GetFieldText(int32_t id, uint16_t layer, char* out, size_t size) = 0;
    // The layer's codec turns an 8-bit name into UTF-16, zero-terminated within outSize; empty
    // without a code page.
    virtual void DecodeString(uint16_t layer, const char* text, char16_t* out, size_t outSize) = 0;
};

class MapLabelLayout {
public:
    // Feature categories of the display list.
    static constexpr int32_t kGroupPoint = 11;
    static constexpr int32_t kGroupArea = 12;
    static constexpr int32_t kGroupLine = 13;
    static constexpr int32_t kGroupSpot = 14;
    static constexpr int32_t kGroupText = 15;
    static constexpr int32_t kKindShield = 5;
    // Takes part in placement, never drawn.
    static constexpr int32_t kPriorityPlaceholder = 20;
    // The label symbol of every label along a line.
    static constexpr int32_t kAlongLineSymbol = 21;
    static constexpr uint16_t kLastPointKey = 0xFFFF;

    // The label kind (also its priority) of a feature from its category, its type code and the
    // label value it carries (5 and 6 are plain names; anything else is a shield).
    static int32_t LabelKindFor(int32_t group, int32_t typeCode, int32_t labelValue);

    // Room for a label text in UTF-16 units, the terminating zero included.
    static constexpr size_t kTextUnits = MapLabel::kTextUnits;

    // Quad and box of a text of width w and height h: straight, right of the chord's midpoint with
    // its bottom on it; else along the chord x0,y0 - x1,y1, widened by h/2 on each side.
    static void MakeLabelBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, int32_t h,
                             bool straight, LabelQuad& quad, std::array<int32_t, 4>& box);

    // True when two convex quads share any point, touching included.
    static bool QuadsOverlap(const LabelQuad& a, const LabelQuad& b);

    // Copies at most kTextUnits - 1 units of a zero-terminated text and terminates it; a surrogate
    // pair cut by the limit is left out whole. Overlay names come from the user, of any length.
    static size_t CopyLabelText(const char16_t* text, char16_t (&out)[kTextUnits]);

    using LabelMap = std::map<MapLabelKey, std::unique_ptr<MapLabel>, MapLabelKeyOrder>;

    // Neither is owned; both outlive the layout. The projection is the painter set's.
    MapLabelLayout(PainterSet* painters, const MapSymbolSet* symbols);
    MapLabelLayout(const MapLabelLayout&) = delete;
    MapLabelLayout& operator=(const MapLabelLayout&) = delete;

    // A resolved frame's labels become the previous ones; an unresolved frame's are dropped.
    void BeginFrame();
    // The area line geometry is considered in and the visible screen area, from the canvas (the
    // painter set's when none) or, while tilted, from the projection's ground.
    void UpdateViewRect(MapCanvas* canvas);

    // The box of a point symbol without text.
    void ReserveSymbol(int32_t x, int32_t y, const MapLabelKey& key, int32_t kind, int32_t symbolId);
    // A text right of a point, or a shield (kind 5), without a feature.
    void PlacePointLabel(int32_t x, int32_t y, const char16_t* text, int32_t kind, int32_t symbolId);
    // A contour value along the segment A-B, anchored geographically so it does not slide.
    void PlaceGeoLabel(const char16_t* text, int32_t w, int32_t h, double lonA, double latA,
                       double lonB, double latB, int32_t priority, const LabelMapView& view);
    // Point labels at the first segment of every run of 20 points.
    void PlaceRepeatedLabels(const LabelPoint* points, int32_t count, const char16_t* text,
                             int32_t kind);

    // One label for one polyline part of a feature (points in unprojected view pixels): back at
    // its previous place along the line when that still fits, else at the middle of the longest
    // visible run. The text follows the line when alongLine is set, else stands straight at it.
    // extent is the feature's geometry extent record; kind 5 is a shield.
    void PlaceLabelAlongLine(MapCanvas* canvas, const LabelPoint* points, int32_t count,
                             const MapLabelKey& key, const std::array<int32_t, 3>& extent,
                             int32_t kind, int32_t symbolId, bool alongLine);
    void PlaceShieldAlongLine(MapCanvas* canvas, const LabelPoint* points, int32_t count,
                              const MapLabelKey& key, const std::array<int32_t, 3>& extent,
                              int32_t symbolId)
    {
        PlaceLabelAlongLine(canvas, points, count, key, extent, kKindShield, symbolId, true);
    }

    // Loads the texts, measures again and settles the overlaps; once per frame.
    void ResolveLabels(LabelMapView& view);
    // Resolves when needed, then hands every label to its symbol's drawer.
    void DrawLabels(LabelMapView& view);

    // Shared with the placement along lines.
    struct Reservation {
        bool blocked = false;
        std::unique_ptr<MapLabel> reuse;  // a displaced label's record, when there was one
    };
    Reservation Reserve(const LabelQuad& quad, int32_t id, uint16_t subKey, int32_t priority,
                        int32_t state);
    // The first label of the frame that keeps a label of that priority and state out; none when
    // it may be placed. A label collides by overlap or by sharing a feature id (not -1).
    const MapLabel* FindBlocker(const LabelQuad& quad, int32_t id, int32_t priority,
                                int32_t state) const;
    // Takes every colliding label of a positive priority out of the frame; the first is handed
    // back for reuse, the rest are freed.
    std::unique_ptr<MapLabel> TakeColliders(const LabelQuad& quad, int32_t id);
    int32_t LabelState(const MapLabelKey& key) const;
    // The previous frame's label of the key (or none) into out; true when it lay on the geometry
    // of that extent record.
    bool PreviousLabelOnGeometry(const MapLabelKey& key, const std::array<int32_t, 3>& extent,
                                 const MapLabel** out) const;
    // Stores the label under its key, freeing one stored before; a (-1, 0) key is not stored.
    static void ReplaceLabel(LabelMap& map, std::unique_ptr<MapLabel> label);
    // ReplaceLabel in the frame being built.
    void StoreLabel(std::unique_ptr<MapLabel> label)
    {
        ReplaceLabel(CurrentFrame().labels, std::move(label));
    }
    bool EnsureLabelText(MapLabel& label, LabelMapView& view) const;
    // Shield symbol for priority 5, label symbol 21 along a line, else the one of its priority.
    const cvnSkin::TextStyle* SymbolFor(const MapLabel& label) const;

    const LabelMap& Current() const { return m_maps[m_current].labels; }
    const LabelMap& Previous() const { return m_maps[1 - m_current].labels; }
    const std::array<int32_t, 4>& ViewRect() const { return m_viewRect; }
    const std::array<int32_t, 4>& ClipRect() const { return m_clipRect; }
    double CellSize() const { return m_cellSize; }
    bool Resolved() const { return m_resolved != 0; }

private:
    struct Frame {
        LabelMap labels;
        uint32_t pointCounter = 0;  // keys of point labels without a feature
        void Clear()
        {
            labels.clear();
            pointCounter = 0;
        }
    };

    Frame& CurrentFrame() { return m_maps[m_current]; }
    Frame& PreviousFrame() { return m_maps[1 - m_current]; }
    bool Perspective() const;
    void UpdateCellSize();
    void EnsureViewRect();
    bool MissesClip(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // The symbol by kind (a shield's by id), the view rectangle, the projection and the horizon.
    const cvnSkin::TextStyle* PointSymbol(int32_t kind, int32_t symbolId, int32_t& x, int32_t& y);
    static std::unique_ptr<MapLabel> Record(std::unique_ptr<MapLabel> reuse);
    // Reserves the box of a chord and stores the label with its place on the line; none when
    // blocked.
    const MapLabel* PlaceLineLabel(const char16_t* text, int32_t w, int32_t h, bool alongLine,
                                   const std::array<int32_t, 4>& chord, const MapLabelKey& key,
                                   int32_t kind, int32_t symbolId, int32_t state,
                                   const LabelPosition& position);

    PainterSet* m_painters;
    const MapSymbolSet* m_symbols;
    PerspectiveProjection* m_projection;
    std::array<int32_t, 4> m_viewRect{};
    std::array<int32_t, 4> m_clipRect{};
    double m_cellSize = 0;
    Frame m_maps[2];
    int m_current = 0;
    uint8_t m_resolved = 0;
};
