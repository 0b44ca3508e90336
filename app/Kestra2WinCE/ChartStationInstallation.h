// The tide and current stations of the open maps' marine charts for the run: read from each
// open map's chart file once the start-up has opened the maps, offered to the place search as
// the map-engine service's marine source (which the map's quick information asks at each tap)
// and to the tide tables as their station link, taken out before a reload closes the maps and
// read again from the reopened ones, taken out at the end.
#pragma once

#include "HarmonicStations.h"

#include "MapsFollowingInstallation.h"

#include <QObject>

#include <vector>

class CMapList;
class SystemManager;

class ChartStationInstallation {
public:
    explicit ChartStationInstallation(SystemManager& system);
    ~ChartStationInstallation();
    ChartStationInstallation(const ChartStationInstallation&) = delete;
    ChartStationInstallation& operator=(const ChartStationInstallation&) = delete;

    // Over the engine's open map list (none before the maps open).
    static void Install();
    static void Remove();
    // Disconnects and removes; again is harmless.
    void Uninstall();

    // The stations of every map of the list that carries a chart file; a file that is not one
    // gives none.
    static std::vector<tides::HarmonicStation> ReadStations(CMapList* list);

private:
    MapsFollowingInstallation m_follow;
};
