#include "cvnPlaceDetail.h"

#include <cstring>
#include <new>

namespace {

void CopyNarrow(char* out, size_t size, const char* text)
{
    size_t n = 0;
    if (text != nullptr) {
        while (n + 1 < size && text[n] != 0) {
            out[n] = text[n];
            ++n;
        }
    }
    out[n] = 0;
}

}   // namespace

cvnPlaceDetail::cvnPlaceDetail(int32_t value) : m_value(value) {}

void cvnPlaceDetail::Reset()
{
    m_value = 0;
    m_name[0] = 0;
}

void cvnPlaceDetail::SetName(const char* name)
{
    CopyNarrow(m_name, kNameBytes, name);
}

void cvnPlaceDetail::ReleasePlaceDetail()
{
    if (m_refCount <= 0)
        return;
    if (--m_refCount == 0)
        delete this;
}

cvnPlaceDetail* cvnPlaceDetail::CopyBasePart() const
{
    auto* copy = new (std::nothrow) cvnPlaceDetail(m_value);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy->m_name, m_name, kNameBytes);
    copy->m_shareable = m_shareable;
    // The copy's count is its own references' (none yet), never the original's: carrying
    // that over would keep the copy alive after its last reference went.
    return copy;
}

cvnPlaceMediaDetail::cvnPlaceMediaDetail() : cvnPlaceDetail(kValue) {}

cvnPlaceMediaDetail::~cvnPlaceMediaDetail()
{
    FreeBuffer();
}

void cvnPlaceMediaDetail::FreeBuffer()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    m_length = 0;
}

void cvnPlaceMediaDetail::Reset()
{
    FreeBuffer();
    m_first = 0;
    m_second = 0;
    m_type[0] = 0;
}

void cvnPlaceMediaDetail::SetType(const char* type)
{
    CopyNarrow(m_type, kTypeBytes, type);
}

uint8_t* cvnPlaceMediaDetail::GetBuffer(uint32_t length)
{
    if (length == 0)
        return nullptr;
    if (length != m_length)
        FreeBuffer();
    if (m_buffer != nullptr) {
        std::memset(m_buffer, 0, length);
        return m_buffer;
    }
    m_buffer = new (std::nothrow) uint8_t[length]();
    if (m_buffer == nullptr)
        return nullptr;
    m_length = length;
    return m_buffer;
}

bool cvnPlaceDetailRefList::Add(cvnPlaceDetail* detail)
{
    if (detail == nullptr)
        return false;
    cvnPlaceDetail* copy = nullptr;
    if (!detail->IsShareable()) {
        copy = detail->CopyBasePart();
        if (copy == nullptr)
            return false;
        detail = copy;
    }
    try {
        m_details.push_back(detail);
    } catch (const std::bad_alloc&) {
        delete copy;
        return false;
    }
    detail->AddRef();
    return true;
}

void cvnPlaceDetailRefList::ReleaseAll()
{
    // Taken out first: a release may run a detail's destructor.
    std::vector<cvnPlaceDetail*> details;
    details.swap(m_details);
    for (cvnPlaceDetail* detail : details)
        detail->ReleasePlaceDetail();
}

cvnPlaceDetail* cvnPlaceDetailRefList::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_details.size())
        return nullptr;
    return m_details[static_cast<size_t>(index)];
}
