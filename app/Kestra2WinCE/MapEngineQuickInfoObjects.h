// The program's objects of the quick information: the map-engine service's marine objects whose
// screen point lies near a tap, asked of the service installed at the time of each pick (so
// nothing is held across a reload), and the user store's custom points of interest and KML
// shapes, read through the shapes data manager, and the vector map's features the renderer
// picked under a tap. No point-of-interest service exists here: its objects stay unbuilt.
#pragma once

#include "cvnMapQuickInfo.h"

class MapEngineQuickInfoObjects final : public IMapQuickInfoObjects {
public:
    // The view places the objects on the screen; it outlives this.
    explicit MapEngineQuickInfoObjects(IMapQuickInfoView& view) : m_view(view) {}

    // The service's marine objects within radius of (x, y) on both axes, nearest first.
    std::vector<ObjectPtr> MapEngineObjectsAt(int x, int y, int radius) override;
    std::vector<ObjectPtr> PoiObjectsIn(double, double, double, double, int) override { return {}; }
    // The shape of that store id as the picked object the map shows; null when the store has
    // none.
    ObjectPtr ShapeObject(uint32_t id) override;
    // The vector map's feature of that point record, read through the place search's map view;
    // null when the view has none or the feature does not open.
    ObjectPtr PointObject(int type, const std::array<uint32_t, 3>& reference, double latitude,
                          double longitude) override;
    QString NameOf(const ObjectPtr& object) override;
    QPixmap IconOf(const ObjectPtr& object, int width, int height) override;
    int TypeOf(const ObjectPtr& object) override;
    double LatitudeOf(const ObjectPtr& object) override;
    double LongitudeOf(const ObjectPtr& object) override;

    // At most this many objects from one pick.
    static constexpr int kResultLimit = 16;

private:
    IMapQuickInfoView& m_view;
};
