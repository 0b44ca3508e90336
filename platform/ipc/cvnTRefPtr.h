// Reference pointer to a cvnBCRefObject: AddRef when an object is stored, Release when it is
// reset, replaced or the pointer is destroyed.
#pragma once

#include <utility>

template <class T>
class cvnTRefPtr {
public:
    cvnTRefPtr() = default;
    cvnTRefPtr(T* object) : m_object(object)  // NOLINT: stores like a plain pointer
    {
        if (m_object)
            m_object->AddRef();
    }
    cvnTRefPtr(const cvnTRefPtr& other) : cvnTRefPtr(other.m_object) {}
    cvnTRefPtr(cvnTRefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    cvnTRefPtr& operator=(cvnTRefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~cvnTRefPtr() { Reset(); }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};
