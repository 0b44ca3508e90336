// What the map view's store layers cost per record as the renderer pulls them: the waypoint
// layer over 10,000 waypoints in view and the saved tracks over 50 tracks of 10,000 points, each
// pass as the drawer walks an overlay item (Prepare with the frame's area, zoom level and home
// record, Next into the part record of the item's kind until 0, Finish) with the styles already
// cached. Against the renderer's Draw of the same frame, 240 x 320 over the whole town in the
// demo device's day skin at level 10, with that layer attached at its draw level and without.
// Prints pass / Draw with the layer and Draw with / Draw without; the time per record (and per
// vertex) is the pass's counter. At level 10 the store answers a dense cell with one cluster
// record and reads a track at a thinned scale, so the same area is pulled at level 0 as well:
// every waypoint and every stored track point in a record, the layers' cost of what the store
// does not thin. The store is written once with its own writers in the benchmark's device root,
// beside the town; names are off, as before the settings arrive.
#include "cvnMapViewBenchTown.h"

#include "IMapRenderer.h"
#include "MapImage.h"
#include "MapTrackLayers.h"
#include "MapWaypointLayer.h"
#include "TownSymbols.h"
#include "UgdsApi.h"
#include "UgdsTrackStore.h"
#include "cvnBenchRatios.h"
#include "cvnSkinStyles.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWaypoints = 10000;
constexpr int kTracks = 50;
constexpr int kTrackPoints = 10000;
// The layers' draw level in the provider's table (saved tracks and waypoints alike).
constexpr int32_t kLayerLevel = 13;
constexpr uint16_t kWaypointSymbol = 3;
// The store's symbol of a cluster record when no lookup names it otherwise.
constexpr uint16_t kClusterSymbol = 1;
constexpr uint16_t kFirstTrackColour = 5;
constexpr int kTrackColours = 4;

using cvnBenchTown::kEast;
using cvnBenchTown::kNorth;

using townviewtest::OneLevel;

// A point symbol: a square of one colour in a dark frame, drawn centred.
struct Icon {
    Icon(uint16_t colour, int side) : pixels(static_cast<size_t>(side * side), colour)
    {
        for (int i = 0; i < side; ++i) {
            pixels[static_cast<size_t>(i)] = pixels[static_cast<size_t>((side - 1) * side + i)] = 0;
            pixels[static_cast<size_t>(i * side)] = pixels[static_cast<size_t>(i * side + side - 1)] = 0;
        }
        image.width = image.height = static_cast<uint16_t>(side);
        image.pixels = pixels.data();
        symbol.style.kind = 2;
        symbol.style.painterType = 1;
        symbol.style.image = &image;
    }
    std::vector<uint16_t> pixels;
    MapImage image;
    OneLevel<cvnSkin::SymbolStyle1> symbol;
};

// The user-data skin: the waypoint symbol, the symbol of a dense cell's cluster record, and a
// line style for each track colour.
class StoreLayerSkin final : public ISkinCache {
public:
    StoreLayerSkin()
    {
        for (int i = 0; i < kTrackColours; ++i) {
            cvnSkin::LineStyle3& line = m_lines[static_cast<size_t>(i)].style;
            line.painterType = 3;
            line.colour = 0x001F + 0x0400 * static_cast<uint32_t>(i);
            line.useStyleColour = 1;
        }
    }
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return false; }
    bool Fill(const std::u16string&, IFontEngine*) override { return false; }
    const SkinImageRecord* FindImage(int, int, int, int) const override { return nullptr; }
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        if (category == kPointSymbolCategory && identifier == kWaypointSymbol)
            return &m_waypoint.symbol.variants;
        if (category == kPointSymbolCategory && identifier == kClusterSymbol)
            return &m_cluster.symbol.variants;
        const int line = identifier - kFirstTrackColour;
        if (category == kLineStyleCategory && line >= 0 && line < kTrackColours)
            return &m_lines[static_cast<size_t>(line)].variants;
        return nullptr;
    }

private:
    Icon m_waypoint{0xF800, 9};
    Icon m_cluster{0xFFE0, 13};
    std::array<OneLevel<cvnSkin::LineStyle3>, kTrackColours> m_lines;
};

// What the renderer hands an overlay item in a frame, caught by an item that draws nothing.
class FrameProbe final : public MapDrawStyledItem {
public:
    FrameProbe() : MapDrawStyledItem(kGeographic) {}
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override
    {
        std::copy(area, area + 4, this->area.begin());
        this->zoomLevel = zoomLevel;
        if (home != nullptr)
            std::copy(home, home + 6, this->home.begin());
        prepared = true;
        return 0;
    }
    int32_t Next(OverlayPart*) override { return 0; }
    void Finish() override {}

    std::array<double, 4> area{};
    int32_t zoomLevel = 0;
    std::array<int32_t, 6> home{};
    bool prepared = false;
};

// The town below a temporary folder with the demo day skin beside it, a provider over the whole
// town, and the user store in the same device root with the two layers over it.
class Frame {
public:
    Frame()
    {
        if (m_town.Provider() == nullptr || !ProbeFrame() || !WriteStore())
            return;
        m_waypoints = std::make_unique<cvnMdWayPointUserData>(WaypointSources());
        m_tracks = std::make_unique<SavedTracksUserData>(TrackLayerServices{&m_town.Store(), nullptr, &m_skin});
        // Warm: the track colours' styles cached, the store's blocks read once.
        int64_t vertices = 0;
        const int64_t waypoints = Pull(*m_waypoints, m_pointPart, nullptr);
        const int64_t tracks = Pull(*m_tracks, m_linePart, &vertices);
        // Each layer must show in the frame, or its Draw measures nothing of it.
        const std::vector<uint16_t> town = FramePixels(nullptr);
        const int64_t waypointPixels = Differing(town, FramePixels(m_waypoints.get()));
        const int64_t trackPixels = Differing(town, FramePixels(m_tracks.get()));
        std::printf("frame at zoom level %d, area %.5f %.5f %.5f %.5f: %lld waypoint records (%lld pixels drawn), "
                    "%lld track records of %lld vertices (%lld pixels drawn)\n",
                    m_probe.zoomLevel, m_probe.area[0], m_probe.area[1], m_probe.area[2], m_probe.area[3],
                    static_cast<long long>(waypoints), static_cast<long long>(waypointPixels),
                    static_cast<long long>(tracks), static_cast<long long>(vertices),
                    static_cast<long long>(trackPixels));
        m_ready = waypoints > 0 && tracks > 0 && waypointPixels > 0 && trackPixels > 0;
    }
    ~Frame()
    {
        m_waypoints.reset();
        m_tracks.reset();
    }

    bool Ready() const { return m_ready; }
    MapDrawInterface& Draw() { return *m_town.Provider()->MapDraw(); }
    cvnMdWayPointUserData& Waypoints() { return *m_waypoints; }
    SavedTracksUserData& Tracks() { return *m_tracks; }
    OverlayPartA& PointPart() { return m_pointPart; }
    OverlayPartC& LinePart() { return m_linePart; }

    // One pass as the renderer walks an item: its part record reset and cleared, every record's
    // points read, Finish. The records; the vertices of line records to *vertices. The frame's
    // area and home record, at its zoom level unless another is given.
    int64_t Pull(MapDrawKindItem& item, OverlayPart& part, int64_t* vertices, int32_t zoomLevel = -1)
    {
        const int32_t level = zoomLevel >= 0 ? zoomLevel : m_probe.zoomLevel;
        if (item.Prepare(m_probe.area.data(), level, m_probe.home.data()) == 0)
            return 0;
        part.Reset(false);
        part.Clear(false);
        int64_t records = 0;
        int64_t points = 0;
        uint64_t sum = 0;
        while (item.Next(&part) != 0) {
            ++records;
            if (item.GetItemKind() == MapDrawKindItem::kPoint) {
                const auto& point = static_cast<const OverlayPartA&>(part);
                sum += static_cast<uint32_t>(point.mapPoint[0]) + static_cast<uint32_t>(point.mapPoint[1]);
            } else {
                const auto& line = static_cast<const OverlayPartC&>(part);
                const auto* words = static_cast<const uint32_t*>(line.points);
                if (words != nullptr && line.count > 0) {
                    sum += words[0] + words[2 * (line.count - 1) + 1];
                    points += line.count;
                }
            }
        }
        item.Finish();
        benchmark::DoNotOptimize(sum);
        if (vertices != nullptr)
            *vertices = points;
        return records;
    }

private:
    // The frame's pixels with item attached (none: the town alone).
    std::vector<uint16_t> FramePixels(MapDrawItem* item)
    {
        MapDrawInterface& draw = Draw();
        if (item != nullptr)
            draw.AddOverlayItem(item, kLayerLevel);
        draw.Invalidate(1);
        EnginePoint offset;
        const Bitmap16* bitmap = draw.Draw(&offset, 1);
        if (item != nullptr)
            draw.RemoveOverlayItem(item, kLayerLevel);
        if (bitmap == nullptr || bitmap->pixels == nullptr)
            return {};
        return std::vector<uint16_t>(bitmap->pixels, bitmap->pixels + size_t{bitmap->width} * bitmap->height);
    }
    static int64_t Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
    {
        if (a.size() != b.size())
            return 0;
        int64_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }

    // The area, level and home record the renderer hands its items in the benchmarks' frame.
    bool ProbeFrame()
    {
        MapDrawInterface& draw = Draw();
        draw.AddOverlayItem(&m_probe, kLayerLevel);
        draw.Invalidate(1);
        EnginePoint offset;
        draw.Draw(&offset, 1);
        draw.RemoveOverlayItem(&m_probe, kLayerLevel);
        return m_probe.prepared;
    }

    // The waypoints scattered over the town and the tracks winding across it from south to
    // north, all marked to be shown, in four colours.
    bool WriteStore()
    {
        if (!m_town.OpenStore(2 * kWaypoints, kTracks + 10))
            return false;
        UGDS& engine = *m_town.Store().Engine();
        std::mt19937 random(5);
        std::uniform_real_distribution<double> lat(town::kSouth, kNorth), lon(town::kWest, kEast);
        std::vector<std::array<double, 2>> at(kWaypoints);
        for (auto& a : at) {
            a[0] = lon(random);
            a[1] = lat(random);
        }
        if (!m_town.IndexWaypoints(at, kWaypointSymbol))
            return false;
        UgdsStorePoint_t p;
        std::vector<TrackPoint> points(kTrackPoints);
        const double width = kEast - town::kWest;
        const double height = kNorth - town::kSouth;
        for (int i = 0; i < kTracks; ++i) {
            const double phase = 2 * M_PI * i / kTracks;
            for (int k = 0; k < kTrackPoints; ++k) {
                const double t = static_cast<double>(k) / kTrackPoints;
                TrackPoint& point = points[static_cast<size_t>(k)];
                point.lon = UgdsApi::LonToStoreUnits(p, town::kWest + width * (0.5 + 0.45 * std::sin(6 * M_PI * t + phase)));
                point.lat = UgdsApi::LatToStoreUnits(p, town::kSouth + height * (0.05 + 0.9 * t));
                point.time = 1000000000u + static_cast<uint32_t>(k);
                point.flags = 0;
            }
            UgdsTrackSession session(engine);
            const uint32_t id = TRKI_NewTrackID(engine);
            TrackHeader h;
            h.flags = TrackHeaderFlags::kShown;
            h.sym[0] = h.sym[1] = static_cast<uint16_t>(kFirstTrackColour + i % kTrackColours);
            if (id == 0 || TRKI_UpdateBin(engine, h, points.data(), kTrackPoints) != 1 ||
                TRKI_WriteHeader(engine, id, h, false) != 1)
                return false;
            session.End();
        }
        return true;
    }

    cvnMdWayPointSources WaypointSources()
    {
        cvnMdWayPointSources sources;
        sources.store = &m_town.Store();
        sources.pointSymbols = &m_pointSymbols;
        sources.userDataSkin = &m_skin;
        sources.storeSkin = [] { return nullptr; };
        return sources;
    }

    cvnBenchTown::Town m_town{"cvnMapStoreLayersBench"};
    FrameProbe m_probe;
    StoreLayerSkin m_skin;
    std::vector<cvnMdPointSymbol> m_pointSymbols = {{"CLUSTER", kClusterSymbol}, {"WAYPOINT", kWaypointSymbol}};
    std::unique_ptr<cvnMdWayPointUserData> m_waypoints;
    std::unique_ptr<SavedTracksUserData> m_tracks;
    OverlayPartA m_pointPart;
    OverlayPartC m_linePart;
    bool m_ready = false;
};

Frame& TheFrame()
{
    static Frame frame;
    return frame;
}

Frame* ReadyFrame(benchmark::State& state)
{
    Frame& frame = TheFrame();
    if (!frame.Ready()) {
        state.SkipWithError("the town, its skin or the store did not load");
        return nullptr;
    }
    return &frame;
}

// The frame's Draw with item attached at the layers' level (none: the town alone).
void DrawFrame(benchmark::State& state, MapDrawItem* item)
{
    Frame* frame = ReadyFrame(state);
    if (frame == nullptr)
        return;
    MapDrawInterface& draw = frame->Draw();
    if (item != nullptr)
        draw.AddOverlayItem(item, kLayerLevel);
    for (auto _ : state) {
        draw.Invalidate(1);
        EnginePoint offset;
        benchmark::DoNotOptimize(draw.Draw(&offset, 1));
    }
    if (item != nullptr)
        draw.RemoveOverlayItem(item, kLayerLevel);
}

void BM_DrawTown(benchmark::State& state) { DrawFrame(state, nullptr); }

void BM_DrawWithWaypoints(benchmark::State& state)
{
    Frame* frame = ReadyFrame(state);
    DrawFrame(state, frame != nullptr ? &frame->Waypoints() : nullptr);
}

void BM_DrawWithTracks(benchmark::State& state)
{
    Frame* frame = ReadyFrame(state);
    DrawFrame(state, frame != nullptr ? &frame->Tracks() : nullptr);
}

// passes passes of item per iteration at zoomLevel (-1: the frame's), with the records of a
// pass and their time each, and for lines the vertices and their time each.
void PullPasses(benchmark::State& state, MapDrawKindItem* item, OverlayPart* part, int32_t zoomLevel, int passes = 1)
{
    Frame* frame = ReadyFrame(state);
    if (frame == nullptr || item == nullptr || part == nullptr)
        return;
    const bool lines = item->GetItemKind() == MapDrawKindItem::kStyled;
    int64_t records = 0;
    int64_t vertices = 0;
    for (auto _ : state) {
        for (int i = 0; i < passes; ++i)
            records = frame->Pull(*item, *part, lines ? &vertices : nullptr, zoomLevel);
    }
    auto each = [passes](int64_t n) {
        return benchmark::Counter(static_cast<double>(n) * passes,
                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    };
    state.counters["records"] = static_cast<double>(records);
    state.counters["per_record"] = each(records);
    if (lines) {
        state.counters["vertices"] = static_cast<double>(vertices);
        state.counters["per_vertex"] = each(vertices);
    }
}

// A hundred passes: one is too short beside a frame for the printed ratio.
void BM_PullWaypoints100(benchmark::State& state)
{
    Frame* frame = ReadyFrame(state);
    PullPasses(state, frame != nullptr ? &frame->Waypoints() : nullptr,
               frame != nullptr ? &frame->PointPart() : nullptr, -1, 100);
}

void BM_PullTracks(benchmark::State& state)
{
    Frame* frame = ReadyFrame(state);
    PullPasses(state, frame != nullptr ? &frame->Tracks() : nullptr, frame != nullptr ? &frame->LinePart() : nullptr, -1);
}

// The frame's area at level 0, whose scale clusters no cell and reads the tracks' full detail:
// every waypoint and every stored point its own record's, the layers' cost of a record that
// the store does not thin.
void BM_PullEveryWaypoint(benchmark::State& state)
{
    Frame* frame = ReadyFrame(state);
    PullPasses(state, frame != nullptr ? &frame->Waypoints() : nullptr, frame != nullptr ? &frame->PointPart() : nullptr,
             0);
}

void BM_PullEveryTrackPoint(benchmark::State& state)
{
    Frame* frame = ReadyFrame(state);
    PullPasses(state, frame != nullptr ? &frame->Tracks() : nullptr, frame != nullptr ? &frame->LinePart() : nullptr, 0);
}

BENCHMARK(BM_DrawTown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawWithWaypoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PullWaypoints100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PullEveryWaypoint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawWithTracks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PullTracks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PullEveryTrackPoint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"10,000 waypoints, 100 passes / the frame's Draw with them", "BM_PullWaypoints100", "BM_DrawWithWaypoints"},
         {"10,000 waypoints, Draw with them / Draw without", "BM_DrawWithWaypoints", "BM_DrawTown"},
         {"50 tracks x 10,000 points, one pass / the frame's Draw with them", "BM_PullTracks", "BM_DrawWithTracks"},
         {"50 tracks x 10,000 points, Draw with them / Draw without", "BM_DrawWithTracks", "BM_DrawTown"},
         {"every waypoint its own record, one pass / the frame's Draw with them", "BM_PullEveryWaypoint",
          "BM_DrawWithWaypoints"},
         {"every track point read, one pass / the frame's Draw with them", "BM_PullEveryTrackPoint",
          "BM_DrawWithTracks"}});
}
