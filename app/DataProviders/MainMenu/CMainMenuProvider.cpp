#include "CMainMenuProvider.h"

#include "ActiveRouteServices.h"
#include "NavFieldsServices.h"
#include "SettingsItems.h"

CMainMenuProvider::CMainMenuProvider() : CvnDataConsumer(MakeSettingItems({kTripRecordingStartedId}))
{
    m_routeActive = GetActiveRouteServices().HasActiveRoute();
    GetNavFieldsServices().ConnectRouteStatus(this, SLOT(OnRouteStatus(bool)), true);
    SubscribeAll();
}

CMainMenuProvider::~CMainMenuProvider()
{
    GetNavFieldsServices().ConnectRouteStatus(this, SLOT(OnRouteStatus(bool)), false);
    // The slot writes the flags: no delivery may reach it while this object is torn down.
    UnsubscribeAll();
}

bool CMainMenuProvider::ConnectTripStateChanged(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    if (!QObject::connect(this, SIGNAL(TripStateChanged(bool)), receiver, NormalizedMember(slot).constData()))
        return false;
    emit TripStateChanged(TripState());
    return true;
}

void CMainMenuProvider::OnDataArrived(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kTripRecordingStartedId)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(kTripRecordingStartedId, index), value))
        return;
    m_tripRecording = value.GetInt() != 0;
    emit TripStateChanged(TripState());
}

void CMainMenuProvider::OnStartRoute()
{
    m_routeActive = true;
    emit TripStateChanged(true);
}

void CMainMenuProvider::OnStopRoute()
{
    m_routeActive = false;
    emit TripStateChanged(m_tripRecording);
}

void CMainMenuProvider::OnRouteStatus(bool)
{
    if (GetActiveRouteServices().HasActiveRoute())
        OnStartRoute();
    else
        OnStopRoute();
}
