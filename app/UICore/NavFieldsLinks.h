// What the title bar and the dashboard fields use of the navigation-fields provider and of the
// title bar's provider. Both live above the application core and are installed at start-up;
// until they are, the title bar and the fields stay without values.
#pragma once

class QObject;

class INavFieldsProvider {
public:
    // Drops the reference the acquisition counted; the last one deletes the provider.
    virtual void Release() = 0;
    // Field numbers 0 ... 40; the slot is a Qt signature text ("1onCurrentTime(QString)").
    virtual bool ConnectTextSignal(int field, QObject* receiver, const char* slot) = 0;
    virtual bool ConnectValueSignal(int field, QObject* receiver, const char* slot) = 0;
    // 1 while running on battery.
    virtual int GetPowerSource() = 0;
    // The value text and validity of a data-field type (0 ... 40; above is ignored) to the
    // receiver's slot, counted; Unsubscribe disconnects and uncounts.
    virtual void Subscribe(int type, QObject* receiver, const char* slot) = 0;
    virtual void Unsubscribe(int type, QObject* receiver, const char* slot) = 0;

protected:
    ~INavFieldsProvider() = default;
};

// The title bar's backlight, trip-icon and compass-calibration signals. Made as a child of the
// title bar, so deleting it through this interface is allowed.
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
