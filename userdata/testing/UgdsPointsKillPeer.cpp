// The peer of the map point kill loop: rebuilds the index from the data files, then adds,
// updates and deletes waypoints of the new-waypoint file until it is killed. Before each change
// it appends an intent record to the acknowledgement file and, once the change returned, a
// done record, each synced; a ready record comes first, once the index is rebuilt.
//   cvnUgdsPointsKillPeer <device root> <seed> <round> <acknowledgement file (host path)>
#include "UgdsCellGrid.h"
#include "UgdsDataFiles.h"
#include "UgdsKillPeerStart.h"
#include "UgdsMapPointTexts.h"
#include "UgdsPathText.h"
#include "UgdsPointIndex.h"
#include "UgdsPointsKill.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace UgdsTesting;

namespace {

int ack = -1;

bool Record(uint32_t type, uint32_t op, const std::string& name, const std::string& lat)
{
    return WriteKillRecord(ack, type, op, name, lat);
}

}  // namespace

int main(int argc, char** argv)
{
    KillPeerStart start;
    if (const int failed = StartKillPeer(argc, argv, start))
        return failed;
    std::mt19937 random(start.seed);
    const unsigned round = start.round;
    ack = start.ack;
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    UgdsInitParams_t params;
    params.binFile = kBinPath;
    params.mutablePaths = paths.c_str();
    params.mountedStorages = 1;
    UgdsApi api;
    if (!api.Create() || !api.Init(params))
        return 103;
    UGDS& store = *api.Engine();
    // The index is rebuilt from the file: a kill may have cut off its last session.
    if (!api.Recreate())
        return 104;
    struct Live {
        UgdsManager::UgdsID_t id;
        std::string name;
    };
    std::vector<Live> live;
    if (PTHI_GetNewWpFile(store) != 0) {
        const uint32_t count = store.AddU32(UgdsPointWords::kWaypointCount);
        for (uint32_t n = 1; n <= count; ++n) {
            const UgdsManager::UgdsID_t id = UgdsIds::Make(UGDS_Object_e::Waypoint, n);
            UgdsCellPoint point{};
            if (CP_GetShortInfo(store, id, point) != 1)
                return 105;
            std::string name;
            for (const char16_t* c = point.name; *c; ++c)
                name += static_cast<char>(*c);
            live.push_back({id, name});
        }
    }
    if (!Record(kKillReady, 0, "", ""))
        return 106;
    for (unsigned k = 0;; ++k) {
        const std::string lat = KillLatitude(round, k);
        const unsigned choice = random() % 10;
        if (live.empty() || choice < 4) {
            const std::string name = 'R' + std::to_string(round) + 'N' + std::to_string(k);
            if (!Record(kKillIntent, kKillAdd, name, lat))
                return 106;
            const UgdsManager::UgdsID_t id = CP_Update(store, 0, KillWaypointText(name, lat).c_str());
            if (id == 0)
                return 107;
            live.push_back({id, name});
            if (!Record(kKillDone, kKillAdd, name, lat))
                return 106;
        } else if (choice < 8) {
            const Live& target = live[random() % live.size()];
            if (!Record(kKillIntent, kKillUpdate, target.name, lat))
                return 106;
            if (CP_Update(store, target.id, KillWaypointText(target.name, lat).c_str()) != target.id)
                return 108;
            if (!Record(kKillDone, kKillUpdate, target.name, lat))
                return 106;
        } else {
            const size_t at = random() % live.size();
            const Live target = live[at];
            if (!Record(kKillIntent, kKillDelete, target.name, ""))
                return 106;
            if (CP_Delete(store, &target.id, 1) != 1)
                return 109;
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            if (!Record(kKillDone, kKillDelete, target.name, ""))
                return 106;
        }
    }
}
