// The display test of the diagnostics: seven vertical bars over the whole screen, first in
// seven grey levels, one period later in seven colours, and one period after that the screen
// goes back by itself. A tap ends it at once.
#pragma once

#include "TescaBaseScreen.h"

#include <memory>

class IUiTimer;

class VideoTestScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 3000;
    static constexpr int kBarCount = 7;

    VideoTestScreen(QObject* ownerFlow, QWidget* parent);
    ~VideoTestScreen() override;

    // Called before every show: the grey bars again, once the layout exists.
    void StartTest();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

signals:
    void sigVideoTestBackClicked();

public slots:
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<IUiTimer> m_timer;
    // 0 while the grey bars show, then counted up by the timer.
    int m_phase = 0;
};
