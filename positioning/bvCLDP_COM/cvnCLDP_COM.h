// The positioning component for a receiver on a serial port: the LDP configuration, the
// chipset controller, the reader thread and the sentence ring between it and the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "cvnBCLDP.h"
#include "cvnLDPGpsControl.h"
#include "cvnLDPRecords.h"
#include "cvnLDPSentenceRing.h"
#include "cvnNMEAParser.h"

class cvnLDPUartThread;

class cvnCLDP_COM : public cvnBCLDP {
public:
    static constexpr uint32_t kComponentId = 0x02000000;
    static constexpr size_t kMinFileChars = 6;
    static constexpr size_t kMaxFileChars = 64;
    static constexpr size_t kMaxParamsChars = 99;

    cvnCLDP_COM(const char16_t* iniPath, int navigationMode);
    ~cvnCLDP_COM() override;

    // Creates the component from the application's ini file and enters it in the manager's
    // table: 0, or -1 (the component is deleted).
    static int RegisterInManager(const char16_t* iniPath);

    int OnStop() override;
    int Init() override;
    int Uninit() override;

    void ProcessSentences() override;
    bool AcceptNofixPosition() const override { return m_settings.GpsAcceptNofixPosition != 0; }
    // The receiver's sentences go here unless another parser is plugged in.
    cvnNMEAParser& NmeaParser() { return m_nmea; }
    void SetAidingData(const cvnPositionData_t& position, uint16_t week, double secondsOfWeek) override;
    void SetNavigationMode(int mode) override;
    void SetExternalEphemeris(int mode) override;
    void RestartReceiver(int kind) override;
    void SetStaticNavigation(int on) override;
    void SetReceiverOption205(int on) override;
    void SetReceiverOption207(int on) override;
    void RelaxDopMask() override;
    void TightenDopMask() override;
    void ResetDopMask() override;
    void OpenLink() override;
    void CloseLink() override;

    void ReadConfiguration(const char16_t* iniPath);

    // Recordings started by Init or by commands.
    bool StartPvtRecording();
    bool StartLogRecording();

    const cvnLDPPortConfig_t& PortConfig() const { return m_port; }
    cvnLDPGpsSettings_t& GpsSettings() { return m_settings; }
    cvnLDPSentenceRing& Ring() { return m_ring; }
    cvnLDPGpsControl* Controller() const { return m_controller.get(); }
    cvnLDPUartThread* Reader() const { return m_reader; }
    int EngineMode() const { return m_engineMode; }
    float GpsDelay() const { return m_gpsDelay; }
    const std::u16string& PvtFile() const { return m_pvtFile; }
    const std::u16string& LogFile() const { return m_logFile; }
    bool LogRecordingOn() const { return m_logRecording; }
    int32_t InitDebugPvtTrace() const { return m_initDebugPvtTrace; }
    int32_t AutoPvtCollection() const { return m_autoPvtCollection; }
    // Signals the worker's sentence event (the reader, once per committed sentence).
    void SignalSentence();
    // The receiver's NMEA text from the extended-ephemeris engine (its thread): each line,
    // blanks and tabs dropped, at most 94 characters, into the ring; one signal for all.
    // Dropped during a replay, which writes the ring itself.
    void StoreEngineText(const char* text);

private:
    std::unique_ptr<cvnLDPGpsControl> MakeController();
    void StopReader();
    void Signal(int readerEvent);

    cvnLDPPortConfig_t m_port;
    cvnLDPGpsSettings_t m_settings;
    std::u16string m_pvtFile = u"\\SDMMC\\PVT_file.bin";
    std::u16string m_logFile = u"\\SDMMC\\LOG_file.log";
    bool m_logRecording = false;
    int32_t m_initDebugPvtTrace = 0;
    int32_t m_autoPvtCollection = 0;
    std::unique_ptr<cvnLDPGpsControl> m_controller;
    cvnLDPUartThread* m_reader = nullptr;
    cvnLDPSentenceRing m_ring;
    cvnNMEAParser m_nmea{*this};
    bool m_registered = false;
};
