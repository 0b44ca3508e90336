#include "ChartStationInstallation.h"

#include "ChartStations.h"
#include "CMapList.h"
#include "EngFileStream.h"
#include "EngVirtualPath.h"
#include "MapManager.h"
#include "SearchTypeDescriptors.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "TideStationLink.h"
#include "cvnZephraManager.h"

#include <QByteArray>

namespace {

// A chart's stations file is small: a few hundred bytes a station.
constexpr int32_t kMaxFileBytes = 1 << 20;

ns_PlaceSearch::CChartStationLink& Link()
{
    static ns_PlaceSearch::CChartStationLink link;
    return link;
}

QByteArray ReadChartFile(const char* container)
{
    char path[kEngMaxPath + 1];
    if (container == nullptr || EngMakeVirtualPath(container, tides::kStationFileName, path, sizeof(path)) != 1)
        return {};
    QByteArray bytes;
    CEngineStream stream;
    if (EngFileOpen(path, &stream) == 0)
        return bytes;
    if (EngFileMap(&stream) != 0) {
        const int32_t size = EngFileSeek(&stream, 2, 0);
        if (size > 0 && size <= kMaxFileBytes) {
            bytes.resize(size);
            if (EngFileReadExact(&stream, 0, 0, size, bytes.data()) != size)
                bytes.clear();
        }
    }
    EngFileCloseLocked(&stream);
    return bytes;
}

}  // namespace

ChartStationInstallation::ChartStationInstallation(SystemManager& system) : m_follow(system, &Install, &Remove) {}

ChartStationInstallation::~ChartStationInstallation() = default;

std::vector<tides::HarmonicStation> ChartStationInstallation::ReadStations(CMapList* list)
{
    std::vector<tides::HarmonicStation> stations;
    if (list == nullptr)
        return stations;
    for (uint16_t i = 0; i < list->GetCount(); ++i) {
        CMapEntry* entry = list->GetAt(i);
        for (uint16_t m = 0; entry != nullptr && m < entry->GetMapCount(); ++m) {
            CMapInfoEntry* map = entry->GetMapAt(m);
            if (map == nullptr)
                continue;
            std::vector<tides::HarmonicStation> read = tides::ReadStationFile(ReadChartFile(map->GetContainer()));
            stations.insert(stations.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        }
    }
    return stations;
}

void ChartStationInstallation::Install()
{
    Remove();
    ns_PlaceSearch::CChartStationLink& link = Link();
    link.SetStations(ReadStations(cvnZephraManager::GetDbEngine()));
    if (!link.Stations())
        return;
    ns_PlaceSearch::SetMapEngineServiceLink(&link);
    SetTideStationLink(&link);
}

void ChartStationInstallation::Remove()
{
    ns_PlaceSearch::CChartStationLink& link = Link();
    // Another's link installed since stays.
    if (GetTideStationLink() == &link)
        SetTideStationLink(nullptr);
    ns_PlaceSearch::SetMapEngineServiceLink(nullptr);
    link.SetStations({});
}

void ChartStationInstallation::Uninstall()
{
    m_follow.Uninstall();
}
