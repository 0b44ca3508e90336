// The map's reach into the user's stored objects and the screens of other areas: room in the
// store and its geocaches (found, logged, saved), the geocache pages through the waypoint area's
// entries, the awards a find reaches, the point symbols of the waypoint layer, the row of the
// nearest-objects list, the user-data half of the map's quick information and its objects. Each
// store call looks the manager up afresh, so that nothing reaches a store that shutdown has
// taken back. Main installs them all after the store and removes them before it goes.
#pragma once

#include "MapObjectLinks.h"
#include "MapWaypointLayer.h"
#include "cvnMapQuickInfo.h"

#include <memory>
#include <vector>

class ProgramMapUserDataLink final : public IMapUserDataLink {
public:
    bool HasFreeSpace(int kind) override;
    bool IsBelowLimit(int kind) override;
    MapGeocaches::IGeocachePtr FindGeocache(UserDataObjects::UdoID_t id) override;
    // Only a code of letters and digits is looked up: the code goes into a store query's text.
    UserDataObjects::UdoID_t FindGeocacheByCode(const QString& code) override;
    QString GetStatusText(int logType) override;
    // Over a new store provider each; the map's tracks come through it.
    MapTracks::ITracksDataProvider_Ptr CreateTracksDataProvider() override;
    Tracks::ITracksFuncProvider_Ptr CreateTracksFuncProvider() override;
};

class ProgramGeocacheScreensLink final : public IGeocacheScreensLink {
public:
    bool ShowGeocacheFlow(GeocachePage page, UserDataObjects::UdoID_t id, QObject* receiver,
                          const char* closedSlot) override;
};

class ProgramMapAwardsLink final : public IMapAwardsLink {
public:
    std::vector<MapAward> UpdateAwards(UserDataObjects::UdoID_t geocache) override;
};

// Table 0 of the store's symbol tables, read once the store has loaded them.
class ProgramWaypointLayerLink final : public IWaypointLayerLink {
public:
    const std::vector<cvnMdPointSymbol>* PointSymbols() override;

private:
    std::vector<cvnMdPointSymbol> m_symbols;
    bool m_read = false;
};

// The user-data manager's half of the map's quick information: the texts of an object's record,
// the store's default symbols, symbol pictures and the translated geocache rating texts. The
// user store's half (short records, searches) is not the manager's: it answers nothing.
class ProgramQuickInfoUserData final : public IMapQuickInfoStore {
public:
    bool ReadShortInfo(uint32_t id, UgdsCellPoint& point) override;
    // Every field the record of that type holds, by field bit.
    bool ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts) override;
    void SearchTracks(double west, double north, double east, double south, int zoomLevel,
                      const std::function<bool(uint32_t)>& take) override;
    void SearchShapes(double west, double north, double east, double south, int zoomLevel,
                      std::vector<uint32_t>& ids) override;
    uint32_t ActiveTrackId() override;
    uint16_t DefaultSymbolId(uint32_t kind) override;
    QPixmap SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) override;
    QString RatingText(uint32_t ratingBit) override;
};

class MapObjectStoreLinks {
public:
    MapObjectStoreLinks() = default;
    ~MapObjectStoreLinks() { Uninstall(); }
    MapObjectStoreLinks(const MapObjectStoreLinks&) = delete;
    MapObjectStoreLinks& operator=(const MapObjectStoreLinks&) = delete;

    void Install();
    // Removes only the links that are still this object's.
    void Uninstall();

private:
    ProgramMapUserDataLink m_userData;
    ProgramGeocacheScreensLink m_geocacheScreens;
    ProgramMapAwardsLink m_awards;
    ProgramWaypointLayerLink m_waypointLayer;
    ProgramQuickInfoUserData m_quickInfo;
    bool m_installed = false;
};
