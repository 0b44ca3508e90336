// Loadable modules over the dynamic loader.
#include "cvnHost.h"

#include <dlfcn.h>

namespace cvnHost {

void* LoadModule(std::u16string_view path)
{
    if (path.empty()) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    std::string host;
    if (path.front() == u'/' || path.find_first_of(u"\\/:") == std::u16string_view::npos) {
        host = ToUtf8(path);
    } else {
        std::optional<std::string> resolved = ResolvePath(path);
        if (!resolved)
            return nullptr;
        host = std::move(*resolved);
    }
    void* module = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // The loader's reason is the only clue to a missing dependency or symbol.
        const char* reason = ::dlerror();
        DebugOutput(u"LoadModule: " + ToUtf16(reason ? reason : host) + u"\r\n");
        SetLastError(kErrorModuleNotFound);
    }
    return module;
}

void* FindSymbol(void* module, const char* name)
{
    if (!module || !name) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(module, name);
    if (!symbol)
        SetLastError(kErrorProcNotFound);
    return symbol;
}

bool FreeModule(void* module)
{
    if (!module || ::dlclose(module) != 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    return true;
}

}  // namespace cvnHost
