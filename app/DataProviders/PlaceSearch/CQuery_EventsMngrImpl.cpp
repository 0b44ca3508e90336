#include "CQuery_EventsMngrImpl.h"

#include "PlaceSearchQuery.h"

namespace ns_PlaceSearch {

CQuery_EventsMngrImpl::CQuery_EventsMngrImpl(CQuery* query) : QObject(nullptr), m_query(query)
{
    RegisterPlaceSearchMetaTypes();
    connect(this, &CQuery_EventsMngrImpl::ItemInfoCompleted, this, &CQuery_EventsMngrImpl::ListItemsUpdated);
}

void CQuery_EventsMngrImpl::OnListItemsUpdated()
{
    if (!signalsBlocked())
        m_query->NotifyListItemsUpdated();
}

void CQuery_EventsMngrImpl::OnListChanged(double value)
{
    if (!signalsBlocked())
        m_query->NotifyListChanged(value);
}

void CQuery_EventsMngrImpl::OnQueryFailed()
{
    if (!signalsBlocked())
        m_query->NotifyQueryFailed();
}

void CQuery_EventsMngrImpl::OnCurrentPositionChanged()
{
    if (!signalsBlocked())
        m_query->OnCurrentPositionChanged();
}

void CQuery_EventsMngrImpl::OnSuspend()
{
    m_query->RequestAbort();
}

void CQuery_EventsMngrImpl::OnResume(bool /*fromPowerOff*/)
{
    m_query->Abort(0);
}

void CQuery_EventsMngrImpl::OnPowerOff()
{
    m_query->RequestAbort();
}

int FollowItemInfoCompleted(CQuery_EventsMngrImpl* events, int baseAnswer, QObject* receiver, const char* member,
                            int type)
{
    if (events == nullptr)
        return baseAnswer;
    if (receiver == nullptr || member == nullptr)
        return 0;
    const char* signal = SIGNAL(ItemInfoCompleted(cvnBCPlace*));
    QObject::disconnect(events, signal, receiver, member);
    const bool connected =
        static_cast<bool>(QObject::connect(events, signal, receiver, member, static_cast<Qt::ConnectionType>(type)));
    return baseAnswer == 1 && connected ? 1 : 0;
}

}  // namespace ns_PlaceSearch
