// A transient box with an icon and a short message ("Powering off...", "Saving ..."). It
// closes itself after its time-out and then calls a slot of its parent. The extended box
// stays until both its time-out has passed and its owner has said the work is done, so that a
// fast operation does not make it flash. A tap outside closes neither.
#pragma once

#include "CvnPopupHandler.h"

#include <QString>

#include <memory>

class IUiTimer;

class TescaInfoPopup : public CvnPopupHandler {
    Q_OBJECT
public:
    // Shown at once; deletes itself when closed. A time-out of 0 or less never comes: the
    // owner closes the box. timeoutSlot ("1OnInfoBoxTimeOut(int)") may be null.
    TescaInfoPopup(QWidget* parent, const QString& text, const QString& iconPath, const char* timeoutSlot,
                   int slotArgument, int timeoutMs);
    ~TescaInfoPopup() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void OnTapOutside() override {}

    // The time-out has come.
    virtual void onTimeoutReached();

public slots:
    void onTimeout();

protected:
    // Calls the parent's slot with the argument, then closes.
    void Finish();

private:
    const char* m_timeoutSlot;
    int m_slotArgument;
    QString m_text;
    QString m_iconPath;
    int m_timeoutMs;
    std::unique_ptr<IUiTimer> m_timer;
};

class TescaInfoPopupEx : public TescaInfoPopup {
    Q_OBJECT
public:
    TescaInfoPopupEx(QWidget* parent, const QString& text, const QString& iconPath, const char* timeoutSlot,
                     int slotArgument, int timeoutMs);

    // The sender's signal ("2sigRemovePopup()") asks the box to go.
    void ConnectRemoveSignal(QObject* sender, const char* signal);
    // Lets the box appear before the caller blocks: handles events until the first paint, at
    // most 1000 ms. Safe when the box goes away meanwhile.
    void WaitUntilPainted();

    void onTimeoutReached() override;

public slots:
    void OnRemoveInfoBox();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_removeRequested = false;
    bool m_timedOut = false;
    bool m_painted = false;
};
