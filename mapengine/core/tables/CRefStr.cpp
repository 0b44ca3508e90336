#include "CRefStr.h"

#include <cstring>

#include "EngMemory.h"

namespace {

constexpr RefStrBuffer::Heap kHeap{&EngAlloc, &EngFree};

}  // namespace

CRefStr& CRefStr::operator=(const char* text)
{
    if (text == nullptr) {
        Release();
    } else {
        RefStrBuffer::Assign(m_text, text, std::strlen(text), kHeap);
    }
    return *this;
}

CRefStr& CRefStr::Append(const char* text)
{
    if (text != nullptr) {
        RefStrBuffer::Append(m_text, text, std::strlen(text), kHeap);
    }
    return *this;
}

CRefStr& CRefStr::AppendStr(const CRefStr& other)
{
    // Taken before anything changes: other may be this string.
    const int32_t length = other.GetLength();
    if (length > 0) {
        RefStrBuffer::Append(m_text, other.m_text, static_cast<size_t>(length), kHeap);
    }
    return *this;
}

int CRefStr::Assign(const char* text, size_t length)
{
    return RefStrBuffer::Assign(m_text, text, length, kHeap);
}

int CRefStr::AssignShared(const CRefStr& other)
{
    return RefStrBuffer::AssignShared(m_text, other.m_text, kHeap);
}

int CRefStr::Reserve(size_t n)
{
    return RefStrBuffer::Reserve(m_text, n, kHeap);
}

char* CRefStr::LockBuffer()
{
    return RefStrBuffer::Lock(m_text, kHeap);
}

void CRefStr::Release()
{
    RefStrBuffer::Release(m_text, kHeap);
}
