// The receiver controller interface and the base controller: it owns the serial port to the
// receiver, opens it with the configured line settings and answers every chipset command
// with success without sending anything (an unknown or absent chipset). The chipset
// controllers derive from it. After start-up only the reader thread drives it, except
// SetAidingData, which the component calls on its own thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "cvnHostSerial.h"
#include "cvnLDPRecords.h"
#include "cvnOSAbstraction.h"

class cvnPositionData_t;
class cvnRecorder;

class cvnLDPGpsControl {
public:
    static constexpr size_t kMaxCommandChars = 120;
    static constexpr int kWriteAttempts = 3;
    static constexpr uint32_t kWriteRetryMs = 100;
    static constexpr uint32_t kReadFailurePauseMs = 500;
    // Longest wait of one Read for the line's event (the first byte), so the reader still sees
    // its own events on a silent line; Wake ends it sooner. The read itself then runs under
    // the line's time-outs: the interval is GpsComReadTimeout, the totals these.
    static constexpr uint32_t kEventWaitMs = 200;
    static constexpr uint32_t kReadTotalMultiplierMs = 5;
    static constexpr uint32_t kReadTotalConstantMs = 100;
    static constexpr uint32_t kWriteTotalMultiplierMs = 5;
    static constexpr uint32_t kWriteTotalConstantMs = 100;

    cvnLDPGpsControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                     const std::atomic<int>& recorderState, cvnRecorder* recorder);
    virtual ~cvnLDPGpsControl();
    cvnLDPGpsControl(const cvnLDPGpsControl&) = delete;
    cvnLDPGpsControl& operator=(const cvnLDPGpsControl&) = delete;

    // The interface, in slot order. Nonzero / 1 success unless said otherwise.
    virtual int Open();
    virtual void Close();
    virtual bool IsOpen() const;
    // Bytes read (0 after a quiet wait or a failure, which also pauses kReadFailurePauseMs).
    virtual uint32_t Read(uint8_t* buffer, uint32_t length);
    // 0 success, -1 failure.
    virtual int SetNavigationMode(int type);
    virtual const cvnLDPReceiverInfo_t& GetReceiverInfo() const { return m_info; }
    virtual int SetEngineMode(int mode);
    virtual int ApplyNavigationProfile(int profile);
    virtual int SetAidingData(const cvnPositionData_t& position, uint16_t week, double secondsOfWeek);
    virtual int Restart(int factory);
    virtual int EnableStaticNavigation(int on);
    virtual int SwitchToNMEAMode();
    virtual void ResetBinarySync(int state) { m_binarySync = state; }
    virtual int DetectBinarySync(uint8_t byte);
    virtual int GetBinarySyncState() const { return m_binarySync; }
    virtual int RelaxDopMask() { return 0; }
    virtual int TightenDopMask() { return 0; }
    virtual int ResetDopMask() { return 0; }
    virtual void SetReceiverOption205(int) {}
    virtual void SetReceiverOption207(int) {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}

    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    bool IsEngineActive() const { return m_engineActive; }
    // The time-outs the open port reads and writes under; none while it is closed.
    std::optional<cvnHost::SerialTimeouts> LineTimeouts();
    // Ends a wait in Read and its failure pause at once; used when the reader stops.
    void Wake();

    // Port handling used by the controllers.
    bool InitializeCOMPort();
    void ClosePort();
    // Text without checksum, at most kMaxCommandChars: 1 written whole, else 0.
    int WriteNmeaCommand(const char* text);
    // Appends "*HH\r\n" and a NUL: the XOR of every character after the leading "$". The
    // buffer needs length + 6 bytes.
    static void AppendNmeaChecksum(char* text, size_t length);

protected:
    // Type 0 is plain; 1 and 2 apply navigation profile 0 or 1, confirmed on success.
    int SetNavigationModeByProfile(int type);
    // Sets the busy marker for a scope unless an outer operation holds it.
    class BusyScope {
    public:
        explicit BusyScope(cvnLDPGpsControl& owner) : m_owner(owner)
        {
            bool expected = false;
            m_mine = owner.m_busy.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
        }
        ~BusyScope()
        {
            if (m_mine) {
                m_owner.m_busy.store(false, std::memory_order_release);
            }
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        cvnLDPGpsControl& m_owner;
        bool m_mine;
    };

    void PauseWakeably(uint32_t ms);

    const cvnLDPPortConfig_t& m_port;
    const cvnLDPGpsSettings_t& m_settings;
    const std::atomic<int>& m_recorderState;
    cvnRecorder* m_recorder;
    // Shared so that a read in progress keeps its port while another thread closes the link.
    std::shared_ptr<cvnHost::SerialPort> Serial();
    std::shared_ptr<cvnHost::SerialPort> m_serial;
    cvnOSCriticalSection_t m_portLock{};
    int m_engineMode;
    std::atomic<bool> m_busy{false};
    int m_navigationType = 0;
    int m_binarySync = 0;
    bool m_engineActive = false;
    std::atomic<bool> m_woken{false};
    cvnLDPReceiverInfo_t m_info;
};
