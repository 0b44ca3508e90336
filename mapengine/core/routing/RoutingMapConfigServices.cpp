#include "RoutingMapConfigServices.h"

#include "CRefStrStd.h"
#include "EngVirtualPath.h"

int IMapConfigList::GetVirtualPath(uint32_t index, CRefStrStd& out) const
{
    CRefStrStd name;
    if (!GetName(index, name))
        return 0;
    char path[kEngMaxPath + 1];
    if (!EngMakeVirtualPath(GetContainer(index), name.c_str(), path, sizeof path))
        return 0;
    out = path;
    return 1;
}
