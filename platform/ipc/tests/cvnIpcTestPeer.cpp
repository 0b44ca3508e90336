// The other program of the two-process tests.
//   peer <prefix> channel <address>            a channel bound to address
//   peer <prefix> client <address> <code>...   a client with a consumer for the codes
//   peer <prefix> silent <address>             an entry in the table and nothing that takes
//   peer <prefix> hold-lock                    takes the segment's lock and keeps it
// It prints "ready" (or "locked") once set up, then obeys lines on its standard input:
//   send <destination> <length>        (channel) a packet of pattern bytes, echo-marked
//   send <destination> <code> <word>   (client) a message with one payload word
//   post <destination> <length>        (silent) posts from its own address, prints "posted 0|1"
//   quit                               unbinds, closes and exits 0
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cvnBCIpcConsumer.h"
#include "cvnCIpcChannel.h"
#include "cvnCIpcClient.h"
#include "cvnCIpcSharedMemory.h"
#include "cvnCIpcSlot.h"
#include "cvnHost.h"
#include "cvnIpcSupport.h"
#include "cvnIpcTestPeerProtocol.h"
#include "cvnTRefPtr.h"

namespace {

std::mutex g_printLock;

void Print(const std::string& line)
{
    std::lock_guard lock(g_printLock);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

uint32_t Number(const std::string& text)
{
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

std::vector<uint8_t> Pattern(uint32_t length)
{
    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    if (length > 0)
        bytes[0] = kIpcPeerEchoMark;
    return bytes;
}

int RunChannel(cvn_ipc_addr_t address)
{
    cvnTRefPtr<cvnCIpcChannel> channel(new cvnCIpcChannel);
    if (!channel->Open() || !channel->Bind(address))
        return 3;
    cvnHANDLE quit = cvnIpcCreateLocalEvent(true, false);
    std::thread receiver([&] {
        std::vector<uint8_t> buffer(cvnCIpcChannel::kMaxPacket);
        uint32_t length = 0;
        cvn_ipc_addr_t sender = 0;
        while (channel->Receive(buffer.data(), static_cast<uint32_t>(buffer.size()), &length, &sender, quit)) {
            Print(cvnIpcPeerRecvLine(sender, length, cvnIpcPeerHash(buffer.data(), length)));
            if (length > 0 && buffer[0] == kIpcPeerEchoMark)
                channel->Send(sender, buffer.data(), length);
        }
    });
    Print("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, destination, length;
        words >> command >> destination >> length;
        if (command == "quit")
            break;
        if (command == "send") {
            const std::vector<uint8_t> bytes = Pattern(Number(length));
            channel->Send(Number(destination), bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
    }
    cvnOS_SetEvent(quit);
    receiver.join();
    channel->Unbind(address);
    channel->Close();
    cvnOS_CloseEvent(quit);
    return 0;
}

class EchoConsumer : public cvnBCIpcConsumer {
public:
    explicit EchoConsumer(cvnCIpcClient& client) : m_client(client) {}

    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override
    {
        int64_t word = -1;
        if (length >= 4) {
            uint32_t value = 0;
            std::memcpy(&value, payload, 4);
            word = value;
        }
        Print(cvnIpcPeerMsgLine(sender, code, length, word));
        if (code < 1000)
            m_client.SendMessage(sender, code, payload, length);
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}

private:
    cvnCIpcClient& m_client;
};

int RunClient(cvn_ipc_addr_t address, const std::vector<uint32_t>& codes)
{
    cvnCIpcClient client;
    if (!client.Connect(1, address))
        return 3;
    cvnTRefPtr<EchoConsumer> consumer(new EchoConsumer(client));
    for (uint32_t code : codes)
        client.RegisterConsumer(code, consumer.Get());
    Print("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, destination, code, word;
        words >> command >> destination >> code >> word;
        if (command == "quit")
            break;
        if (command == "send") {
            const uint32_t value = Number(word);
            client.SendMessage(Number(destination), Number(code), &value, sizeof value);
        }
    }
    client.Disconnect();
    return 0;
}

int RunSilent(cvn_ipc_addr_t address)
{
    cvnCIpcSharedMemory memory(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnCIpcSlot slot;
    if (!memory.Create() || !slot.Bind(memory, address))
        return 3;
    Print("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, destination, length;
        words >> command >> destination >> length;
        if (command == "quit")
            break;
        if (command == "post") {
            const std::vector<uint8_t> bytes = Pattern(Number(length));
            const bool posted = slot.Post(memory, address, Number(destination), bytes.data(),
                                          static_cast<uint32_t>(bytes.size()), nullptr);
            Print(posted ? "posted 1" : "posted 0");
        }
    }
    slot.Unbind(memory, address);
    return 0;
}

int RunHoldLock()
{
    cvnCIpcSharedMemory memory(cvnIpcObjectName(CVN_IPC_SH_KEY));
    if (!memory.Create() || !memory.Lock(0xFFFFFFFFu))
        return 3;
    Print("locked");
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
    }
    memory.Unlock();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    cvnIpcSetNamePrefix(cvnHost::ToUtf16(argv[1]));
    const std::string mode = argv[2];
    if (mode == "hold-lock")
        return RunHoldLock();
    if (argc < 4)
        return 2;
    const cvn_ipc_addr_t address = Number(argv[3]);
    if (mode == "channel")
        return RunChannel(address);
    if (mode == "silent")
        return RunSilent(address);
    if (mode == "client") {
        std::vector<uint32_t> codes;
        for (int i = 4; i < argc; ++i)
            codes.push_back(Number(argv[i]));
        return RunClient(address, codes);
    }
    return 2;
}
