#include "cvnBCRefObject.h"

cvnBCRefObject::~cvnBCRefObject() = default;

void cvnBCRefObject::AddRef()
{
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

void cvnBCRefObject::Release()
{
    // acq_rel: the destroying thread must see every write made by the other owners.
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}
