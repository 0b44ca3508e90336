#include "cvnData.h"

#include "bvErrorLog.h"

cvnData::cvnData(uint32_t dataId, int32_t size, bool useLock) : m_useLock(useLock), m_dataId(dataId), m_size(size)
{
    if (!useLock) {
        return;
    }
    if (cvnOS_InitCS(&m_lock) == 0) {
        m_lockReady = true;
    } else {
        bvErrorLog_Write("cvnData", __LINE__, "Mutex init failure");
    }
}

cvnData::~cvnData()
{
    if (m_lockReady) {
        cvnOS_DeleteCS(&m_lock);
    }
}

int cvnData::SetData(cvnData*)
{
    bvErrorLog_Write("cvnData", __LINE__, "Using SetData on derived object that has not implemented it");
    return -1;
}

int cvnData::SetFromBytes(uint32_t, const uint8_t*, uint32_t, uint16_t) { return -1; }

int cvnData::ToBytes(uint8_t*& bytes, uint32_t& length, uint16_t& tag)
{
    bytes = nullptr;
    length = 0;
    tag = 0;
    return -1;
}

int cvnData::Lock()
{
    if (!m_useLock) {
        return 0;
    }
    if (!m_lockReady) {
        bvErrorLog_Write("cvnData", __LINE__, "Using mutex that doesn't exist");
        return -1;
    }
    return cvnOS_EnterCS(&m_lock);
}

int cvnData::Unlock()
{
    if (!m_useLock) {
        return 0;
    }
    if (!m_lockReady) {
        bvErrorLog_Write("cvnData", __LINE__, "Using mutex that doesn't exist");
        return -1;
    }
    return cvnOS_LeaveCS(&m_lock);
}
