#include "MapUserLayerItems.h"

#include "CoordinateConversions.h"
#include "IMapRenderer.h"
#include "MapDrawEngine.h"
#include "MapServiceLinks.h"
#include "ResourceManager.h"
#include "SystemManager.h"

#include <atomic>
#include <cmath>
#include <cstring>

cvnMdStoreTransform StoreUnitTransform()
{
    return {kDegreesPerRawLongitude, kDegreesPerRawLatitude, -180.0, -90.0};
}

const std::array<double, kScaleLevelCount>& ZoomLevelScaleTable() { return MapDrawEngine::kZoomScales; }

double ZoomLevelScale(int32_t zoomLevel)
{
    const int32_t level = std::clamp<int32_t>(zoomLevel, 0, static_cast<int32_t>(kScaleLevelCount) - 1);
    return ZoomLevelScaleTable()[static_cast<size_t>(level)];
}

cvnMdDrawPosition DrawPositionOf(const int32_t home[6])
{
    // The renderer keeps its position record there: latitude, then longitude.
    cvnMdDrawPosition position;
    if (home != nullptr) {
        std::memcpy(&position.latitude, home, sizeof(double));
        std::memcpy(&position.longitude, home + 2, sizeof(double));
    }
    return position;
}

const SymbolVariants* FindUserLayerStyle(IUserDataStoreLink* store, const ISkinCache* skin, int table, int category,
                                         const QByteArray& name)
{
    if (store == nullptr || skin == nullptr || name.isEmpty())
        return nullptr;
    const uint16_t id = store->FindSymbolByName(table, name);
    return id != 0 ? skin->FindStyles(category, id) : nullptr;
}

const SymbolVariants* FindUserLayerStyle(int table, int category, const QByteArray& name)
{
    return FindUserLayerStyle(GetUserDataStoreLink(), InstalledUserDataSkin(), table, category, name);
}

namespace {

std::atomic<UgdsApi*> g_userLayerStore{nullptr};

const ISkinCache* InstalledSkin(const ISkinCache* (ResourceManager::*which)() const)
{
    if (!SystemManager::Exists())
        return nullptr;
    const ResourceManager* resources = SystemManager::Instance()->GetResourceManager();
    return resources != nullptr ? (resources->*which)() : nullptr;
}

}  // namespace

const ISkinCache* InstalledUserDataSkin() { return InstalledSkin(&ResourceManager::UserDataSkin); }

const ISkinCache* InstalledStoreSkin() { return InstalledSkin(&ResourceManager::StoreSkin); }

UserLayerServices InstalledUserLayerServices()
{
    return {UserLayerStore(), GetUserDataStoreLink(), InstalledUserDataSkin(), &InstalledStoreSkin};
}

void SetUserLayerStore(UgdsApi* store) { g_userLayerStore.store(store); }

UgdsApi* UserLayerStore() { return g_userLayerStore.load(); }

int32_t StoreUnitBox(const cvnMdStoreTransform& t, const double extent[4], double box[4])
{
    if (!(std::isfinite(t.scaleX) && std::isfinite(t.scaleY) && t.scaleX != 0.0 && t.scaleY != 0.0))
        return 0;
    // The plane's y is minus the latitude; the box keeps the renderer's north/south order.
    box[0] = (extent[0] - t.offsetX) / t.scaleX;
    box[1] = (extent[1] + t.offsetY) / t.scaleY;
    box[2] = (extent[2] - t.offsetX) / t.scaleX;
    box[3] = (extent[3] + t.offsetY) / t.scaleY;
    return 1;
}

void cvnMdLineUserData::FillRecord(OverlayPart* part, const void* vertices, int32_t count, const SymbolVariants* style)
{
    auto& record = static_cast<OverlayPartC&>(*part);
    record.points = vertices;
    record.count = count;
    record.styles = style != nullptr ? *style : SymbolVariants{};
}

void cvnMdPointUserData::FillRecord(OverlayPart* part, uint32_t objectId, const char16_t* label, uint32_t x,
                                    uint32_t y, const SymbolVariants* style)
{
    auto& record = static_cast<OverlayPartA&>(*part);
    record.id = static_cast<int32_t>(objectId);
    record.label = label;
    // The words travel in the record's signed pair unchanged; the renderer reads them unsigned.
    std::memcpy(&record.mapPoint[0], &x, sizeof x);
    std::memcpy(&record.mapPoint[1], &y, sizeof y);
    record.styles = style != nullptr ? *style : SymbolVariants{};
}
