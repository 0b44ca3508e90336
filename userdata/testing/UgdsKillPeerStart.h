// The start of a map point or address-book kill peer, called as
//   <peer> <device root> <seed> <round> <acknowledgement file (host path)>
// bound to its parent, on the device root, with slow file writes so that the kills land inside
// the changes often.
#pragma once

#include "cvnHost.h"
#include "cvnHostFileHook.h"
#include "testing/cvnHostPeerProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace UgdsTesting {

struct KillPeerStart {
    uint32_t seed = 0;
    unsigned round = 0;
    int ack = -1;  // the acknowledgement file, open for appending
};

// 0, or the exit code of a peer that cannot start.
inline int StartKillPeer(int argc, char** argv, KillPeerStart& out)
{
    if (argc != 5)
        return 100;
    if (!cvnHostTesting::BindPeerToParent())
        return 101;
    cvnHost::SetDeviceRoot(argv[1]);
    out.seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    out.round = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    out.ack = ::open(argv[4], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (out.ack < 0)
        return 102;
    cvnHost::SetFileHook([](const cvnHost::FileOperation&) -> std::optional<cvnHost::FileFault> {
        ::usleep(300);
        return std::nullopt;
    });
    return 0;
}

}  // namespace UgdsTesting
