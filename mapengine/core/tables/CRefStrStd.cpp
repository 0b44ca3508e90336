#include "CRefStrStd.h"

#include <cstring>

#include "EngMemory.h"

namespace {

constexpr size_t kMaxLength = 0x7FFFFFF0;   // the header counts in signed 32 bits

}  // namespace

CRefStrStd::Header* CRefStrStd::HeaderOf() const
{
    return m_text != nullptr ? reinterpret_cast<Header*>(m_text - sizeof(Header)) : nullptr;
}

char* CRefStrStd::NewBuffer(size_t length)
{
    auto* header = static_cast<Header*>(EngAlloc(sizeof(Header) + length + 1));
    if (header == nullptr) {
        return nullptr;
    }
    header->capacity = static_cast<int32_t>(length);
    header->length = static_cast<int32_t>(length);
    header->shares = 1;
    char* characters = reinterpret_cast<char*>(header) + sizeof(Header);
    characters[length] = '\0';
    return characters;
}

CRefStrStd& CRefStrStd::operator=(const char* text)
{
    if (text == nullptr) {
        Release();
    } else {
        Replace(text, std::strlen(text));
    }
    return *this;
}

int CRefStrStd::Replace(const char* text, size_t length)
{
    if (text == nullptr || length == 0 || *text == '\0') {
        Release();
        return 1;
    }
    if (length > kMaxLength) {
        return 0;
    }
    // The text may lie in this string's own buffer: copy before releasing it.
    char* characters = NewBuffer(length);
    if (characters == nullptr) {
        return 0;
    }
    std::memcpy(characters, text, length);
    Release();
    m_text = characters;
    return 1;
}

int CRefStrStd::Assign(const char* text, size_t length)
{
    if (Replace(text, length) == 0) {
        Release();
        return 0;
    }
    return 1;
}

int CRefStrStd::AssignShared(const CRefStrStd& other)
{
    if (other.m_text == m_text) {
        return 1;
    }
    Header* header = other.HeaderOf();
    if (header == nullptr) {
        Release();
        return 1;
    }
    if (header->shares >= kShareLimit) {
        return Assign(other.m_text, static_cast<size_t>(header->length));
    }
    ++header->shares;
    Release();
    m_text = other.m_text;
    return 1;
}

CRefStrStd& CRefStrStd::Append(const char* text)
{
    if (text != nullptr) {
        AppendBytes(text, std::strlen(text));
    }
    return *this;
}

CRefStrStd& CRefStrStd::AppendStr(const CRefStrStd& other)
{
    // Taken before anything changes: other may be this string.
    const int32_t length = other.GetLength();
    if (length > 0) {
        AppendBytes(other.m_text, static_cast<size_t>(length));
    }
    return *this;
}

int CRefStrStd::AppendBytes(const char* text, size_t length)
{
    Header* header = HeaderOf();
    const size_t oldLength = header != nullptr ? static_cast<size_t>(header->length) : 0;
    if (length > kMaxLength - oldLength) {
        return 0;
    }
    const size_t newLength = oldLength + length;
    const bool shared = header != nullptr && header->shares > 1 && header->shares != kNeverShared;
    if (header != nullptr && !shared && static_cast<size_t>(header->capacity) >= newLength) {
        // A text inside this buffer ends at its NUL, so it never overlaps the room behind it.
        std::memmove(m_text + oldLength, text, length);
        m_text[newLength] = '\0';
        header->length = static_cast<int32_t>(newLength);
        return 1;
    }
    // A private copy of a shared buffer and a larger buffer are one new buffer of exactly the
    // new length. The old one is released only after both copies: the text may lie in it.
    char* characters = NewBuffer(newLength);
    if (characters == nullptr) {
        return 0;
    }
    if (oldLength > 0) {
        std::memcpy(characters, m_text, oldLength);
    }
    std::memcpy(characters + oldLength, text, length);
    Release();
    m_text = characters;
    return 1;
}

void CRefStrStd::Release()
{
    Header* header = HeaderOf();
    if (header == nullptr) {
        return;
    }
    m_text = nullptr;
    if (header->shares == kNeverShared || header->shares <= 1) {
        EngFree(header);
    } else {
        --header->shares;
    }
}

int32_t CRefStrStd::GetLength() const
{
    const Header* header = HeaderOf();
    return header != nullptr ? header->length : 0;
}

uint8_t CRefStrStd::ShareCount() const
{
    const Header* header = HeaderOf();
    return header != nullptr ? header->shares : 0;
}
