#include "CAddressNameListDatabase.h"

#include "AddressStreetText.h"
#include "CAddressIndexHandle.h"
#include "CAddressNameIterator.h"
#include "CAddressSearcher.h"
#include "CCityNameIndex.h"
#include "CDbCollationCodePage.h"
#include "CMapList.h"
#include "CSessionPlaceDBMaps.h"
#include "DbStreetNames.h"
#include "EngResultCodes.h"
#include "IPlaceDBMaps.h"

#include <cstring>
#include <new>

namespace {

// Copies a map-list text whole into out (size bytes with the NUL); a text that does not fit
// whole names no file, so out stays empty.
void CopyWhole(char* out, size_t size, const char* text)
{
    out[0] = '\0';
    if (text == nullptr) {
        return;
    }
    const size_t n = ::strnlen(text, size);
    if (n < size) {
        std::memcpy(out, text, n + 1);
    }
}

// At most size - 1 bytes of text, cut back to the start of a UTF-8 character.
void CopyCut(char* out, size_t size, const char* text)
{
    out[0] = '\0';
    if (text == nullptr) {
        return;
    }
    size_t n = ::strnlen(text, size);
    if (n >= size) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The map's code text: the leaf of its file name.
const char* LeafName(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    const char* leaf = path;
    for (const char* at = path; *at != '\0'; ++at) {
        if (*at == '\\' || *at == '/' || *at == '|') {
            leaf = at + 1;
        }
    }
    return leaf;
}

CNamePartSet* NamePartsOf(IAddressSearchMap& map)
{
    uint16_t first = 0;
    uint16_t offset = 0;
    if (!map.GetLayerDescriptor(&first, &offset) || first == IAddressSearchMap::kNoLayer) {
        return nullptr;
    }
    const auto layer = static_cast<uint16_t>(first + offset);
    IAddressSearchMap::LayerRecord record;
    if (layer == IAddressSearchMap::kNoLayer || !map.GetLayerRecord(layer, &record) || !record.hasAddressData) {
        return nullptr;
    }
    return record.nameParts;
}

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace

// One street of an area: its stored text split into parts, and its name as typed (the parts
// joined for display).
struct CAddressNameListDatabase::StreetEntry {
    CStreetNameParts parts;
    char display[kDbNameBuffer] = {};
};

CAddressNameListDatabase::CAddressNameListDatabase(IAddressSearchMap& map, const char* containerPath,
                                                   const char* mapCode)
{
    CAddressSearcher::Create(&m_searcher, map);
    m_nameParts = NamePartsOf(map);
    CopyWhole(m_container, sizeof m_container, containerPath);
    CopyCut(m_code, sizeof m_code, mapCode);
}

CAddressNameListDatabase::CAddressNameListDatabase(IAddressIndexSession& session, const char* containerPath,
                                                   const char* mapCode)
    : m_index(new (std::nothrow) CAddressIndexHandle(session))
{
    const bvCDbStringComparator* comparator = m_index != nullptr ? m_index->GetComparator() : nullptr;
    const auto* codePage =
        comparator != nullptr ? dynamic_cast<const CDbCollationCodePage*>(comparator->GetCollation()) : nullptr;
    if (codePage != nullptr) {
        m_setCollation = codePage->Collation();
        m_hasSetCollation = true;
    }
    CopyWhole(m_container, sizeof m_container, containerPath);
    CopyCut(m_code, sizeof m_code, mapCode);
}

CAddressNameListDatabase::~CAddressNameListDatabase()
{
    CAddressSearcher::Destroy(&m_searcher);
}

const CDbCollation* CAddressNameListDatabase::NameCollation()
{
    if (m_index != nullptr) {
        if (!m_hasSetCollation) {
            return nullptr;
        }
        if (m_index->HasIndex() && m_index->IsZipOrder() != 0) {
            m_index->SetZipOrder(0);
        }
        return &m_setCollation;
    }
    if (m_searcher == nullptr || !m_searcher->IsOpen()) {
        return nullptr;
    }
    CCityNameIndex* cities = m_searcher->GetCityNameIndex();
    if (cities != nullptr && cities->IsZipOrder() != 0) {
        cities->SetZipOrder(0);
    }
    return &m_searcher->Collation();
}

bool CAddressNameListDatabase::HasIndex()
{
    if (m_index != nullptr) {
        return m_index->HasIndex();
    }
    return m_searcher != nullptr && m_searcher->GetCityNameIndex() != nullptr;
}

bool CAddressNameListDatabase::HasPostalIndex()
{
    if (m_index != nullptr) {
        return m_index->HasIndex() && m_index->HasZipOrder();
    }
    CCityNameIndex* cities = m_searcher != nullptr ? m_searcher->GetCityNameIndex() : nullptr;
    return cities != nullptr && cities->HasZipOrder();
}

void CAddressNameListDatabase::UsePostalIndex()
{
    if (!HasPostalIndex()) {
        return;
    }
    if (m_index != nullptr) {
        m_index->SetZipOrder(1);
    } else {
        m_searcher->GetCityNameIndex()->SetZipOrder(1);
    }
}

template <class Index>
bool CAddressNameListDatabase::EachCity(Index& index, const char* prefix, const NameSink& sink)
{
    char text[kDbNameBuffer];
    CopyCut(text, sizeof text, prefix);
    uint32_t count = 0;
    if (index.FindByText(text, &count) != kEngDone) {
        return true;   // nothing begins with it
    }
    uint32_t row = 0;
    uint32_t id = 0;
    while (index.Step(1, &row, &id, 1) == kEngDone) {
        const char* name = index.GetEntryName(id);
        if (name != nullptr) {
            // The entry's buffer is the index's: the sink gets a copy.
            char copy[kDbNameBuffer];
            CopyCut(copy, sizeof copy, name);
            sink(copy);
        }
    }
    return true;
}

bool CAddressNameListDatabase::CityNames(const char* prefix, const NameSink& sink)
{
    if (m_index != nullptr) {
        return m_index->HasIndex() && EachCity(*m_index, prefix, sink);
    }
    CCityNameIndex* cities = m_searcher != nullptr ? m_searcher->GetCityNameIndex() : nullptr;
    return cities != nullptr && EachCity(*cities, prefix, sink);
}

// Every street of the area's range (narrowed to the stored names that begin with base when it
// is given), each once: the entries of one street in several runs are one street.
template <class F>
bool CAddressNameListDatabase::EachStreet(uint32_t areaKey, const char* base, F visit)
{
    CAddressNameIterator* names = m_searcher != nullptr ? m_searcher->GetNameIterator() : nullptr;
    if (names == nullptr) {
        return false;
    }
    char narrow[kDbNameBuffer];
    CopyCut(narrow, sizeof narrow, base);
    const uint32_t flags = areaKey & (CAddressNameIterator::kZipOrder | CAddressNameIterator::kRowMask);
    if (names->SelectRange(flags, narrow[0] != '\0' ? narrow : nullptr) != kEngDone) {
        return true;
    }
    const uint32_t first = names->FirstEntry();
    const uint32_t last = names->LastEntry();
    char previous[kDbNameBuffer] = {};
    bool havePrevious = false;
    for (uint32_t entry = first; entry != CAddressNameIterator::kNoEntry && entry <= last; ++entry) {
        char stored[kDbNameBuffer] = {};
        if (names->ReadEntryText(entry, stored) != kEngDone) {
            continue;
        }
        stored[kDbNameChars] = '\0';
        if (havePrevious && std::strcmp(stored, previous) == 0) {
            continue;
        }
        std::memcpy(previous, stored, sizeof previous);
        havePrevious = true;
        StreetEntry street;
        SplitNameMarkup(stored, &street.parts, nullptr);
        if (m_nameParts != nullptr) {
            m_nameParts->FormatName(street.parts.base, street.parts.type, street.parts.prefix, street.parts.suffix,
                                    street.display, sizeof street.display);
        } else {
            CopyCut(street.display, sizeof street.display, street.parts.base);
        }
        visit(street);
        if (entry == last) {
            break;   // an end at the top of the range must not wrap
        }
    }
    return true;
}

bool CAddressNameListDatabase::StreetNames(uint32_t areaKey, const char* prefix, const NameSink& sink)
{
    if (m_searcher == nullptr || !m_searcher->IsOpen()) {
        return false;
    }
    const CDbCollation& collation = m_searcher->Collation();
    const char* typed = prefix != nullptr ? prefix : "";
    const size_t n = std::strlen(typed);
    // Names are matched as shown (prefix and type words around the base), so the whole area
    // is walked.
    return EachStreet(areaKey, nullptr, [&](const StreetEntry& street) {
        if (n == 0 || collation.CompareN(street.display, typed, n, true) == 0) {
            sink(street.display);
        }
    });
}

bool CAddressNameListDatabase::StreetRecords(uint32_t areaKey, const char* const fields[4], uint32_t options,
                                             const RecordSink& sink)
{
    if (m_searcher == nullptr || !m_searcher->IsOpen() || fields == nullptr) {
        return false;
    }
    constexpr uint32_t kSuffixPass = 0x100;
    const CDbCollation& collation = m_searcher->Collation();
    char field[4][kDbNameBuffer];
    for (int i = 0; i < 4; ++i) {
        CopyCut(field[i], sizeof field[i], fields[i]);
    }
    const bool suffixPass = (options & kSuffixPass) != 0;
    const size_t nameBytes = std::strlen(field[3]);
    const size_t suffixBytes = std::strlen(field[2]);
    auto begins = [&](const char* text, const char* with, size_t bytes) {
        return bytes == 0 || collation.CompareN(text, with, bytes, true) == 0;
    };
    auto same = [&](const char* a, const char* b) { return collation.Compare(a, b, true) == 0; };
    return EachStreet(areaKey, field[3], [&](const StreetEntry& street) {
        const CStreetNameParts& p = street.parts;
        if (!IsEmpty(field[0]) && !same(p.type, field[0])) {
            return;
        }
        if (!IsEmpty(field[1]) && !same(p.prefix, field[1])) {
            return;
        }
        const bool name = suffixPass ? same(p.base, field[3]) && begins(p.suffix, field[2], suffixBytes)
                                     : begins(p.base, field[3], nameBytes);
        if (name) {
            const char* const parts[4] = {p.type, p.prefix, p.suffix, p.base};
            sink(parts);
        }
    });
}

const CNameWordList* CAddressNameListDatabase::TypeWords()
{
    if (m_nameParts == nullptr || m_searcher == nullptr || !m_searcher->IsOpen()) {
        return nullptr;
    }
    const CNameWordList& types = m_nameParts->List(CNamePartSet::kTypes);
    return types.Count() != 0 ? &types : nullptr;
}

// ---- The provider ------------------------------------------------------------------------------

CSessionNameListDatabases::CSessionNameListDatabases(IPlaceDBMaps& maps) : m_maps(maps) {}

CSessionNameListDatabases::~CSessionNameListDatabases() = default;

INameListDatabase* CSessionNameListDatabases::Find(CMapHandle* handle, const void* source)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const Made& made : m_made) {
        if (made.handle == handle && made.source == source) {
            return made.database.get();
        }
    }
    return nullptr;
}

INameListDatabase* CSessionNameListDatabases::Keep(CMapHandle* handle, const void* source,
                                                   std::unique_ptr<CAddressNameListDatabase> made)
{
    if (made == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    try {
        m_made.push_back(Made{handle, source, std::move(made)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_made.back().database.get();
}

INameListDatabase* CSessionNameListDatabases::ForMap(CMapHandle* handle, CMapInfoEntry* map)
{
    if (handle == nullptr || map == nullptr) {
        return nullptr;
    }
    if (INameListDatabase* known = Find(handle, map)) {
        return known;
    }
    IAddressSearchMap* view = m_maps.AddressSearchMap(handle, map);
    if (view == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CAddressNameListDatabase> made(
        new (std::nothrow) CAddressNameListDatabase(*view, map->GetContainer(), LeafName(map->GetFileName())));
    return Keep(handle, map, std::move(made));
}

INameListDatabase* CSessionNameListDatabases::ForMapSet(CMapHandle* handle, CMapEntry* mapSet, std::string* entryName)
{
    if (handle == nullptr || mapSet == nullptr) {
        return nullptr;
    }
    const char* path = mapSet->GetName();
    if (entryName != nullptr) {
        entryName->assign(path != nullptr ? path : "");
    }
    if (INameListDatabase* known = Find(handle, mapSet)) {
        return known;
    }
    IAddressIndexSession* session = m_maps.AddressIndexSession(handle, mapSet);
    if (session == nullptr) {
        return nullptr;
    }
    CMapInfoEntry* first = mapSet->GetMapCount() != 0 ? mapSet->GetMapAt(0) : nullptr;
    std::unique_ptr<CAddressNameListDatabase> made(new (std::nothrow) CAddressNameListDatabase(
        *session, path, first != nullptr ? LeafName(first->GetFileName()) : nullptr));
    return Keep(handle, mapSet, std::move(made));
}

void CSessionNameListDatabases::DropHandle(CMapHandle* handle)
{
    std::vector<Made> dropped;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_made.begin(); it != m_made.end();) {
            if (it->handle == handle) {
                dropped.push_back(std::move(*it));
                it = m_made.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---- Installing ----------------------------------------------------------------------------------

namespace {

struct SessionSearchMaps {
    explicit SessionSearchMaps(CMapList* list) : maps(list), names(maps) {}
    CSessionPlaceDBMaps maps;
    CSessionNameListDatabases names;   // reads the views of maps: goes first
};

std::unique_ptr<SessionSearchMaps>& Installed()
{
    static std::unique_ptr<SessionSearchMaps> installed;
    return installed;
}

}  // namespace

CSessionPlaceDBMaps* cvnInstallSessionSearchMaps(CMapList* list)
{
    cvnRemoveSessionSearchMaps();
    std::unique_ptr<SessionSearchMaps> made(new (std::nothrow) SessionSearchMaps(list));
    if (made == nullptr) {
        return nullptr;
    }
    Installed() = std::move(made);
    cvnSetDefaultPlaceDBMaps(&Installed()->maps);
    cvnSetNameListDatabases(&Installed()->names);
    return &Installed()->maps;
}

void cvnRemoveSessionSearchMaps()
{
    if (Installed() == nullptr) {
        return;
    }
    // A provider installed by someone else since stays.
    if (cvnGetNameListDatabases() == &Installed()->names) {
        cvnSetNameListDatabases(nullptr);
    }
    if (cvnGetDefaultPlaceDBMaps() == &Installed()->maps) {
        cvnSetDefaultPlaceDBMaps(nullptr);
    }
    Installed().reset();
}

CSessionNameListDatabases* cvnGetSessionNameListDatabases()
{
    return Installed() != nullptr ? &Installed()->names : nullptr;
}

void cvnDropSessionSearchHandle(CMapHandle* handle)
{
    if (Installed() == nullptr) {
        return;
    }
    Installed()->names.DropHandle(handle);
    Installed()->maps.DropHandle(handle);
}
