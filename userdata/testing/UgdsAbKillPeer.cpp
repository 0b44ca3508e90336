// The peer of the address-book kill loop: rebuilds the index from the files, then adds,
// updates and deletes entries of the address book and of the scrambled logbook until it is
// killed. Before each change it appends an intent record to the acknowledgement file and, once
// the change returned, a done record, each synced; a ready record comes first.
//   cvnUgdsAbKillPeer <device root> <seed> <round> <acknowledgement file (host path)>
#include "UgdsAbKill.h"
#include "UgdsAddressBook.h"
#include "UgdsKillPeerStart.h"
#include "UgdsQueryExec.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace UgdsTesting;

namespace {

int ack = -1;

bool Record(uint32_t type, uint32_t op, const std::string& name, const std::string& version)
{
    return WriteKillRecord(ack, type, op, name, version);
}

struct Live {
    UgdsManager::UgdsID_t id;
    std::string name;
};

// The entries of a list, by name from their texts.
bool ListEntries(UgdsApi& api, const char16_t* query, std::vector<Live>& out)
{
    UgdsQueryResult* result = api.Query(query);
    if (result == nullptr)
        return api.GetLastError() == UGDS_OK;
    std::vector<uint32_t> ids(result->ids, result->ids + result->count);
    api.FreeQueryResult();
    for (uint32_t id : ids) {
        const char* text = api.AB_GetEntryText(id);
        const char* name = text ? std::strstr(text, "<name>") : nullptr;
        const char* end = name ? std::strstr(name, "</name>") : nullptr;
        if (end == nullptr)
            return false;
        out.push_back({id, std::string(name + 6, end)});
    }
    return true;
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
    const std::u16string paths = AbKillPaths();
    UgdsInitParams_t params;
    SetAbKillParams(params, paths);
    UgdsApi api;
    if (!api.Create() || !api.Init(params))
        return 103;
    // The index is rebuilt from the files: a kill may have cut off its last session.
    if (!api.Recreate())
        return 104;
    std::vector<Live> live[2];
    if (!ListEntries(api, u"SEARCH(ADDRESSES),SORT_BY(NAME)", live[0]) ||
        !ListEntries(api, u"SEARCH(LOGBOOK),SORT_BY(DATE)", live[1]))
        return 105;
    if (!Record(kKillReady, 0, "", ""))
        return 106;
    for (unsigned k = 0;; ++k) {
        const unsigned list = random() % 2;
        const uint32_t subType = list == 0 ? 0 : 3;
        const std::string version = std::to_string(round) + "." + std::to_string(k);
        std::vector<Live>& entries = live[list];
        const unsigned choice = random() % 10;
        if (entries.empty() || choice < 4) {
            const std::string name = std::string(list == 0 ? "B" : "L") + std::to_string(round) + "N" + std::to_string(k);
            if (!Record(kKillIntent, kKillAdd, name, version))
                return 106;
            const uint32_t id = api.AB_UpdateEntry(0, AbKillDocument(name, version).c_str(), subType);
            if (id == 0)
                return 107;
            entries.push_back({id, name});
            if (!Record(kKillDone, kKillAdd, name, version))
                return 106;
        } else if (choice < 8) {
            const Live& target = entries[random() % entries.size()];
            if (!Record(kKillIntent, kKillUpdate, target.name, version))
                return 106;
            if (api.AB_UpdateEntry(target.id, AbKillDocument(target.name, version).c_str(), subType) != target.id)
                return 108;
            if (!Record(kKillDone, kKillUpdate, target.name, version))
                return 106;
        } else {
            const size_t at = random() % entries.size();
            const Live target = entries[at];
            if (!Record(kKillIntent, kKillDelete, target.name, ""))
                return 106;
            if (api.AB_DeleteEntries(&target.id, 1) != 1)
                return 109;
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
            if (!Record(kKillDone, kKillDelete, target.name, ""))
                return 106;
        }
    }
}
