// The light shell's part in the USB flow tests, started by the shell as "\cvnShellLite.exe"
// with its one command line. It opens the two blocks and the event as the light shell does,
// logs what it found to "lightshell.log" in the device root, and sets the event unless the
// root's "lightshell.cfg" says "event no". The same file gives the test's IPC name prefix
// ("prefix <text>"). It never ends the shell: the test process is that shell.
#include "cvnHost.h"
#include "cvnHostShared.h"
#include "cvnMifFile.h"
#include "cvnUnitInfo.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string RootFile(const char* name)
{
    return cvnHost::DeviceRoot() + "/" + name;
}

std::u16string Named(const std::string& prefix, const char16_t* base)
{
    return cvnHost::ToUtf16(prefix) + base;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string prefix;
    bool setEvent = true;
    std::ifstream config(RootFile("lightshell.cfg"));
    for (std::string line; std::getline(config, line);) {
        if (line.rfind("prefix ", 0) == 0)
            prefix = line.substr(7);
        else if (line == "event no")
            setEvent = false;
    }
    std::ofstream log(RootFile("lightshell.log"), std::ios::app);
    log << "args " << (argc > 1 ? argv[1] : "") << "\n";

    std::unique_ptr<cvnHost::NamedEvent> started;
    bool created = false;
    started = cvnHost::NamedEvent::OpenOrCreate(Named(prefix, u"CVN_TOUCH_CONNECTED_UI_STARTED_EVENT"), true, false,
                                                &created);
    if (!started || created) {
        log << "no event\n";
        return 1;
    }
    // Any existing size opens a segment whole.
    std::unique_ptr<cvnHost::SharedSegment> screen =
        cvnHost::SharedSegment::Open(Named(prefix, u"CVN_CONNECTED_SCREEN_DATA"), 1);
    if (!screen) {
        log << "no screen\n";
        return 1;
    }
    const auto* bytes = static_cast<const uint8_t*>(screen->Data());
    cvnMifPicture picture;
    if (cvnMifOpen(bytes, screen->Size(), &picture)) {
        std::vector<uint8_t> pixels(picture.header.PixelBytes());
        const bool decoded = cvnMifDecode(picture, pixels.data(), pixels.size());
        const bool whole = kMifHeaderSize + picture.header.payloadSize == screen->Size();
        log << "screen " << screen->Size() << " " << picture.header.width << "x" << picture.header.height << " "
            << (whole ? "whole" : "partial") << " " << (decoded ? "decoded" : "bad") << "\n";
    } else {
        log << "screen " << screen->Size() << " unreadable\n";
    }
    std::unique_ptr<cvnHost::SharedSegment> unit =
        cvnHost::SharedSegment::Open(Named(prefix, u"CVN_TOUCH_CONNECTED_UNIT_INFO_KEY"), 1);
    if (!unit) {
        log << "no unit\n";
        return 1;
    }
    cvnUnitInfo_t info;
    std::memcpy(&info, unit->Data(), std::min(sizeof info, unit->Size()));
    log << "unit " << unit->Size() << " " << std::string(info.SerialNumber, strnlen(info.SerialNumber, 127)) << "\n";
    log.flush();
    if (setEvent) {
        started->Set();
        // The light shell runs on after the shell has let go of it: a shell that ended it on
        // the way out would lose this line.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        log << "event set\n";
    }
    return 0;
}
