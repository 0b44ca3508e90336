// The open maps' POI tables for the run, by the names the place search and the POI visibility
// setting know them by (the map's file name and the map's name): copied from each map's place
// view once the destination search's views are in, handed to the settings as the POI table
// directory, taken out before a reload closes the maps and made again over the reopened ones,
// taken out at the end. The tables are copies: a reference handed out never reads a closed map.
#pragma once

#include "POIVisibilityFilter.h"

#include <QByteArray>
#include "MapsFollowingInstallation.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

class CMapList;
class IPlaceCategorySource;
class SystemManager;

class PoiTableDirectory final : public IPoiTableDirectory {
public:
    // Names are the map's file name (its path's last part) and the map's name, Latin-1.
    // layerCount bounds the layers the categories may name; the others are dropped.
    void Add(const QByteArray& database, const QByteArray& table, IPlaceCategorySource& categories,
             uint16_t layerCount);
    // Every map of the list whose place view (on the calling thread's handle) has a POI table.
    void AddMaps(CMapList* list);
    int Count() const;

    PoiTableDirectory();
    ~PoiTableDirectory() override;
    PoiTableDirectory(const PoiTableDirectory&) = delete;
    PoiTableDirectory& operator=(const PoiTableDirectory&) = delete;

    PoiTableRef FindTable(const QByteArray& database, const QByteArray& table) override;
    bool GetNames(PoiTableRef table, QByteArray& database, QByteArray& tableName) override;
    std::vector<PoiTableRef> GetTables() override;

private:
    // A map's table and what its categories point into.
    struct Table;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Table>> m_tables;
};

class PoiTableInstallation {
public:
    // Connect after the destination search's installation: the tables are read through its views.
    explicit PoiTableInstallation(SystemManager& system);
    ~PoiTableInstallation();
    PoiTableInstallation(const PoiTableInstallation&) = delete;
    PoiTableInstallation& operator=(const PoiTableInstallation&) = delete;

    static void Install();
    static void Remove();
    // Disconnects and removes; again is harmless.
    void Uninstall();

private:
    MapsFollowingInstallation m_follow;
};
