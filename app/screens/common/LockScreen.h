// The lock screen: while it exists it takes every mouse and key event of the application, so
// that nothing below reacts to an accidental touch or key. Sliding the knob to the end of its
// track unlocks it, and so does holding one of the two menu keys on keypad devices. Idle, it
// hides itself and comes back at the next touch, key or power-button press; unlocked, it
// closes and deletes itself.
#pragma once

#include "CvnPopupHandler.h"

#include <QPointer>

#include <memory>

class CvnPushButton;
class IUiTimer;

class LockScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    // How long the lock screen shows before it hides while the knob rests, in milliseconds.
    static constexpr int kIdleMs = 6000;

    // Made hidden.
    explicit LockScreen(QWidget* parent);
    ~LockScreen() override;

    // The main frame's lock-screen maker: a lock screen over the frame that marks the shell's
    // screen as locked until it closes, and shows at the power button.
    static void InstallMaker();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

signals:
    // False when the lock screen closes (unlocked).
    void SigLockScreen(bool locked);

public slots:
    void OnPowerBtn();
    void OnKeyLongPressed(Qt::Key key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void WakeUp();
    void OnIdleTimer();
    void DragKnob(int globalX, int y);
    // The knob is far enough along the track, and the finger still at its height.
    bool IsUnlockArmed(int y) const;

    std::unique_ptr<IUiTimer> m_idleTimer;
    // The global x of the press on the knob; -1 while no drag is in progress.
    int m_dragStart = -1;
    bool m_armed = false;
    bool m_previousArmed = false;
    QPointer<QWidget> m_track;
    QPointer<CvnPushButton> m_knob;
};
