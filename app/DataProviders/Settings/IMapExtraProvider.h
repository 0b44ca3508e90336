// What the map screens ask about the layer drawn over the map: navigation data fields, the
// compass, the map view mode and orientation.
#pragma once

#include <QtPlugin>

class QObject;

class IMapExtraProvider {
public:
    virtual int GetNavFieldsCount() = 0;
    virtual void SetNavFieldsCount(int count) = 0;
    // Slots 0 to 3; -1 for any other slot.
    virtual int GetNavFieldType(int slot) = 0;
    virtual void SetNavFieldType(int slot, int type) = 0;
    virtual bool IsCompassShown() = 0;
    virtual void SetCompassShown(bool shown) = 0;
    virtual void ConnectNavFieldsCountChanged(const QObject* receiver, const char* member) = 0;
    virtual bool IsViewModeOn() = 0;
    virtual void ViewModeOn() = 0;
    virtual void ViewModeOff() = 0;
    virtual int GetMapOrientation() = 0;
    virtual ~IMapExtraProvider() = default;
};

Q_DECLARE_INTERFACE(IMapExtraProvider, "Kestra2.IMapExtraProvider")
