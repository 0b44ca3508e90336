// The quick information's objects from the map-engine service: the marine objects whose
// screen point lies near a tap, asked of the service installed at the time of each pick (so
// nothing is held across a reload). The service offers no shapes, points of interest or
// user-layer objects here: those stay unbuilt, as without any object source.
#pragma once

#include "cvnMapQuickInfo.h"

class MapEngineQuickInfoObjects final : public IMapQuickInfoObjects {
public:
    // The view places the objects on the screen; it outlives this.
    explicit MapEngineQuickInfoObjects(IMapQuickInfoView& view) : m_view(view) {}

    // The service's marine objects within radius of (x, y) on both axes, nearest first.
    std::vector<ObjectPtr> MapEngineObjectsAt(int x, int y, int radius) override;
    std::vector<ObjectPtr> PoiObjectsIn(double, double, double, double, int) override { return {}; }
    ObjectPtr ShapeObject(uint32_t) override { return {}; }
    ObjectPtr PointObject(int, const std::array<uint32_t, 3>&, double, double) override { return {}; }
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
