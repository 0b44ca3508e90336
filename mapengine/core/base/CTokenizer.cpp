#include "CTokenizer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "EngIniValues.h"

int CTokenizer::IsSeparator(char c) const
{
    if (c == '\0') {
        return 0;
    }
    if (separators == nullptr) {
        return (c == '\t' || c == '\n' || c == '\r' || c == ' ') ? 1 : 0;
    }
    return std::strchr(separators, c) != nullptr ? 1 : 0;
}

char* CTokenizer::FindSeparator(char* s) const
{
    if (s == nullptr) {
        return nullptr;
    }
    for (; *s != '\0'; ++s) {
        if (IsSeparator(*s)) {
            return s;
        }
    }
    return nullptr;
}

void CTokenizer::ReadChar(char& out)
{
    SkipBlanks();
    out = *current;
    if (out != '\0') {
        ++current;
    }
}

CTokenizer& CTokenizer::SkipBlanks()
{
    while (*current != '\0' && IsSeparator(*current)) {
        ++current;
    }
    return *this;
}

char* CTokenizer::NextToken()
{
    RestoreToken();
    char* const token = current;
    char* const end = FindSeparator(current);
    if (end != nullptr) {
        savedChar = *end;
        overwritten = end;
        *end = '\0';
        current = end + 1;
    } else {
        current += std::strlen(current);
    }
    return token;
}

void CTokenizer::RestoreToken()
{
    if (overwritten != nullptr) {
        *overwritten = savedChar;
        overwritten = nullptr;
    }
}

size_t CTokenizer::ReadToken(char* buffer, size_t size)
{
    SkipBlanks();
    size_t length = 0;
    while (current[length] != '\0' && !IsSeparator(current[length])) {
        if (length + 1 < size) {
            buffer[length] = current[length];
        }
        ++length;
    }
    if (size > 0) {
        buffer[length < size ? length : size - 1] = '\0';
    }
    current += length;
    return length;
}

size_t CTokenizer::ReadUntil(char* buffer, size_t size, char stop)
{
    size_t stored = 0;
    while (*current != '\0' && *current != stop) {
        if (stored < size) {
            buffer[stored++] = *current;
        }
        ++current;
    }
    if (*current == stop && stop != '\0') {
        ++current;
    }
    return stored;
}

int CTokenizer::ReadUInt(uint32_t& out)
{
    SkipBlanks();
    const char* digit = NextToken();
    uint64_t value = 0;
    bool ok = *digit != '\0';
    for (; ok && *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            ok = false;
            break;
        }
        value = value * 10 + static_cast<uint64_t>(*digit - '0');
        ok = value <= UINT32_MAX;
    }
    RestoreToken();
    out = ok ? static_cast<uint32_t>(value) : 0;
    return ok ? 1 : 0;
}

int CTokenizer::ReadInt(int32_t& out)
{
    SkipBlanks();
    const char* token = NextToken();
    const char* digits = token + (*token == '+' || *token == '-' ? 1 : 0);
    const bool number = *digits >= '0' && *digits <= '9';
    out = number ? EngIniParseInt(token) : 0;
    RestoreToken();
    return number ? 1 : 0;
}

int CTokenizer::ReadDouble(double& out)
{
    SkipBlanks();
    const char* token = NextToken();
    // from_chars takes a minus but no plus sign.
    const char* begin = token + (*token == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), value);
    const bool number = error == std::errc() && end != begin && std::isfinite(value);
    out = number ? value : 0;
    RestoreToken();
    return number ? 1 : 0;
}

uint32_t CTokenizer::CountRemaining()
{
    char* const resume = current;
    uint32_t count = 0;
    while (*SkipBlanks().current != '\0' && count < UINT32_MAX) {
        NextToken();
        ++count;
    }
    RestoreToken();
    current = resume;
    return count;
}
