// The reference to an object's icon: its id, its icon set and the object kind, with the text
// form "kind name|set name|id" that lists and search results keep.
#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>

struct ObjectIconRef {
    static constexpr int16_t kNoId = -1;
    static constexpr uint16_t kNoSet = 0;
    // The pixmap table of kinds outside the table.
    static constexpr int kNoPixmapTable = 7;
    // The table of icons by id.
    static constexpr int kIdIconTable = 6;

    ObjectIconRef() = default;
    ObjectIconRef(uint32_t kindCode, uint16_t iconSet, int16_t iconId) : id(iconId), set(iconSet), kind(kindCode) {}

    // Empty without an icon set. User-data kinds: the store's symbol; other kinds: the icon of
    // the id, else the icon of the kind's table and set.
    QPixmap GetPixmap(int width, int height) const;
    // Empty without an icon set; otherwise "%1|%2|%3": the kind's name (empty for a kind not in
    // the table), the set's name, the id as an unsigned 16-bit number.
    QString ToText() const;
    // Takes "kind name|set name|id" only when all three parts are valid; otherwise false and
    // the reference is unchanged.
    bool FromText(const QString& text);

    // Lookups of the kind table. Each found flag may be null.
    static bool KindFromName(const QString& name, uint32_t& kindCode);
    // kNoPixmapTable and false for a kind not in the table.
    static int PixmapTableOfKind(uint32_t kindCode, bool* found = nullptr);
    // The first kind with that table; 0 and false when none has it.
    static uint32_t KindOfPixmapTable(int table, bool* found = nullptr);
    // The user-data kinds (8, 9, 10) as the store's object kinds (1, 2, 4); 0 for the others.
    static uint32_t StoreKindOf(uint32_t kindCode);

    int16_t id = kNoId;
    uint16_t set = kNoSet;
    uint32_t kind = 0;
};
