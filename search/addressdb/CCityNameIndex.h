// The city search's list of place names (cities and settlements, primary and alternate names)
// from the place index table of the searcher's street table, or from a map set's place-group
// database for the address index handle, by name or by zip text. Entries
// are handed out as packed ids: the entry index in bits 0-28 (all ones: none), bit 29 for the
// zip order of a pure zip index, bit 30 for the zip order.
#pragma once

#include "CAddressListWindow.h"
#include "CDbCollationCodePage.h"
#include "bvCDbStringComparator.h"

#include <cstdint>

class CAddressSearcher;
class CDbPlaceTableCursor;
class CDbZipCursor;
class CPlaceIndexTable;

constexpr uint32_t kEntryIndexMask = 0x1FFFFFFFu;
constexpr uint32_t kEntryNone = kEntryIndexMask;
constexpr uint32_t kEntryPureZip = 0x20000000u;
constexpr uint32_t kEntryZipOrder = 0x40000000u;

inline bool IsNoEntry(uint32_t id) { return (id & kEntryIndexMask) == kEntryIndexMask; }

// A list window over a place index, with the operations of the city-name index interface
// that do not depend on the kind of index. The derived windows reach the index itself.
class CPlaceNameWindow : public CAddressListWindow {
public:
    // 0 name order, 1 zip order; the index is switched before every access.
    void Want(int order) { m_wanted = order != 0 ? 1 : 0; }
    int Wanted() const { return m_wanted; }
    void Sync();
    bool ZipOrder() const { return m_wanted == 1; }

    // The kind of index: its order in use, pure zip index, zip index, coordinates.
    virtual bool IndexInZipOrder() const = 0;
    virtual bool Pure() const = 0;
    virtual bool HasZipIndex() const = 0;
    virtual bool HasPositions() const = 0;
    virtual bool ReadName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                          const CDbKeyPosition& position) = 0;
    virtual bool ReadZipText(char* buffer, uint32_t size, const CDbKeyPosition& position) = 0;
    virtual bool ReadPosition(double* x, double* y, const CDbKeyPosition& position) = 0;

    uint32_t Load(uint32_t index, int force, int full, char* name) { return LoadEntry(index, force, full, name); }
    bool Select(uint32_t index) { return SelectEntry(index, 0); }
    const char* Name() const { return m_name; }
    bool NameFull() const { return m_nameFull; }
    void MarkNameFull() { m_nameFull = true; }
    uint32_t ZipRow() const { return m_zipRow; }
    uint32_t PackedId() const { return m_packed; }
    bool Settlement() const { return m_settlement; }
    bool Alternate() const { return m_alternate; }
    const CDbKeyPosition& Key() const { return m_key; }
    const bvCDbStringComparator& Comparator() const { return m_comparator; }

    // The city-name index operations over this window.
    uint32_t FindByText(const char* text, uint32_t* count);
    uint32_t FindByTextInOrder(const char* text, int zipOrder, uint32_t* count);
    const char* GetEntryName(uint32_t id);
    uint32_t Step(int kind, uint32_t* zipRow, uint32_t* id, int full);
    int IsSettlement(uint32_t id) { return ReadFlag(id, true); }
    int IsAlternateName(uint32_t id) { return ReadFlag(id, false); }
    uint32_t ToNameOrderId(uint32_t id);
    int SetZipOrder(int zipOrder);
    void NormalizeId(uint32_t* out, uint32_t id);
    uint32_t GetEntryPosition(uint32_t id, double* x, double* y);
    // The name-order index of an entry of the zip order without a pure zip index.
    bool NameOrderIndex(uint32_t index, uint32_t* out);

protected:
    CPlaceNameWindow(CDbCursor* cursor, const CDbCollation& collation)
        : CAddressListWindow(cursor), m_codePage(collation)
    {
    }
    virtual bool UseName() = 0;
    virtual bool UseZip() = 0;

    bool CheckMatchEnd() override;
    uint32_t KeyToIndex(const CDbKeyPosition& key) override;
    bool SelectEntry(uint32_t index, int flag) override;
    uint32_t LoadEntry(uint32_t index, int force, int full, char* name) override;

private:
    int ReadFlag(uint32_t id, bool settlement);

    int m_wanted = 0;
    CDbCollationCodePage m_codePage;
    bvCDbStringComparator m_comparator{&m_codePage};
    char m_name[kDbNameBuffer] = {};
    bool m_nameFull = false;
    uint32_t m_zipRow = 0xFFFFFFFFu;
    uint32_t m_packed = kEntryNone;
    bool m_settlement = false;
    bool m_alternate = false;
};

// The list window over a place index table.
class CCityNameWindow final : public CPlaceNameWindow {
public:
    CCityNameWindow(CDbPlaceTableCursor* cursor, CPlaceIndexTable* table);

    bool IndexInZipOrder() const override;
    bool Pure() const override;
    bool HasZipIndex() const override;
    bool HasPositions() const override;
    bool ReadName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                  const CDbKeyPosition& position) override;
    bool ReadZipText(char* buffer, uint32_t size, const CDbKeyPosition& position) override;
    bool ReadPosition(double* x, double* y, const CDbKeyPosition& position) override;

    CDbPlaceTableCursor* Places() const { return m_places; }
    CPlaceIndexTable* Table() const { return m_table; }

protected:
    bool UseName() override;
    bool UseZip() override;

private:
    CDbPlaceTableCursor* m_places;
    CPlaceIndexTable* m_table;
};

// The list window over a map set's place-group database.
class CPlaceGroupWindow final : public CPlaceNameWindow {
public:
    // A null cursor gives a window that finds nothing.
    explicit CPlaceGroupWindow(CDbZipCursor* cursor);

    bool IndexInZipOrder() const override;
    bool Pure() const override;
    bool HasZipIndex() const override;
    bool HasPositions() const override;
    bool ReadName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                  const CDbKeyPosition& position) override;
    bool ReadZipText(char* buffer, uint32_t size, const CDbKeyPosition& position) override;
    bool ReadPosition(double* x, double* y, const CDbKeyPosition& position) override;

    CDbZipCursor* Zips() const { return m_zips; }

protected:
    bool UseName() override;
    bool UseZip() override;

private:
    CDbZipCursor* m_zips;
};

// The searcher's city-name index.
class CCityNameIndex {
public:
    CCityNameIndex(CAddressSearcher& searcher, CDbPlaceTableCursor* cursor, CPlaceIndexTable* table);

    uint32_t FindByText(const char* text, uint32_t* count);
    uint32_t FindByTextInOrder(const char* text, int zipOrder, uint32_t* count);
    // The entry's name (the zip text in the zip order of an index without a pure zip index);
    // null on failure. none: the current entry.
    const char* GetEntryName(uint32_t id);
    uint32_t Step(int kind, uint32_t* zipRow, uint32_t* id, int full);
    int IsSettlement(uint32_t id);
    int IsAlternateName(uint32_t id);
    uint32_t ToNameOrderId(uint32_t id);
    const bvCDbStringComparator* GetComparator() const { return &m_window.Comparator(); }
    bool HasZipOrder() const;
    int SetZipOrder(int zipOrder);
    int IsZipOrder() const { return m_window.Wanted(); }
    bool HasPositions() const;
    // -1 (all ones) when there is nothing to give.
    void NormalizeId(uint32_t* out, uint32_t id);
    uint32_t GetEntryPosition(uint32_t id, double* x, double* y);
    bool ChecksAlternateNames() const;
    // Value 1 of the entry's place, -1 on failure; value gets the map's 16-bit value (-1 none).
    int32_t GetEntryValue(uint32_t id, uint16_t* value);

    CCityNameWindow& Window() { return m_window; }

private:
    CAddressSearcher& m_searcher;
    CCityNameWindow m_window;
};
