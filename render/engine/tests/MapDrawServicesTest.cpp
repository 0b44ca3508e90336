// The engine as the product builds it: the facade opened on a real map view with the production
// services, so every frame runs through the real map view drawer into the engine's canvas.
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapListNode.h"
#include "CScaleTable.h"
#include "DrawStepHook.h"
#include "DualCanvas.h"
#include "ElevationLayer.h"
#include "ElevationRampStyle.h"
#include "EnginePoolTest.h"
#include "MapDrawInterface.h"
#include "MapDrawServices.h"
#include "MapServiceView.h"
#include "ObjectMapRecords.h"
#include "PickResults.h"
#include "RasterTileCache.h"
#include "cvnSkinStyles.h"
#include "cvnSkinSymbols.h"
#include "cvnSkinWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr int32_t kBackgroundTop = 262;
constexpr int32_t kBackgroundBottom = 263;
constexpr double kGroundFactor = 100000.0;  // a pixel is scale / 1e5 degrees

class StateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, kWidth, kHeight}; }
    MapPoint Centre() const override { return {8.0, -47.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {7.0, 9.0, -48.0, -46.0}; }
    void ZoomAboutCentre(double) override {}
};

class Hook final : public DrawStepHook {
public:
    int32_t AcceptStep(int32_t, int32_t) override { return 1; }
    int32_t OnFrame(int32_t, int32_t, const uint8_t*, const int32_t*) override
    {
        ++frames;
        return 0;
    }
    int32_t CheckFrame(const FrameRect&) override
    {
        ++checks;
        return 0;
    }
    int32_t GroupRoadLayers() override { return 0; }
    int32_t frames = 0;
    int32_t checks = 0;
};

// A point item of one record at a view-plane point, recording what it was prepared with.
class OnePointItem final : public MapDrawPointItem {
public:
    OnePointItem(double x, double y, int32_t id) : MapDrawPointItem(kProjected, 0), m_x(x), m_y(y), m_id(id) {}
    // The symbol the record is drawn with; none draws nothing.
    const SymbolVariants* symbol = nullptr;
    int32_t Prepare(const double[4], int32_t, const int32_t home[6]) override
    {
        ++prepared;
        homeWords.assign(home, home + 6);
        m_done = false;
        return 1;
    }
    void Finish() override {}
    int32_t Next(OverlayPart* part) override
    {
        if (m_done)
            return 0;
        auto& record = static_cast<OverlayPartA&>(*part);
        record.point[0] = m_x;
        record.point[1] = m_y;
        record.id = m_id;
        if (symbol != nullptr)
            record.styles = *symbol;
        m_done = true;
        return 1;
    }
    int32_t prepared = 0;
    std::vector<int32_t> homeWords;

private:
    double m_x, m_y;
    int32_t m_id;
    bool m_done = false;
};

// An area item of one record: a closed ring of view-plane points in one area style.
class OneAreaItem final : public MapDrawAreaItem {
public:
    OneAreaItem(std::vector<double> ring, const cvnSkin::StyleRecord* style)
        : MapDrawAreaItem(kProjected), m_ring(std::move(ring)), m_style(style)
    {
    }
    int32_t Prepare(const double[4], int32_t, const int32_t[6]) override
    {
        m_done = false;
        return 1;
    }
    void Finish() override {}
    int32_t Next(OverlayPart* part) override
    {
        if (m_done)
            return 0;
        auto& record = static_cast<OverlayPartD&>(*part);
        record.points = m_ring.data();
        record.count = static_cast<int32_t>(m_ring.size() / 2);
        record.styles = SymbolVariants{&m_style, 1};
        m_done = true;
        return 1;
    }

private:
    std::vector<double> m_ring;
    const cvnSkin::StyleRecord* m_style;
    bool m_done = false;
};

// RGB565 to an 8-bit RGB PNG, stored uncompressed-filtered through zlib.
void AppendChunk(std::string* out, const char type[4], const std::string& data)
{
    const auto be32 = [out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out->push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    be32(static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out->append(body);
    be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The rows as the PNG holds them: each a filter byte 0, then red, green, blue.
std::string PngRows(const uint16_t* pixels, int32_t width, int32_t height)
{
    std::string raw;
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t p = pixels[y * width + x];
            raw.push_back(static_cast<char>(((p >> 11) & 0x1F) * 255 / 31));
            raw.push_back(static_cast<char>(((p >> 5) & 0x3F) * 255 / 63));
            raw.push_back(static_cast<char>((p & 0x1F) * 255 / 31));
        }
    }
    return raw;
}

// The rows of a PNG that WritePng wrote; empty when it is not one of its size.
std::string ReadPngRows(const std::string& path, int32_t width, int32_t height)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    std::string png;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        png.append(buffer, n);
    std::fclose(file);
    const auto be32 = [&png](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    std::string packed;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = be32(at);
        if (length > png.size() - at - 12)
            return {};
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR" && (length < 8 || be32(at + 8) != static_cast<uint32_t>(width) ||
                               be32(at + 12) != static_cast<uint32_t>(height)))
            return {};
        if (type == "IDAT")
            packed += png.substr(at + 8, length);
        at += 12 + length;
    }
    std::string raw(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)), '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return {};
    return raw;
}

bool WritePng(const std::string& path, const uint16_t* pixels, int32_t width, int32_t height)
{
    const std::string raw = PngRows(pixels, width, height);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>((v >> shift) & 0xFF));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(&png, "IHDR", header);
    AppendChunk(&png, "IDAT", packed);
    AppendChunk(&png, "IEND", "");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

class MapDrawServicesTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        savedColours_ = {MapSymbolSet::GetMapColor(kBackgroundTop), MapSymbolSet::GetMapColor(kBackgroundBottom)};
        state_ = std::make_unique<CLayerState>();
        ASSERT_EQ(state_->Init(records_.data.slotCount), 1);
        state_->Bind(&records_.data, &stateView_, nullptr);
        ASSERT_TRUE(state_->IsReady());
        auto* context = new CMapContext;
        context->session = 1;
        context->values[2] = kGroundFactor;
        CMapListNode::Init(node_, context, nullptr, true);
        set_.map = node_;
        set_.layerState = state_.get();
        set_.mapData = &records_.data;
        opener_ = std::make_unique<MapServiceOpener>(set_, MapViewSources{});

        const PositionRecord position{47.0, 8.0, 0, 0};
        const EngineRect screen{0, 0, kWidth, kHeight};
        facade_ = std::make_unique<MapDrawInterface>(0, screen, screen, nullptr, nullptr, &position, 10, 0, 0u, 1.0,
                                                     1.0, 0.5, MapDrawParts{opener_.get(), &services_, nullptr});
        ASSERT_TRUE(facade_->HasEngine());
        int32_t needed = 0;
        facade_->SetDrawMemory({nullptr, 0}, &needed);
        memory_.assign(static_cast<size_t>(needed), 0);
        ASSERT_TRUE(facade_->SetDrawMemory({memory_.data(), needed}, nullptr));
    }
    void TearDown() override
    {
        facade_.reset();
        delete node_;
        state_.reset();
        CScaleTable::Destroy();
        MapSymbolSet::SetMapColor(kBackgroundTop, savedColours_[0]);
        MapSymbolSet::SetMapColor(kBackgroundBottom, savedColours_[1]);
        EnginePoolTest::TearDown();
    }

    MapServiceDrawer& Adapter() { return dynamic_cast<MapServiceDrawer&>(facade_->Engine()->Drawer()); }
    MapViewDrawer& Drawer() { return Adapter().Drawer(); }
    const Bitmap16& Frame()
    {
        EnginePoint window;
        const Bitmap16* bitmap = facade_->Draw(&window, 1);
        EXPECT_NE(bitmap, nullptr);
        return *bitmap;
    }
    static uint16_t Pixel(const Bitmap16& bitmap, int32_t x, int32_t y) { return bitmap.pixels[y * bitmap.width + x]; }
    static int32_t CountOf(const Bitmap16& bitmap, uint16_t colour)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < bitmap.width * bitmap.height; ++i)
            count += bitmap.pixels[i] == colour ? 1 : 0;
        return count;
    }

    cvnMapTesting::ObjectMapRecords records_;
    StateView stateView_;
    std::unique_ptr<CLayerState> state_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    std::unique_ptr<MapServiceOpener> opener_;
    MapDrawServices services_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<MapDrawInterface> facade_;
    std::array<uint16_t, 2> savedColours_{};
};

TEST_F(MapDrawServicesTest, TheRealDrawerDrawsIntoTheEngineCanvasFromTheEngineView)
{
    MapDrawEngine& engine = *facade_->Engine();
    auto& port = dynamic_cast<MapServiceViewPort&>(*engine.View());
    auto& symbols = dynamic_cast<MapServiceSymbolSet&>(*engine.SymbolSet());
    // Canvas, the map view behind the port and the symbol set reach the drawer as they are.
    EXPECT_EQ(Drawer().Canvas(), static_cast<MapCanvas*>(engine.Canvas()));
    EXPECT_EQ(Drawer().View(), &port.View());
    EXPECT_EQ(Drawer().Symbols(), &symbols.Symbols());
    // The saved background lies in the engine's part of the memory, past the image record.
    EXPECT_TRUE(Drawer().SavedBackgroundInEngineMemory());

    ASSERT_TRUE(facade_->SetMapColor(kBackgroundTop, 0xF800));
    ASSERT_TRUE(facade_->SetMapColor(kBackgroundBottom, 0xF800));
    const Bitmap16& bitmap = Frame();
    EXPECT_EQ(facade_->IsDrawComplete(), 1);
    EXPECT_EQ(CountOf(bitmap, 0xF800), kWidth * kHeight);
    EXPECT_EQ(Drawer().DisplayStepCount(), 0u);
    EXPECT_EQ(Drawer().Symbols()->GetLevel(), facade_->GetZoomLevel());
    EXPECT_EQ(Adapter().SymbolLevel(), facade_->GetZoomLevel());
    EXPECT_EQ(Adapter().HomePosition().latitude, 47.0);

    // The drawn bounds are the visible area of the frame the drawer built over the view.
    double view[4];
    double drawn[4];
    facade_->GetViewBounds(view);
    facade_->GetDrawnBounds(drawn);
    const double pixel = engine.Scale() / kGroundFactor;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(drawn[i], view[i], 2 * pixel) << i;
    EXPECT_GT(drawn[0], drawn[2]);
    EXPECT_LT(drawn[1], drawn[3]);
}

TEST_F(MapDrawServicesTest, TheBackgroundGradientRunsDownTheFrameAndItsSwitchTurnsItOff)
{
    const uint16_t top = 0x001F;
    const uint16_t bottom = 0x07E0;
    ASSERT_TRUE(facade_->SetMapColor(kBackgroundTop, top));
    ASSERT_TRUE(facade_->SetMapColor(kBackgroundBottom, bottom));
    const Bitmap16& bitmap = Frame();
    EXPECT_EQ(Pixel(bitmap, 0, 0), top);
    EXPECT_EQ(Pixel(bitmap, kWidth - 1, kHeight - 1), bottom);
    // Dithered downwards: over bands of 32 rows the blue falls and the green rises.
    double lastBlue = 1e9;
    double lastGreen = -1.0;
    for (int32_t band = 0; band < kHeight / 32; ++band) {
        double blue = 0.0;
        double green = 0.0;
        for (int32_t y = band * 32; y < band * 32 + 32; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                blue += Pixel(bitmap, x, y) & 0x1F;
                green += (Pixel(bitmap, x, y) >> 5) & 0x3F;
            }
        EXPECT_LT(blue, lastBlue) << band;
        EXPECT_GT(green, lastGreen) << band;
        lastBlue = blue;
        lastGreen = green;
    }

    // A user area over the middle of the frame is filled over the background, and only there.
    std::vector<double> ring;
    for (const auto& [x, y] : {std::pair{60, 80}, {180, 80}, {180, 240}, {60, 240}, {60, 80}}) {
        double lonLat[2];
        facade_->ScreenToGeo(lonLat, x, y);
        ring.push_back(lonLat[0]);
        ring.push_back(-lonLat[1]);
    }
    cvnSkin::AreaStyle5 style;  // a plain fill
    style.kind = 1;
    style.painterType = 5;
    style.useStyleColour = 1;
    style.colour = 0xF800;
    OneAreaItem area(ring, &style);
    facade_->AddOverlayItem(&area, 14);
    facade_->Invalidate(1);
    const Bitmap16& framed = Frame();
    const std::string path = std::string(CVN_TEST_OUTPUT_DIR) + "/engine_frame.png";
    EXPECT_TRUE(WritePng(path, framed.pixels, framed.width, framed.height)) << path;
    // The whole frame as the stored picture has it.
    const std::string stored = std::string(CVN_TEST_DATA_DIR) + "/engine_frame.png";
    EXPECT_TRUE(ReadPngRows(stored, kWidth, kHeight) == PngRows(framed.pixels, kWidth, kHeight))
        << "the frame differs from " << stored << "; this run's is " << path;
    EXPECT_EQ(Pixel(framed, 120, 160), 0xF800);
    EXPECT_EQ(Pixel(framed, 62, 82), 0xF800);
    EXPECT_EQ(Pixel(framed, 0, 0), top);
    EXPECT_NE(Pixel(framed, 40, 160), 0xF800);
    EXPECT_NE(Pixel(framed, 120, 260), 0xF800);
    EXPECT_EQ(CountOf(framed, 0xF800), 120 * 160);
    facade_->RemoveOverlayItem(&area, 14);

    // The seventh view switch is the drawer's background flag: off, the frame leaves the
    // bitmap as it was.
    facade_->SetViewOption(6, 0);
    std::fill(bitmap.pixels, bitmap.pixels + kWidth * kHeight, uint16_t{0x1234});
    facade_->Invalidate(1);
    const Bitmap16& unfilled = Frame();
    EXPECT_EQ(Drawer().backgroundFlag, 0);
    EXPECT_EQ(CountOf(unfilled, 0x1234), kWidth * kHeight);
}

TEST_F(MapDrawServicesTest, FacadeSettingsReachTheDrawer)
{
    facade_->SetViewOption(4, 0);
    facade_->SetQueryMode(5);
    facade_->SetElevationMode(3);
    Hook hook;
    facade_->SetDrawCallback(&hook);
    // Layer classification writes the drawer's line option and topography-after-base bytes.
    facade_->ClassifyLayers(2, 0);
    facade_->ClassifyLayers(3, 7);
    Frame();
    MapViewDrawer& drawer = Drawer();
    EXPECT_EQ(drawer.displayFlags[4], 0);
    EXPECT_EQ(drawer.displayFlags[3], 1);
    EXPECT_EQ(drawer.queryMode, 5);
    EXPECT_EQ(drawer.elevationMode, 3);
    EXPECT_EQ(drawer.hook, &hook);
    EXPECT_EQ(hook.frames, 1);
    EXPECT_GE(hook.checks, 1);
    EXPECT_EQ(drawer.lineOption, 1);
    EXPECT_EQ(drawer.topographyAfterBase, 0);

    facade_->ClassifyLayers(3, 0);
    facade_->SetElevationMode(7);  // not a mode: no elevation layer
    facade_->SetDrawCallback(nullptr);
    facade_->Invalidate(1);
    Frame();
    EXPECT_EQ(drawer.topographyAfterBase, 1);
    EXPECT_EQ(drawer.elevationMode, 0);
    EXPECT_EQ(drawer.hook, nullptr);
    EXPECT_EQ(hook.frames, 1);
}

TEST_F(MapDrawServicesTest, OverlayItemsHighlightsAndPicksReachTheDrawer)
{
    double lonLat[2];
    facade_->ScreenToGeo(lonLat, 120, 160);
    OnePointItem item(lonLat[0], -lonLat[1], 42);
    facade_->AddOverlayItem(&item, 14);
    facade_->AddOverlayItem(&item, 11);  // not an overlay list
    ASSERT_EQ(Drawer().OverlayList(14).size(), 1u);
    EXPECT_EQ(Drawer().OverlayList(14)[0], &item);

    // The frame prepares the item with the engine's home position as six words.
    Frame();
    EXPECT_GE(item.prepared, 1);
    ASSERT_EQ(item.homeWords.size(), 6u);
    double latitude = 0.0;
    double longitude = 0.0;
    std::memcpy(&latitude, item.homeWords.data(), 8);
    std::memcpy(&longitude, item.homeWords.data() + 2, 8);
    EXPECT_EQ(latitude, 47.0);
    EXPECT_EQ(longitude, 8.0);

    std::vector<int32_t> ids;
    EXPECT_EQ(facade_->HitTestItem(&item, 122, 158, 5, &ids), 1);
    EXPECT_EQ(ids, std::vector<int32_t>{42});
    ids.clear();
    EXPECT_EQ(facade_->HitTestItem(&item, 140, 160, 5, &ids), 0);
    EXPECT_TRUE(ids.empty());
    facade_->RemoveOverlayItem(&item, 14);
    EXPECT_TRUE(Drawer().OverlayList(14).empty());

    facade_->AddHighlight(3, 4, 5);
    EXPECT_EQ(Drawer().HighlightCount(), 1u);
    facade_->ClearHighlights();
    EXPECT_EQ(Drawer().HighlightCount(), 0u);

    // The map view's own picker: this map has nothing under the point.
    PickResults results;
    EXPECT_EQ(facade_->PickFeatures({120, 160}, &results, 0), 0);
    EXPECT_TRUE(results.records.empty());
    EXPECT_EQ(facade_->PickFeatures({120, 160}, nullptr, 1), 0);
}

// The overlay point's symbol groups hold the skin's symbols; a skin compiled again and handed
// over frees the old ones, and the next frames must not reach them.
TEST_F(MapDrawServicesTest, ASkinHandedOverTwiceBetweenFramesWithGroupedPoints)
{
    namespace W = cvnSkinWriter;
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories)
        category = W::EmptyCategory();
    W::Node style = W::Style(1, 2);  // a centred point symbol
    style.Int32(5).Int32(0);         // its value and its image
    categories[4] = W::Category(4, W::List({W::Image(0, 8, 8, 0, 16, std::string(128, 'p'))}),
                                W::List({W::Symbol(0, {0}, W::List({W::Colour(1)}), W::List({style}),
                                                   W::List({W::ImageRef(0)}))}));
    const std::string bytes = W::Bytes(W::Skin(12, 1, W::List({W::Colour(0xF800)}), categories));
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    cvnSkin::cvnSkinDocument document;
    ASSERT_TRUE(document.Attach(data.data(), data.size()));
    cvnSkin::cvnSkinSymbols skin;
    ASSERT_TRUE(skin.Compile(document, {}));
    ASSERT_TRUE(skin.HandOver(*facade_));

    double lonLat[2];
    facade_->ScreenToGeo(lonLat, 120, 160);
    OnePointItem points(lonLat[0], -lonLat[1], 9);
    points.symbol = skin.FindSymbol(4, 0);
    ASSERT_NE(points.symbol, nullptr);
    facade_->AddOverlayItem(&points, 14);
    const uint16_t symbolPixel = 0x7070;
    const int32_t before = CountOf(Frame(), symbolPixel);
    EXPECT_EQ(before, 64) << "the symbol's 8 x 8 pixels";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        skin.Release();
        ASSERT_TRUE(skin.Compile(document, {}));
        ASSERT_TRUE(skin.HandOver(*facade_));
        points.symbol = skin.FindSymbol(4, 0);
        std::vector<int32_t> ids;
        EXPECT_EQ(facade_->HitTestItem(&points, 120, 160, 4, &ids), 1);
        facade_->Invalidate(1);
        EXPECT_EQ(CountOf(Frame(), symbolPixel), before);
    }
    facade_->RemoveOverlayItem(&points, 14);
}

// The colour of pixel (0, 0) that a layer tints from a flat tile at elevation 0 (palette entry
// 190), or kUntouched when the layer loads or draws nothing.
constexpr uint16_t kUntouched = 0x1234;
uint16_t TintOfElevationZero(ElevationLayer& layer)
{
    const int32_t elevations[4] = {0, 0, 0, 0};
    const uint8_t shades[4] = {};
    ElevationTile tile;
    tile.columns = 2;
    tile.rows = 2;
    tile.scale = 1;
    tile.elevations = elevations;
    tile.elevationCount = 4;
    tile.shades = shades;
    tile.shadeCount = 4;
    std::array<uint16_t, 4> pixels;
    pixels.fill(kUntouched);
    ElevationTarget target;
    target.pixels = pixels.data();
    target.width = 2;
    target.height = 2;
    target.box = RasterRect{0, 0, 2, 2};
    if (!layer.Load(tile) || !layer.DrawTint(target))
        return kUntouched;
    return pixels[0];
}

constexpr uint16_t kMidGrey = (127 >> 3) << 11 | (127 >> 2) << 5 | (127 >> 3);

// The ramp set through the facade reaches both elevation layers as a palette of its entry for
// the symbol level.
TEST_F(MapDrawServicesTest, AnElevationRampSetThroughTheFacadeBuildsBothLayersPalettes)
{
    const cvnSkin::ElevationRampStyle blackToWhite({{0.0f, 0, 0, 0}, {100.0f, 255, 255, 255}});
    const cvnSkin::StyleRecord* entries[] = {&blackToWhite};
    const ElevationRamp ramp{entries, 1};
    Drawer().SelectZoomLevel(5);
    EXPECT_EQ(facade_->SetElevationRamp(&ramp), nullptr);
    for (int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        ElevationLayer& layer = *Drawer().Elevation(index);
        ASSERT_TRUE(layer.RampReady());
        EXPECT_EQ(layer.PaletteEntry(190), kMidGrey);
        EXPECT_EQ(layer.PaletteEntry(0), 0);
        EXPECT_EQ(TintOfElevationZero(layer), kMidGrey);
    }
    EXPECT_EQ(facade_->SetElevationRamp(nullptr), &ramp);
}

// Whatever leaves the level without a ramp's points takes the palette back: the layers then
// load and tint nothing rather than draw the last ramp's colours.
TEST_F(MapDrawServicesTest, WithoutARampEntryTheElevationLayersAreNotReadyAndTintNothing)
{
    const cvnSkin::ElevationRampStyle blackToWhite({{0.0f, 0, 0, 0}, {100.0f, 255, 255, 255}});
    const cvnSkin::StyleRecord* good[] = {&blackToWhite};
    const ElevationRamp goodRamp{good, 1};
    cvnSkin::LineStyle1 line;
    const cvnSkin::StyleRecord* lineEntry[] = {&line};
    const cvnSkin::ElevationRampStyle noPoints;
    const cvnSkin::StyleRecord* emptyEntry[] = {&noPoints};
    const cvnSkin::StyleRecord* noneEntry[] = {nullptr};
    const ElevationRamp lineRamp{lineEntry, 1};
    const ElevationRamp emptyRamp{emptyEntry, 1};
    const ElevationRamp noEntryRamp{noneEntry, 1};
    const ElevationRamp noLevels{nullptr, 0};
    const struct {
        const char* name;
        const ElevationRamp* ramp;
    } cases[] = {
        {"no ramp", nullptr},
        {"a line style in the ramp", &lineRamp},
        {"a ramp of no points", &emptyRamp},
        {"no record for the level", &noEntryRamp},
        {"no levels", &noLevels},
    };
    Drawer().SelectZoomLevel(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        facade_->SetElevationRamp(&goodRamp);
        ASSERT_TRUE(Drawer().Elevation(0)->RampReady());
        facade_->SetElevationRamp(c.ramp);
        for (int32_t index : {0, 1}) {
            ElevationLayer& layer = *Drawer().Elevation(index);
            EXPECT_FALSE(layer.RampReady()) << index;
            EXPECT_EQ(TintOfElevationZero(layer), kUntouched) << index;
        }
    }
    facade_->SetElevationRamp(nullptr);
}

// The entry is the one for the symbol level when the ramp is set: level 1 takes the first,
// level 3 the last of two.
TEST_F(MapDrawServicesTest, TheElevationPaletteComesFromTheRampEntryOfTheSymbolLevel)
{
    const cvnSkin::ElevationRampStyle grey({{0.0f, 0, 0, 0}, {100.0f, 255, 255, 255}});
    const cvnSkin::ElevationRampStyle red({{0.0f, 255, 0, 0}, {100.0f, 255, 0, 0}});
    const cvnSkin::StyleRecord* entries[] = {&grey, &red};
    const ElevationRamp ramp{entries, 2};
    const struct {
        int32_t level;
        uint16_t colour;
    } cases[] = {{1, kMidGrey}, {3, 0xF800}, {1, kMidGrey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Drawer().SelectZoomLevel(c.level);
        ASSERT_EQ(Drawer().Symbols()->GetLevel(), c.level);
        facade_->SetElevationRamp(&ramp);
        EXPECT_EQ(Drawer().Elevation(0)->PaletteEntry(190), c.colour);
        EXPECT_EQ(Drawer().Elevation(1)->PaletteEntry(190), c.colour);
    }
    facade_->SetElevationRamp(nullptr);
}

TEST_F(MapDrawServicesTest, TheTileCacheTakesWholePagesOfTheBlock)
{
    static std::vector<uint8_t> block(size_t{3} << 17);
    EXPECT_EQ(facade_->SetTileCacheMemory({block.data(), static_cast<int32_t>(block.size())}), 1);
    EXPECT_EQ(RasterTileCache::Instance().PageCount(), 3);
    EXPECT_EQ(facade_->SetTileCacheMemory({block.data(), (1 << 17) - 1}), 0);
    EXPECT_EQ(RasterTileCache::Instance().PageCount(), 0);
    EXPECT_EQ(facade_->SetTileCacheMemory({nullptr, 0}), 0);
}

TEST(MapDrawServices, ASymbolSetBeforeAnyDrawerClassifiesNothing)
{
    MapDrawServices services;
    std::unique_ptr<IMapSymbolSet> symbols = services.CreateSymbolSet(4);
    ASSERT_NE(symbols, nullptr);
    symbols->ClassifyLayers(0, 0);
    symbols->ClassifyLayers(2, 0);
    // A drawer made later shares its option bytes with the next symbol set only.
    std::unique_ptr<IMapViewDrawer> drawer = services.CreateDrawer(nullptr);
    ASSERT_NE(drawer, nullptr);
    auto& adapter = dynamic_cast<MapServiceDrawer&>(*drawer);
    EXPECT_EQ(adapter.Link()->optionBytes[0], 0);
    std::unique_ptr<IMapSymbolSet> second = services.CreateSymbolSet(4);
    second->ClassifyLayers(2, 0);
    EXPECT_EQ(adapter.Link()->optionBytes[0], 1);
    // The symbol set outlives the drawer.
    drawer.reset();
    second->ClassifyLayers(1, 0);
    second->ClassifyLayers(3, 0);
}

}  // namespace
