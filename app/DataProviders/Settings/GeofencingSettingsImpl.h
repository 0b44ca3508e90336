// The geofence list and the show-on-map list of the saved settings, the map areas of the
// drawing resources and which of them the loaded maps offer without a geofence yet.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "CvnDataConsumer.h"
#include "IGeofencingSettings.h"

// The stored texts of the list (every geofence) and of the geofences shown on the map.
QString GeofenceListText(const std::vector<Geofence>& geofences);
QString GeofenceShowText(const std::vector<Geofence>& geofences);
// The list read back: an entry that does not parse becomes a geofence of identifier 0.
std::vector<Geofence> ParseGeofenceListText(const QString& text);

class GeofencingSettingsImpl : public CvnDataConsumer, public IGeofencingSettings {
    Q_OBJECT
    Q_INTERFACES(IGeofencingSettings)

public:
    static constexpr const char* kDrawResourcePath = "\\HDD\\APP\\draw_res.bin";
    // The drawing resources' table of area types.
    static constexpr int kAreaTable = 3;

    explicit GeofencingSettingsImpl(QObject* parent = nullptr);
    ~GeofencingSettingsImpl() override;

    bool ConnectUpdate(const QObject* receiver, const char* member) override;
    int GetGeofenceCount() override { return static_cast<int>(m_geofences.size()); }
    Geofence* GetGeofence(int position) override;
    Geofence* StartNewGeofence(int freePosition) override;
    Geofence* StartEditGeofence(int position) override;
    Geofence* GetEditedGeofence() override { return m_edited.get(); }
    void CommitEditedGeofence() override;
    void EndEdit() override;
    void DeleteEditedGeofence() override;
    bool IsNewGeofence() override { return m_edited != nullptr && m_editedPosition == -1; }
    void SetAllShowOnMap(bool show) override;
    void SetAllAlerts(bool on) override;
    void DeleteAllGeofences() override;
    int GetFreeAreaCount() override { return static_cast<int>(m_freeAreas.size()); }
    IGeofencingListItem* GetFreeArea(int position) override;
    void Save() override;

    QStringList GetBorderAlertNames() override;
    int GetBorderAlert() override;
    void SetBorderAlert(int position) override;
    QStringList GetProximityDistanceNames() override;
    int GetProximityDistance() override;
    void SetProximityDistance(int position) override;
    bool GetProximityAlert() override;
    void SetProximityAlert(bool on) override;
    bool GetShowOnMap() override;
    void SetShowOnMap(bool show) override;

    // The map areas in drawing-resource order, built once.
    const std::vector<GeofencingMapArea>& MapAreas() const { return m_areas; }

signals:
    void Update(IGeofencingSettings::eUpdateKind kind);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnMapsReloading();
    void OnMapsReloaded();

private:
    void LoadMapAreas();
    void ScanMaps();
    void Reconcile();
    void ReadShowOnMap(const QString& text);
    void ResetAreaCounts();
    // The first map area of the identifier; -1 when none.
    int AreaOf(uint16_t identifier) const;
    void RemoveFreeArea(int area);
    void Announce(eUpdateKind kind) { emit Update(kind); }

    std::vector<Geofence> m_geofences;
    std::vector<GeofencingMapArea> m_areas;
    // The first area of each identifier, for the scan's many lookups; -1 for none.
    std::vector<int32_t> m_areaOfId;
    std::vector<int32_t> m_freeAreas;   // positions into m_areas, ascending
    int32_t m_distanceUnits = 0;
    std::unique_ptr<Geofence> m_edited;
    int32_t m_editedPosition = -1;
};
