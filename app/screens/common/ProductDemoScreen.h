// The device's demonstration: after two minutes without a key or a touch it runs a show on its
// own, and the next key or touch ends the show and brings back the main menu. Without media the
// show is the pictures of "\APP\Demo\" (any folder below it), one every 5 seconds, over the
// whole screen; with media the media player plays "\APP\DEMO.MP4" and the widget stays empty.
//
// The main frame makes the screen under the layout host, finds it by its object name, starts it
// and tells it of the user's activity (TescaMainFrame's demo helpers). It watches every event
// of the application; the key that ends the show is swallowed with its release, the touch that
// ends it reaches the widget below. A touch on a screen over the show (an alert that came up
// while it ran) is that screen's alone.
#pragma once

#include "UiClock.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class ProductDemoScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRestartMs = 120000;
    static constexpr int kSlideMs = 5000;

    explicit ProductDemoScreen(QWidget* parent);
    ~ProductDemoScreen() override;

    // With media the empty widget shows first; then the show starts.
    Q_INVOKABLE void StartDemo();
    // The user's activity from outside the event stream (the power button): true when the
    // slide show was on and the main menu is back.
    Q_INVOKABLE bool StopDemo();

    int PictureIndex() const { return m_index; }
    const QStringList& PictureFiles() const { return m_files; }
    // The files found by the last screen made, or 1 when there were none.
    static int PictureCount();
    bool IsSlideShowRunning() const { return m_slideTimer->IsActive(); }
    bool IsRestartPending() const { return m_restartTimer->IsActive(); }

signals:
    void backFromDemo();

public slots:
    void restartDemo();
    void onNextImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Hides the slide show; true when it was showing (the main menu is then asked back).
    bool EndSlideShow();

    std::unique_ptr<IUiTimer> m_restartTimer;
    std::unique_ptr<IUiTimer> m_slideTimer;
    bool m_reloadPending = true;
    int m_index = 0;
    QPixmap m_picture;
    QStringList m_files;
    // Where the release of the touch that ended the show goes.
    QPointer<QWidget> m_tapTarget;
};

// Installs the demo screen's makers: the main frame's and the tools menu's "Play Product Demo".
// The program calls it once at start.
void InstallProductDemo();

// The power button's short press while the demonstration runs: true when it only ended the
// show (the brightness pop-up then stays closed).
bool CloseDemoScreenOnPress();
