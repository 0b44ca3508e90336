// The controller of receivers that take "$PUNV" commands.
#pragma once

#include "cvnLDPGpsControl.h"

class cvnLDPGpsAtherosControl : public cvnLDPGpsControl {
public:
    cvnLDPGpsAtherosControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                            const std::atomic<int>& recorderState, cvnRecorder* recorder);

    int Open() override;
    void Close() override;
    int SetNavigationMode(int type) override;
    int SetEngineMode(int mode) override;
    int Restart(int factory) override;
    int EnableStaticNavigation(int on) override;
};
