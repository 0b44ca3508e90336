// The peer of the route-file kill loop: opens the store with the loop's one route (read from
// its file when the store was rebuilt), then rewrites the route's points and replaces its head in turn until it is killed.
// Before each step it appends an intent record to the acknowledgement file and a done record
// once the call returned, each synced; a ready record comes first.
//   cvnUgdsRoutesKillPeer <device root> <acknowledgement file (host path)>
#include "UGDS.h"
#include "UgdsPathText.h"
#include "UgdsRouteFiles.h"
#include "UgdsRouteStore.h"
#include "UgdsRouteTexts.h"
#include "UgdsRoutesKill.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <fcntl.h>
#include <unistd.h>

using namespace UgdsTesting;
using namespace UgdsRouteKill;

namespace {

int ack = -1;

bool Write(uint32_t type, uint32_t step)
{
    const Record record{type, step};
    return ::write(ack, &record, sizeof record) == sizeof record && ::fsync(ack) == 0;
}

// Says why the peer stops, for the loop's message.
int Failed(int code)
{
    Write(kFailed, static_cast<uint32_t>(code));
    return code;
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
    // Slow writes, so that kills land inside them.
    cvnHost::SetFileHook([](const cvnHost::FileOperation&) -> std::optional<cvnHost::FileFault> {
        ::usleep(100);
        return std::nullopt;
    });
    UgdsInitParams_t params;
    params.mountedStorages = 1;
    params.binFile = kBinPath;
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    params.mutablePaths = paths.c_str();
    UgdsSetWriteBackTiming({5, 50});
    UgdsApi api;
    if (!api.Create() || !api.Init(params))
        return 103;
    UGDS& store = *api.Engine();
    const uint32_t id = UgdsRoutes::IdOf(2);
    RouteHeader header;
    // A kill inside a write session makes the next start rebuild the store, which then knows
    // the route only from its file: read that as the synchronisation does.
    if (RTEI_ReadHeader(store, id, header) != 1 && RTE_SwallowXmlFile(store, kFile, 0) != id)
        return Failed(104);
    if (!Write(kReady, 0))
        return 105;
    for (uint32_t step = 1;; ++step) {
        if (!Write(kIntent, step))
            return 105;
        if (step % 2 == 0) {
            std::vector<RoutePoint> points = Points(step);
            if (RTE_WriteGpx(store, id, points.data(), static_cast<uint32_t>(points.size())) !=
                static_cast<int>(points.size()))
                return Failed(106);
        } else {
            const std::string head = Head(step);
            if (XMLI_UpdateRouteHeader(store, id, head.data(), head.size()) != 1)
                return Failed(107);
        }
        if (!Write(kDone, step))
            return 105;
    }
}
