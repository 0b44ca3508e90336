// Pages of box-layout rows: a page is a vertical layout of rows, a row a horizontal layout of keys
// with at most two spacers. The records are constants; building a page writes every object it
// creates, in creation order, into the proxy's entries, and retranslating a page walks those
// entries again in the same order, so the tables and the proxy can never disagree.
#pragma once

#include <cstddef>

#include "KeyboardKeys.h"

class QObject;
class QSpacerItem;
class QWidget;
class cvnMultiPageKeyboard;

namespace cvnKeyboards {

// One object a keyboard's build created: a widget or layout, or a spacer (which is no QObject).
struct ProxyEntry {
    QObject* object;
    QSpacerItem* spacer;
};

// Where a build writes its entries; it stops writing (and notes the overrun) past the end.
struct ProxyCursor {
    ProxyEntry* next;
    ProxyEntry* end;
    bool overrun;

    void Add(QObject* object);
    void Add(QSpacerItem* spacer);
};

// Margins of a row; kUnset leaves a side at the layout's default.
constexpr int kUnset = -1;

struct RowRecord {
    const char* name;
    // Contents margins (left, top, right, bottom), set only when setMargins.
    bool setMargins;
    int left, top, right, bottom;
    // The row's keys: the next keyCount records of its page.
    std::size_t keyCount;
    // An expanding spacer before the key of this index (-1: none), of this size.
    int spacerBefore;
    int spacerWidth;
    int spacerHeight;
    // Items whose stretch is set to 1 once the row is complete (-1: none).
    int stretchFirst;
    int stretchLast;
    // A second expanding spacer, before the key of this index (-1: none), spacerHeight high.
    int secondSpacerBefore;
    int secondSpacerWidth;
};

constexpr RowRecord Row(const char* name, std::size_t keyCount)
{
    return {name, false, kUnset, kUnset, kUnset, kUnset, keyCount, -1, 0, 0, -1, -1, -1, 0};
}

constexpr RowRecord RowWithMargins(const char* name, std::size_t keyCount, int left, int top, int right, int bottom)
{
    return {name, true, left, top, right, bottom, keyCount, -1, 0, 0, -1, -1, -1, 0};
}

struct PageRecord {
    const char* name;
    const char* layoutName;
    const RowRecord* rows;
    std::size_t rowCount;
    // Every key of the page, row after row.
    const KeyRecord* keys;
    std::size_t keyCount;
};

// Builds the page under the keyboard, its vertical layout and its rows (each row with stretch 1
// in the page once all are in), adds it to the keyboard and records every object. Returns the page.
QWidget* BuildPage(cvnMultiPageKeyboard* keyboard, const PageRecord& page, ProxyCursor& cursor);

// Sets the texts of the page's keys, reading their entries from `at` on (which it advances past
// the page); entries that do not hold the key the table expects there are skipped.
void RetranslatePage(const PageRecord& page, const ProxyEntry*& at, const ProxyEntry* end, const char* context);

// Objects a page records: the page, its layout, then per row the layout, the keys and the spacers.
constexpr std::size_t EntriesOf(const PageRecord& page)
{
    std::size_t entries = 2 + page.rowCount + page.keyCount;
    for (std::size_t i = 0; i < page.rowCount; ++i)
        entries += (page.rows[i].spacerBefore >= 0 ? 1 : 0) + (page.rows[i].secondSpacerBefore >= 0 ? 1 : 0);
    return entries;
}

// Whether the rows use exactly the page's keys.
constexpr bool RowsCoverKeys(const PageRecord& page)
{
    std::size_t keys = 0;
    for (std::size_t i = 0; i < page.rowCount; ++i)
        keys += page.rows[i].keyCount;
    return keys == page.keyCount;
}

}  // namespace cvnKeyboards
