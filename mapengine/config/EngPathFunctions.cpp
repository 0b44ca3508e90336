#include "EngPathFunctions.h"

#include "CRefStrStd.h"
#include "EngFileCallbacks.h"
#include "EngMemory.h"

#include <cstring>

namespace {

int Keep(const char* result, CRefStrStd& out)
{
    if (result == nullptr || !out.Assign(result, std::strlen(result))) {
        out.Release();
        return 0;
    }
    return 1;
}

}  // namespace

int EngPathExists(const char* path)
{
    const EngFileCallbacks* table = EngGetFileCallbacks();
    return table != nullptr && table->Exists != nullptr && path != nullptr ? table->Exists(path) : 0;
}

int EngPathFolder(const char* path, CRefStrStd& out)
{
    const EngFileCallbacks* table = EngGetFileCallbacks();
    const bool usable = table != nullptr && table->GetDirectory != nullptr && path != nullptr;
    return Keep(usable ? table->GetDirectory(path) : nullptr, out);
}

int EngPathFileName(const char* path, CRefStrStd& out)
{
    const EngFileCallbacks* table = EngGetFileCallbacks();
    const bool usable = table != nullptr && table->GetFileName != nullptr && path != nullptr;
    return Keep(usable ? table->GetFileName(path) : nullptr, out);
}

int EngPathJoin(const char* folder, const char* name, CRefStrStd& out)
{
    const EngFileCallbacks* table = EngGetFileCallbacks();
    const bool usable = table != nullptr && table->JoinPath != nullptr && name != nullptr;
    return Keep(usable ? table->JoinPath(folder != nullptr ? folder : "", name) : nullptr, out);
}

int EngPathJoinToFolder(const char* folder, const char* name, CRefStrStd& out)
{
    if (folder == nullptr || folder[0] == '\0') {
        return Keep(name, out);
    }
    return EngPathJoin(folder, name, out);
}
