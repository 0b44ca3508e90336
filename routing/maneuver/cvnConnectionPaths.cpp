#include "cvnConnectionPaths.h"

#include <new>

int cvnRC_CreateConnectionList(cvnRCConnectionList** holder)
{
    if (holder == nullptr)
        return -1;
    *holder = new (std::nothrow) cvnRCConnectionList(10);
    return *holder != nullptr ? 0 : -1;
}

void cvnRC_DeleteConnectionList(cvnRCConnectionList** holder)
{
    if (holder == nullptr || *holder == nullptr)
        return;
    (*holder)->Clear();
    delete *holder;
    *holder = nullptr;
}

uint32_t cvnRC_GetConnectionCount(cvnRCConnectionList* const* holder)
{
    return (*holder)->GetCount();
}

void cvnRC_GetConnectionPath(cvnRCConnectionList* const* holder, const cvnRCConnectionPath** path, uint32_t j)
{
    *path = &(**holder)[j];
}

const CRoadSegment* cvnRC_GetPathSegments(const cvnRCConnectionPath* path, uint32_t& count)
{
    count = path->path.GetCount();
    return count != 0 ? &path->path[0] : nullptr;
}

uint32_t cvnRC_GetPathReference(const cvnRCConnectionPath* path)
{
    return path->value;
}

uint32_t cvnRC_GetLabelGroupCount(const cvnRCConnectionPath* path)
{
    return path->groups.GetCount();
}

void cvnRC_GetLabelGroup(const cvnRCConnectionPath* path, cvnRCLabelGroupRef& out, uint32_t k)
{
    const cvnRCLabelGroup& group = path->groups[k];
    out.count = group.GetCount();
    out.labels = out.count != 0 ? &group[0] : nullptr;
}

void cvnRC_GetLabel(const cvnRCLabelGroupRef& group, uint32_t i, cvnRCLabelCopy& out)
{
    const cvnRCLabel& label = group.labels[i];
    out.text = label.text.c_str();
    for (int v = 0; v < 3; ++v)
        out.values[v] = label.values[v];
    out.number = label.number;
}
