// The light shell: it owns the device while its storage is a PC's USB mass storage. The shell
// hands it its last screen and the unit information in two shared memories and waits for its
// event; the light shell shows that screen, writes the card's description files, makes sure
// the shell has ended, switches the USB function to mass storage and then watches the link
// once a second: when the PC is gone it resets the device. In the SD-only mode it follows the
// card too. One thread runs everything.
#pragma once

#include "cvnScreenService.h"
#include "cvnUnitInfo.h"

#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class cvnLightShell {
public:
    static constexpr char16_t kWindowClass[] = u"CVNSHELLUSBCONNECTED";
    static constexpr char16_t kWindowTitle[] = u"cvnShellUsbConnected";
    static constexpr char16_t kScreenData[] = u"CVN_CONNECTED_SCREEN_DATA";
    static constexpr char16_t kUnitInfo[] = u"CVN_TOUCH_CONNECTED_UNIT_INFO_KEY";
    static constexpr char16_t kStartedEvent[] = u"CVN_TOUCH_CONNECTED_UI_STARTED_EVENT";
    static constexpr uint32_t kUsbCheckTimer = 257;
    static constexpr uint32_t kUsbCheckPeriodMs = 1000;
    static constexpr uint32_t kShellEndWaitMs = 1000;
    static constexpr int kUsbMissesAllowed = 3;
    static constexpr uint32_t kDeviceChange = 0x0219;
    static constexpr uint32_t kTimerMessage = 0x0113;
    static constexpr cvnHost::WParam kDeviceArrival = 0x8000;
    static constexpr cvnHost::WParam kDeviceRemoveComplete = 0x8004;
    static constexpr cvnHost::LParam kDeviceTypeVolume = 3;

    struct CommandLine {
        bool sdOnly = false;
        uint32_t shellProcessId = 0;
    };
    // Blank-separated words: the mode ("MASS_STORAGE" full, any other word SD-only, none
    // full) and the shell's decimal process id (missing or not a number: 0).
    static CommandLine ParseCommandLine(std::u16string_view line);
    // The pixels of one image file of the system's own format, decoded within the format's
    // bounds; nullopt for a file that is not one whole image.
    static std::optional<cvnShotPixels> DecodeScreen(const uint8_t* data, std::size_t size);

    cvnLightShell();
    ~cvnLightShell();

    // The program: returns its exit code.
    int Run(std::u16string_view commandLine);

    // The steps, for the program and its tests.
    bool InitInstance();
    void OnUsbCheckTimer();
    void SwitchToMassStorage(bool sdOnly);
    void OnDeviceChange(cvnHost::WParam event, cvnHost::LParam type);
    cvnHost::LResult WindowProc(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam);

    void SetSdOnly(bool sdOnly) { m_sdOnly = sdOnly; }
    int UsbMisses() const { return m_usbMisses; }
    int CardState() const { return m_cardState; }
    bool WindowDestroyed() const { return m_destroyed; }
    const cvnUnitInfo_t& UnitInfo() const { return m_unitInfo; }
    cvnHost::WindowHandle Window() const;
    uint32_t SwitchMessage(bool sdOnly) const { return sdOnly ? m_switchSdMsg : m_switchMsg; }
    uint32_t DisconnectedMessage() const { return m_disconnectedMsg; }

    // The trace hook: the program's trace lines ("Open Event failed..." and so on) go
    // nowhere unless a hook is set.
    static void SetTraceHook(std::function<void(std::u16string_view)> hook);

private:
    void Trace(std::u16string_view text);
    bool LoadScreenData();
    bool LoadUnitInfo();

    bool m_sdOnly = false;
    int m_usbMisses = kUsbMissesAllowed;
    int m_cardState = 0;  // 1 after a removal was acted on, 2 after an arrival
    bool m_destroyed = false;
    cvnUnitInfo_t m_unitInfo;
    std::optional<cvnShotPixels> m_picture;
    cvnScreenService::WindowId m_shown = 0;
    std::unique_ptr<cvnHost::Window> m_window;
    uint32_t m_disconnectedMsg = 0;
    uint32_t m_switchMsg = 0;
    uint32_t m_switchSdMsg = 0;
    uint32_t m_powerMsg = 0;
    uint32_t m_powerLongMsg = 0;
};
