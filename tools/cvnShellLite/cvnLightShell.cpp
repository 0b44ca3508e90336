#include "cvnLightShell.h"

#include "cvnKestraHW.h"
#include "cvnMifFile.h"
#include "cvnUnitIdFile.h"

#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"

#include <poll.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Between the window's messages the program looks at its timer and the screen this often.
constexpr int kLoopSliceMs = 50;

std::mutex g_traceMutex;
std::function<void(std::u16string_view)> g_trace;

uint8_t Scale5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Scale6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

void cvnLightShell::SetTraceHook(std::function<void(std::u16string_view)> hook)
{
    std::lock_guard lock(g_traceMutex);
    g_trace = std::move(hook);
}

void cvnLightShell::Trace(std::u16string_view text)
{
    std::lock_guard lock(g_traceMutex);
    if (g_trace)
        g_trace(text);
}

cvnLightShell::CommandLine cvnLightShell::ParseCommandLine(std::u16string_view line)
{
    CommandLine result;
    std::vector<std::u16string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == u' ' || line[at] == u'\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != u' ' && line[end] != u'\t')
            ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    if (!words.empty())
        result.sdOnly = words[0] != u"MASS_STORAGE";
    if (words.size() > 1) {
        uint64_t id = 0;
        bool digits = !words[1].empty();
        for (const char16_t c : words[1]) {
            if (c < u'0' || c > u'9' || id > 0xFFFFFFFFull / 10) {
                digits = false;
                break;
            }
            id = id * 10 + static_cast<uint64_t>(c - u'0');
        }
        result.shellProcessId = digits && id <= 0xFFFFFFFFull ? static_cast<uint32_t>(id) : 0;
    }
    return result;
}

std::optional<cvnShotPixels> cvnLightShell::DecodeScreen(const uint8_t* data, std::size_t size)
{
    cvnMifPicture picture;
    if (data == nullptr || !cvnMifOpen(data, size, &picture))
        return std::nullopt;
    const cvnMifHeader& header = picture.header;
    std::vector<uint8_t> rows(header.PixelBytes());
    if (!cvnMifDecode(picture, rows.data(), rows.size()))
        return std::nullopt;
    cvnShotPixels pixels;
    pixels.width = header.width;
    pixels.height = header.height;
    pixels.bgr.resize(static_cast<std::size_t>(header.width) * header.height * 3);
    const std::size_t step = header.pixelCode == kMifCodeRgb16 ? 2 : 3;
    for (std::size_t y = 0; y < header.height; ++y) {
        const uint8_t* row = rows.data() + y * header.bytesPerLine;
        uint8_t* out = pixels.bgr.data() + y * header.width * 3;
        for (std::size_t x = 0; x < header.width; ++x) {
            // The 5:6:5 word follows the alpha byte in the 24-bit form.
            const uint8_t* p = row + x * step + (step - 2);
            const unsigned word = p[0] | (p[1] << 8);
            out[3 * x] = Scale5(word & 0x1F);
            out[3 * x + 1] = Scale6((word >> 5) & 0x3F);
            out[3 * x + 2] = Scale5(word >> 11);
        }
    }
    return pixels;
}

cvnLightShell::cvnLightShell()
{
    m_disconnectedMsg = cvnHost::RegisterWindowMessage(u"OS_CVN_MSG_USB_DISCONNECTED");
    m_switchMsg = cvnHost::RegisterWindowMessage(u"CVN_SWITCH_TO_MASS_STORAGE");
    m_switchSdMsg = cvnHost::RegisterWindowMessage(u"CVN_SWITCH_TO_MASS_STORAGE_SD");
    m_powerMsg = cvnHost::RegisterWindowMessage(u"OS_CVN_MSG_POWERBUTTON_PRESSED");
    m_powerLongMsg = cvnHost::RegisterWindowMessage(u"OS_CVN_MSG_POWERBUTTON_LONG_PRESSED");
}

cvnLightShell::~cvnLightShell()
{
    if (m_shown)
        cvnScreenService::Close(m_shown);
}

cvnHost::WindowHandle cvnLightShell::Window() const
{
    return m_window ? m_window->Handle() : 0;
}

bool cvnLightShell::LoadScreenData()
{
    // Any size opens an existing segment whole.
    std::unique_ptr<cvnHost::SharedSegment> screen = cvnHost::SharedSegment::Open(cvnIpcObjectName(kScreenData), 1);
    if (!screen)
        return false;
    m_picture = DecodeScreen(static_cast<const uint8_t*>(screen->Data()), screen->Size());
    return m_picture.has_value();
}

bool cvnLightShell::LoadUnitInfo()
{
    std::unique_ptr<cvnHost::SharedSegment> unit =
        cvnHost::SharedSegment::Open(cvnIpcObjectName(kUnitInfo), sizeof(cvnUnitInfo_t));
    if (!unit)
        return false;
    std::memcpy(&m_unitInfo, unit->Data(), sizeof m_unitInfo);
    return true;
}

bool cvnLightShell::InitInstance()
{
    m_window = cvnHost::Window::Create(kWindowClass, [this](cvnHost::WindowHandle, uint32_t message,
                                                            cvnHost::WParam wParam, cvnHost::LParam lParam) {
        return WindowProc(message, wParam, lParam);
    });
    if (!m_window)
        return false;
    const std::u16string eventName = cvnIpcObjectName(kStartedEvent);
    bool created = false;
    std::unique_ptr<cvnHost::NamedEvent> started = cvnHost::NamedEvent::OpenOrCreate(eventName, true, false, &created);
    if (!started || created) {
        // Not the shell's: ours would only linger.
        if (started) {
            started.reset();
            cvnHost::NamedEvent::Unlink(eventName);
        }
        Trace(u"Open Event failed...");
        cvnHW_ForceReset();
        return false;
    }
    if (!LoadScreenData()) {
        Trace(u"Load screen data failed...");
        cvnHW_ForceReset();
        return false;
    }
    if (!LoadUnitInfo()) {
        Trace(u"Load unit info failed...");
        cvnHW_ForceReset();
        return false;
    }
    cvnWriteDeviceFiles(m_unitInfo);
    started->Set();
    started.reset();
    if (cvnScreenService::Open())
        m_shown = cvnScreenService::ShowPicture(0, 0, *m_picture);
    return true;
}

void cvnLightShell::OnUsbCheckTimer()
{
    int state = 0;
    if (cvnHW_GetUsbHostState(&state) && state == 1)
        m_usbMisses = kUsbMissesAllowed;
    else
        --m_usbMisses;
    if (m_usbMisses <= 0)
        cvnHW_ForceReset();
}

void cvnLightShell::SwitchToMassStorage(bool sdOnly)
{
    // A reset request does not stop the steps: the device resets meanwhile.
    int state = 0;
    if (!cvnHW_GetUsbHostState(&state)) {
        Trace(u"switchToMassStarage: get_usb_status failed");
        cvnHW_ForceReset();
    }
    if (state != 1) {
        Trace(u"switchToMassStarage: usb is not connected");
        cvnHW_ForceReset();
    }
    if (!cvnHW_SetUsbFunctionClient(sdOnly ? CVN_HW_USB_MASS_STORAGE_SD : CVN_HW_USB_MASS_STORAGE)) {
        Trace(u"switchToMassStarage: set_usb_mode failed");
        cvnHW_ForceReset();
    }
}

void cvnLightShell::OnDeviceChange(cvnHost::WParam event, cvnHost::LParam type)
{
    if (type != kDeviceTypeVolume)
        return;
    if (event == kDeviceArrival && m_cardState != 2) {
        if (m_sdOnly) {
            cvnWriteDeviceFiles(m_unitInfo);
            SwitchToMassStorage(true);
        }
        m_cardState = 2;
    } else if (event == kDeviceRemoveComplete && m_cardState != 1) {
        m_cardState = 1;
        if (m_sdOnly)
            cvnHW_SetUsbFunctionClient(0);
    }
}

cvnHost::LResult cvnLightShell::WindowProc(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam)
{
    if (message == kTimerMessage) {
        if (wParam == kUsbCheckTimer)
            OnUsbCheckTimer();
        return 0;
    }
    if (message == kDeviceChange) {
        // The notice's header travels as its device type; none means no header.
        if (lParam != 0)
            OnDeviceChange(wParam, lParam);
        return 0;
    }
    if (message == m_disconnectedMsg && message != 0) {
        int state = 0;
        if (!cvnHW_GetUsbHostState(&state) || state != 1) {
            cvnHW_ForceReset();
            m_destroyed = true;
        }
        return 0;
    }
    if (message == m_switchMsg && message != 0)
        SwitchToMassStorage(false);
    else if (message == m_switchSdMsg && message != 0)
        SwitchToMassStorage(true);
    return 0;
}

int cvnLightShell::Run(std::u16string_view commandLine)
{
    const CommandLine line = ParseCommandLine(commandLine);
    m_sdOnly = line.sdOnly;
    // Held from the start, so that the id names the shell and no later program.
    std::unique_ptr<cvnHost::ProgramHandle> shell =
        line.shellProcessId != 0 ? cvnHost::ProgramHandle::Open(line.shellProcessId) : nullptr;
    if (!InitInstance())
        return 0;
    if (shell && !shell->Ended(kShellEndWaitMs))
        shell->End(kShellEndWaitMs);
    shell.reset();
    cvnHost::PostMessage(m_window->Handle(), m_sdOnly ? m_switchSdMsg : m_switchMsg, 0, 0);

    const int stop = cvnHost::StopRequestFd();
    uint32_t lastCheck = cvnHost::TickCount();
    while (!m_destroyed) {
        pollfd ready[2] = {{m_window->Fd(), POLLIN, 0}, {stop, POLLIN, 0}};
        const uint32_t elapsed = cvnHost::TickCount() - lastCheck;
        const int wait = elapsed >= kUsbCheckPeriodMs ? 0 : std::min<int>(kLoopSliceMs, kUsbCheckPeriodMs - elapsed);
        ::poll(ready, stop >= 0 ? 2 : 1, wait);
        if (stop >= 0 && (ready[1].revents & POLLIN))
            break;
        m_window->Dispatch();
        if (cvnHost::TickCount() - lastCheck >= kUsbCheckPeriodMs) {
            lastCheck = cvnHost::TickCount();
            WindowProc(kTimerMessage, kUsbCheckTimer, 0);
        }
        cvnScreenService::Pump();
    }
    Trace(u"ShellLite exit....");
    return 0;
}
