// The "Connectivity" area of the device settings: what the USB connection does (PC connection,
// power only, NMEA output), the NMEA output option and the serial speed. Each choice is stored
// and handed to the shell at once; the NMEA controls show only for the NMEA modes. Holding F3
// while choosing "Connect to PC" with a cable in asks the shell for the service mode 4.
#pragma once

#include "TescaBaseScreen.h"

class ISystemSettings;

class SettingsConnectivityScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kConnectToPc = 0;
    static constexpr int kServiceUsbMode = 4;

    SettingsConnectivityScreen(QObject* ownerFlow, QWidget* parent);

    void Init(ISystemSettings* settings);
    void UpdateSerialControls(int mode);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

public slots:
    void OnSelectedConnectionMode(int mode);
    void OnSelectedNmeaOption(int option);
    void OnSelectedBaudRate(int baudRate);

private:
    ISystemSettings* settings = nullptr;
    // The values last written: the settings object hears of a write only later, from the store.
    int connectionMode = 0;
    int baudRate = 0;
    int nmeaOption = 0;
};
