#include "PlaceNameMatch.h"

#include "CPlaceResultList.h"

#include <cstring>

namespace {

// Bytes of the character at p under the collation's code page; 0 at the end.
size_t CharBytes(const CDbCollation& c, const char* p)
{
    if (*p == '\0')
        return 0;
    if (!c.IsUtf8())
        return 1;
    const uint8_t* q = reinterpret_cast<const uint8_t*>(p);
    DbNextKeyChar(q);
    const size_t n = static_cast<size_t>(reinterpret_cast<const char*>(q) - p);
    return n == 0 ? 1 : n;
}

size_t CountChars(const CDbCollation& c, const char* p)
{
    size_t n = 0;
    while (size_t b = CharBytes(c, p)) {
        p += b;
        ++n;
    }
    return n;
}

bool SameChar(const CDbCollation& c, const char* a, const char* b)
{
    return c.CompareN(a, b, 1, true) == 0;
}

const char* SkipSeparators(const char* p)
{
    while (*p != '\0' && IsLooseSeparator(static_cast<uint8_t>(*p)))
        ++p;
    return p;
}

}  // namespace

bool IsSearchWordChar(uint8_t byte)
{
    return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '&' || byte == '#';
}

bool IsLooseSeparator(uint8_t byte)
{
    switch (byte) {
    case ' ':
    case '-':
    case '_':
    case '+':
    case '/':
    case '|':
    case '\t':
    case '\n':
    case '\'':
    case '"':
    case '\\':
        return true;
    default:
        return false;
    }
}

bool LooseStartsWith(const CDbCollation& collation, const char* name, const char* text)
{
    if (name == nullptr || text == nullptr)
        return false;
    for (;;) {
        name = SkipSeparators(name);
        text = SkipSeparators(text);
        if (*text == '\0')
            return true;
        if (*name == '\0' || !SameChar(collation, name, text))
            return false;
        name += CharBytes(collation, name);
        text += CharBytes(collation, text);
    }
}

void CPlaceNameTest::Set(const CDbCollation& collation, const char* text, uint32_t flags)
{
    m_collation = &collation;
    m_flags = flags;
    PlaceCopyCut(m_text, kTextBytes, text, collation.IsUtf8());
    m_chars = CountChars(collation, m_text);
}

bool CPlaceNameTest::MatchesAt(const char* p) const
{
    return SameChar(*m_collation, p, m_text) &&
           (m_collation->CompareN(p, m_text, m_chars, true) == 0 || LooseStartsWith(*m_collation, p, m_text));
}

bool CPlaceNameTest::Test(const char* name) const
{
    if (name == nullptr)
        return false;
    const uint8_t first = static_cast<uint8_t>(name[0]);
    if (first == 0 || first == 0x0E || first == 0xA0)
        return false;
    if (m_flags & kPlaceNameWordStart)
        return MatchWordStart(name);
    if (!(m_flags & kPlaceNameAnywhere))
        return m_collation->CompareN(name, m_text, m_chars, true) == 0;
    const size_t length = CountChars(*m_collation, name);
    if (length < m_chars)
        return false;
    const char* p = name;
    for (size_t i = 0; i <= length - m_chars; ++i) {
        if (MatchesAt(p))
            return true;
        p += CharBytes(*m_collation, p);
    }
    return false;
}

bool CPlaceNameTest::MatchWordStart(const char* name) const
{
    if (name == nullptr)
        return false;
    const char* p = name;
    while (*p != '\0') {
        if (IsSearchWordChar(static_cast<uint8_t>(*p)) && MatchesAt(p))
            return true;
        while (*p != '\0' && IsSearchWordChar(static_cast<uint8_t>(*p)))
            p += CharBytes(*m_collation, p);
        while (*p != '\0' && !IsSearchWordChar(static_cast<uint8_t>(*p)))
            p += CharBytes(*m_collation, p);
    }
    return false;
}
