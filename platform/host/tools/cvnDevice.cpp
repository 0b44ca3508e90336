// Changes the simulated device for a person, as its hardware would: the battery, the power
// cable, the USB cable, the SD card, the power button and the hardware keys. The device root
// comes from CVN_DEVICE_ROOT; the running shell watches the state file there.
//   cvnDevice battery <percent> | ac on|off | usb plug|unplug | sd insert|remove
//           | button [long] | key F3|F4|APP4 | key F3 hold|release | tap <x> <y> | alarm | status
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostDeviceState.h"
#include "cvnHostFile.h"
#include "cvnHostInputHooks.h"
#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The shell's hidden window: it takes the power-button messages and the hot keys.
constexpr char16_t kShellWindowClass[] = u"CVN_WAIT_SCREEN_HANDLER_CLASS_NAME";
constexpr uint32_t kPowerButtonMessage = 1131;
constexpr uint32_t kPowerButtonLongMessage = 1130;
constexpr uint32_t kHotKeyMessage = 0x0312;
constexpr uint32_t kDeviceChangeMessage = 0x0219;
constexpr cvnHost::WParam kDeviceArrival = 0x8000;
constexpr cvnHost::WParam kDeviceRemoveComplete = 0x8004;
constexpr cvnHost::LParam kDeviceTypePort = 3;
constexpr char16_t kDefaultSdFolder[] = u"\\SDMMC";
// Where a removed card's files wait for the card to come back.
constexpr char16_t kRemovedSuffix[] = u".removed";

int Usage()
{
    std::fprintf(stderr,
                 "usage: cvnDevice battery <percent> | ac on|off | usb plug|unplug | sd insert|remove |\n"
                 "                 button [long] | key F3|F4|APP4 | key F3 hold|release | tap <x> <y> | alarm | status\n");
    return 2;
}

bool PostToShell(uint32_t message, cvnHost::WParam wParam)
{
    const cvnHost::WindowHandle window = cvnHost::FindWindow(kShellWindowClass);
    if (window == 0) {
        std::fprintf(stderr, "cvnDevice: no shell window is running\n");
        return false;
    }
    return cvnHost::PostMessage(window, message, wParam, 0);
}

std::u16string SdFolder()
{
    std::u16string folder = cvnHost::SdCardFolder();
    return folder.empty() ? std::u16string(kDefaultSdFolder) : folder;
}

int Sd(bool insert)
{
    const std::u16string folder = SdFolder();
    const std::u16string removed = folder + kRemovedSuffix;
    const bool present = cvnHost::StatPath(folder).has_value();
    const bool away = cvnHost::StatPath(removed).has_value();
    if (insert) {
        if (present)
            return 0;
        const bool done = away ? cvnHost::MoveFile(removed, folder) : cvnHost::CreateDirectory(folder);
        return done ? 0 : 1;
    }
    if (!present)
        return 0;
    if (away) {
        std::fprintf(stderr, "cvnDevice: %s is in the way\n", cvnHost::ToUtf8(removed).c_str());
        return 1;
    }
    return cvnHost::MoveFile(folder, removed) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string root = cvnHost::DeviceRoot();
    if (root.empty()) {
        std::fprintf(stderr, "cvnDevice: set CVN_DEVICE_ROOT to the device root\n");
        return 2;
    }
    const std::string command = argv[1];
    const std::string argument = argc > 2 ? argv[2] : "";
    cvnHost::DeviceStateFile state = cvnHost::ReadDeviceStateFile(root).value_or(cvnHost::DeviceStateFile{});

    if (command == "status" && argc == 2) {
        std::fputs(cvnHost::FormatDeviceStateFile(state).c_str(), stdout);
        std::printf("sd %s\n", cvnHost::StatPath(SdFolder()).has_value() ? "inserted" : "removed");
        return 0;
    }
    if (command == "tap" && argc == 4) {
        // A tap of the touch screen as its low-level hooks see it (the health monitor's sequences).
        int x = 0, y = 0;
        const std::string_view second = argv[3];
        const auto [xEnd, xError] = std::from_chars(argument.data(), argument.data() + argument.size(), x);
        const auto [yEnd, yError] = std::from_chars(second.data(), second.data() + second.size(), y);
        if (xError != std::errc() || yError != std::errc() || xEnd != argument.data() + argument.size() ||
            yEnd != second.data() + second.size())
            return Usage();
        cvnHost::SimulateTap(x, y);
        return 0;
    }
    if (command == "battery" && argc == 3) {
        unsigned percent = 0;
        const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), percent);
        if (error != std::errc() || end != argument.data() + argument.size() || percent > 100)
            return Usage();
        state.battery = static_cast<uint8_t>(percent);
    } else if (command == "ac" && argc == 3 && (argument == "on" || argument == "off")) {
        state.ac = argument == "on";
    } else if (command == "usb" && argc == 3 && (argument == "plug" || argument == "unplug")) {
        state.usb = argument == "plug";
    } else if (command == "sd" && argc == 3 && (argument == "insert" || argument == "remove")) {
        const bool insert = argument == "insert";
        const bool present = cvnHost::StatPath(SdFolder()).has_value();
        const int result = Sd(insert);
        // A change is told to every window as the device's storage manager does: a device-change
        // broadcast whose lParam is the notice's device type (a port), since no pointer crosses.
        if (result == 0 && present != insert)
            cvnHost::PostMessage(cvnHost::kBroadcastWindow, kDeviceChangeMessage,
                                 insert ? kDeviceArrival : kDeviceRemoveComplete, kDeviceTypePort);
        return result;
    } else if (command == "alarm" && argc == 2) {
        // An alarm of the alarm clock falls due: the device runs its alarm notifier.
        std::shared_ptr<cvnHost::Program> notifier = cvnHost::StartProgram(u"\\HDD\\APP\\WakeAlert.exe", u"");
        if (!notifier) {
            std::fprintf(stderr, "cvnDevice: no alarm notifier in \\HDD\\APP\\\n");
            return 1;
        }
        return notifier->Wait(10000) && notifier->ExitCode() == 0 ? 0 : 1;
    } else if (command == "button" && (argc == 2 || (argc == 3 && argument == "long"))) {
        // The button wakes a suspended device; awake, the shell hears the press.
        if (state.suspended) {
            state.suspended = false;
            return cvnHost::WriteDeviceStateFile(root, state) ? 0 : 1;
        }
        // As the device's key handling does, the press reaches the application's window too: its
        // long press is how a person powers the device off.
        const uint32_t press = argc == 3 ? kPowerButtonLongMessage : kPowerButtonMessage;
        if (const cvnHost::WindowHandle application = cvnHost::FindWindow(cvnHost::kApplicationWindowClass))
            cvnHost::PostMessage(application, press, 0, 0);
        return PostToShell(press, 0) ? 0 : 1;
    } else if (command == "key" && argc == 4 && argument == "F3" &&
               (std::string_view(argv[3]) == "hold" || std::string_view(argv[3]) == "release")) {
        // Held, it asks for the SD card alone when the user connects to a PC.
        state.f3Held = std::string_view(argv[3]) == "hold";
    } else if (command == "key" && argc == 3) {
        const cvnHost::WParam id = argument == "F3" ? 1 : argument == "F4" ? 2 : argument == "APP4" ? 3 : 0;
        if (id == 0)
            return Usage();
        // The low-level keyboard hooks (the health monitor's key chains) see the key first.
        const uint32_t virtualKey = id == 1 ? 0x72 : id == 2 ? 0x73 : 0xC4;
        const std::size_t hooked = cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, virtualKey);
        cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, virtualKey);
        return PostToShell(kHotKeyMessage, id) || hooked ? 0 : 1;
    } else {
        return Usage();
    }
    return cvnHost::WriteDeviceStateFile(root, state) ? 0 : 1;
}
