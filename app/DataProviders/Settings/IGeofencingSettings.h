// Geofences: alarms on the map areas that the drawing resources define and the loaded maps
// hold, edited one at a time for the geofencing screens.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <cstdint>

class QObject;

// A line of the geofencing screens' lists.
class IGeofencingListItem {
public:
    virtual ~IGeofencingListItem() = default;
    virtual QString GetName() const = 0;
    // The count of map objects when the area stands alone on its layers, else "Presented".
    virtual QString GetDetailText() const = 0;
    virtual QString GetIconPath() const = 0;
};

// One area type of the drawing resources.
class GeofencingMapArea : public IGeofencingListItem {
public:
    GeofencingMapArea() = default;
    GeofencingMapArea(uint16_t identifier, const QString& name) : identifier(identifier), name(name) {}

    QString GetName() const override { return name; }
    QString GetDetailText() const override;
    QString GetIconPath() const override;

    uint16_t identifier = 0;
    QString name;
    // Summed over the map layers that hold the area.
    int32_t count = 0;
    // True while no layer holding the area holds another one.
    bool single = true;
};

class Geofence : public GeofencingMapArea {
public:
    static constexpr int32_t kDefaultDistance = 300;

    Geofence() = default;
    explicit Geofence(const GeofencingMapArea& area) : GeofencingMapArea(area) {}

    // "ON" while either alert is on.
    QString GetStatusText() const;

    bool borderAlert = false;
    bool proximityAlert = false;
    int32_t proximityDistance = kDefaultDistance;   // metres
    bool showOnMap = false;
};

class IGeofencingSettings {
public:
    enum eUpdateKind {
        eAreasUpdated = 0x01,       // the free-area list changed
        eGeofencesUpdated = 0x10,   // the geofence list or the edited geofence changed
        eAreasAndGeofencesUpdated = 0x11,
    };

    // Connects Update(IGeofencingSettings::eUpdateKind) to the member without disconnecting
    // first: connecting twice delivers twice.
    virtual bool ConnectUpdate(const QObject* receiver, const char* member) = 0;
    virtual int GetGeofenceCount() = 0;
    // Valid until the list changes; null outside 0 .. count - 1.
    virtual Geofence* GetGeofence(int position) = 0;
    // A position outside the free-area list (or the geofence list) ends the edit and starts
    // none: null.
    virtual Geofence* StartNewGeofence(int freePosition) = 0;
    virtual Geofence* StartEditGeofence(int position) = 0;
    virtual Geofence* GetEditedGeofence() = 0;
    virtual void CommitEditedGeofence() = 0;
    virtual void EndEdit() = 0;
    virtual void DeleteEditedGeofence() = 0;
    virtual bool IsNewGeofence() = 0;
    virtual void SetAllShowOnMap(bool show) = 0;
    virtual void SetAllAlerts(bool on) = 0;
    virtual void DeleteAllGeofences() = 0;
    virtual int GetFreeAreaCount() = 0;
    // Null outside 0 .. count - 1.
    virtual IGeofencingListItem* GetFreeArea(int position) = 0;
    virtual void Save() = 0;

    // The edited geofence's fields; without an edit setters do nothing and getters give 0.
    virtual QStringList GetBorderAlertNames() = 0;
    virtual int GetBorderAlert() = 0;
    virtual void SetBorderAlert(int position) = 0;
    virtual QStringList GetProximityDistanceNames() = 0;
    virtual int GetProximityDistance() = 0;
    virtual void SetProximityDistance(int position) = 0;
    virtual bool GetProximityAlert() = 0;
    virtual void SetProximityAlert(bool on) = 0;
    virtual bool GetShowOnMap() = 0;
    virtual void SetShowOnMap(bool show) = 0;

    virtual ~IGeofencingSettings() = default;
};

Q_DECLARE_INTERFACE(IGeofencingSettings, "Kestra2.IGeofencingSettings")
