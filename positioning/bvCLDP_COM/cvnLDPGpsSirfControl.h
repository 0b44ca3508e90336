// The controller of SiRF receivers. The receiver talks NMEA; for each configuration step
// the controller switches it to the binary protocol, sends binary messages, checks the
// reply and switches it back. In engine mode 2 the extended-ephemeris engine owns the port
// and the same messages travel through it as records.
//
// Every wait for a reply is bounded: 100 messages per reply, 10 per acknowledgement, five
// chunks per message and kPortWaitMs per port wait (ten 1 s waits in engine mode), and each
// ends at once after Wake, so a silent or babbling receiver costs bounded time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnLDPGpsControl.h"
#include "cvnSirfFrame.h"

class cvnLDPGpsSirfControl : public cvnLDPGpsControl {
public:
    static constexpr uint32_t kPortWaitMs = 1000;
    static constexpr int kReplyMessages = 100;
    static constexpr int kAckMessages = 10;
    static constexpr int kChunksPerMessage = 5;
    static constexpr int kEngineWaits = 10;
    static constexpr uint32_t kEngineWaitMs = 1000;
    static constexpr uint32_t kAnyMessage = 0xFFFF;
    static constexpr size_t kFirmwareMaxChars = 79;

    cvnLDPGpsSirfControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                         const std::atomic<int>& recorderState, cvnRecorder* recorder);
    ~cvnLDPGpsSirfControl() override;

    int Open() override;
    void Close() override;
    int SetNavigationMode(int type) override;
    int SetEngineMode(int mode) override;
    int ApplyNavigationProfile(int profile) override;
    int Restart(int factory) override;
    int EnableStaticNavigation(int on) override;
    int SwitchToNMEAMode() override;
    void ResetBinarySync(int state) override;
    int DetectBinarySync(uint8_t byte) override;
    int RelaxDopMask() override;
    int TightenDopMask() override;
    int ResetDopMask() override;
    void SetReceiverOption205(int on) override;
    void SetReceiverOption207(int on) override;

    int SwitchToBinaryMode(bool disableNmeaFirst);
    int SetNmeaMessages(bool on);
    int ColdRestart(int factory);
    int ChangeElevationMaskAngle(int degrees);
    int ChangeSNRMaskValue(int value);
    int EnableTrackSmoothing(int on);
    int SwitchOnSBAS();
    int CheckGpsSettings(int profile);
    int GetSirfReceiverInfo();
    int SetDopMask(int value);
    int ChangeDOPMaskValue(int value);
    int StartEngine();
    // Text without checksum: written in one call, no retry.
    int WriteNmeaCommand(const char* text);

    // Binary exchange. A frame is start, length, payload, room for checksum and end; the
    // checksum is filled here. 1 sent.
    int WriteBinMsg(uint8_t* frame);
    // Sends one message with the given payload (ID first).
    int SendMessage(const uint8_t* payload, size_t length);
    // 1 when a complete, valid message is in the message buffer (View).
    int ReadBinaryMessage();
    // 1 when an acknowledgement of id arrives.
    int WaitForAck(uint8_t id);
    // Engine mode: the ID the next ReadBinaryMessage waits for; set before the request goes
    // out so that a quick reply is not lost. No effect in port mode.
    void Await(uint32_t combinedId);
    // Bytes 0-1 payload length, 2 message ID, 3 on the data.
    const uint8_t* View() const;

    bool TalksBinary() const { return m_talksBinary; }
    int DopMaskValue() const { return m_dopMask; }

    // Engine callback bodies (on the engine's thread).
    void OnEngineMessage(uint32_t combinedId, const void* record, uint32_t length);

private:
    struct Profile {
        int elevation;
        int snr;
        int smoothing;
        int staticNavigation;
    };
    Profile ProfileOf(int profile) const;
    enum class Got { kMessage, kNoFrame, kQuiet };
    Got ReadMessage();
    int WaitForMessage(uint8_t id, int messages);
    // The engine owns the port: messages travel through it.
    bool ThroughEngine() const { return m_engineActive; }
    void Sleep(int32_t ms);
    void PurgePort();
    void ClearReader();

    cvnSirf::FrameAssembler m_reader;
    bool m_nmeaOn = true;
    bool m_talksBinary = false;
    uint32_t m_window = 0;
    int m_dopMask = 0;
    // Engine side: guarded by m_engineLock; the message event tells the waiter.
    cvnOSCriticalSection_t m_engineLock{};
    cvnHANDLE m_messageEvent = nullptr;
    uint32_t m_awaited = 0;
    bool m_engineHeld = false;
    uint8_t m_engineFrame[cvnSirf::FrameAssembler::kStoredBytes] = {};
};
