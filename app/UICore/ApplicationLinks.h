// What the application object passes on to subsystems above the application core: the shell
// manager's power-button and battery-door handling, and the media flow's count of other
// programs' pop-ups. Each is installed at start-up by the subsystem that implements it; until
// one is, what it would have been told is dropped.
#pragma once

class IShellManagerLink {
public:
    virtual ~IShellManagerLink() = default;
    virtual void OnPowerButton(bool longPress, bool fromKey) = 0;
    // 1 closed, 0 open.
    virtual void SetBatteryDoorState(int state) = 0;
};

class IMediaPopupNotice {
public:
    virtual ~IMediaPopupNotice() = default;
    // A shell screen was shown (true) or is gone (false); value says which.
    virtual void NotifyMediaFlowExternalPopup(bool shown, int value) = 0;
};

// Not owned; null removes the link.
void SetShellManagerLink(IShellManagerLink* link);
IShellManagerLink* GetShellManagerLink();
void SetMediaPopupNotice(IMediaPopupNotice* notice);
IMediaPopupNotice* GetMediaPopupNotice();
