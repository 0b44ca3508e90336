// The peer of the import kill loop: imports one outside file again and again until it is
// killed, each write slowed so the kills land inside the produced files' writing. Writes a
// ready file once the store runs. With "fails" every import must fail on the file's text
// (error 20), and the store writes back often, so that kills also land after a write-back.
//   cvnUgdsImportKillPeer <device root> <source device path> <ready file (host path)> [fails]
#include "UgdsBlockFile.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <fstream>
#include <string>
#include <unistd.h>

using namespace UgdsTesting;

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return 100;
    const bool fails = argc == 5 && std::string(argv[4]) == "fails";
    if (fails)
        UgdsSetWriteBackTiming({2, 15});
    if (!cvnHostTesting::BindPeerToParent())
        return 101;
    cvnHost::SetDeviceRoot(argv[1]);
    cvnHost::SetFileHook([](const cvnHost::FileOperation&) -> std::optional<cvnHost::FileFault> {
        ::usleep(200);
        return std::nullopt;
    });
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    UgdsInitParams_t params;
    params.binFile = kBinPath;
    params.mutablePaths = paths.c_str();
    params.mountedStorages = 1;
    UgdsApi api;
    if (!api.Create() || !api.Init(params) || !api.Recreate())
        return 103;
    const std::string source = argv[2];
    const std::u16string path(source.begin(), source.end());
    std::ofstream(argv[3]) << "ready";
    for (;;) {
        const int result = api.ImportFile(path.c_str(), nullptr, 0x183);
        if (fails ? result != 0 || api.GetLastError() != UGDS_ERR_XML : result != 1)
            return 104;
    }
}
