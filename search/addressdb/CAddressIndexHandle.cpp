#include "CAddressIndexHandle.h"

#include "AddressStreetText.h"
#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"
#include "EngResultCodes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kFound = 0;
constexpr uint32_t kNotFound = 2;
constexpr uint32_t kZipBits = kEntryZipOrder | kEntryPureZip;

// At most 100 characters of a text (null: empty) into a 101-byte output.
void CopyPlaceText(const char* text, char* out)
{
    if (out == nullptr) {
        return;
    }
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    std::memcpy(out, text == nullptr ? "" : text, n);
    out[n] = '\0';
}

}  // namespace

CAddressIndexHandle::CAddressIndexHandle(IAddressIndexSession& session)
    : m_session(session), m_zips(session.GetPlaceGroupCursor())
{
    m_window.reset(new (std::nothrow) CPlaceGroupWindow(m_zips));
    m_cache.reserve(kCachedSearchers);
}

CAddressIndexHandle::~CAddressIndexHandle() = default;

bool CAddressIndexHandle::HasIndex() const
{
    return m_window != nullptr && m_zips != nullptr && m_zips->IsValid();
}

uint32_t CAddressIndexHandle::FindByText(const char* text, uint32_t* count)
{
    return m_window != nullptr ? m_window->FindByText(text, count) : kEngInvalidArgument;
}

const char* CAddressIndexHandle::GetEntryName(uint32_t id)
{
    return m_window != nullptr ? m_window->GetEntryName(id) : nullptr;
}

uint32_t CAddressIndexHandle::Step(int kind, uint32_t* zipRow, uint32_t* id, int full)
{
    return m_window != nullptr ? m_window->Step(kind, zipRow, id, full) : kEngInvalidArgument;
}

int CAddressIndexHandle::IsSettlement(uint32_t id)
{
    return m_window != nullptr ? m_window->IsSettlement(id) : 0;
}

int CAddressIndexHandle::IsAlternateName(uint32_t id)
{
    return m_window != nullptr ? m_window->IsAlternateName(id) : 0;
}

uint32_t CAddressIndexHandle::ToNameOrderId(uint32_t id)
{
    return m_window != nullptr ? m_window->ToNameOrderId(id) : kEntryNone;
}

const bvCDbStringComparator* CAddressIndexHandle::GetComparator() const
{
    return m_window != nullptr ? &m_window->Comparator() : nullptr;
}

bool CAddressIndexHandle::HasZipOrder() const
{
    return m_window != nullptr && m_window->HasZipIndex();
}

int CAddressIndexHandle::SetZipOrder(int zipOrder)
{
    return m_window != nullptr ? m_window->SetZipOrder(zipOrder) : 0;
}

int CAddressIndexHandle::IsZipOrder() const
{
    return m_window != nullptr ? m_window->Wanted() : 0;
}

bool CAddressIndexHandle::HasPositions() const
{
    return m_window != nullptr && m_window->HasPositions();
}

uint32_t CAddressIndexHandle::GetEntryPosition(uint32_t id, double* x, double* y)
{
    return m_window != nullptr ? m_window->GetEntryPosition(id, x, y) : kEngNoMatch;
}

int CAddressIndexHandle::GetPlaceTexts(uint32_t zipRow, char* state, char* city, char* settlement)
{
    if (!HasIndex() || !m_zips->ReadZipCityRecord(zipRow, m_zip)) {
        return -1;
    }
    CopyPlaceText(m_zip.GetSettlement(CZipCityRecord::kPrimary), settlement);
    CopyPlaceText(m_zip.GetCity(CZipCityRecord::kPrimary), city);
    CopyPlaceText(m_zip.GetState(), state);
    return 0;
}

CAddressSearcher* CAddressIndexHandle::SearcherFor(IAddressSearchMap* map)
{
    if (map == nullptr) {
        return nullptr;
    }
    const auto cached = std::find_if(m_cache.begin(), m_cache.end(), [&](const CacheEntry& c) { return c.map == map; });
    if (cached != m_cache.end()) {
        std::rotate(m_cache.begin(), cached, cached + 1);
        return m_cache.front().searcher.get();
    }
    CAddressSearcher* made = nullptr;
    CAddressSearcher::Create(&made, *map);
    if (made == nullptr) {
        return nullptr;
    }
    CacheEntry entry{map, {}};
    try {
        entry.searcher.reset(made, [](CAddressSearcher* s) { CAddressSearcher::Destroy(&s); });
    } catch (const std::bad_alloc&) {
        // reset has destroyed the searcher.
        return nullptr;
    }
    // Dropping the last entry releases the cache's share only: a caller holding that
    // searcher keeps it alive.
    if (m_cache.size() == kCachedSearchers) {
        m_cache.pop_back();
    }
    m_cache.insert(m_cache.begin(), std::move(entry));
    return m_cache.front().searcher.get();
}

uint32_t CAddressIndexHandle::ResolveEntry(uint32_t id, AddressSearcherPtr* searcher, uint32_t* mapId)
{
    if (searcher != nullptr) {
        searcher->reset();
    }
    uint32_t ignored = 0;
    uint32_t& out = mapId != nullptr ? *mapId : ignored;
    out |= kEntryIndexMask;
    if (!HasIndex() || m_window->GetEntryName(id) == nullptr) {
        return kEngNoMatch;
    }
    // The place's own name: in the zip order of a zip index the entry's text is its zip.
    char name[kDbNameBuffer] = {};
    const bool pureZip = (id & kZipBits) == kZipBits;
    if (m_window->ZipOrder() && !m_window->Pure()) {
        int isCity = 0;
        uint32_t row = 0;
        if (!m_window->ReadName(name, sizeof name, &isCity, &row, nullptr, m_window->Key())) {
            return kEngNoMatch;
        }
    } else {
        CopyPlaceText(m_window->Name(), name);
    }
    const bool isCity = !m_window->Settlement();
    if (!m_zips->ReadZipCityRecord(m_window->ZipRow(), m_zip)) {
        return kEngNoMatch;
    }
    CAddressSearcher* found = SearcherFor(m_session.GetSearchMap(m_zips->FindStateNumber(m_zip.GetState())));
    if (found == nullptr || !found->HasCityIndex()) {
        return kEngInvalidArgument;
    }
    if (searcher != nullptr) {
        *searcher = m_cache.front().searcher;
    }
    CDbPlaceTableCursor* places = found->Table() != nullptr ? found->Table()->PlaceCursor() : nullptr;
    CDbKeyPosition key;
    if (places == nullptr || !places->FindPlace(name, isCity, m_zip, &key, pureZip, true)) {
        return kEngNoMatch;
    }
    out = (out & ~(kEntryIndexMask | kZipBits)) | (key.record & kEntryIndexMask) | (pureZip ? kZipBits : 0u);
    return kFound;
}

bool CAddressIndexHandle::Equal(const char* a, const char* b) const
{
    return m_window->Comparator().Compare(a, b, 0) == 0;
}

uint32_t CAddressIndexHandle::FindAddress(const char* street, const char* city, const char* state,
                                          const char* settlement, AddressSearcherPtr* searcher, uint32_t streetId[2])
{
    char streetText[kDbNameBuffer] = {};
    char cityText[kDbNameBuffer] = {};
    char stateText[kDbNameBuffer] = {};
    char settlementText[kDbNameBuffer] = {};
    CopyPlaceText(street, streetText);
    CopyPlaceText(city, cityText);
    CopyPlaceText(state, stateText);
    CopyPlaceText(settlement, settlementText);
    if (streetText[0] == '\0' || cityText[0] == '\0' || stateText[0] == '\0' || m_window == nullptr) {
        return kEngNoMatch;
    }
    if (m_window->Wanted() != 0) {
        return kEngNotAllowed;
    }
    uint32_t zipRow = 0;
    uint32_t id = kEntryNone;
    if (FindByText(cityText, nullptr) != kEngDone ||
        Step(CAddressListWindow::kMoveNext, &zipRow, &id, 1) != kEngDone) {
        return kNotFound;
    }
    for (;;) {
        if (Equal(m_window->Name(), cityText) && m_zips->ReadZipCityRecord(zipRow, m_zip) &&
            Equal(m_zip.GetState(), stateText)) {
            CCityNameIndex* front = m_cache.empty() ? nullptr : m_cache.front().searcher->GetCityNameIndex();
            if (front == nullptr || !front->ChecksAlternateNames()) {
                break;
            }
            const char* against =
                m_window->Settlement() ? m_zip.GetCity(CZipCityRecord::kPrimary) : m_window->Name();
            if (Equal(settlementText, against != nullptr ? against : "")) {
                break;
            }
        }
        if (Step(CAddressListWindow::kMoveNext, &zipRow, &id, 1) != kEngDone) {
            return kNotFound;
        }
    }
    AddressSearcherPtr resolved;
    uint32_t mapId = kEntryNone;
    if (ResolveEntry(id, &resolved, &mapId) != kFound || resolved == nullptr) {
        return kEngNoMatch;
    }
    CAddressNameIterator* names = resolved->GetNameIterator();
    if (names == nullptr) {
        return kEngInvalidArgument;
    }
    if (searcher != nullptr) {
        *searcher = resolved;
    }
    CStreetNameParts parts;
    char normalized[kDbNameBuffer] = {};
    resolved->SplitName(streetText, &parts);
    JoinNameParts(parts, normalized);
    if (names->SelectRange(mapId, normalized) != kEngDone) {
        return kNotFound;
    }
    const bvCDbStringComparator* comparator = resolved->Comparator();
    for (;;) {
        CNameEntryGroup group;
        char text[kDbNameBuffer] = {};
        if (names->NextGroup(1, &group, text, 0) != kEngDone) {
            return kNotFound;
        }
        if (comparator->Compare(text, normalized, 0) == 0) {
            if (streetId != nullptr) {
                streetId[0] = group.first;
                streetId[1] = group.count;
            }
            return kFound;
        }
    }
}
