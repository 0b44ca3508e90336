// One loaded layout library: its module and entry points. Owned by the registry's library map
// through its reference count, one reference per successful LoadLibrary not yet unloaded.
#pragma once

#include <string>
#include <string_view>

#include "cvnBCRefObject.h"
#include "cvnLayoutEntryPoints.h"

class cvnCLayoutLibrary : public cvnBCRefObject {
public:
    cvnCLayoutLibrary(std::u16string_view path, cvnCLayoutRegistry* registry);
    // A loaded library leaves the registry's map, unregisters its layouts and is freed.
    ~cvnCLayoutLibrary() override;

    // Adds a reference; loads the module and registers its layouts unless loaded already.
    // 1 when loaded; 0 (reference dropped, nothing left loaded) when the module or either
    // entry point is missing.
    int Load();

private:
    void FreeModule();

    std::u16string m_path;
    cvnCLayoutRegistry* m_registry;
    cvnLayoutRegisterEntry m_registerEntry = nullptr;
    cvnLayoutUnregisterEntry m_unregisterEntry = nullptr;
    void* m_module = nullptr;
};
