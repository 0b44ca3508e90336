// The controller of receivers that take "$PPLM" commands.
#pragma once

#include "cvnLDPGpsControl.h"

class cvnLDPGpsCentralityControl : public cvnLDPGpsControl {
public:
    static constexpr uint32_t kRestartPauseMs = 200;

    cvnLDPGpsCentralityControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                               const std::atomic<int>& recorderState, cvnRecorder* recorder);

    int Open() override;
    int SetNavigationMode(int type) override;
    int SetEngineMode(int mode) override;
    int ApplyNavigationProfile(int profile) override;
    int SetAidingData(const cvnPositionData_t& position, uint16_t week, double secondsOfWeek) override;
    int Restart(int factory) override;
};
