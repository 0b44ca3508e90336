#include "cvnCLayoutRegistry.h"

#include <new>

#include "cvnCLayoutLibrary.h"

namespace {

class cvnCSLock {
public:
    explicit cvnCSLock(cvnOSCriticalSection_t& cs) : m_cs(cs) { cvnOS_EnterCS(&m_cs); }
    ~cvnCSLock() { cvnOS_LeaveCS(&m_cs); }
    cvnCSLock(const cvnCSLock&) = delete;
    cvnCSLock& operator=(const cvnCSLock&) = delete;

private:
    cvnOSCriticalSection_t& m_cs;
};

bool IsEmpty(const char16_t* path)
{
    return path == nullptr || path[0] == u'\0';
}

}  // namespace

cvnCLayoutRegistry::cvnCLayoutRegistry()
{
    cvnOS_InitCS(&m_librariesLock);
    cvnOS_InitCS(&m_layoutsLock);
}

cvnCLayoutRegistry::~cvnCLayoutRegistry()
{
    {
        cvnCSLock lock(m_librariesLock);
        // Each last release destroys the library, which erases its own entry.
        while (!m_libraries.empty()) {
            m_libraries.begin()->second->Release();
        }
    }
    cvnOS_DeleteCS(&m_layoutsLock);
    cvnOS_DeleteCS(&m_librariesLock);
}

cvnCLayoutRegistry* cvnCLayoutRegistry::Instance()
{
    // Never destroyed: libraries may still be loaded at exit, and callers may still hold
    // factories that live in them.
    alignas(cvnCLayoutRegistry) static unsigned char storage[sizeof(cvnCLayoutRegistry)];
    static cvnCLayoutRegistry* const instance = new (storage) cvnCLayoutRegistry();
    return instance;
}

cvnILayoutFactory* cvnCLayoutRegistry::FindLayout(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    cvnCSLock lock(m_layoutsLock);
    const auto found = m_layouts.find(std::string_view(name));
    return found == m_layouts.end() ? nullptr : found->second.back();
}

void cvnCLayoutRegistry::RegisterLayout(const char* name, cvnILayoutFactory* factory)
{
    if (name == nullptr || factory == nullptr) {
        return;
    }
    cvnCSLock lock(m_layoutsLock);
    auto found = m_layouts.find(std::string_view(name));
    if (found == m_layouts.end()) {
        found = m_layouts.emplace(name, std::deque<cvnILayoutFactory*>()).first;
    }
    found->second.push_back(factory);
}

void cvnCLayoutRegistry::UnregisterLayout(const char* name, cvnILayoutFactory* factory)
{
    if (name == nullptr) {
        return;
    }
    cvnCSLock lock(m_layoutsLock);
    const auto found = m_layouts.find(std::string_view(name));
    if (found == m_layouts.end()) {
        return;
    }
    auto& stack = found->second;
    for (auto it = stack.begin(); it != stack.end(); ++it) {
        if (*it == factory) {
            stack.erase(it);
            break;
        }
    }
    if (stack.empty()) {
        m_layouts.erase(found);
    }
}

int cvnCLayoutRegistry::LoadLibrary(const char16_t* path)
{
    if (IsEmpty(path)) {
        return 0;
    }
    const std::u16string_view key(path);
    cvnCSLock lock(m_librariesLock);
    const auto found = m_libraries.find(key);
    if (found != m_libraries.end()) {
        found->second->Load();  // loaded already: only adds a reference
        return 1;
    }
    cvnCLayoutLibrary* library = new (std::nothrow) cvnCLayoutLibrary(key, this);
    if (library == nullptr) {
        return 0;
    }
    library->AddRef();  // held for this call
    const int loaded = library->Load();
    if (loaded != 0) {
        m_libraries.emplace(key, library);  // keeps the reference Load added
    }
    library->Release();  // destroys the library that failed to load
    return loaded;
}

int cvnCLayoutRegistry::UnloadLibrary(const char16_t* path)
{
    if (IsEmpty(path)) {
        return 0;
    }
    cvnCSLock lock(m_librariesLock);
    const auto found = m_libraries.find(std::u16string_view(path));
    if (found == m_libraries.end()) {
        return 0;
    }
    found->second->Release();  // the last one erases the entry: found is not used again
    return 1;
}

void cvnCLayoutRegistry::RemoveLibrary(const char16_t* path)
{
    if (path == nullptr) {
        return;
    }
    cvnCSLock lock(m_librariesLock);
    const auto found = m_libraries.find(std::u16string_view(path));
    if (found != m_libraries.end()) {
        m_libraries.erase(found);
    }
}

namespace cvnLayouts {

cvnILayoutFactory* FindLayout(const char* name)
{
    return cvnCLayoutRegistry::Instance()->FindLayout(name);
}

int LoadLibrary(const char16_t* path)
{
    return cvnCLayoutRegistry::Instance()->LoadLibrary(path);
}

int UnloadLibrary(const char16_t* path)
{
    return cvnCLayoutRegistry::Instance()->UnloadLibrary(path);
}

}  // namespace cvnLayouts
