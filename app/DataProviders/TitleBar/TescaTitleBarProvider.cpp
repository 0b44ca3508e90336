#include "TescaTitleBarProvider.h"

#include "ActiveRouteServices.h"
#include "AppEnvironment.h"
#include "CNavFieldsProvider.h"
#include "NavFieldsServices.h"
#include "SettingsItems.h"
#include "ShellManager.h"
#include "UiClock.h"

#include <stdexcept>

namespace {

bool CompassOff()
{
    return false;
}

ElectronicCompassCheck g_compassCheck = &CompassOff;

}  // namespace

void SetElectronicCompassCheck(ElectronicCompassCheck check)
{
    g_compassCheck = check != nullptr ? check : &CompassOff;
}

bool IsElectronicCompassOn()
{
    return g_compassCheck();
}

ITescaTitleBarProvider* CreateTitleBarProvider(QObject* owner)
{
    if (owner == nullptr)
        return nullptr;
    return new TescaTitleBarProvider(owner);
}

TescaTitleBarProvider::TescaTitleBarProvider(QObject* owner)
    : CvnDataConsumer(MakeSettingItems({kBrightnessId, kTripRecordingStartedId}))
{
    setParent(owner);
    m_navFields = CNavFieldsProvider::Instance();
    m_doeTimer = GetUiClock().CreateTimer([this] { OnDoeTimer(); });
    // The shell manager goes last at the end of the application; once gone it is not asked.
    try {
        connect(ShellManager::singleton_t::Instance(), &ShellManager::SigBacklightSwitched, this,
                &TescaTitleBarProvider::OnBacklightSwitched);
    } catch (const std::logic_error&) {
    }
}

TescaTitleBarProvider::~TescaTitleBarProvider()
{
    // Made while connected: the route signals and the timer stop before the members go.
    if (m_tripIconConnected)
        GetNavFieldsServices().ConnectRouteStatus(this, SLOT(onStartStopRoute()), false);
    m_doeTimer.reset();
    UnsubscribeAll();
    if (m_navFields != nullptr)
        m_navFields->Release();
}

bool TescaTitleBarProvider::ConnectBrightness(QObject* receiver, const char* slot)
{
    if (m_brightnessConnected)
        return true;
    if (receiver == nullptr || slot == nullptr ||
        !connect(this, SIGNAL(brightness(bool)), receiver, NormalizedMember(slot).constData()))
        return false;
    m_brightnessConnected = true;
    Subscribe(kBrightnessId);
    return true;
}

bool TescaTitleBarProvider::DisconnectBrightness(QObject* receiver, const char*)
{
    if (!m_brightnessConnected)
        return false;
    disconnect(this, SIGNAL(brightness(bool)), receiver, nullptr);
    Unsubscribe(kBrightnessId);
    m_brightnessConnected = false;
    DeleteWhenUnused();
    return true;
}

bool TescaTitleBarProvider::ConnectTripIconState(QObject* receiver, const char* slot)
{
    if (m_tripIconConnected)
        return true;
    if (receiver == nullptr || slot == nullptr ||
        !connect(this, SIGNAL(tripIconState(bool)), receiver, NormalizedMember(slot).constData()))
        return false;
    GetNavFieldsServices().ConnectRouteStatus(this, SLOT(onStartStopRoute()), true);
    m_routeActive = GetActiveRouteServices().HasActiveRoute();
    m_tripIconConnected = true;
    Subscribe(kTripRecordingStartedId);
    return true;
}

bool TescaTitleBarProvider::DisconnectTripIconState(QObject* receiver, const char*)
{
    if (!m_tripIconConnected)
        return false;
    GetNavFieldsServices().ConnectRouteStatus(this, SLOT(onStartStopRoute()), false);
    disconnect(this, SIGNAL(tripIconState(bool)), receiver, nullptr);
    Unsubscribe(kTripRecordingStartedId);
    m_tripIconConnected = false;
    DeleteWhenUnused();
    return true;
}

bool TescaTitleBarProvider::ConnectDOE(QObject* receiver, const char* slot)
{
    if (m_doeConnected)
        return true;
    if (receiver == nullptr || slot == nullptr ||
        !connect(this, SIGNAL(DOE(int)), receiver, NormalizedMember(slot).constData()))
        return false;
    m_doeConnected = true;
    if (!IsElectronicCompassOn()) {
        m_lastDoe = kNoDoe;
        emit DOE(kNoDoe);
    }
    m_doeTimer->Start(kDoeIntervalMs);
    return true;
}

bool TescaTitleBarProvider::DisconnectDOE(QObject* receiver, const char*)
{
    if (!m_doeConnected)
        return false;
    disconnect(this, SIGNAL(DOE(int)), receiver, nullptr);
    m_doeTimer->Stop();
    m_doeConnected = false;
    DeleteWhenUnused();
    return true;
}

bool TescaTitleBarProvider::DeleteWhenUnused()
{
    if (m_brightnessConnected || m_tripIconConnected || m_doeConnected)
        return false;
    delete this;
    return true;
}

void TescaTitleBarProvider::OnDoeTimer()
{
    if (IsElectronicCompassOn())
        return;
    m_lastDoe = kNoDoe;
    emit DOE(kNoDoe);
}

void TescaTitleBarProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id != kBrightnessId && id != kTripRecordingStartedId)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    if (id == kBrightnessId) {
        m_brightness = value.GetInt();
        emit brightness(m_brightness >= kLitBrightness);
    } else {
        m_tripRecording = value.GetInt() != 0;
        emit tripIconState(m_tripRecording || m_routeActive);
    }
}

void TescaTitleBarProvider::OnBacklightSwitched(bool on)
{
    // A dim setting keeps the indicator off when the light comes back.
    if (!on || m_brightness >= kLitBrightness)
        emit brightness(on);
}

void TescaTitleBarProvider::onStartStopRoute()
{
    m_routeActive = GetActiveRouteServices().HasActiveRoute();
    emit tripIconState(m_tripRecording || m_routeActive);
}
