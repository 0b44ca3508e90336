// Which point-of-interest categories a profile shows: the in-memory form of POI_VISIBILITY.
// A category code names a category of one POI table of an open map; the filter keeps the
// codes per table, packed, in the order their tables were first met.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct SessionPoiTable;

// A POI category table of the map service; never null in a filter.
using PoiTableRef = const SessionPoiTable*;

struct PoiCategoryCode {
    PoiTableRef table = nullptr;
    int16_t primary = 0;
    int16_t secondary = -1;  // -1: none
};

// ((secondary + 1) << 16) | ((primary + 1) & 0xFFFF), in unsigned arithmetic: a secondary
// code of 32767 would overflow a signed shift.
int32_t PackPoiCode(int primary, int secondary);

// The open maps' POI tables by their two names (Latin-1 texts), and back. The map manager
// installs the directory over its engine; without one no table is found.
class IPoiTableDirectory {
public:
    virtual ~IPoiTableDirectory() = default;
    // Null when the engine is not running or either name finds nothing.
    virtual PoiTableRef FindTable(const QByteArray& database, const QByteArray& table) = 0;
    // False for a table the directory does not know.
    virtual bool GetNames(PoiTableRef table, QByteArray& database, QByteArray& tableName) = 0;
    // Every table of the open maps; none by default.
    virtual std::vector<PoiTableRef> GetTables() { return {}; }
};

// Not owned; null removes it.
void SetPoiTableDirectory(IPoiTableDirectory* directory);
IPoiTableDirectory* GetPoiTableDirectory();

class POIVisibilityFilter {
public:
    POIVisibilityFilter() = default;
    virtual ~POIVisibilityFilter() = default;

    // Adds the entries of a stored text; parts naming tables not in the open maps are dropped.
    void Parse(const QString& text);
    QString ToText() const;

    bool IsAll() const { return m_all; }
    void AddCode(PoiTableRef table, int primary, int secondary);
    void AddCodes(const QList<PoiCategoryCode>& codes);
    bool IsVisible(PoiTableRef table, int primary, int secondary) const;
    bool IsAnyVisible(const QList<PoiCategoryCode>& codes) const;

    int GetTableCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside 0 .. count - 1.
    PoiTableRef GetTable(int index) const;
    // Empty outside 0 .. count - 1.
    QList<int32_t> GetCodes(int index) const;
    int FindTable(PoiTableRef table) const;

private:
    struct Entry {
        PoiTableRef table = nullptr;
        QList<int32_t> codes;
    };
    Entry& EntryOf(PoiTableRef table);

    bool m_all = false;
    std::vector<Entry> m_entries;
};
