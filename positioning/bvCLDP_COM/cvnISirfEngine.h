// The extended-ephemeris engine for SiRF receivers. While it runs it owns the receiver's
// serial port; it takes receiver messages as records (cvnSirfCodec.h) and hands the
// receiver's output back on its own thread through the two callbacks below.
//
// No engine ships with this system: the installed one is a stub whose Start fails, so a
// receiver configured for calculated ephemeris runs without a controller. Tests install a
// fake; a real engine would be installed by main at start-up.
#pragma once

#include <cstdint>

class cvnISirfEngine {
public:
    static constexpr uint32_t kConfigurationWord = 0x01080000;

    virtual ~cvnISirfEngine() = default;
    // 0 when the engine runs and owns the port (number from the port name, e.g. 1 for COM1:).
    virtual int Start(uint32_t configuration, int portNumber, uint32_t baudRate) = 0;
    // 0 when stopped; no callback runs after it returns.
    virtual int Stop() = 0;
    // 0 when the engine accepted the message for the receiver.
    virtual int Send(uint32_t combinedId, const void* record, uint32_t length) = 0;
};

// The engine in use: the installed one, else the stub. Null restores the stub.
cvnISirfEngine& cvnSirfEngine_Get();
void cvnSirfEngine_Install(cvnISirfEngine* engine);

// Callbacks for the engine, on its thread: a receiver message as a record, and the
// receiver's NMEA text (lines cut at NUL, CR and LF).
void cvnSirfEngine_OnMessage(uint32_t combinedId, const void* record, uint32_t length);
void cvnSirfEngine_OnNmeaText(const char* text);
