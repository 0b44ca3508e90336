// Where the title bar and the dashboard fields find the navigation-fields provider and the
// title bar's provider. Both live above the application core and are installed at start-up;
// until they are, the title bar and the fields stay without values.
#pragma once

#include "INavFieldsProvider.h"

class QObject;

// The title bar's backlight, trip-icon and compass-calibration signals. Made as a child of the
// title bar; it deletes itself inside the disconnect that removes its last connection, so the
// title bar drops its pointer after disconnecting all three.
class ITescaTitleBarProvider {
public:
    virtual ~ITescaTitleBarProvider() = default;
    virtual bool ConnectBrightness(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectBrightness(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectTripIconState(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectTripIconState(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectDOE(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectDOE(QObject* receiver, const char* slot) = 0;
};

namespace NavFieldsLinks {

// The provider with one reference counted; null while no source is installed.
using ProviderSource = INavFieldsProvider* (*)();
void SetProviderSource(ProviderSource source);
INavFieldsProvider* AcquireProvider();

// A new title-bar provider with the parent; null while no maker is installed.
using TitleBarProviderMaker = ITescaTitleBarProvider* (*)(QObject* parent);
void SetTitleBarProviderMaker(TitleBarProviderMaker maker);
ITescaTitleBarProvider* MakeTitleBarProvider(QObject* parent);

}  // namespace NavFieldsLinks
