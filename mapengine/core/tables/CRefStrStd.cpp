#include "CRefStrStd.h"

#include <cstring>
#include <cstdlib>

#include "CRefStr.h"

namespace {

void* Allocate(size_t size)
{
    return std::malloc(size);
}

void Free(void* block)
{
    std::free(block);
}

constexpr RefStrBuffer::Heap kHeap{&Allocate, &Free};

}  // namespace

CRefStrStd& CRefStrStd::operator=(const char* text)
{
    if (text == nullptr) {
        Release();
    } else {
        RefStrBuffer::Assign(m_text, text, std::strlen(text), kHeap);
    }
    return *this;
}

CRefStrStd& CRefStrStd::Append(const char* text)
{
    if (text != nullptr) {
        RefStrBuffer::Append(m_text, text, std::strlen(text), kHeap);
    }
    return *this;
}

CRefStrStd& CRefStrStd::AppendStr(const CRefStrStd& other)
{
    // Taken before anything changes: other may be this string.
    const int32_t length = other.GetLength();
    if (length > 0) {
        RefStrBuffer::Append(m_text, other.m_text, static_cast<size_t>(length), kHeap);
    }
    return *this;
}

int CRefStrStd::Assign(const char* text, size_t length)
{
    return RefStrBuffer::Assign(m_text, text, length, kHeap);
}

int CRefStrStd::AssignShared(const CRefStrStd& other)
{
    return RefStrBuffer::AssignShared(m_text, other.m_text, kHeap);
}

int CRefStrStd::AssignFrom(const CRefStrStd& other)
{
    if (&other == this) {
        // The text of a shared buffer is copied out first: releasing the share could free it.
        const CRefStrStd copy(other);
        return Assign(copy.c_str(), static_cast<size_t>(copy.GetLength()));
    }
    return Assign(other.c_str(), static_cast<size_t>(other.GetLength()));
}

int CRefStrStd::AssignFrom(const CRefStr& other)
{
    return Assign(other.c_str(), static_cast<size_t>(other.GetLength()));
}

int CRefStrStd::Reserve(size_t n)
{
    return RefStrBuffer::Reserve(m_text, n, kHeap);
}

char* CRefStrStd::LockBuffer()
{
    return RefStrBuffer::Lock(m_text, kHeap);
}

void CRefStrStd::Release()
{
    RefStrBuffer::Release(m_text, kHeap);
}
