#include "CCityNameIndex.h"

#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"
#include "CKeyRangeSearch.h"
#include "CPlaceGroupDatabase.h"
#include "CPlaceIndexTable.h"
#include "EngResultCodes.h"

#include <cstring>

namespace {

constexpr uint32_t kNone32 = 0xFFFFFFFFu;

// The name (or, in the zip order, the zip text) of an entry against the search text, as a
// prefix of the text's characters.
class CEntryTextComparator final : public CKeyComparator {
public:
    explicit CEntryTextComparator(CPlaceNameWindow& window) : m_window(window) {}
    bool Compare(uint32_t index, const char* key, int* out) override
    {
        CDbCursor* cursor = m_window.Cursor();
        char text[kDbNameBuffer] = {};
        bool read = false;
        if (m_window.ZipOrder()) {
            read = cursor->GotoKey({kNone32, index}, -1) &&
                   m_window.ReadZipText(text, sizeof text, cursor->CurrentKey());
        } else {
            int isCity = 0;
            uint32_t row = 0;
            int alternate = 0;
            read = m_window.ReadName(text, sizeof text, &isCity, &row, &alternate, {index, 0});
        }
        if (out == nullptr || !read) {
            return false;
        }
        const char* k = key != nullptr ? key : "";
        const bvCDbStringComparator& comparator = m_window.Comparator();
        // The end of a prefix range weighs base letters only, as its start does: within names
        // equal on them the case-and-accent order is the table's, not the typed text's.
        *out = comparator.CompareN(text, k, comparator.TextLength(k), 1);
        return true;
    }

private:
    CPlaceNameWindow& m_window;
};

}  // namespace

// ---- The window's part common to both kinds of index ----

void CPlaceNameWindow::Sync()
{
    if (m_cursor == nullptr || IndexInZipOrder() == ZipOrder()) {
        return;
    }
    if (ZipOrder()) {
        UseZip();
    } else {
        UseName();
    }
}

uint32_t CPlaceNameWindow::KeyToIndex(const CDbKeyPosition& key)
{
    return !ZipOrder() || Pure() ? key.record : key.index;
}

bool CPlaceNameWindow::SelectEntry(uint32_t index, int)
{
    if (m_cursor == nullptr) {
        return false;
    }
    if (index == kNoIndex) {
        index = m_current;
    }
    Sync();
    const CDbKeyPosition key = !ZipOrder() || Pure() ? CDbKeyPosition{index, 0} : CDbKeyPosition{kNone32, index};
    return m_cursor->GotoKey(key, -1);
}

uint32_t CPlaceNameWindow::LoadEntry(uint32_t index, int force, int full, char* name)
{
    if (name != nullptr) {
        name[0] = '\0';
    }
    Sync();
    if (index == kNoIndex) {
        return m_current == kNoIndex ? static_cast<uint32_t>(kEngNoMatch) : 0u;
    }
    if (name == nullptr && force == 0 && index == m_current) {
        return 0;
    }
    if (!SelectEntry(index, 0)) {
        return kEngNoMatch;
    }
    m_cursor->GetCurrentKey(&m_key);
    m_current = index;
    m_zipRow = kNone32;
    int isCity = 0;
    int alternate = 0;
    char text[kDbNameBuffer] = {};
    if (!ReadName(text, full != 0 ? sizeof text : 1, &isCity, &m_zipRow, &alternate, m_key)) {
        return kNone32;
    }
    uint32_t packed = index & kEntryIndexMask;
    if (ZipOrder()) {
        packed |= kEntryZipOrder;
        if (Pure()) {
            packed |= kEntryPureZip;
        } else if (!ReadZipText(text, sizeof text, m_key)) {
            return kEngNoMatch;
        }
    }
    std::memcpy(m_name, text, sizeof m_name);
    m_nameFull = full != 0;
    if (name != nullptr) {
        std::memcpy(name, text, sizeof text);
    }
    m_packed = packed;
    m_settlement = isCity == 0;
    m_alternate = alternate != 0;
    return 0;
}

bool CPlaceNameWindow::CheckMatchEnd()
{
    CEntryTextComparator comparator(*this);
    int code = kBoundNothing;
    int32_t last = -1;
    if (m_firstMatch == kNoIndex || m_end == kNoIndex ||
        !UpperBound(m_text, static_cast<int32_t>(m_firstMatch), static_cast<int32_t>(m_end), comparator, &code, &last)) {
        return false;
    }
    m_lastMatch = static_cast<uint32_t>(last);
    return true;
}

uint32_t CPlaceNameWindow::FindByText(const char* text, uint32_t* count)
{
    Sync();
    return Start(text, count);
}

uint32_t CPlaceNameWindow::FindByTextInOrder(const char* text, int zipOrder, uint32_t* count)
{
    Want(zipOrder);
    return FindByText(text, count);
}

const char* CPlaceNameWindow::GetEntryName(uint32_t id)
{
    if (!IsNoEntry(id)) {
        Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    }
    Sync();
    const uint32_t index = IsNoEntry(id) ? kNoIndex : id & kEntryIndexMask;
    if (Load(index, NameFull() ? 0 : 1, 1, nullptr) != 0) {
        return nullptr;
    }
    MarkNameFull();
    return Name();
}

uint32_t CPlaceNameWindow::Step(int kind, uint32_t* zipRow, uint32_t* id, int full)
{
    Sync();
    uint32_t index = 0;
    const uint32_t moved = Move(kind, &index, full);
    if (moved != kEngDone) {
        return moved;
    }
    const uint32_t loaded = Load(index, 0, full, nullptr);
    if (id != nullptr) {
        *id = PackedId();
    }
    if (loaded != 0) {
        return loaded;
    }
    if (zipRow != nullptr) {
        *zipRow = ZipRow();
    }
    return kEngDone;
}

bool CPlaceNameWindow::NameOrderIndex(uint32_t index, uint32_t* out)
{
    CDbKeyPosition key = Key();
    if (index != CurrentIndex()) {
        if (!Select(index)) {
            return false;
        }
        m_cursor->GetCurrentKey(&key);
    }
    *out = key.record;
    return true;
}

int CPlaceNameWindow::ReadFlag(uint32_t id, bool settlement)
{
    const uint32_t index = id & kEntryIndexMask;
    const bool loadedOne = index == (PackedId() & kEntryIndexMask) &&
                           (id & kEntryZipOrder) == (PackedId() & kEntryZipOrder);
    if (IsNoEntry(id) || loadedOne) {
        if (IsNoEntry(PackedId())) {
            return 0;
        }
        return settlement ? Settlement() : Alternate();
    }
    if (m_cursor == nullptr) {
        return 0;
    }
    const int remembered = Wanted();
    Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    Sync();
    uint32_t row = index;
    bool ok = true;
    if (ZipOrder() && !Pure()) {
        ok = NameOrderIndex(index, &row);
        Want(0);
        Sync();
    }
    char text[kDbNameBuffer] = {};
    int isCity = 0;
    uint32_t zipRow = 0;
    int alternate = 0;
    ok = ok && ReadName(text, sizeof text, &isCity, &zipRow, &alternate, {row, 0});
    Want(remembered);
    Sync();
    if (!ok) {
        return 0;
    }
    return settlement ? (isCity == 0 ? 1 : 0) : (alternate != 0 ? 1 : 0);
}

uint32_t CPlaceNameWindow::ToNameOrderId(uint32_t id)
{
    if (!IsNoEntry(id) && ((id & kEntryZipOrder) == 0 || (id & kEntryPureZip) != 0)) {
        return id;
    }
    uint32_t index = id & kEntryIndexMask;
    if (IsNoEntry(id)) {
        if (!ZipOrder() || CurrentIndex() == kNoIndex) {
            return kEntryNone;
        }
        index = CurrentIndex();
    }
    if (m_cursor == nullptr) {
        return kEntryNone;
    }
    const int remembered = Wanted();
    Want(1);
    Sync();
    uint32_t row = 0;
    const bool ok = NameOrderIndex(index, &row);
    Want(remembered);
    Sync();
    return ok ? row & kEntryIndexMask : kEntryNone;
}

int CPlaceNameWindow::SetZipOrder(int zipOrder)
{
    const int previous = Wanted();
    Want(zipOrder);
    Sync();
    return previous;
}

void CPlaceNameWindow::NormalizeId(uint32_t* out, uint32_t id)
{
    if (out == nullptr) {
        return;
    }
    *out = kNone32;
    if (IsNoEntry(id)) {
        if (FirstMatch() != kNoIndex) {
            *out = PackedId();
        }
        return;
    }
    if (Load(id & kEntryIndexMask, 0, 1, nullptr) == 0) {
        *out = PackedId();
    }
}

uint32_t CPlaceNameWindow::GetEntryPosition(uint32_t id, double* x, double* y)
{
    if (IsNoEntry(id) || m_cursor == nullptr) {
        return kEngNoMatch;
    }
    Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    Sync();
    const uint32_t index = id & kEntryIndexMask;
    if (!ZipOrder() || Pure()) {
        return ReadPosition(x, y, {index, 0}) ? kEngDone : kEngNoMatch;
    }
    const CDbKeyPosition remembered = m_cursor->CurrentKey();
    CDbKeyPosition key;
    bool ok = m_cursor->GotoKey({kNone32, index}, -1);
    if (ok) {
        m_cursor->GetCurrentKey(&key);
        ok = ReadPosition(x, y, {key.record, 0});
    }
    m_cursor->GotoKey(remembered, -1);
    return ok ? kEngDone : kEngNoMatch;
}

// ---- Over a place index table ----

CCityNameWindow::CCityNameWindow(CDbPlaceTableCursor* cursor, CPlaceIndexTable* table)
    : CPlaceNameWindow(cursor, table != nullptr ? table->GetCollation() : CDbCollation()), m_places(cursor),
      m_table(table)
{
    if (m_places != nullptr) {
        m_places->UseNameCursor();
    }
}

bool CCityNameWindow::IndexInZipOrder() const
{
    // Without a table there is nothing to switch.
    return m_table == nullptr ? ZipOrder() : m_table->InZipOrder();
}

bool CCityNameWindow::Pure() const
{
    return m_table != nullptr && m_table->UsesPureIndex();
}

bool CCityNameWindow::HasZipIndex() const
{
    return m_places != nullptr && m_places->HasZipIndex();
}

bool CCityNameWindow::HasPositions() const
{
    return m_table != nullptr && m_table->HasCoordinates();
}

bool CCityNameWindow::UseName()
{
    return m_places->UseNameCursor();
}

bool CCityNameWindow::UseZip()
{
    return m_places->UseZipCursor();
}

bool CCityNameWindow::ReadName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                               const CDbKeyPosition& position)
{
    return m_places != nullptr && m_places->GetPlaceName(buffer, size, isCity, zipRow, hasAlternate, position);
}

bool CCityNameWindow::ReadZipText(char* buffer, uint32_t size, const CDbKeyPosition& position)
{
    return m_places != nullptr && m_places->GetZipText(buffer, size, position);
}

bool CCityNameWindow::ReadPosition(double* x, double* y, const CDbKeyPosition& position)
{
    return m_places != nullptr && m_places->ReadPlacePosition(x, y, position);
}

// ---- Over a place-group database ----

CPlaceGroupWindow::CPlaceGroupWindow(CDbZipCursor* cursor)
    : CPlaceNameWindow(cursor, cursor != nullptr ? cursor->GetCollation() : CDbCollation()), m_zips(cursor)
{
    if (m_zips != nullptr) {
        m_zips->UseNameCursor();
    }
}

bool CPlaceGroupWindow::IndexInZipOrder() const
{
    return m_zips == nullptr || !m_zips->IsValid() ? ZipOrder() : m_zips->Database()->InZipOrder();
}

bool CPlaceGroupWindow::Pure() const
{
    return m_zips != nullptr && m_zips->IsValid() && m_zips->Database()->UsesPureZipLink();
}

bool CPlaceGroupWindow::HasZipIndex() const
{
    return m_zips != nullptr && m_zips->HasZipIndex();
}

bool CPlaceGroupWindow::HasPositions() const
{
    return m_zips != nullptr && m_zips->IsValid() && m_zips->Database()->PlacesHaveCoordinates();
}

bool CPlaceGroupWindow::UseName()
{
    return m_zips->UseNameCursor();
}

bool CPlaceGroupWindow::UseZip()
{
    return m_zips->UseZipCursor();
}

bool CPlaceGroupWindow::ReadName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                                 const CDbKeyPosition& position)
{
    return m_zips != nullptr && m_zips->GetPlaceName(buffer, size, isCity, zipRow, hasAlternate, position);
}

bool CPlaceGroupWindow::ReadZipText(char* buffer, uint32_t size, const CDbKeyPosition& position)
{
    return m_zips != nullptr && m_zips->GetZipText(buffer, size, position);
}

bool CPlaceGroupWindow::ReadPosition(double* x, double* y, const CDbKeyPosition& position)
{
    return m_zips != nullptr && m_zips->GetPosition(position, x, y);
}

// ---- The searcher's index ----

CCityNameIndex::CCityNameIndex(CAddressSearcher& searcher, CDbPlaceTableCursor* cursor, CPlaceIndexTable* table)
    : m_searcher(searcher), m_window(cursor, table)
{
}

uint32_t CCityNameIndex::FindByText(const char* text, uint32_t* count)
{
    return m_window.FindByText(text, count);
}

uint32_t CCityNameIndex::FindByTextInOrder(const char* text, int zipOrder, uint32_t* count)
{
    return m_window.FindByTextInOrder(text, zipOrder, count);
}

const char* CCityNameIndex::GetEntryName(uint32_t id)
{
    return m_window.GetEntryName(id);
}

uint32_t CCityNameIndex::Step(int kind, uint32_t* zipRow, uint32_t* id, int full)
{
    return m_window.Step(kind, zipRow, id, full);
}

int CCityNameIndex::IsSettlement(uint32_t id)
{
    return m_window.IsSettlement(id);
}

int CCityNameIndex::IsAlternateName(uint32_t id)
{
    return m_window.IsAlternateName(id);
}

uint32_t CCityNameIndex::ToNameOrderId(uint32_t id)
{
    return m_window.ToNameOrderId(id);
}

bool CCityNameIndex::HasZipOrder() const
{
    return m_window.HasZipIndex();
}

int CCityNameIndex::SetZipOrder(int zipOrder)
{
    return m_window.SetZipOrder(zipOrder);
}

bool CCityNameIndex::HasPositions() const
{
    return m_window.HasPositions();
}

void CCityNameIndex::NormalizeId(uint32_t* out, uint32_t id)
{
    m_window.NormalizeId(out, id);
}

uint32_t CCityNameIndex::GetEntryPosition(uint32_t id, double* x, double* y)
{
    return m_window.GetEntryPosition(id, x, y);
}

bool CCityNameIndex::ChecksAlternateNames() const
{
    CDbPlaceTableCursor* places = m_window.Places();
    return places != nullptr && places->ChecksCitySettlement();
}

int32_t CCityNameIndex::GetEntryValue(uint32_t id, uint16_t* value)
{
    if (value != nullptr) {
        *value = 0xFFFF;
        m_searcher.GetMapEntryValue(id, value);
    }
    CDbPlaceTableCursor* places = m_window.Places();
    if (places == nullptr) {
        return -1;
    }
    if (IsNoEntry(id)) {
        if (m_window.CurrentIndex() == CAddressListWindow::kNoIndex) {
            return -1;
        }
        id = m_window.PackedId();
    }
    const int remembered = m_window.Wanted();
    m_window.Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    m_window.Sync();
    uint32_t row = id & kEntryIndexMask;
    bool ok = true;
    if (m_window.ZipOrder() && !m_window.Pure()) {
        ok = m_window.NameOrderIndex(row, &row);
        m_window.Want(0);
        m_window.Sync();
    }
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    ok = ok && places->ReadPlaceValues(&value1, &value2, row, 1);
    m_window.Want(remembered);
    m_window.Sync();
    return ok ? static_cast<int32_t>(value1) : -1;
}
