#include "CCityNameIndex.h"

#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"
#include "CKeyRangeSearch.h"
#include "CPlaceIndexTable.h"
#include "EngResultCodes.h"

#include <cstring>

namespace {

constexpr uint32_t kNone32 = 0xFFFFFFFFu;

// The name (or, in the zip order, the zip text) of an entry against the search text, as a
// prefix of the text's characters.
class CEntryTextComparator final : public CKeyComparator {
public:
    explicit CEntryTextComparator(CCityNameWindow& window) : m_window(window) {}
    bool Compare(uint32_t index, const char* key, int* out) override
    {
        CDbPlaceTableCursor* places = m_window.Places();
        char text[kDbNameBuffer] = {};
        bool read = false;
        if (m_window.ZipOrder()) {
            read = places->GotoKey({kNone32, index}, -1) && places->GetZipText(text, sizeof text, places->CurrentKey());
        } else {
            int isCity = 0;
            uint32_t row = 0;
            int alternate = 0;
            read = places->GetPlaceName(text, sizeof text, &isCity, &row, &alternate, {index, 0});
        }
        if (out == nullptr || !read) {
            return false;
        }
        const char* k = key != nullptr ? key : "";
        const bvCDbStringComparator& comparator = m_window.Comparator();
        *out = comparator.CompareN(text, k, comparator.TextLength(k), 0);
        return true;
    }

private:
    CCityNameWindow& m_window;
};

}  // namespace

CCityNameWindow::CCityNameWindow(CDbPlaceTableCursor* cursor, CPlaceIndexTable* table)
    : CAddressListWindow(cursor), m_places(cursor), m_table(table),
      m_codePage(table != nullptr ? table->GetCollation() : CDbCollation())
{
    if (m_places != nullptr) {
        m_places->UseNameCursor();
    }
}

bool CCityNameWindow::Pure() const
{
    return m_table != nullptr && m_table->UsesPureIndex();
}

void CCityNameWindow::Sync()
{
    if (m_places == nullptr || m_table == nullptr || m_table->InZipOrder() == ZipOrder()) {
        return;
    }
    if (ZipOrder()) {
        m_places->UseZipCursor();
    } else {
        m_places->UseNameCursor();
    }
}

uint32_t CCityNameWindow::KeyToIndex(const CDbKeyPosition& key)
{
    return !ZipOrder() || Pure() ? key.record : key.index;
}

bool CCityNameWindow::SelectEntry(uint32_t index, int)
{
    if (m_places == nullptr) {
        return false;
    }
    if (index == kNoIndex) {
        index = m_current;
    }
    Sync();
    const CDbKeyPosition key = !ZipOrder() || Pure() ? CDbKeyPosition{index, 0} : CDbKeyPosition{kNone32, index};
    return m_places->GotoKey(key, -1);
}

uint32_t CCityNameWindow::LoadEntry(uint32_t index, int force, int full, char* name)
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
    m_places->GetCurrentKey(&m_key);
    m_current = index;
    m_zipRow = kNone32;
    int isCity = 0;
    int alternate = 0;
    char text[kDbNameBuffer] = {};
    if (!m_places->GetPlaceName(text, full != 0 ? sizeof text : 1, &isCity, &m_zipRow, &alternate, m_key)) {
        return kNone32;
    }
    uint32_t packed = index & kEntryIndexMask;
    if (ZipOrder()) {
        packed |= kEntryZipOrder;
        if (Pure()) {
            packed |= kEntryPureZip;
        } else if (!m_places->GetZipText(text, sizeof text, m_key)) {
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

bool CCityNameWindow::CheckMatchEnd()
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

// ---- The searcher's index ----

CCityNameIndex::CCityNameIndex(CAddressSearcher& searcher, CDbPlaceTableCursor* cursor, CPlaceIndexTable* table)
    : m_searcher(searcher), m_window(cursor, table)
{
}

uint32_t CCityNameIndex::FindByText(const char* text, uint32_t* count)
{
    m_window.Sync();
    return m_window.Start(text, count);
}

uint32_t CCityNameIndex::FindByTextInOrder(const char* text, int zipOrder, uint32_t* count)
{
    m_window.Want(zipOrder);
    return FindByText(text, count);
}

const char* CCityNameIndex::GetEntryName(uint32_t id)
{
    if (!IsNoEntry(id)) {
        m_window.Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    }
    m_window.Sync();
    const uint32_t index = IsNoEntry(id) ? CAddressListWindow::kNoIndex : id & kEntryIndexMask;
    if (m_window.Load(index, m_window.NameFull() ? 0 : 1, 1, nullptr) != 0) {
        return nullptr;
    }
    m_window.MarkNameFull();
    return m_window.Name();
}

uint32_t CCityNameIndex::Step(int kind, uint32_t* zipRow, uint32_t* id, int full)
{
    m_window.Sync();
    uint32_t index = 0;
    const uint32_t moved = m_window.Move(kind, &index, full);
    if (moved != kEngDone) {
        return moved;
    }
    const uint32_t loaded = m_window.Load(index, 0, full, nullptr);
    if (id != nullptr) {
        *id = m_window.PackedId();
    }
    if (loaded != 0) {
        return loaded;
    }
    if (zipRow != nullptr) {
        *zipRow = m_window.ZipRow();
    }
    return kEngDone;
}

bool CCityNameIndex::NameOrderIndex(uint32_t index, uint32_t* out)
{
    CDbKeyPosition key = m_window.Key();
    if (index != m_window.CurrentIndex()) {
        if (!m_window.Select(index)) {
            return false;
        }
        m_window.Places()->GetCurrentKey(&key);
    }
    *out = key.record;
    return true;
}

int CCityNameIndex::ReadFlag(uint32_t id, bool settlement)
{
    const uint32_t index = id & kEntryIndexMask;
    const bool loadedOne = index == (m_window.PackedId() & kEntryIndexMask) &&
                           (id & kEntryZipOrder) == (m_window.PackedId() & kEntryZipOrder);
    if (IsNoEntry(id) || loadedOne) {
        if (IsNoEntry(m_window.PackedId())) {
            return 0;
        }
        return settlement ? m_window.Settlement() : m_window.Alternate();
    }
    const int remembered = m_window.Wanted();
    m_window.Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    m_window.Sync();
    uint32_t row = index;
    bool ok = true;
    if (m_window.ZipOrder() && !m_window.Pure()) {
        ok = NameOrderIndex(index, &row);
        m_window.Want(0);
        m_window.Sync();
    }
    char text[kDbNameBuffer] = {};
    int isCity = 0;
    uint32_t zipRow = 0;
    int alternate = 0;
    ok = ok && m_window.Places()->GetPlaceName(text, sizeof text, &isCity, &zipRow, &alternate, {row, 0});
    m_window.Want(remembered);
    m_window.Sync();
    if (!ok) {
        return 0;
    }
    return settlement ? (isCity == 0 ? 1 : 0) : (alternate != 0 ? 1 : 0);
}

int CCityNameIndex::IsSettlement(uint32_t id)
{
    return ReadFlag(id, true);
}

int CCityNameIndex::IsAlternateName(uint32_t id)
{
    return ReadFlag(id, false);
}

uint32_t CCityNameIndex::ToNameOrderId(uint32_t id)
{
    if (!IsNoEntry(id) && ((id & kEntryZipOrder) == 0 || (id & kEntryPureZip) != 0)) {
        return id;
    }
    uint32_t index = id & kEntryIndexMask;
    if (IsNoEntry(id)) {
        if (!m_window.ZipOrder() || m_window.CurrentIndex() == CAddressListWindow::kNoIndex) {
            return kEntryNone;
        }
        index = m_window.CurrentIndex();
    }
    const int remembered = m_window.Wanted();
    m_window.Want(1);
    m_window.Sync();
    uint32_t row = 0;
    const bool ok = NameOrderIndex(index, &row);
    m_window.Want(remembered);
    m_window.Sync();
    return ok ? row & kEntryIndexMask : kEntryNone;
}

bool CCityNameIndex::HasZipOrder() const
{
    CDbPlaceTableCursor* places = m_window.Places();
    return places != nullptr && places->HasZipIndex();
}

int CCityNameIndex::SetZipOrder(int zipOrder)
{
    const int previous = m_window.Wanted();
    m_window.Want(zipOrder);
    m_window.Sync();
    return previous;
}

bool CCityNameIndex::HasPositions() const
{
    return m_window.Table() != nullptr && m_window.Table()->HasCoordinates();
}

void CCityNameIndex::NormalizeId(uint32_t* out, uint32_t id)
{
    if (out == nullptr) {
        return;
    }
    *out = kNone32;
    if (IsNoEntry(id)) {
        if (m_window.FirstMatch() != CAddressListWindow::kNoIndex) {
            *out = m_window.PackedId();
        }
        return;
    }
    if (m_window.Load(id & kEntryIndexMask, 0, 1, nullptr) == 0) {
        *out = m_window.PackedId();
    }
}

uint32_t CCityNameIndex::GetEntryPosition(uint32_t id, double* x, double* y)
{
    CDbPlaceTableCursor* places = m_window.Places();
    if (IsNoEntry(id) || places == nullptr) {
        return kEngNoMatch;
    }
    m_window.Want((id & kEntryZipOrder) != 0 ? 1 : 0);
    m_window.Sync();
    const uint32_t index = id & kEntryIndexMask;
    if (!m_window.ZipOrder() || m_window.Pure()) {
        return places->ReadPlacePosition(x, y, {index, 0}) ? kEngDone : kEngNoMatch;
    }
    const CDbKeyPosition remembered = places->CurrentKey();
    CDbKeyPosition key;
    bool ok = places->GotoKey({kNone32, index}, -1);
    if (ok) {
        places->GetCurrentKey(&key);
        ok = places->ReadPlacePosition(x, y, {key.record, 0});
    }
    places->GotoKey(remembered, -1);
    return ok ? kEngDone : kEngNoMatch;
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
        ok = NameOrderIndex(row, &row);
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
