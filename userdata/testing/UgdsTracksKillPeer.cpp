// The peer of the active-track kill loop: opens the store (which restores the active track
// from its file, trimming it when it is too long), then records points, one a second, until
// it is killed. Before each point it appends an intent record to the acknowledgement file and
// a done record once the call returned, each synced; a ready record comes first.
//   cvnUgdsTracksKillPeer <device root> <acknowledgement file (host path)>
#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFiles.h"
#include "UgdsTracksKill.h"
#include "testing/cvnHostPeerProcess.h"

#include <fcntl.h>
#include <unistd.h>

using namespace UgdsTesting;

namespace {

int ack = -1;

bool Record(uint32_t type, uint32_t time)
{
    const TrackKillRecord record{type, time};
    return ::write(ack, &record, sizeof record) == sizeof record && ::fsync(ack) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 100;
    if (!cvnHostTesting::BindPeerToParent())
        return 101;
    cvnHost::SetDeviceRoot(argv[1]);
    cvnHost::SetDebugSink([](std::u16string_view) {});
    ack = ::open(argv[2], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (ack < 0)
        return 102;
    // Slow file operations make the trim and the batch writes long enough for kills to land in.
    cvnHost::SetFileHook([](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
        const bool trackFile = op.hostPath.size() > 5 && op.hostPath.compare(op.hostPath.size() - 5, 5, ".new~") == 0;
        ::usleep(trackFile ? 10 : 200);
        return std::nullopt;
    });
    UgdsInitParams_t params = TrackKillParams();
    params.binFile = kBinPath;
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    params.mutablePaths = paths.c_str();
    UgdsSetWriteBackTiming({5, 50});
    UgdsApi api;
    if (!api.Create() || !api.Init(params))
        return 103;
    UGDS& store = *api.Engine();
    const TrackHeader& header = store.ActiveTrack().header;
    uint32_t time = header.count > 0 ? header.lastPt.time + 1 : kTrackKillBase;
    if (!Record(kTrackKillReady, time))
        return 104;
    for (;; ++time) {
        if (!Record(kTrackKillIntent, time))
            return 104;
        if (TRK_AddActivePoint(store, TrackKillPoint(time)) != 1)
            return 105;
        if (!Record(kTrackKillDone, time))
            return 104;
        // Now and then the track so far is saved: a kill may land inside writing its file.
        if (time % 300 == 150) {
            if (!Record(kTrackKillSaveIntent, time))
                return 104;
            if (TRK_SaveActiveTrack(store, kTrackKillInfo, u"Kill.gpx", nullptr, false) == 0)
                return 106;
            if (!Record(kTrackKillSaveDone, time))
                return 104;
        }
    }
}
