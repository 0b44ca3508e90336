#include "cvnBCRequest.h"

cvnBCRequest::cvnBCRequest(int32_t source, int32_t fetchMode, int32_t kind, int32_t count, const char16_t* text,
                           cvnBCPlace* parent)
    : m_source(source), m_kind(kind), m_count(count), m_fetchMode(fetchMode), m_parent(parent)
{
    SetText(text);
}

size_t cvnBCRequest::GetTextLength() const
{
    size_t n = 0;
    while (n < kTextUnits && m_text[n] != 0) {
        ++n;
    }
    return n;
}

void cvnBCRequest::SetText(const char16_t* text)
{
    size_t n = 0;
    if (text != nullptr) {
        while (n < kTextUnits - 1 && text[n] != 0) {
            ++n;
        }
        // A cut that would keep only the high half of a surrogate pair drops that half too.
        if (n == kTextUnits - 1 && text[n] != 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) {
            --n;
        }
    }
    for (size_t i = 0; i < kTextUnits; ++i) {
        m_text[i] = i < n ? text[i] : 0;
    }
}
