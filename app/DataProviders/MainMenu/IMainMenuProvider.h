// What the main menu's screen asks of its provider: whether a trip is running (trip recording
// started or a route active), announced at once on connecting and at every change.
#pragma once

class QObject;

class IMainMenuProvider {
public:
    // The flow deletes the provider through this interface.
    virtual ~IMainMenuProvider() = default;
    // Connects TripStateChanged(bool) to the slot and sends the current state at once; false
    // (nothing sent) when Qt refuses the connection.
    virtual bool ConnectTripStateChanged(QObject* receiver, const char* slot) = 0;
};

// The main-menu flow answers QueryInterface(IMainMenuProviderPtr*).
using IMainMenuProviderPtr = IMainMenuProvider*;
