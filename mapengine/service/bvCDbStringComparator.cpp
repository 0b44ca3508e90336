#include "bvCDbStringComparator.h"

#include "EngUtf8Step.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

std::atomic<IDbCollation*> g_default{nullptr};

void ClearText(char* out, size_t outSize, size_t* outLength = nullptr)
{
    if (out != nullptr && outSize > 0) {
        out[0] = '\0';
    }
    if (outLength != nullptr) {
        *outLength = 0;
    }
}

void ClearWide(char16_t* out, size_t outSize)
{
    if (out != nullptr && outSize > 0) {
        out[0] = u'\0';
    }
}

}  // namespace

void EngSetDefaultCollation(IDbCollation* collation)
{
    g_default.store(collation, std::memory_order_release);
}

IDbCollation* EngGetDefaultCollation()
{
    return g_default.load(std::memory_order_acquire);
}

bvCDbStringComparator::bvCDbStringComparator() : m_collation(EngGetDefaultCollation()) {}

bvCDbStringComparator& bvCDbStringComparator::SetCodePage(IDbCollation* collation)
{
    if (collation != nullptr) {
        m_collation = collation;
    }
    return *this;
}

uint16_t bvCDbStringComparator::GetCodePage() const
{
    return m_collation != nullptr ? m_collation->CodePage() : 0;
}

int bvCDbStringComparator::Compare(const char* a, const char* b, int exact) const
{
    return m_collation != nullptr ? m_collation->Compare(a, b, exact) : 0;
}

int bvCDbStringComparator::CompareN(const char* a, const char* b, size_t n, int exact) const
{
    return m_collation != nullptr ? m_collation->CompareN(a, b, n, exact) : 0;
}

void bvCDbStringComparator::FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength,
                                     int foldAll, int foldHyphen) const
{
    ClearText(out, outSize, outLength);
    if (m_collation != nullptr && text != nullptr && out != nullptr && outSize > 0) {
        m_collation->FoldText(text, n, out, outSize, outLength, foldAll, foldHyphen);
    }
}

void bvCDbStringComparator::FoldTextTo(const char* text, char* out, size_t outSize, int foldAll,
                                       int foldHyphen) const
{
    FoldText(text, TextLength(text), out, outSize, nullptr, foldAll, foldHyphen);
}

char bvCDbStringComparator::FoldChar(char c, int foldAll, int foldHyphen) const
{
    if (m_collation == nullptr) {
        return 0;
    }
    return IsUtf8() ? '?' : m_collation->FoldChar(c, foldAll, foldHyphen);
}

size_t bvCDbStringComparator::TextLength(const char* text) const
{
    if (m_collation == nullptr || text == nullptr) {
        return 0;
    }
    return IsUtf8() ? EngUtf8Length(text) : std::strlen(text);
}

const char* bvCDbStringComparator::SkipChars(const char* text, size_t n) const
{
    if (m_collation == nullptr || text == nullptr) {
        return nullptr;
    }
    if (IsUtf8()) {
        return EngUtf8Skip(text, n);
    }
    // Bytes, but not past the zero either.
    return text + ::strnlen(text, n);
}

int bvCDbStringComparator::CharBytes(const char* text) const
{
    if (m_collation == nullptr || text == nullptr || text[0] == '\0') {
        return 0;
    }
    return IsUtf8() ? EngUtf8SequenceLength(text) : 1;
}

void bvCDbStringComparator::DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const
{
    ClearWide(out, outSize);
    if (m_collation != nullptr && text != nullptr && out != nullptr && outSize > 0) {
        m_collation->DecodeText(text, n, out, outSize);
    }
}

size_t bvCDbStringComparator::DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t flags) const
{
    ClearWide(out, outSize);
    if (m_collation == nullptr || text == nullptr || out == nullptr || outSize == 0) {
        return 0;
    }
    return m_collation->DecodeString(text, out, outSize, flags);
}

int bvCDbStringComparator::DecodeChar(WideCursor& cursor, const char* text, uint32_t flags) const
{
    if (cursor.buffer == nullptr || cursor.length >= cursor.capacity) {
        return 0;
    }
    char16_t* at = cursor.buffer + cursor.length;
    const size_t room = cursor.capacity - cursor.length;
    at[0] = u'\0';
    if (m_collation == nullptr || text == nullptr || room < 2) {
        return 0;
    }
    // Whole first, so that dropped control codes take no room: no code page makes more wide
    // characters than bytes.
    std::vector<char16_t> wide(std::strlen(text) + 1);
    size_t written = m_collation->DecodeString(text, wide.data(), wide.size(), 0);
    if (written > wide.size() - 1) {
        written = wide.size() - 1;
    }
    size_t kept = 0;
    for (size_t i = 0; i < written && kept + 1 < room; ++i) {
        if ((flags & kSkipControlCodes) == 0 || wide[i] >= 32) {
            at[kept++] = wide[i];
        }
    }
    at[kept] = u'\0';
    cursor.length += kept;
    return 1;
}

int bvCDbStringComparator::EncodeString(const char16_t* text, char* out, size_t outSize) const
{
    ClearText(out, outSize);
    if (m_collation == nullptr || text == nullptr || out == nullptr || outSize == 0) {
        return 0;
    }
    return m_collation->EncodeString(text, out, outSize);
}

int bvCDbStringComparator::EncodeText(const char16_t* text, size_t n, char* out, size_t outSize) const
{
    ClearText(out, outSize);
    if (m_collation == nullptr || text == nullptr || out == nullptr || outSize == 0) {
        return 0;
    }
    return m_collation->EncodeText(text, n, out, outSize);
}

int bvCDbStringComparator::ConvertBySecondTable(const char* text, char* out, size_t outSize) const
{
    ClearText(out, outSize);
    if (m_collation == nullptr || text == nullptr || out == nullptr || outSize == 0) {
        return 0;
    }
    return m_collation->ConvertBySecondTable(text, out, outSize);
}
