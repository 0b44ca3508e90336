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

CRefStrStd& CRefStrStd::operator=(const char* text)
{
    if (text == nullptr) {
        Release();
    } else {
        Assign(text, std::strlen(text));
    }
    return *this;
}

int CRefStrStd::Assign(const char* text, size_t length)
{
    if (text == nullptr || length == 0 || *text == '\0') {
        Release();
        return 1;
    }
    if (length > kMaxLength) {
        Release();
        return 0;
    }
    // The text may lie in this string's own buffer: copy before releasing it.
    auto* header = static_cast<Header*>(EngAlloc(sizeof(Header) + length + 1));
    if (header == nullptr) {
        Release();
        return 0;
    }
    header->capacity = static_cast<int32_t>(length);
    header->length = static_cast<int32_t>(length);
    header->shares = 1;
    char* characters = reinterpret_cast<char*>(header) + sizeof(Header);
    std::memcpy(characters, text, length);
    characters[length] = '\0';
    Release();
    m_text = characters;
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
