#include "CNamedObjectRef.h"

#include "RoutingAddressServices.h"

int CNamedObjectRef::IsValid(INameGroupTable* const* holder)
{
    return (holder != nullptr && *holder != nullptr && (*holder)->HasIndexMap()) ? 1 : 0;
}

uint32_t CNamedObjectRef::GetFirstValue(const uint32_t* const* holder)
{
    return (holder != nullptr && *holder != nullptr) ? (*holder)[0] : 0;
}
