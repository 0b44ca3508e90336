// What the user layer tests share: the user symbol tables and user-data skins as the store and
// the resource manager answer them (a skin compiled from a written file, or a stub to build one
// on), a route as the route manager hands it out and one written into the store, the renderer's
// position words, one pass through the drawer, values handed over as the consumer base does,
// one-style symbols and screen rings for the areas, an alarm, and the settings bus with its
// producers.
#pragma once

#include "IMapRenderer.h"
#include "MapImage.h"
#include "MapSymbolSet.h"
#include "MapRouteLayers.h"
#include "MapServiceLinks.h"
#include "MapUserLayerItems.h"
#include "SettingsItems.h"
#include "TownMapSet.h"
#include "TownSymbols.h"
#include "UGDS.h"
#include "UgdsRouteStore.h"
#include "UgdsTrackStore.h"
#include "cvnAlarmEvent.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnSkinStyles.h"
#include "cvnSkinSymbols.h"
#include "cvnSkinWriter.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace userlayertest {

// A store link that deletes nothing, has no pictures and names no symbol (the base's answer).
class StoreLinkStub : public IUserDataStoreLink {
public:
    int DeleteObjects(uint32_t, const uint32_t*, uint32_t) override { return 0; }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return {}; }
};

// The user symbol tables as the user-data store answers them: (table, name) to identifier.
class SymbolTables final : public StoreLinkStub {
public:
    uint16_t FindSymbolByName(int table, const QByteArray& name) override
    {
        const auto found = ids.find({table, name});
        return found != ids.end() ? found->second : 0;
    }
    std::map<std::pair<int, QByteArray>, uint16_t> ids;
};

// A skin that holds no images and fills from nothing; a double says which styles it has.
class SkinStub : public ISkinCache {
public:
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return false; }
    bool Fill(const std::u16string&, IFontEngine*) override { return false; }
    const SkinImageRecord* FindImage(int, int, int, int) const override { return nullptr; }
};

// A symbol of one colour and one style of painter type 1 (five zero words) at every level: what
// the drawer's line painter 1 and the point readers draw with.
inline cvnSkinWriter::Node PlainSymbol(int32_t number, int32_t colour)
{
    namespace W = cvnSkinWriter;
    W::Node style = W::Style(1, 0);
    style.Int32(0).Int32(0).Int32(0).Int32(0).Int32(0);
    return W::Symbol(number, {0}, W::List({W::Colour(colour)}), W::List({style}), W::List({}));
}

// A user-data skin file with these symbols in their categories; the other categories empty.
inline cvnSkinWriter::Node SkinRoot(const std::vector<std::pair<int, std::vector<cvnSkinWriter::Node>>>& symbols)
{
    namespace W = cvnSkinWriter;
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories)
        category = W::EmptyCategory();
    for (const auto& [category, list] : symbols)
        categories[static_cast<size_t>(category)] = W::Category(category, W::List({}), W::List(list));
    return W::Skin(12, 1, W::List({W::Colour(1)}), categories);
}

// A skin of point symbols, each in its own number as colour.
inline cvnSkinWriter::Node PointSkinRoot(const std::vector<int32_t>& numbers)
{
    std::vector<cvnSkinWriter::Node> symbols;
    for (const int32_t number : numbers)
        symbols.push_back(PlainSymbol(number, number));
    return SkinRoot({{kPointSymbolCategory, symbols}});
}

// A user-data skin compiled from a written file, looked up by (category, symbol); it counts the
// lookups asked of it as a skin.
class CompiledSkin final : public SkinStub {
public:
    explicit CompiledSkin(const cvnSkinWriter::Node& root)
        : bytes_(cvnSkinWriter::Bytes(root)), data_(bytes_.begin(), bytes_.end())
    {
        compiled = document_.Attach(data_.data(), data_.size()) && symbols_.Compile(document_, {});
    }
    // The document reads the bytes in place.
    CompiledSkin(const CompiledSkin&) = delete;
    CompiledSkin& operator=(const CompiledSkin&) = delete;

    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        ++lookups[{category, identifier}];
        return symbols_.FindSymbol(category, identifier);
    }
    // The same, not counted.
    const SymbolVariants* Symbol(int category, int identifier) const
    {
        return symbols_.FindSymbol(category, identifier);
    }
    // The symbol's level table; null when the skin lacks it.
    const cvnSkin::StyleRecord* const* Levels(int category, int identifier) const
    {
        const SymbolVariants* styles = Symbol(category, identifier);
        return styles != nullptr ? styles->levels : nullptr;
    }

    bool compiled = false;
    mutable std::map<std::pair<int, int>, int> lookups;

private:
    std::string bytes_;
    std::vector<uint8_t> data_;
    cvnSkin::cvnSkinDocument document_;
    cvnSkin::cvnSkinSymbols symbols_;
};

// A route as the route manager would hand it out. Only a go-to (kind 0) has a destination.
class TestRoute final : public IMapViewRoute, public IMapRouteLayerSource {
public:
    int Kind() const override { return kind; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override { return points; }
    bool StartPosition(double& longitude, double& latitude) const override
    {
        longitude = startLon;
        latitude = startLat;
        return hasStart;
    }
    bool Destination(double& longitude, double& latitude) const override
    {
        longitude = destLon;
        latitude = destLat;
        return hasDestination && kind == 0;
    }
    bool SavedData(uint32_t& id, bool& memoryOnly) const override
    {
        id = storeId;
        memoryOnly = inMemory;
        return hasData;
    }

    int kind = 1;
    bool hasStart = true;
    double startLon = 8.0, startLat = 47.0;
    bool hasDestination = false;
    double destLon = 0.0, destLat = 0.0;
    bool hasData = true;
    uint32_t storeId = 0;
    bool inMemory = false;
    std::vector<StorePoint> points;
};

// A user route of these points written into the store, shown on the map or not; its id in `id`.
inline void WriteRoute(UGDS& engine, const std::vector<IMapViewRoute::StorePoint>& points, bool shown, uint32_t& id)
{
    UgdsTrackSession session(engine);
    ASSERT_TRUE(session.Ok());
    id = RTEI_NewRouteID(engine);
    ASSERT_NE(id, 0u);
    std::vector<RoutePoint> records;
    for (const IMapViewRoute::StorePoint& p : points) {
        RoutePoint r;
        r.lon = p.x;
        r.lat = p.y;
        records.push_back(r);
    }
    RouteHeader header;
    header.flags = shown ? RouteHeaderFlags::kShown : 0;
    ASSERT_EQ(RTEI_BuildHeader(engine, header, records.data(), static_cast<uint32_t>(records.size())), 1);
    ASSERT_EQ(RTEI_WriteHeader(engine, id, header), 1);
    ASSERT_EQ(session.End(), 1);
}

// The renderer's position words: latitude, longitude and a third value, as doubles.
struct Home {
    Home(double longitude, double latitude)
    {
        const double record[3] = {latitude, longitude, 0.0};
        std::memcpy(words, record, sizeof record);
    }
    int32_t words[6] = {};
};

// One pass as the drawer runs it over the area at the zoom level, each record read into the
// part of the item's kind and seen by each(protocol, part) before the next is read. False when
// the item declines the pass.
template <class TDrawer, class TItem, class TEach>
bool PullThroughDrawer(TDrawer& drawer, TItem& item, const double* area, int32_t zoomLevel, TEach&& each)
{
    const auto& protocol = drawer.ItemProtocol(item.GetItemKind());
    auto& part = *protocol.part;
    if (item.Prepare(area, zoomLevel, drawer.homePosition.data()) == 0)
        return false;
    part.Reset(false);
    part.Clear(false);
    while (item.Next(&part) != 0)
        each(protocol, part);
    item.Finish();
    return true;
}

// A value as the consumer base hands it over: into the item's data object, then the slot.
template <class TConsumer, class TRecord>
void DeliverTo(TConsumer& consumer, uint32_t id, const TRecord& record, int index = 0)
{
    auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(consumer.FindData(id, -1));
    ASSERT_NE(item, nullptr) << std::hex << id;
    ASSERT_EQ(item->Lock(), 0);
    item->SetRecord(record);
    item->Unlock();
    consumer.OnDataArrived(static_cast<int>(id), index);
}

using townviewtest::FillArea;
using townviewtest::OneLevel;

// A square icon of one colour, drawn centred; framed, its edge is black.
struct Icon {
    Icon(uint16_t colour, int32_t side, bool framed = true) : pixels(static_cast<size_t>(side * side), colour)
    {
        for (int32_t i = 0; framed && i < side; ++i) {
            pixels[static_cast<size_t>(i)] = pixels[static_cast<size_t>((side - 1) * side + i)] = 0;
            pixels[static_cast<size_t>(i * side)] = pixels[static_cast<size_t>(i * side + side - 1)] = 0;
        }
        image.width = image.height = static_cast<uint16_t>(side);
        image.pixels = pixels.data();
        symbol.style.kind = 2;
        symbol.style.painterType = 1;
        symbol.style.image = &image;
    }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;

    std::vector<uint16_t> pixels;
    MapImage image;
    OneLevel<cvnSkin::SymbolStyle1> symbol;
};

// The town in muted colours, so that whatever a picture test draws over it stands out.
struct MutedTown {
    static constexpr uint16_t kArea = 0xDEFB;
    static constexpr uint16_t kSea = 0xAEDF;
    static constexpr uint16_t kLine = 0x8410;
    static constexpr uint16_t kIcon = 0x4208;
    static constexpr int32_t kIconSide = 4;

    // The town's points in a square of their colour, in a black frame if framed.
    explicit MutedTown(bool framedIcon) : icon(kIcon, kIconSide, framedIcon) {}
    MutedTown(const MutedTown&) = delete;
    MutedTown& operator=(const MutedTown&) = delete;

    // Every class of the scene a symbol of its kind.
    void Dress(MapDrawInterface& draw, const town::Scene& scene) { plain.Dress(draw, scene, &icon.symbol.variants); }

    townviewtest::PlainTownSymbols plain{kArea, kSea, kLine};
    Icon icon;
};

// The provider's frame as the device shows it, in RGB565.
template <class TProvider>
QImage Frame(TProvider& provider)
{
    provider.UpdateScreen();
    return provider.Render(QRect(0, 0, 240, 320)).toImage().convertToFormat(QImage::Format_RGB16);
}

// How many pixels of an RGB565 image are of a colour.
inline int32_t CountOf(const QImage& image, uint16_t colour)
{
    int32_t count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += row[x] == colour ? 1 : 0;
    }
    return count;
}

// Saves the frame into the build tree under its name and compares it with the picture stored
// under that name; fewer than 0.5% of the pixels may differ.
inline void ComparedWithStored(const QImage& shown, const char* name)
{
    shown.save(QStringLiteral(MAP_VIEW_PICTURE_DIR "/") + QLatin1String(name));
    const QImage stored =
        QImage(QStringLiteral(MAP_VIEW_REFERENCE_DIR "/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB16);
    ASSERT_EQ(stored.size(), shown.size()) << name << " is stored in the test data";
    int32_t differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != stored.pixel(x, y) ? 1 : 0;
    EXPECT_LT(differing, shown.width() * shown.height() / 200) << name;
}

// The closed ring of a screen rectangle in the renderer's degrees, longitude and latitude.
template <class TDraw>
std::vector<double> ScreenRing(TDraw& draw, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    std::vector<double> ring;
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}) {
        double lonLat[2];
        draw.ScreenToGeo(lonLat, x, y);
        ring.push_back(lonLat[0]);
        ring.push_back(lonLat[1]);
    }
    return ring;
}

// An alarm of a type over the map feature (a, b, c).
inline cvnAlarmEvent_t Alarm(int32_t type, int32_t a, int32_t b, int32_t c)
{
    cvnAlarmEvent_t event;
    event.type = type;
    event.featureId[0] = a;
    event.featureId[1] = b;
    event.featureId[2] = c;
    return event;
}

// A bus manager with nothing of a platform to start or stop.
class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// The bus of one test: the table owns the producers registered with it and lets them go at
// the end, whatever happens in the test.
struct Bus {
    TestManager manager;
    ~Bus() { manager.Shutdown(); }
};

// A producer holding one item, changed and published from any thread.
template <class TRecord>
class OneItemProducer : public cvnBCComponent {
public:
    OneItemProducer(uint32_t id, const TRecord& record) : item(id, true)
    {
        item.Record() = record;
        SetDataObject(id, &item);
    }
    cvnData* GetDataObject(uint32_t id) override { return id == item.GetDataID() ? &item : nullptr; }
    void Change(const TRecord& record)
    {
        item.Lock();
        item.Record() = record;
        item.Unlock();
        Publish(item.GetDataID());
    }
    cvnCDataItem<TRecord> item;
};

// A settings store holding the settings it is given, each its own item.
class SettingsStore : public cvnBCComponent {
public:
    void Hold(uint32_t id, const cvnCSettingValue& value)
    {
        auto& item = items[id];
        if (item == nullptr)
            item = std::make_unique<SettingItem>(id, true);
        item->Lock();
        item->SetRecord(value);
        item->Unlock();
        SetDataObject(id, item.get());
    }
    cvnData* GetDataObject(uint32_t id) override
    {
        const auto found = items.find(id);
        return found != items.end() ? found->second.get() : nullptr;
    }
    std::map<uint32_t, std::unique_ptr<SettingItem>> items;
};

}  // namespace userlayertest
