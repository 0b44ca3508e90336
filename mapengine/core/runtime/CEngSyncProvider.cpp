#include "CEngSyncProvider.h"

#include <new>

CEngCriticalSection::CEngCriticalSection()
{
    cvnOS_InitCS(&m_cs);
}

CEngCriticalSection::~CEngCriticalSection()
{
    cvnOS_DeleteCS(&m_cs);
}

void CEngCriticalSection::Enter()
{
    cvnOS_EnterCS(&m_cs);
}

void CEngCriticalSection::Leave()
{
    cvnOS_LeaveCS(&m_cs);
}

IEngLock* CEngSyncProvider::CreateLock()
{
    return new (std::nothrow) CEngCriticalSection;
}

IRWLock* CEngSyncProvider::CreateRWLock()
{
    EngRWLockMaker maker = EngGetRWLockMaker();
    return maker ? maker() : nullptr;
}

IEngThreadId* CEngSyncProvider::CreateThreadId()
{
    return new (std::nothrow) CEngThreadId;
}
