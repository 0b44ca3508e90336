// A stand-in for the device's media programs, for the tests of their clients. Started with the
// programs' command line "kind,argument,left,top,right,bottom", it opens the window of the
// program of that kind (the player for 0, 1, 2 and 7, Photos for 3 and 4, the camera for 5
// and 6, the photo pad for 8), writes what it receives to "\fake\<window>.log" below the
// device root, and follows "\fake\<window>.script":
//   answer <message> <wParam|*> <result>       the answer to a sent message
//   on <message> <wParam|*> <action>           an action after that message
//   registry <key> <value>                     logs the registry value at the start
// Actions, also sent by a test as copy data of kind kScriptKind:
//   copy <id> <text>                           copy data to "MediaClientMsgWin" (UTF-16, zero)
//   bytes <id> <hex>                           copy data of the bytes
//   post <message> <wParam> <lParam>           a posted event
//   postname <name> <wParam>                   a posted registered message
//   exit                                       closes the window and ends
//   delete <device path>                       deletes the file (as Photos deletes its current one)
// Log lines: "start <process id> <command line>", "registry <key> <value> <data>",
// "msg <message> <wParam> <lParam>", "copy <kind> <bytes> <own handle 1|0> <text>", "close".
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnHostFile.h"
#include "cvnHostRegistry.h"
#include "cvnHostWindows.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::LResult;
using cvnHost::WindowHandle;
using cvnHost::WParam;

constexpr uintptr_t kScriptKind = 0xC0DE;
constexpr uint32_t kCloseMessage = 0x0010;
constexpr char16_t kClientWindow[] = u"MediaClientMsgWin";

struct Rule {
    uint32_t message;
    bool anyWParam;
    WParam wParam;
    std::string text;  // the answer, or the action
};

std::u16string g_name;
WindowHandle g_self = 0;
std::vector<Rule> g_answers;
std::vector<Rule> g_actions;
bool g_done = false;

void Log(const std::string& line)
{
    FILE* file = cvnHost::OpenStream(u"\\fake\\" + g_name + u".log", u"a");
    if (file == nullptr)
        return;
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

std::string Utf8(const void* data, uint32_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return cvnHost::ToUtf8(text);
}

bool Matches(const Rule& rule, uint32_t message, WParam wParam)
{
    return rule.message == message && (rule.anyWParam || rule.wParam == wParam);
}

void SendBytes(uint32_t id, const std::vector<uint8_t>& bytes)
{
    const WindowHandle client = cvnHost::FindWindow(kClientWindow);
    cvnHost::CopyData copy {id, static_cast<uint32_t>(bytes.size()), bytes.data()};
    LResult ignored = 0;
    if (client == 0 ||
        !cvnHost::SendMessageTimeout(client, cvnHost::kCopyDataMessage, g_self, reinterpret_cast<LParam>(&copy), 5000,
                                     &ignored))
        Log("failed copy " + std::to_string(id));
}

void Act(const std::string& action)
{
    std::istringstream in(action);
    std::string verb;
    in >> verb;
    if (verb == "copy") {
        uint32_t id = 0;
        in >> id;
        std::string text;
        std::getline(in, text);
        if (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        std::u16string wide = cvnHost::ToUtf16(text);
        std::vector<uint8_t> bytes((wide.size() + 1) * sizeof(char16_t), 0);
        std::memcpy(bytes.data(), wide.data(), wide.size() * sizeof(char16_t));
        SendBytes(id, bytes);
    } else if (verb == "bytes") {
        uint32_t id = 0;
        std::string hex;
        in >> id >> hex;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        SendBytes(id, bytes);
    } else if (verb == "post") {
        uint32_t message = 0;
        unsigned long long wParam = 0;
        long long lParam = 0;
        in >> message >> wParam >> lParam;
        if (!cvnHost::PostMessage(cvnHost::FindWindow(kClientWindow), message, static_cast<WParam>(wParam),
                                  static_cast<LParam>(lParam)))
            Log("failed post " + std::to_string(message));
    } else if (verb == "postname") {
        std::string name;
        unsigned long long wParam = 0;
        in >> name >> wParam;
        const uint32_t message = cvnHost::RegisterWindowMessage(cvnHost::ToUtf16(name));
        if (!cvnHost::PostMessage(cvnHost::FindWindow(kClientWindow), message, static_cast<WParam>(wParam), 0))
            Log("failed post " + name);
    } else if (verb == "delete") {
        std::string path;
        std::getline(in, path);
        if (!path.empty() && path.front() == ' ')
            path.erase(0, 1);
        if (!cvnHost::DeleteFile(cvnHost::ToUtf16(path)))
            Log("failed delete " + path);
    } else if (verb == "exit") {
        g_done = true;
    }
}

LResult Proc(WindowHandle, uint32_t message, WParam wParam, LParam lParam)
{
    if (message == cvnHost::kCopyDataMessage) {
        const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
        if (copy->kind == kScriptKind) {
            Act(std::string(static_cast<const char*>(copy->data), copy->size));
            return 1;
        }
        Log("copy " + std::to_string(copy->kind) + ' ' + std::to_string(copy->size) + ' ' +
            (wParam == g_self ? "1" : "0") + ' ' + Utf8(copy->data, copy->size));
    } else if (message == kCloseMessage) {
        Log("close");
        g_done = true;
        return 0;
    } else {
        Log("msg " + std::to_string(message) + ' ' + std::to_string(wParam) + ' ' + std::to_string(lParam));
    }
    const WParam key = message == cvnHost::kCopyDataMessage
                           ? static_cast<WParam>(reinterpret_cast<const cvnHost::CopyData*>(lParam)->kind)
                           : wParam;
    for (const Rule& rule : g_actions)
        if (Matches(rule, message, key))
            Act(rule.text);
    for (const Rule& rule : g_answers)
        if (Matches(rule, message, key))
            return std::stoll(rule.text);
    return 0;
}

std::u16string WindowOfKind(int kind)
{
    switch (kind) {
    case 0: case 1: case 2: case 7: return u"MediaApp_Player";
    case 3: case 4: return u"MediaPhotos";
    case 5: case 6: return u"MediaApp_CameraOverlay";
    case 8: return u"MediaApp_PhotoPad";
    default: return {};
    }
}

void ReadScript()
{
    FILE* file = cvnHost::OpenStream(u"\\fake\\" + g_name + u".script", u"r");
    if (file == nullptr)
        return;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        std::istringstream in(line);
        std::string verb, message, wParam;
        in >> verb;
        if (verb == "registry") {
            std::string key, value;
            in >> key >> value;
            std::optional<cvnHost::RegistryData> data = cvnHost::RegistryGetValue(
                cvnHost::RegistryRoot::CurrentUser, cvnHost::ToUtf16(key), cvnHost::ToUtf16(value));
            std::string shown = "missing";
            if (data && std::holds_alternative<uint32_t>(*data))
                shown = std::to_string(std::get<uint32_t>(*data));
            else if (data)
                shown = '"' + cvnHost::ToUtf8(std::get<std::u16string>(*data)) + '"';
            Log("registry " + key + ' ' + value + ' ' + shown);
            continue;
        }
        if (verb != "answer" && verb != "on")
            continue;
        in >> message >> wParam;
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest.front() == ' ')
            rest.erase(0, 1);
        Rule rule {static_cast<uint32_t>(std::stoul(message)), wParam == "*",
                   wParam == "*" ? 0 : static_cast<WParam>(std::stoull(wParam)), rest};
        (verb == "answer" ? g_answers : g_actions).push_back(rule);
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
    // Ends with the test that started it, even when that one crashes.
    cvnHost::EndWithParent(true);
    if (::getppid() == 1 || argc != 2)
        return 2;
    g_name = WindowOfKind(std::atoi(argv[1]));
    if (g_name.empty())
        return 2;
    cvnHost::CreateDirectory(u"\\fake");
    Log("start " + std::to_string(::getpid()) + ' ' + argv[1]);
    ReadScript();
    std::unique_ptr<cvnHost::Window> window = cvnHost::Window::Create(g_name, Proc);
    if (!window) {
        Log("no window");
        return 3;
    }
    g_self = window->Handle();
    while (!g_done) {
        pollfd ready {window->Fd(), POLLIN, 0};
        ::poll(&ready, 1, 200);
        window->Dispatch();
    }
    return 0;
}
