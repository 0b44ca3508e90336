// The process-wide interning table of category, subcategory and group names: every distinct
// key gets a small number, stable until the table is cleared, so that categories of several
// place databases show as one row and compare by number. Keys carry a one-letter prefix: "c"
// for a category (place kind 10, or a category name given as text), "g" for a group (kind 15),
// "u" for any other place; the entry's text is the key without it.
//
// The table is reached from the worker, from the interface thread that builds the category
// levels and from the nearby provider's own search thread, so every lookup and the clearing
// run under one lock, and entries leave the table by value: a later insert never moves
// anything a caller still holds.
#pragma once

#include "SearchFrontLinks.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class cvnBCPlace;

namespace ns_PlaceSearch {

struct SNameEntry {
    QString text;
    int number = -1;
    bool operator==(const SNameEntry&) const = default;
};

class CNameTable : public ICategoryNameCache {
public:
    // How EntryForPlace takes a place's text.
    static constexpr uint8_t kOwnNames = 0;
    static constexpr uint8_t kCategoryNames = 1;

    // Made on first use, destroyed at exit.
    static CNameTable& Instance();
    // Makes the table the category name cache that the resource clearing empties.
    static void Install();

    // The key's entry, added first when the key is new; a new key numbers as the count so far.
    SNameEntry Lookup(const QString& key);
    // By the name mode: the drawing resources' translated category name (kCategoryNames) or the
    // place's own name. A text equal to "NOSUB" takes the parent's text instead, when there is
    // a parent. A null place gives the entry of the empty "u" key.
    SNameEntry EntryForPlace(const cvnBCPlace* place, const cvnBCPlace* parent);
    // The number of the "c" key of the name.
    int EntryForCategoryName(const QString& name) override;
    // Empties the table; numbering starts again at 0.
    void Clear() override;

    // Each search context sets its details' mode when it builds its root.
    uint8_t NameMode() const { return m_nameMode.load(); }
    void SetNameMode(uint8_t mode) { m_nameMode.store(mode); }
    int Count() const;

    CNameTable() = default;
    // Removes itself as the category name cache when it still is one.
    ~CNameTable() override;
    CNameTable(const CNameTable&) = delete;
    CNameTable& operator=(const CNameTable&) = delete;

private:
    QString PlaceText(const cvnBCPlace& place) const;

    mutable QMutex m_lock;
    std::vector<SNameEntry> m_entries;
    QHash<QString, int> m_index;
    std::atomic<uint8_t> m_nameMode{kOwnNames};
};

}  // namespace ns_PlaceSearch
