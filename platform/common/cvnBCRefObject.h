// Reference-counted base of the objects that several owners share (the IPC objects, the
// loaded layout libraries). Owners call AddRef when they keep the object and Release when
// they let it go; the last Release destroys it.
#pragma once

#include <atomic>
#include <cstdint>

class cvnBCRefObject {
public:
    // Slot order matters to the derived interfaces: destructor, AddRef, Release.
    virtual ~cvnBCRefObject();
    virtual void AddRef();
    // Destroys the object when the count drops from 1 to 0.
    virtual void Release();

    cvnBCRefObject(const cvnBCRefObject&) = delete;
    cvnBCRefObject& operator=(const cvnBCRefObject&) = delete;

protected:
    cvnBCRefObject() = default;

private:
    // Atomic: packets and channels are passed between threads and released on either side.
    std::atomic<int32_t> m_refCount{0};
};
