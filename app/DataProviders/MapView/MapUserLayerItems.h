// What every item the map view puts over the map shares: the item classes of the three kinds
// the map view uses (lines, point symbols, screen-space shapes), the transform of the user
// store's units onto the renderer's map plane, the scale of each zoom level and the lookup
// of a drawing style by symbol name.
//
// The renderer pulls an item on every redraw and hit test: Prepare (false: nothing to draw,
// and neither Next nor Finish follows), then Next until it answers 0, then Finish. Vertex
// arrays handed out in a record stay the item's until its next Next or Finish.
#pragma once

#include "MapDrawItem.h"
#include "MapScaleLevels.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

class ISkinCache;
class IUserDataStoreLink;
class UgdsApi;
struct SymbolVariants;

// A raw vertex word v becomes v x scale + offset on the renderer's map plane, whose y grows
// southwards (minus the latitude).
struct cvnMdStoreTransform {
    double scaleX = 0.0;
    double scaleY = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

// The user store's units: word x = longitude + 180, word y = 90 - latitude, in the store's
// steps, so the plane gets x = longitude and y = -latitude.
cvnMdStoreTransform StoreUnitTransform();

// The map scale of each zoom level; every store search of a pass takes its level's entry.
const std::array<double, kScaleLevelCount>& ZoomLevelScaleTable();
// The entry of a zoom level, the nearest level's outside 0..27.
double ZoomLevelScale(int32_t zoomLevel);

// The position the renderer hands to Prepare, in degrees.
struct cvnMdDrawPosition {
    double latitude = 0.0;
    double longitude = 0.0;
};
cvnMdDrawPosition DrawPositionOf(const int32_t home[6]);

// Symbol tables of the user store and skin categories of the user-data skin.
enum cvnMdSymbolTable : int { kPointSymbolTable = 0, kLineStyleTable = 1, kRoutePointSymbolTable = 5 };
enum cvnMdStyleCategory : int { kLineStyleCategory = 1, kPointSymbolCategory = 4, kRoutePointCategory = 5 };

// The styles of a named symbol: its identifier in the user symbol table, then its entry of
// category in the user-data skin. Null when the name is unknown, the skin is not loaded or
// has no such entry; nothing is reported.
const SymbolVariants* FindUserLayerStyle(IUserDataStoreLink* store, const ISkinCache* skin, int table, int category,
                                         const QByteArray& name);
// The same over the installed user-data store and the resource manager's user-data skin.
const SymbolVariants* FindUserLayerStyle(int table, int category, const QByteArray& name);

// The resource manager's user-data and store skins; null while the program has no system
// manager (none is made for them) or the skin is not loaded.
const ISkinCache* InstalledUserDataSkin();
const ISkinCache* InstalledStoreSkin();

// The user store the items read, once the user-data manager opened and installed it; null
// until then, and the store's items draw nothing.
void SetUserLayerStore(UgdsApi* store);
UgdsApi* UserLayerStore();

// Where the store-backed items read: the user store (null: nothing is drawn), the user symbol
// tables and the user-data skin their named styles come from (either null: no style), and the
// store's own skin, asked once per pass by the items that take their styles from it (unset or
// null then: those items draw nothing).
struct UserLayerServices {
    UgdsApi* store = nullptr;
    IUserDataStoreLink* symbols = nullptr;
    const ISkinCache* skin = nullptr;
    std::function<const ISkinCache*()> storeSkin = nullptr;
};
// The installed store and symbol tables, the resource manager's user-data and store skins.
UserLayerServices InstalledUserLayerServices();

// The shared part of the three kinds. Store-unit items (format 1) give the renderer the box
// of words whose image under their transform is their extent (GetReferenceBox, the whole
// world unless an item names one), so the renderer carries the words onto the plane.
template <class TKindItem>
class cvnMdUserItem : public TKindItem {
public:
    using TKindItem::TKindItem;

    int32_t GetBox(double box[4]) const override;
    // Nothing to draw until a layer says otherwise.
    int32_t Prepare(const double[4], int32_t, const int32_t[6]) override { return 0; }
    int32_t Next(OverlayPart*) override { return 0; }
    void Finish() override {}

    const cvnMdStoreTransform& GetStoreTransform() const { return m_transform; }

protected:
    // For layers whose words are the store's divided by a factor.
    void SetStoreTransform(const cvnMdStoreTransform& transform) { m_transform = transform; }

private:
    cvnMdStoreTransform m_transform = StoreUnitTransform();
};

// The box (west, north, east, south) of words that the transform carries onto the extent
// (west, north, east, south in degrees); 0 for a transform without both scales.
int32_t StoreUnitBox(const cvnMdStoreTransform& transform, const double extent[4], double box[4]);

template <class TKindItem>
int32_t cvnMdUserItem<TKindItem>::GetBox(double box[4]) const
{
    if (this->GetItemFormat() != MapDrawKindItem::kMapUnits)
        return 0;
    double extent[4] = {-180.0, 90.0, 180.0, -90.0};
    double own[4] = {};
    if (this->GetReferenceBox(own) != 0)
        std::copy(own, own + 4, extent);
    return StoreUnitBox(m_transform, extent, box);
}

// Kind 0: polylines. A record holds the item's vertices (pairs of words or of doubles, by the
// item's format) and the line style, null for none.
class cvnMdLineUserData : public cvnMdUserItem<MapDrawStyledItem> {
public:
    explicit cvnMdLineUserData(uint8_t format) : cvnMdUserItem(format) {}

protected:
    static void FillRecord(OverlayPart* part, const void* vertices, int32_t count, const SymbolVariants* style);
};

// Kind 2: point symbols with an object id and a label. The point detail (0..4; larger values
// are taken as 4) goes to the renderer's point drawing.
class cvnMdPointUserData : public cvnMdUserItem<MapDrawPointItem> {
public:
    cvnMdPointUserData(uint8_t format, int32_t pointDetail) : cvnMdUserItem(format, pointDetail) {}
    int32_t GetPointDetail() const { return GetReference(); }

protected:
    // The point in store units (format 1); label null or empty for none.
    static void FillRecord(OverlayPart* part, uint32_t objectId, const char16_t* label, uint32_t x, uint32_t y,
                           const SymbolVariants* style);
};

// Kind 3: a shape in screen pixels about a geographic anchor, turned to a heading.
class cvnMdShapeUserData : public cvnMdUserItem<MapDrawSymbolItem> {
public:
    explicit cvnMdShapeUserData(uint8_t format) : cvnMdUserItem(format) {}
};
