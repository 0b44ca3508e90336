// The title bar's backlight, trip-icon and compass-calibration values. The title bar makes it
// through NavFieldsLinks (CreateTitleBarProvider, installed by the program) with itself as the
// owner and connects its slots through ITescaTitleBarProvider. Each setting is subscribed only
// while its signal is connected. The provider deletes itself inside the disconnect that
// removes its last connection: after that call the owner must not touch it. Interface thread
// only.
#pragma once

#include "CvnDataConsumer.h"
#include "NavFieldsLinks.h"

#include <cstdint>
#include <memory>

class IUiTimer;

// The map screens' electronic-compass check. Until they install theirs it answers false, as
// the device's does whatever the setting says.
using ElectronicCompassCheck = bool (*)();
// Null brings back the default.
void SetElectronicCompassCheck(ElectronicCompassCheck check);
bool IsElectronicCompassOn();

class TescaTitleBarProvider : public CvnDataConsumer, public ITescaTitleBarProvider {
    Q_OBJECT

public:
    static constexpr uint32_t kBrightnessId = 0x1B001141;
    static constexpr uint32_t kTripRecordingStartedId = 0x1B001195;
    // The backlight indicator shows from this brightness up.
    static constexpr int32_t kLitBrightness = 20;
    // The compass-calibration state is asked again this often, milliseconds.
    static constexpr int kDoeIntervalMs = 2000;
    static constexpr int kNoDoe = -1;

    // A child of the owner, which receives all three signals. Each disconnect removes the
    // receiver's connections of its signal (every receiver's for a null one).
    explicit TescaTitleBarProvider(QObject* owner);
    ~TescaTitleBarProvider() override;

    bool ConnectBrightness(QObject* receiver, const char* slot) override;
    bool DisconnectBrightness(QObject* receiver, const char* slot) override;
    bool ConnectTripIconState(QObject* receiver, const char* slot) override;
    bool DisconnectTripIconState(QObject* receiver, const char* slot) override;
    bool ConnectDOE(QObject* receiver, const char* slot) override;
    bool DisconnectDOE(QObject* receiver, const char* slot) override;

signals:
    void brightness(bool on);
    void tripIconState(bool on);
    void DOE(int state);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnBacklightSwitched(bool on);
    void onStartStopRoute();

private:
    void OnDoeTimer();
    // Deletes this object when no signal is connected any more; true when it did.
    bool DeleteWhenUnused();

    bool m_brightnessConnected = false;
    bool m_tripIconConnected = false;
    bool m_doeConnected = false;
    int32_t m_brightness = 0;
    bool m_tripRecording = false;
    bool m_routeActive = false;
    int32_t m_lastDoe = 0;
    std::unique_ptr<IUiTimer> m_doeTimer;
    // The counted reference on the navigation-fields provider, held while this lives.
    INavFieldsProvider* m_navFields = nullptr;
};

// The title bar's maker: a new provider for the owner; null for a null owner.
ITescaTitleBarProvider* CreateTitleBarProvider(QObject* owner);
