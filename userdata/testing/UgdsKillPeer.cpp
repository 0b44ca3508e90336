// The kill loop's peer: runs write sessions on a store that size, fill and free chains, calls
// FlushNow at random and appends the number of each session a FlushNow acknowledged to a file,
// until it is killed.
//   cvnUgdsKillPeer <device root> <seed> <acknowledgement file (host path)>
#include "UgdsCellGrid.h"
#include "UgdsStrips.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

using namespace UgdsTesting;

namespace {

bool FillChain(UgdsBlockFile& blocks, uint32_t start, uint32_t bytes, uint32_t writer, uint32_t chain)
{
    for (uint32_t offset = 0; offset < bytes; offset += blocks.BlockSize()) {
        uint8_t* block = blocks.BlockGetByOffsetF(start, offset);
        if (!block)
            return false;
        const uint32_t piece = std::min(blocks.BlockSize(), bytes - offset);
        for (uint32_t i = 0; i < piece; ++i)
            block[i] = PatternByte(writer, chain, offset + i);
        if (offset == 0)
            for (int b = 0; b < 4; ++b)
                block[b] = static_cast<uint8_t>(writer >> (8 * b));
        blocks.BlockPut(block, true);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 100;
    if (!cvnHostTesting::BindPeerToParent())
        return 101;
    cvnHost::SetDeviceRoot(argv[1]);
    std::mt19937 random(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    const int ack = ::open(argv[3], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (ack < 0)
        return 102;
    UgdsSetWriteBackTiming({2, 15});
    // Slow writes make the flushes long enough for the kills to land inside them often.
    cvnHost::SetFileHook([](const cvnHost::FileOperation&) -> std::optional<cvnHost::FileFault> {
        ::usleep(300);
        return std::nullopt;
    });

    UgdsInitParams_t params;
    params.binFile = kBinPath;
    params.cacheSlots = 16;
    UgdsApi api;
    if (!api.Create() || !api.Init(params))
        return 103;
    UGDS& store = *api.Engine();
    UgdsBlockFile& blocks = store.Blocks();
    for (uint32_t session = store.AddU32(kKillSessionWord) + 1;; ++session) {
        UgdsLock lock(store.Lock());
        store.StartSession();
        // One to three chains per session, so that a session is more than one change.
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c) {
            const uint32_t chain = random() % kKillChains;
            const KillChain k = KillChainOf(chain);
            const uint32_t entries = random() % 4 == 0 ? 0 : (8 + random() % 20000 + k.entrySize - 1) / k.entrySize;
            const uint32_t bytes = entries * k.entrySize;
            const int32_t start = blocks.FragmentedDataWrite(store.AddU32(k.start), bytes, 0);
            if (start < 0)
                return 104;
            if (bytes && !FillChain(blocks, static_cast<uint32_t>(start), bytes, session, chain))
                return 105;
            store.SetAddU32(k.start, static_cast<uint32_t>(start));
            store.SetAddU32(k.counter, entries);
        }
        // Points placed in the grid and removed again, with their references.
        if (random() % 2 == 0) {
            for (int p = 1 + static_cast<int>(random() % 3); p > 0; --p) {
                const UgdsManager::UgdsID_t id = store.IDTEntryCreate(UGDS_Object_e::Waypoint);
                if (id == 0)
                    return 107;
                UgdsCellPoint point;
                point.lon = random() % 0x7FFFFFFF;
                point.lat = random() % 0x7FFFFFFF;
                point.id = id;
                point.name[0] = static_cast<char16_t>(u'a' + random() % 26);
                uint32_t reference = 0;
                if (CPI_PlaceNewCPToCell(store, reference, point) != 1)
                    return 108;
                CSmart_IDT_Entry(store, id).SetCellReference(reference);
            }
        } else if (const uint32_t count = store.AddU32(kKillPointCounter)) {
            const UgdsManager::UgdsID_t id = UgdsIds::Make(UGDS_Object_e::Waypoint, 1 + random() % count);
            CSmart_IDT_Entry entry(store, id);
            uint32_t reference = entry.CellReference();
            if (reference != 0) {
                if (CPI_DeleteCPFromCell(store, reference) != 1)
                    return 109;
                entry.SetCellReference(reference);
            }
        }
        store.SetAddU32(kKillSessionWord, session);
        store.EndSession();
        if (random() % 4 == 0 && blocks.FlushNow()) {
            const uint32_t number = session;
            if (::write(ack, &number, sizeof number) != sizeof number || ::fsync(ack) != 0)
                return 106;
        }
    }
}
