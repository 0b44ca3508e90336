#include "cvnCLayoutLibrary.h"

#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"

cvnCLayoutLibrary::cvnCLayoutLibrary(std::u16string_view path, cvnCLayoutRegistry* registry)
    : m_path(path), m_registry(registry)
{
}

cvnCLayoutLibrary::~cvnCLayoutLibrary()
{
    if (m_module != nullptr) {
        m_registry->RemoveLibrary(m_path.c_str());
        FreeModule();
    }
}

int cvnCLayoutLibrary::Load()
{
    AddRef();
    if (m_module != nullptr) {
        return 1;
    }
    m_module = cvnHost::LoadModule(m_path);
    if (m_module != nullptr) {
        m_registerEntry = reinterpret_cast<cvnLayoutRegisterEntry>(cvnHost::FindSymbol(m_module, kRegisterLayoutEntryName));
        m_unregisterEntry =
            reinterpret_cast<cvnLayoutUnregisterEntry>(cvnHost::FindSymbol(m_module, kUnregisterLayoutEntryName));
        if (m_registerEntry != nullptr && m_unregisterEntry != nullptr) {
            m_registerEntry(m_registry);  // its result carries nothing
            return 1;
        }
        // A library lacking an entry point leaves no trace, not even a loaded module.
        FreeModule();
    }
    Release();  // the caller's own reference keeps this object alive
    return 0;
}

void cvnCLayoutLibrary::FreeModule()
{
    if (m_unregisterEntry != nullptr) {
        m_unregisterEntry(m_registry);
    }
    cvnHost::FreeModule(m_module);
    m_module = nullptr;
    m_registerEntry = nullptr;
    m_unregisterEntry = nullptr;
}
