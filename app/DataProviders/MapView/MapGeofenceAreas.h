// The geofences on the map: the areas of the geofences shown (GEOFENCE_SHOW_SETTINGS) drawn
// in the geofence style, and the area of each geofence alarm flashing for 15 seconds.
//
// The renderer's area table holds the areas of each geofence at row 0, column = the geofence
// id. For a shown geofence its list is replaced by a copy of styled entries over the same
// areas; restoring puts the renderer's own list back and frees the copies.
//
// The alarms component publishes every geofence event on 0x07000005, several at once when the
// position crosses several areas. Each event is copied on the producer's thread and handed to
// the UI thread on its own, so none is lost to the next one.
//
// UI thread only, but for the bus callback. The renderer is not owned: SetRenderer(nullptr)
// before it goes.
#pragma once

#include "cvnBCComponent.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class IUserDataStoreLink;
class ISkinCache;
class MapDrawInterface;
class QTimer;
class cvnAlarmEvent_t;
struct MapAreaList;
struct SymbolVariants;

// An area to flash: three words that identify it for the renderer and the flashes left, in
// timer ticks (every second tick shows it).
struct BlinkingAreaID {
    int32_t area[3] = {0, 0, 0};
    int32_t remaining = 0;
};
Q_DECLARE_METATYPE(BlinkingAreaID)

class MapGeofenceAreas : public QObject, public cvnBCComponent {
    Q_OBJECT

public:
    static constexpr uint32_t kAlarmEventId = 0x07000005;
    static constexpr int32_t kAreaRow = 0;
    static constexpr int32_t kBlinkTicks = 30;
    static constexpr int kBlinkIntervalMs = 500;
    // The alarm kinds whose area flashes.
    static constexpr int32_t kEnteredAlarm = 2;
    static constexpr int32_t kLeftAlarm = 4;
    // Where the style is: the symbol name in the user symbol table, its area entry in the
    // user-data skin.
    static constexpr int kSymbolTable = 2;
    static constexpr int kAreaCategory = 0;
    static constexpr const char* kSymbolName = "GEOFENCE";

    // Emits GeofencingSettingsUpdated once; nothing is subscribed yet.
    explicit MapGeofenceAreas(QObject* parent = nullptr);
    // Unsubscribes, then restores the areas in the renderer still set.
    ~MapGeofenceAreas() override;
    MapGeofenceAreas(const MapGeofenceAreas&) = delete;
    MapGeofenceAreas& operator=(const MapGeofenceAreas&) = delete;

    // Null while there is none. Nothing is taken back from an earlier renderer (it may be
    // gone): its copies are freed by the next RestoreGeofenceAreas.
    void SetRenderer(MapDrawInterface* renderer) { m_renderer = renderer; }
    MapDrawInterface* Renderer() const { return m_renderer; }

    // The geofence style: the "GEOFENCE" symbol's area entry in the skin, only an area style
    // (kind 1); null when the name, the entry or the skin is missing.
    static const SymbolVariants* FindAreaStyle(IUserDataStoreLink* store, const ISkinCache* skin);
    // The same over the installed user-data store and the resource manager's user-data skin.
    static const SymbolVariants* FindAreaStyle();
    // Taken by the copies made from now on; it must outlive them (restore before the skin goes).
    void SetAreaStyle(const SymbolVariants* style) { m_style = style; }
    const SymbolVariants* AreaStyle() const { return m_style; }

    // GEOFENCE_SHOW_SETTINGS: "version|version,id,flag|...": the ids whose flag is not 0;
    // emits GeofencingSettingsUpdated.
    void ApplyShowSettings(const QString& text);
    const std::vector<uint16_t>& ShownIds() const { return m_shownIds; }

    // Every replaced list back in the renderer (when there is one) and every copy freed.
    void RestoreGeofenceAreas();
    // The ids whose lists the renderer holds copies of, in the order replaced.
    std::vector<int32_t> ReplacedIds() const;

    // 0x07000005 with this node's own callback; false while the alarms component is missing.
    bool SubscribeAlarms();
    void UnsubscribeAlarms();
    cvnDataCallback GetCallback(uint32_t dataId) override;
    // An alarm record on the UI thread: entering or leaving an area flashes it.
    void OnAlarmEvent(const cvnAlarmEvent_t& event);

    const std::vector<BlinkingAreaID>& BlinkingAreas() const { return m_blinking; }
    bool BlinkPhase() const { return m_blinkOn; }
    // Exists only while an area flashes.
    QTimer* BlinkTimer() const { return m_blinkTimer; }

signals:
    void GeofencingSettingsUpdated();
    void GeofenceAlarmArrived(const BlinkingAreaID& id);

public slots:
    // The shown ids' lists replaced afresh by styled copies.
    void OnGeofencingSettingsUpdated();
    void OnGeofenceAlarmArrived(const BlinkingAreaID& id);
    void OnBlinkingAreasTimer();

private:
    struct StyledCopy;
    struct ReplacedList {
        int32_t id = 0;
        std::unique_ptr<StyledCopy> copy;
        MapAreaList* own = nullptr;
    };

    static int OnBusEvent(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    bool HasDrawingRenderer() const;

    MapDrawInterface* m_renderer = nullptr;
    const SymbolVariants* m_style = nullptr;
    std::vector<uint16_t> m_shownIds;
    std::vector<ReplacedList> m_replaced;
    std::vector<BlinkingAreaID> m_blinking;
    bool m_blinkOn = false;
    QTimer* m_blinkTimer = nullptr;   // a child while it exists
    bool m_subscribed = false;
};
