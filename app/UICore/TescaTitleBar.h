// The status strip at the top of the screen: GPS reception, battery, backlight, track
// recording, compass calibration and the time of day, or the free memory in place of the time
// while the memory display is on. A screen of its own, made once by the main frame as a child
// of the layout host; it only feeds its layout's widgets from the navigation-fields provider,
// the title-bar provider and the setting ELECTRONIC_COMPASS.
#pragma once

#include "AppScreen.h"
#include "CConsumedDataNotifier.h"

#include <QString>

class INavFieldsProvider;
class ITescaTitleBarProvider;

class TescaTitleBar : public AppScreen, public CConsumedDataNotifier::IConsumedDataHandler {
    Q_OBJECT
public:
    static constexpr uint32_t kElectronicCompass = 0x1B001129;
    // Navigation-field numbers of the provider.
    static constexpr int kCurrentTimeField = 33;
    static constexpr int kSatelliteStatusField = 38;
    static constexpr int kBatteryField = 39;
    static constexpr int kMemoryIntervalMs = 1000;
    static constexpr int kBatteryPower = 1;

    explicit TescaTitleBar(QWidget* parent);
    ~TescaTitleBar() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void OnConsumedData(int dataId, int index) override;

    // Free memory in place of the time; off shows "--:--" until the next time arrives.
    void SetMemoryDisplay(bool on);
    bool IsMemoryDisplay() const { return m_memoryDisplay; }
    // Tests deliver the setting through it.
    const CConsumedDataNotifier& Notifier() const { return m_notifier; }

public slots:
    void onSatelliteStatus(double status);
    void onCurrentTime(QString time);
    void onBatteryLevel(double level);
    void onBrightnessData(bool on);
    void onTrackRecordingStateData(bool on);
    void updateDOE(int state);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void RefreshCompassIndicator(int state);
    void ReleaseNavFields();
    void WriteMemoryText();

    INavFieldsProvider* m_navFields = nullptr;
    ITescaTitleBarProvider* m_titleBarProvider = nullptr;
    int m_gpsStatus = -1;
    int m_memoryTimer = 0;
    bool m_memoryDisplay = false;
    int m_compassState = -1;
    int m_electronicCompass = 0;
    CConsumedDataNotifier m_notifier;
};
