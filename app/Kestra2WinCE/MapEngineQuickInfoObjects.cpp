#include "MapEngineQuickInfoObjects.h"

#include "MapFeatureObject.h"
#include "MarineObjectItems.h"
#include "MarineQueries.h"
#include "SearchTypeDescriptors.h"
#include "ShapeInterfaces.h"
#include "StoreObjectItems.h"
#include "cvnGeodesy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

std::vector<IMapQuickInfoObjects::ObjectPtr> MapEngineQuickInfoObjects::MapEngineObjectsAt(int x, int y, int radius)
{
    std::vector<ObjectPtr> objects;
    if (radius <= 0 || !m_view.HasRenderer())
        return objects;
    const ns_PlaceSearch::MarineObjectSource_Ptr source =
        ns_PlaceSearch::GetMarineObjectSource(kResultLimit);
    if (!source)
        return objects;
    ns_PlaceSearch::GeoPosition3D centre;
    if (!m_view.ScreenToGeo(x, y, centre.longitude, centre.latitude))
        return objects;
    // The source searches a circle: the one through the corners of the pick's square holds it.
    double farthest = 0.0;
    for (const auto& [dx, dy] : {std::pair{-1, -1}, std::pair{-1, 1}, std::pair{1, 1}, std::pair{1, -1}}) {
        double longitude = 0.0;
        double latitude = 0.0;
        m_view.ScreenToGeo(x + dx * radius, y + dy * radius, longitude, latitude);
        const double metres = cvnGeoInverse(centre.latitude, centre.longitude, latitude, longitude, nullptr, nullptr, 0);
        if (std::isfinite(metres))
            farthest = std::max(farthest, metres);
    }
    const int radiusMetres = static_cast<int>(std::min(std::ceil(farthest) + 1.0, 2.0e7));
    source->ClearSearch();
    if (source->Search(nullptr, QString(), centre, radiusMetres) == ns_PlaceSearch::MarineObjectSource::kSearchFailed)
        return objects;
    QList<ns_PlaceSearch::IMarineChartObject_Ptr> found;
    source->GetResults(found);
    struct Near {
        int distance;
        ns_PlaceSearch::IMarineChartObject_Ptr object;
    };
    std::vector<Near> near;
    for (const auto& object : found) {
        if (!object)
            continue;
        const QPoint at = m_view.GeoToScreen(object->GetLongitude(), object->GetLatitude());
        const int dx = std::abs(at.x() - x);
        const int dy = std::abs(at.y() - y);
        if (dx < radius && dy < radius)
            near.push_back({dx * dx + dy * dy, object});
    }
    std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (const Near& hit : near) {
        if (ObjectPtr item = ns_PlaceSearch::CreatePickedMarineObjectItem(hit.object))
            objects.push_back(std::move(item));
    }
    return objects;
}

IMapQuickInfoObjects::ObjectPtr MapEngineQuickInfoObjects::ShapeObject(uint32_t id)
{
    if (id == 0)
        return {};
    Shapes::IShapesDataManagerPtr shapes;
    Shapes::CreateShapesDataManager(shapes);
    if (shapes.isNull())
        return {};
    // The item holds the manager its object reads through.
    return ns_PlaceSearch::CreatePickedStoreObjectItem(shapes->GetObject(id), shapes);
}

IMapQuickInfoObjects::ObjectPtr MapEngineQuickInfoObjects::PointObject(int type, const std::array<uint32_t, 3>& reference,
                                                                      double latitude, double longitude)
{
    // The point record: the feature identifier (the first two reference words) and the position,
    // with the type before them and the third reference word after, kept as they came.
    uint8_t featureId[ns_PlaceSearch::kPickFeatureIdSize] = {};
    std::memcpy(featureId, reference.data(), sizeof featureId);
    ns_PlaceSearch::MapPickRecord pick = ns_PlaceSearch::MakePickRecord(featureId, latitude, longitude);
    const auto type32 = static_cast<int32_t>(type);
    std::memcpy(pick.data(), &type32, sizeof type32);
    std::memcpy(pick.data() + ns_PlaceSearch::kPickFeatureIdOffset + sizeof featureId, &reference[2],
                sizeof reference[2]);
    ObjectPtr object = ns_PlaceSearch::CreateMapFeatureObject(pick);
    const auto* feature = dynamic_cast<const ns_PlaceSearch::CMapFeatureObject*>(object.get());
    return feature != nullptr && feature->IsRead() ? object : ObjectPtr();
}

QString MapEngineQuickInfoObjects::NameOf(const ObjectPtr& object)
{
    QString name;
    if (object)
        object->GetName(name);
    return name;
}

QPixmap MapEngineQuickInfoObjects::IconOf(const ObjectPtr& object, int width, int height)
{
    QPixmap icon;
    if (object)
        object->GetIcon(icon, width, height);
    return icon;
}

int MapEngineQuickInfoObjects::TypeOf(const ObjectPtr& object)
{
    return object ? object->GetType() : 0;
}

double MapEngineQuickInfoObjects::LatitudeOf(const ObjectPtr& object)
{
    return object ? object->GetLatitude() : 0.0;
}

double MapEngineQuickInfoObjects::LongitudeOf(const ObjectPtr& object)
{
    return object ? object->GetLongitude() : 0.0;
}
