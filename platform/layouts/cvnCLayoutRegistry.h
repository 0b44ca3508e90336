// Loads layout libraries by path and answers lookups of their factories by layout name.
// One registry per hosting deliverable (Instance); a library registers into the registry
// that loaded it.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "cvnOSAbstraction.h"

class cvnCLayoutLibrary;
class cvnILayoutFactory;

// Not final: the libraries call RegisterLayout / UnregisterLayout through the vtable, and a
// final class would let their compiler bind those calls to this host's symbols.
class cvnCLayoutRegistry {
public:
    cvnCLayoutRegistry();
    // Releases the libraries still loaded (the Instance registry is never destroyed).
    virtual ~cvnCLayoutRegistry();

    cvnCLayoutRegistry(const cvnCLayoutRegistry&) = delete;
    cvnCLayoutRegistry& operator=(const cvnCLayoutRegistry&) = delete;

    // The registry of this deliverable, created at the first call and kept for the process.
    static cvnCLayoutRegistry* Instance();

    // The most recently registered factory of the name; null when the name is not registered.
    cvnILayoutFactory* FindLayout(const char* name);

    // Pushes the factory onto the name's stack (the same factory may be pushed again).
    virtual void RegisterLayout(const char* name, cvnILayoutFactory* factory);
    // Removes the first occurrence of the factory from the front of the name's stack; the name
    // goes when its stack is empty.
    virtual void UnregisterLayout(const char* name, cvnILayoutFactory* factory);

    // 1 when the library of the path is loaded (now or before), 0 when it cannot be loaded.
    int LoadLibrary(const char16_t* path);
    // 1 when a loaded library of the path was released (freed at its last release), 0 for a
    // null or empty path or a path that is not loaded.
    int UnloadLibrary(const char16_t* path);
    // Forgets the path's library; called by the library while it is being destroyed.
    void RemoveLibrary(const char16_t* path);

private:
    // Names compare byte-wise (char_traits<char> compares as unsigned char).
    std::map<std::string, std::deque<cvnILayoutFactory*>, std::less<>> m_layouts;
    std::map<std::u16string, cvnCLayoutLibrary*, std::less<>> m_libraries;
    // Order: libraries lock, then layouts lock. The libraries lock is taken again by a library
    // destroyed inside UnloadLibrary, and around RegisterLayout calls made inside LoadLibrary.
    cvnOSCriticalSection_t m_librariesLock;
    cvnOSCriticalSection_t m_layoutsLock;
};

// The same operations on the registry of this deliverable.
namespace cvnLayouts {
cvnILayoutFactory* FindLayout(const char* name);
int LoadLibrary(const char16_t* path);
int UnloadLibrary(const char16_t* path);
}  // namespace cvnLayouts
