// The objects the last pick found under the map cursor, for the list the map screens show
// when there is more than one. Choosing an entry makes its object the quick-information
// object. The quick information of the map view implements it.
#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class INearestObject {
public:
    virtual QString GetName() = 0;
    virtual QPixmap GetIcon(QSize size) = 0;
    virtual void Select() = 0;
    virtual QString GetDistanceText() = 0;
    // 0 north ... 7 north-west.
    virtual int GetBearingSector() = 0;
    virtual ~INearestObject() = default;
};

class INearestObjectsProvider {
public:
    // List mode bits.
    static constexpr int kMapObjects = 1;     // shapes, points of interest, user-layer objects
    static constexpr int kStoredObjects = 2;
    static constexpr int kMapEngineObjects = 4;
    // Filter bits: which stored kinds are listed; other stored kinds always are.
    static constexpr int kTracks = 1;
    static constexpr int kWaypoints = 2;
    static constexpr int kGeocaches = 4;
    static constexpr int kRoutes = 8;

    // Built on the first call after the list was cleared, then returned unchanged (a later
    // filter does not rebuild it). The entries stay the provider's.
    virtual QList<INearestObject*>* GetNearestObjects(int filter) = 0;
    // Stores the mode and clears the list.
    virtual void SetListMode(int mode) = 0;
    // Picks again at the current object's screen point.
    virtual void Refresh() = 0;
    virtual ~INearestObjectsProvider() = default;
};
