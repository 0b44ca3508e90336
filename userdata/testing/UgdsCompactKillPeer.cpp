// The peer of the compaction kill loop: puts the file with deleted entries back in place,
// then starts the store twice (the first start reads the file, the second compacts it), again
// and again until it is killed; each write slowed so the kills land inside the compaction.
//   cvnUgdsCompactKillPeer <device root> <data file (host path)> <its text (host path)> <ready file>
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace UgdsTesting;

int main(int argc, char** argv)
{
    if (argc != 5)
        return 100;
    if (!cvnHostTesting::BindPeerToParent())
        return 101;
    cvnHost::SetDeviceRoot(argv[1]);
    cvnHost::SetFileHook([](const cvnHost::FileOperation&) -> std::optional<cvnHost::FileFault> {
        ::usleep(100);
        return std::nullopt;
    });
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    UgdsInitParams_t params;
    params.binFile = kBinPath;
    params.mutablePaths = paths.c_str();
    params.mountedStorages = 1;
    const std::string target = argv[2];
    const std::string fresh = target + ".fresh";
    bool ready = false;
    for (int round = 0;; ++round) {
        // The old file back whole, under a new time, as a user would copy it in.
        std::filesystem::copy_file(argv[3], fresh, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::last_write_time(fresh, std::filesystem::file_time_type::clock::now() +
                                                    std::chrono::seconds(round));
        std::filesystem::rename(fresh, target);
        for (int start = 0; start < 2; ++start) {
            UgdsApi api;
            if (!api.Create() || !api.Init(params))
                return 103;
            if (!ready) {
                std::ofstream(argv[4]) << "ready";
                ready = true;
            }
            api.DeInit();
        }
    }
}
