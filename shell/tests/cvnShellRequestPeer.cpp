// A client of the shell link in a process of its own, for the restart tests: connects at an
// address, announces a process as its own (message 1) and asks the shell to restart it
// (message 34), then disconnects; with "stay" it then waits to
// be ended. Arguments: IPC name prefix, own address, application id, requester address,
// clean-up flags, the claimed process id (0: its own), "stay" or "leave".
// Exit codes: 0 sent, 2 usage, 3 no link.
#include "cvnCIpcClient.h"
#include "cvnClientInfo.h"
#include "cvnHost.h"
#include "cvnIpcSupport.h"
#include "cvnShellPayloads.h"
#include "testing/cvnHostPeerProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (!cvnHostTesting::BindPeerToParent())
        return 2;
    if (argc != 8)
        return 2;
    cvnIpcSetNamePrefix(cvnHost::ToUtf16(argv[1]));
    const auto number = [](const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 0)); };
    const cvn_ipc_addr_t own = number(argv[2]);
    const uint32_t claimed = number(argv[6]) != 0 ? number(argv[6]) : static_cast<uint32_t>(::getpid());
    constexpr cvn_ipc_addr_t kShell = CVN_IPC_ADDR_SHELL;

    cvnCIpcClient client;
    if (!client.Connect(1000, own))
        return 3;
    cvnClientInfo_t me;
    me.clientNumber = 1000;
    me.processId = claimed;
    me.address = own;
    cvnRestartRequest_t request;
    request.applicationId = number(argv[3]);
    request.processId = claimed;
    request.requester = number(argv[4]);
    request.cleanupFlags = number(argv[5]);
    const bool sent = client.SendGetUnitInfo(kShell, &me) && client.SendRestartApplication(kShell, &request);
    client.Disconnect();  // posts what was sent
    if (!sent)
        return 3;
    if (std::string(argv[7]) == "stay") {
        for (;;)
            ::pause();
    }
    return 0;
}
