// The sound test of the diagnostics: once a second a louder sound and one more bar, four in all.
// Under keypad navigation the shell plays its tone at 40, 60, 80 and 100 and the screen goes
// back by itself a second after the fourth; by touch the click sound plays at rising volume and
// the user leaves with OK. Either way the user's own volume is given back to the shell.
#pragma once

#include "TescaBaseScreen.h"

#include <memory>

class ISystemSettings;
class IUiTimer;

class AudioTestScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    AudioTestScreen(QObject* ownerFlow, QWidget* parent);
    ~AudioTestScreen() override;

    // Called each time the test is opened; the test starts once the layout exists. Not owned.
    void Start(ISystemSettings* settings);
    void Stop();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

signals:
    void sigAudioTestBackClicked();

public slots:
    void OnTimer();
    void OnAudioTestOkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RestoreUserVolume();

    std::unique_ptr<IUiTimer> m_timer;
    int m_step = 0;
    ISystemSettings* m_settings = nullptr;
};
