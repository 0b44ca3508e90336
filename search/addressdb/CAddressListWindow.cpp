#include "CAddressListWindow.h"

#include "EngResultCodes.h"

#include <cstring>

uint32_t CAddressListWindow::Start(const char* text, uint32_t* count)
{
    m_firstMatch = m_lastMatch = m_current = kNoIndex;
    m_moves = 0;
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n != 0) {
        std::memcpy(m_text, text, n);
    }
    m_text[n] = '\0';
    if (m_cursor == nullptr || !m_cursor->IsValid()) {
        return kEngInvalidArgument;
    }
    int match = 0;
    CDbKeyPosition key;
    if (!m_cursor->FindString(m_text, &match, -1)) {
        return kEngNoMatch;
    }
    m_cursor->GetCurrentKey(&key);
    m_firstMatch = KeyToIndex(key);
    if (!m_cursor->Last(-1)) {
        return kEngNoMatch;
    }
    m_cursor->GetCurrentKey(&key);
    m_end = KeyToIndex(key);
    if (!CheckMatchEnd() || m_lastMatch == kNoIndex || m_lastMatch < m_firstMatch) {
        return kEngNoMatch;
    }
    LoadEntry(m_firstMatch, 1, 1, nullptr);
    m_current = m_firstMatch;
    if (count != nullptr) {
        *count = m_lastMatch - m_firstMatch + 1;
    }
    return kEngDone;
}

uint32_t CAddressListWindow::Move(int kind, uint32_t* index, int flag)
{
    if (m_cursor == nullptr || !m_cursor->IsValid()) {
        return kEngInvalidArgument;
    }
    switch (kind) {
    case kMoveCurrent:
        if (m_firstMatch == kNoIndex || m_current < m_firstMatch || m_current > m_lastMatch) {
            return kEngNoMatch;
        }
        if (index != nullptr) {
            *index = m_current;
        }
        return kEngDone;
    case kMoveNext: {
        const uint32_t next = m_moves == 0 ? m_current : m_current + 1;
        if (m_firstMatch == kNoIndex || next > m_lastMatch) {
            // One past the last match, whatever was tried.
            m_current = m_lastMatch == kNoIndex ? kNoIndex : m_lastMatch + 1;
            return kEngEndOfSequence;
        }
        m_current = next;
        break;
    }
    case kMovePrevious:
        if (m_firstMatch == kNoIndex || m_current <= m_firstMatch || m_current == kNoIndex) {
            m_current = m_firstMatch - 1;
            return kEngNoMatch;
        }
        --m_current;
        break;
    case kMoveFirst:
        m_current = m_firstMatch;
        break;
    case kMoveLast:
        m_current = m_lastMatch;
        break;
    default:
        return kEngNotAllowed;
    }
    ++m_moves;
    if (m_current == kNoIndex || LoadEntry(m_current, 1, flag, nullptr) != 0) {
        return kEngEndOfSequence;
    }
    if (index != nullptr) {
        *index = m_current;
    }
    return kEngDone;
}
