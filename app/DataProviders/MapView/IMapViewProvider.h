// What the map screens and the map flow ask of the map view behind every map on screen, beyond
// what the map control asks (IMapView): the zoom buttons, the view's signals by receiver and
// slot text, the scale text, the north arrow and heading, the user layers and whether the view
// follows the position.
#pragma once

#include "IMapView.h"

class MapDrawInterface;
class MapDrawItem;
class QObject;

class IMapViewProvider : public IMapView {
public:
    static constexpr unsigned kUserLayerCount = 26;

    // Each non-null button's pressed() and released() start and stop zooming in or out.
    virtual void ConnectZoomButtons(QObject* zoomIn, QObject* zoomOut) = 0;
    virtual void DisconnectZoomButtons(QObject* zoomIn, QObject* zoomOut) = 0;
    // NorthUpChanged(int, int, int), sent once with the current values on connecting.
    virtual void ConnectNorthUpChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectNorthUpChanged(QObject* receiver, const char* slot) = 0;
    // NorthReferenceChanged(bool), sent once with true on connecting.
    virtual void ConnectNorthReferenceChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectNorthReferenceChanged(QObject* receiver, const char* slot) = 0;
    // ScaleChanged(const QString&), sent once with the scale text on connecting.
    virtual void ConnectScaleChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectScaleChanged(QObject* receiver, const char* slot) = 0;
    // The sender's signal ends pan mode; connected once however often this is called.
    virtual void ConnectEndPanMode(QObject* sender, const char* signal) = 0;
    virtual void DisconnectEndPanMode(QObject* sender, const char* signal) = 0;
    // ActiveTrackAreaPerimeterChanged(QString, QString), connected once.
    virtual void ConnectActiveTrackAreaPerimeterChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectActiveTrackAreaPerimeterChanged(QObject* receiver, const char* slot) = 0;
    // MapClicked(const QPoint&), connected once.
    virtual void ConnectMapClicked(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectMapClicked(QObject* receiver, const char* slot) = 0;

    // The scale label of the current zoom level; empty without a map.
    virtual QString GetScaleText() = 0;
    virtual int GetNorthArrowAngle() = 0;
    virtual int GetHeading() = 0;
    virtual int IsHeadingFromGps() = 0;
    // The item of a user layer entry; null for an index above 25 or an empty entry.
    virtual MapDrawItem* GetUserLayer(unsigned index) = 0;
    // The view follows the dead-reckoned position on a 100 ms timer instead of each fix.
    virtual void StopFollowingPosition() = 0;
    virtual void StartFollowingPosition() = 0;
    // The view's drawing interface (screen and map positions, redraws); null while no map is drawn.
    virtual MapDrawInterface* MapDraw() = 0;
};
