// The texts and the destination icon of a route shown before it starts, as the map's preview
// screen shows them. The route manager's preview provider implements it; the map flow hands it
// out (QueryInterface). Each connect delivers the current value at once.
#pragma once

class QObject;

class IRoutePreviewInfo {
public:
    virtual ~IRoutePreviewInfo() = default;
    // The receiver's slot takes a QString; false when the connection failed.
    virtual bool ConnectDistance(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectAddInfo(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectDescription(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectName(QObject* receiver, const char* slot) = 0;
    // The slot takes a QPixmap: the destination's icon made at the size.
    virtual bool ConnectDestIcon(QObject* receiver, const char* slot, int width, int height) = 0;
};
