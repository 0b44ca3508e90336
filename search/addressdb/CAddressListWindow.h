// A numbered window over the entries of a cursor search: the entries whose key begins with a
// text, from the first match to the last, walked forward and backward by index. How a key maps
// to an entry index, where the matches end and how an entry is loaded belong to the index the
// window is over (a place index table or a place-group database).
#pragma once

#include "CDbSearchCursor.h"
#include "DbStreetNames.h"

#include <cstdint>

class CAddressListWindow {
public:
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
    enum EMove : int { kMoveCurrent = 0, kMoveNext = 1, kMovePrevious = 2, kMoveFirst = 3, kMoveLast = 4 };

    explicit CAddressListWindow(CDbCursor* cursor) : m_cursor(cursor) {}
    virtual ~CAddressListWindow() = default;
    CAddressListWindow(const CAddressListWindow&) = delete;
    CAddressListWindow& operator=(const CAddressListWindow&) = delete;

    // Positions the window on the entries the text begins (null: every entry); count gets
    // their number. kEngInvalidArgument for an invalid cursor, kEngNoMatch when nothing matches.
    uint32_t Start(const char* text, uint32_t* count);
    // kEngEndOfSequence past the last match (the window stays one past it) or when the entry
    // cannot be loaded; kEngNoMatch before the first match or outside the window.
    uint32_t Move(int kind, uint32_t* index, int flag);

    uint32_t FirstMatch() const { return m_firstMatch; }
    uint32_t LastMatch() const { return m_lastMatch; }
    uint32_t CurrentIndex() const { return m_current; }
    uint32_t EndIndex() const { return m_end; }
    const char* SearchText() const { return m_text; }
    CDbCursor* Cursor() const { return m_cursor; }

protected:
    // Sets m_lastMatch; true on success.
    virtual bool CheckMatchEnd() = 0;
    virtual uint32_t KeyToIndex(const CDbKeyPosition& key) = 0;
    virtual bool SelectEntry(uint32_t index, int flag) = 0;
    // 0 on success.
    virtual uint32_t LoadEntry(uint32_t index, int force, int full, char* name) = 0;

    CDbCursor* m_cursor = nullptr;
    char m_text[kDbNameBuffer] = {};
    uint32_t m_end = kNoIndex;
    uint32_t m_current = kNoIndex;
    uint32_t m_firstMatch = kNoIndex;
    uint32_t m_lastMatch = kNoIndex;
    char m_entry[kDbNameBuffer] = {};
    uint32_t m_moves = 0;
    CDbKeyPosition m_key{};
};
