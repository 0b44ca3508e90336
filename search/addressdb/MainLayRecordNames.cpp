// Name search in a layer table: typed names split into their parts and found through the key
// cursor, the runs of records around a name, and the letter ranges of the table's names.
#include "CNameGroupTable.h"
#include "CNameIndex.h"
#include "CPlaceIndexTable.h"
#include "DbStreetNames.h"
#include "MainLayRecord.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kTypedRoom = 101;   // typed texts are cut to 100 characters
constexpr char kTypeMark = 9;
constexpr char kPrefixMark = 16;
constexpr char kRangeMark = 19;

void CopyCut(const char* text, char* out, size_t room)
{
    const size_t length = std::min(std::strlen(text), room - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// Bytes of the character that starts at lead, by the collation's UTF-8 rule.
size_t Utf8Length(uint8_t lead)
{
    return lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Characters of the text in the collation's code page; a sequence cut short counts once.
size_t CharCount(const CDbCollation& collation, const char* text)
{
    if (!collation.IsUtf8()) {
        return std::strlen(text);
    }
    size_t count = 0;
    for (const char* p = text; *p != '\0'; ++count) {
        const size_t length = Utf8Length(static_cast<uint8_t>(*p));
        for (size_t i = 0; i < length && *p != '\0'; ++i) {
            ++p;
        }
    }
    return count;
}

// The text with its last character replaced by the first of the next primary weight; false
// for an empty text or one that does not fit.
bool RaiseLastChar(const CDbCollation& collation, const char* text, char* out, size_t room)
{
    const size_t length = std::strlen(text);
    if (length == 0 || length + 3 > room) {
        return false;
    }
    size_t start = length - 1;
    uint32_t code = static_cast<uint8_t>(text[start]);
    if (collation.IsUtf8()) {
        // Back to the lead byte of the last character.
        for (size_t p = 0; p < length;) {
            const size_t step = Utf8Length(static_cast<uint8_t>(text[p]));
            if (p + step >= length) {
                start = p;
                break;
            }
            p += step;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(text + start);
        const size_t count = std::min(Utf8Length(bytes[0]), length - start);
        code = count == 1 ? bytes[0]
               : count == 2 ? (bytes[0] & 0x1Fu) << 6 | (bytes[1] & 0x3Fu)
                            : (bytes[0] & 0x0Fu) << 12 | (bytes[1] & 0x3Fu) << 6 | (bytes[2] & 0x3Fu);
    }
    uint32_t next = code;
    if (collation.PrimaryTable() != nullptr) {
        collation.NextWeightChar(code, &next);
    } else {
        // The byte modes weigh by the byte, "NO_CASE" after folding a-z up.
        if (collation.Mode() == kCollationNoCase && code >= 'a' && code <= 'z') {
            code -= 'a' - 'A';
        }
        next = code + 1;
    }
    if (next == code || (!collation.IsUtf8() && next > 0xFF)) {
        return false;   // nothing weighs more
    }
    std::memcpy(out, text, start);
    size_t at = start;
    if (!collation.IsUtf8() || next < 0x80) {
        out[at++] = static_cast<char>(next & 0xFFu);
    } else if (next < 0x800) {
        out[at++] = static_cast<char>(0xC0u | next >> 6);
        out[at++] = static_cast<char>(0x80u | (next & 0x3Fu));
    } else {
        out[at++] = static_cast<char>(0xE0u | (next >> 12 & 0x0Fu));
        out[at++] = static_cast<char>(0x80u | (next >> 6 & 0x3Fu));
        out[at++] = static_cast<char>(0x80u | (next & 0x3Fu));
    }
    out[at] = '\0';
    return true;
}

}  // namespace

CNamePartSet* MainLayRecord::NameParts() const
{
    if (m_group == nullptr || m_group->nameParts == nullptr) {
        return nullptr;
    }
    CNamePartSet* set = m_group->nameParts;
    for (int list = 0; list < CNamePartSet::kListCount; ++list) {
        if (set->List(list).Count() != 0) {
            return set;
        }
    }
    return nullptr;
}

// ---- Name parts -------------------------------------------------------------------------------

bool MainLayRecord::SplitNameParts(const char* text, char* composite, char* base, char* rest, char* restWithPrefix)
{
    if (text == nullptr || composite == nullptr) {
        return false;
    }
    char typed[kTypedRoom];
    CopyCut(text, typed, sizeof typed);
    CNamePartSet* set = NameParts();
    if (set == nullptr) {
        CopyCut(typed, composite, kDbNameBuffer);
        return false;
    }
    const CDbCollation collation = GetKeyCollation();
    const bool primaryOnly = m_active == nullptr || m_active->PrimaryOnly() != 0;
    return set->SplitName(typed, composite, base, rest, restWithPrefix, &collation, primaryOnly);
}

void MainLayRecord::SplitComposite(char* text, char** base, char** type, char** prefix, char** suffix) const
{
    if (NameParts() != nullptr) {
        ::SplitComposite(text, base, type, prefix, suffix);
        return;
    }
    for (char** part : {type, prefix, suffix}) {
        if (part != nullptr) {
            *part = nullptr;
        }
    }
    if (base != nullptr) {
        *base = text;
    }
}

bool MainLayRecord::SplitNameToParts(const char* text, char* base, char* type, char* prefix, char* suffix)
{
    if (NameParts() == nullptr || text == nullptr) {
        return false;
    }
    char composite[kDbNameBuffer] = {};
    SplitNameParts(text, composite, nullptr, nullptr, nullptr);
    char* parts[4] = {};
    ::SplitComposite(composite, &parts[0], &parts[1], &parts[2], &parts[3]);
    char* outs[4] = {base, type, prefix, suffix};
    for (size_t i = 0; i < 4; ++i) {
        if (outs[i] != nullptr) {
            CopyCut(parts[i] != nullptr ? parts[i] : "", outs[i], kDbNameBuffer);
        }
    }
    return true;
}

void MainLayRecord::JoinName(const char* base, const char* type, const char* prefix, const char* suffix, char* out,
                             size_t room) const
{
    if (out == nullptr || room == 0) {
        return;
    }
    if (const CNamePartSet* set = NameParts()) {
        set->FormatName(base, type, prefix, suffix, out, room);
        return;
    }
    // Prefix, base, type and suffix with a space between those present.
    std::string joined;
    for (const char* part : {prefix, base, type, suffix}) {
        if (part != nullptr && *part != '\0') {
            if (!joined.empty()) {
                joined += ' ';
            }
            joined += part;
        }
    }
    CopyCut(joined.c_str(), out, room);
}

bool MainLayRecord::DisplayName(const char* text, char* out) const
{
    if (out == nullptr) {
        return false;
    }
    if (const CNamePartSet* set = NameParts()) {
        return set->DisplayName(text != nullptr ? text : "", out);
    }
    CopyCut(text != nullptr ? text : "", out, kDbNameBuffer);
    for (char stop : {'\x03', '\x02', '\x01'}) {
        if (char* at = std::strchr(out, stop)) {
            *at = '\0';
        }
    }
    return false;
}

// ---- Finding a typed name -----------------------------------------------------------------------

bool MainLayRecord::NameStartsWith(uint32_t slot, const char* text)
{
    if (text == nullptr || m_empty != 0 || m_table != nullptr) {
        return false;
    }
    char name[kTypedRoom] = {};
    if (!ReadNameByNumber(slot, name, sizeof name, false)) {
        return false;
    }
    const CDbCollation collation = m_active != nullptr ? m_active->Collation() : CDbCollation();
    return collation.CompareN(name, text, CharCount(collation, text), true) == 0;
}

bool MainLayRecord::FindName(const char* text, int* status, uint32_t field)
{
    if (m_table != nullptr) {
        return FindKey(text, status, field);
    }
    int local = 0;
    int& found = status != nullptr ? *status : local;
    if (m_empty != 0 || m_active == nullptr || text == nullptr) {
        return false;
    }
    char typed[kTypedRoom];
    CopyCut(text, typed, sizeof typed);
    char composite[kDbNameBuffer] = {};
    char base[kDbNameBuffer] = {};
    char rest[kDbNameBuffer] = {};
    char restWithPrefix[kDbNameBuffer] = {};
    const bool split = NameParts() != nullptr && SplitNameParts(typed, composite, base, rest, restWithPrefix);

    CDbKeyCursor& cursor = *m_active;
    bool compositeExact = false;
    if (split) {
        compositeExact = SearchFind(cursor, composite, &found) != 0 && found == kDbFindExact;
        if (!compositeExact && SearchFind(cursor, base, &found) == 0) {
            return false;
        }
    } else if (SearchFind(cursor, typed, &found) == 0) {
        return false;
    }
    if (split && !compositeExact) {
        const CDbKeyPosition kept = cursor.GetPosition();
        const int keptStatus = found;
        if (NameStartsWith(kept.record, base)) {
            int matched = 1;
            RefineNameMatch(composite, &matched);
            if (matched == 0) {
                const CDbKeyPosition refined = cursor.GetPosition();
                int again = 0;
                if (SearchFind(cursor, restWithPrefix, &again) != 0 &&
                    NameStartsWith(cursor.GetPosition().record, rest)) {
                    found = again;
                } else {
                    cursor.GoTo(refined);
                }
            }
        } else {
            int again = 0;
            if (SearchFind(cursor, typed, &again) != 0 && NameStartsWith(cursor.GetPosition().record, typed)) {
                found = again;
            } else {
                cursor.GoTo(kept);
                found = keptStatus;
            }
        }
    }
    m_cursorActive = 1;
    return true;
}

void MainLayRecord::RefineNameMatch(const char* composite, int* matched)
{
    if (NameParts() == nullptr || composite == nullptr || m_active == nullptr) {
        return;
    }
    char typed[kDbNameBuffer];
    CopyCut(composite, typed, sizeof typed);
    char* base = nullptr;
    char* type = nullptr;
    char* prefix = nullptr;
    char* suffix = nullptr;
    ::SplitComposite(typed, &base, &type, &prefix, &suffix);
    if (matched != nullptr) {
        *matched = 1;
    }
    CDbKeyCursor& cursor = *m_active;
    char name[kTypedRoom] = {};
    if (!NameStartsWith(cursor.GetPosition().record, base) ||
        !ReadNameByNumber(cursor.GetPosition().record, name, sizeof name, false)) {
        return;
    }
    char* recordBase = nullptr;
    ::SplitComposite(name, &recordBase, nullptr, nullptr, nullptr);
    std::string grown = recordBase != nullptr ? recordBase : "";

    // Each step walks the records whose name, as far as matched, still equals the grown name.
    enum Part { kType, kPrefix, kSuffix };
    bool typeMatched = false;
    bool prefixMatched = false;
    auto step = [&](Part part, const char* wanted) {
        const CDbKeyPosition start = cursor.GetPosition();
        for (bool more = true; more; more = cursor.Next() != 0) {
            char record[kTypedRoom] = {};
            if (!ReadNameByNumber(cursor.GetPosition().record, record, sizeof record, false)) {
                break;
            }
            char* parts[4] = {};
            ::SplitComposite(record, &parts[0], &parts[1], &parts[2], &parts[3]);
            std::string key = parts[0] != nullptr ? parts[0] : "";
            if (typeMatched) {
                key += kTypeMark;
                key += parts[1] != nullptr ? parts[1] : "";
            }
            if (prefixMatched) {
                key += kPrefixMark;
                key += parts[2] != nullptr ? parts[2] : "";
            }
            if (AsciiCaseCompare(key.c_str(), grown.c_str()) != 0) {
                break;
            }
            const char* have = parts[part == kType ? 1 : part == kPrefix ? 2 : 3];
            if (AsciiCaseCompare(have != nullptr ? have : "", wanted) == 0) {
                return true;
            }
        }
        cursor.GoTo(start);
        return false;
    };
    // A part that no record has leaves the cursor where its step began; the later parts are
    // still looked for among the records matched so far.
    bool typeMissing = false;
    if (type != nullptr && *type != '\0') {
        typeMatched = step(kType, type);
        typeMissing = !typeMatched;
        if (typeMatched) {
            grown += kTypeMark;
            grown += type;
        }
    }
    if (prefix != nullptr && *prefix != '\0') {
        prefixMatched = step(kPrefix, prefix);
        if (prefixMatched) {
            grown += kPrefixMark;
            grown += prefix;
        }
    }
    const bool suffixMissing = suffix != nullptr && *suffix != '\0' && !step(kSuffix, suffix);
    if ((typeMissing || suffixMissing) && matched != nullptr) {
        *matched = 0;
    }
}

bool MainLayRecord::FindNameRange(const char* text, int kind, CLayerNameRun* run, uint32_t field)
{
    if (run == nullptr) {
        return false;
    }
    *run = CLayerNameRun{};
    if (!DirectReady() || m_active == nullptr || text == nullptr || kind < kNameRangeExact ||
        kind > kNameRangeNextWeight) {
        return false;
    }
    CDbKeyCursor& cursor = *m_active;
    int status = 0;
    uint32_t first = 0;
    uint32_t last = 0;
    if (kind == kNameRangeExact) {
        const bool found = FindName(text, &status, field) && status == kDbFindExact;
        m_cursorActive = 0;
        if (!found) {
            return false;
        }
        first = cursor.GetPosition().record;
        // A backward search of the record iterator ends on its range's last record (its group
        // move), so the run's last slot is where the equal names after the first one end.
        const int backward = cursor.SetBackward(1);
        const bool again = FindName(text, &status, field) && status == kDbFindExact;
        cursor.SetBackward(backward);
        m_cursorActive = 0;
        if (!again) {
            return false;
        }
        char name[kTypedRoom] = {};
        char other[kTypedRoom] = {};
        if (!ReadNameByNumber(first, name, sizeof name, false)) {
            return false;
        }
        const bool primaryOnly = cursor.PrimaryOnly() != 0;
        last = first;
        while (last < m_count && ReadNameByNumber(last + 1, other, sizeof other, false) &&
               cursor.Collation().Compare(name, other, primaryOnly) == 0) {
            ++last;
        }
    } else {
        char typed[kTypedRoom];
        CopyCut(text, typed, sizeof typed);
        // Past the end no name is at or above the text: nothing begins with it.
        if (SearchFind(cursor, typed, &status) == 0 || status == 0 || status == kDbFindPastEnd) {
            return false;
        }
        first = cursor.GetPosition().record;
        char upper[kTypedRoom + 3];
        if (kind == kNameRangeBelowMark) {
            const size_t length = std::strlen(typed);
            std::memcpy(upper, typed, length);
            upper[length] = kRangeMark;
            upper[length + 1] = '\0';
        } else if (!RaiseLastChar(cursor.Collation(), typed, upper, sizeof upper)) {
            return false;
        }
        if (SearchFind(cursor, upper, &status) == 0) {
            return false;
        }
        // The upper key's position is the first record beyond the range, unless the search ran
        // past the end. When it is the first record, no name begins with the text: the range
        // is empty rather than that record.
        const uint32_t position = cursor.GetPosition().record;
        last = status == kDbFindPastEnd ? position : position - 1;
    }
    if (last < first || first == 0) {
        return false;
    }
    *run = CLayerNameRun{first, last};
    return true;
}

// ---- Names the key searches read first ------------------------------------------------------------

void CLayerSearchNames::Reset(uint32_t records)
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    // A power of two, no larger than the table needs (a slot per record) nor kMaxEntries.
    m_size = 0;
    m_shift = 32;
    if (records == 0) {
        return;
    }
    m_size = 1;
    while (m_size < records && m_size < kMaxEntries) {
        m_size *= 2;
        --m_shift;
    }
}

size_t CLayerSearchNames::KeptCount() const
{
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.slot != 0; }));
}

bool CLayerSearchNames::Find(uint32_t slot, char* out, size_t room, bool stopAt1, bool stopAt3) const
{
    if (m_entries.empty() || slot == 0 || out == nullptr || room == 0) {
        return false;
    }
    const Entry& entry = m_entries[m_shift >= 32 ? 0 : (slot * 0x9E3779B1u) >> m_shift];
    if (entry.slot != slot) {
        return false;
    }
    size_t end = 0;
    while (end < entry.length && !(stopAt1 && entry.text[end] == 1) && !(stopAt3 && entry.text[end] == 3)) {
        ++end;
    }
    // The name table copies up to the first stop or room - 1 bytes: the kept part must reach
    // one of them unless it is the whole text.
    const size_t cut = std::min(end, room - 1);
    if (cut == entry.length && entry.complete == 0 && cut < room - 1) {
        return false;
    }
    std::memcpy(out, entry.text, cut);
    out[cut] = '\0';
    return true;
}

void CLayerSearchNames::Keep(uint32_t slot, uint32_t rank, const char* text, size_t length, bool complete)
{
    if (m_size == 0 || slot == 0 || rank >= kKeptReads || text == nullptr) {
        return;
    }
    if (m_entries.empty()) {
        m_entries.assign(m_size, Entry{});
    }
    Entry& entry = m_entries[m_shift >= 32 ? 0 : (slot * 0x9E3779B1u) >> m_shift];
    if (entry.slot != 0 && entry.slot != slot && entry.rank <= rank) {
        return;
    }
    length = std::min(length, kTextRoom);
    entry.slot = slot;
    entry.rank = static_cast<uint8_t>(rank);
    entry.length = static_cast<uint8_t>(length);
    entry.complete = complete && length < kTextRoom ? 1 : 0;
    std::memcpy(entry.text, text, length);
    entry.text[length] = '\0';
}

int MainLayRecord::SearchFind(CDbKeyCursor& cursor, const char* key, int* status)
{
    m_searchRead = 0;
    const int found = cursor.Find(key, status);
    m_searchRead = kNoSearch;
    return found;
}

int MainLayRecord::SearchFindExact(CDbKeyCursor& cursor, const char* key, uint32_t lowest)
{
    m_searchRead = 0;
    const int found = cursor.FindExact(key, lowest);
    m_searchRead = kNoSearch;
    return found;
}

// ---- Runs around a slot ---------------------------------------------------------------------------

template <typename Belongs>
bool MainLayRecord::RunAround(uint32_t slot, CLayerNameRun* run, bool format, Belongs belongs)
{
    if (run == nullptr) {
        return false;
    }
    *run = CLayerNameRun{};
    char name[kTypedRoom] = {};
    if (!DirectReady() || !SlotInRange(slot) || !ReadNameByNumber(slot, name, sizeof name, format)) {
        return false;
    }
    char other[kTypedRoom];
    uint32_t last = slot;
    while (last < m_count && ReadNameByNumber(last + 1, other, sizeof other, format) && belongs(name, other)) {
        ++last;
    }
    uint32_t first = slot;
    while (first > 1 && ReadNameByNumber(first - 1, other, sizeof other, format) && belongs(name, other)) {
        --first;
    }
    *run = CLayerNameRun{first, last};
    return true;
}

bool MainLayRecord::GetSameNameRange(uint32_t slot, CLayerNameRun* run, CNameIndex* tree, bool primaryOnly)
{
    const CDbCollation collation = GetKeyCollation();
    const bool found = RunAround(slot, run, false, [&](const char* name, const char* other) {
        return collation.Compare(name, other, primaryOnly) == 0;
    });
    if (!found || tree == nullptr) {
        return found;
    }
    tree->Bind(this, m_zip, run->first, run->last);
    return tree->Load();
}

bool MainLayRecord::GetMatchRange(uint32_t slot, const char* text, CLayerNameRun* run, bool primaryOnly)
{
    if (text == nullptr) {
        if (run != nullptr) {
            *run = CLayerNameRun{};
        }
        return false;
    }
    const CDbCollation collation = GetKeyCollation();
    const size_t count = CharCount(collation, text);
    return RunAround(slot, run, false, [&](const char*, const char* other) {
        return collation.CompareN(other, text, count, primaryOnly) == 0;
    });
}

bool MainLayRecord::GetSameBaseRange(uint32_t slot, CLayerNameRun* run, bool primaryOnly)
{
    const CDbCollation collation = GetKeyCollation();
    // The base of a formatted name; the name itself when it does not split.
    auto baseOf = [this](const char* name, char* out) {
        char composite[kDbNameBuffer] = {};
        out[0] = '\0';
        if (!SplitNameParts(name, composite, out, nullptr, nullptr)) {
            CopyCut(name, out, kDbNameBuffer);
        }
    };
    return RunAround(slot, run, true, [&](const char* name, const char* other) {
        char a[kDbNameBuffer];
        char b[kDbNameBuffer];
        baseOf(name, a);
        baseOf(other, b);
        return collation.Compare(a, b, primaryOnly) == 0;
    });
}

// ---- Letter ranges ------------------------------------------------------------------------------

int MainLayRecord::ReadLetterRanges(const uint32_t words[kDbLetterPositions], uint32_t lowest, uint32_t highest,
                                    CDbLetterRange out[kDbLetterPositions])
{
    DbReadLetterRanges(words, lowest, highest, out);
    return 1;
}

bool MainLayRecord::GetLetterRanges(CDbLetterRange out[kDbLetterPositions], uint32_t key)
{
    if (out == nullptr) {
        return false;
    }
    if (m_table != nullptr) {
        return m_table->GetLetterRangesByKey(out, key) != 0;
    }
    if (m_empty != 0) {
        return false;
    }
    if (GetKeyCollation().IsUtf8()) {
        for (size_t k = 0; k < kDbLetterPositions; ++k) {
            out[k] = CDbLetterRange{1, m_count};
        }
        return true;
    }
    if (!m_names.IsOpen()) {
        return false;
    }
    uint32_t words[kDbLetterPositions];
    static_assert(sizeof words <= CDbRecordCache::kRecordBytes);
    std::memcpy(words, m_names.cache->bytes, sizeof words);
    return ReadLetterRanges(words, 1, m_count, out) != 0;
}

// ---- Place cursor ---------------------------------------------------------------------------

bool MainLayRecord::OpenPlaceCursor(int32_t placeRow)
{
    if (!PlaceCursorReady()) {
        return false;
    }
    uint32_t first = 0;
    uint32_t count = 0;
    const bool read = placeRow == -1
                          ? m_places->GetCurrent(nullptr, &first, &count)
                          : placeRow > 0 && m_places->ReadPlaceValues(static_cast<uint32_t>(placeRow), &first, &count);
    // The values are outside input: the run must lie inside the index records.
    const uint32_t records = m_places->FullIndexCount();
    const bool found = read && first != 0 && count != 0 && first <= records && count - 1 <= records - first;
    if (m_secondary == nullptr) {
        m_secondary = new CDbKeyCursor();
        if (m_secondary == nullptr) {
            return false;
        }
    }
    CDbKeyCursor& cursor = *m_secondary;
    cursor.SetIterator(nullptr);
    cursor.SetRange(0, 0);
    cursor.SetProvider(nullptr);
    cursor.SetBackward(0);
    cursor.SetCollation(m_primary != nullptr ? m_primary->Collation() : m_active->Collation());
    bool ranged = false;
    if (found) {
        auto* iterator = new CDbRunRangeIterator(m_places);
        if (iterator != nullptr) {
            cursor.SetProvider(m_places->IndexNameProvider());
            cursor.SetIterator(iterator);
            cursor.SetRange(first, first + count - 1);
            ranged = true;
        }
    }
    m_active = &cursor;
    return ranged;
}

bool MainLayRecord::OpenPlaceCursorByName(const char* text, bool cityWanted, const CZipCityRecord& zip,
                                          bool useZipCursor, bool exact)
{
    if (!PlaceCursorReady() || text == nullptr) {
        return false;
    }
    CDbKeyPosition place;
    if (!m_places->FindPlace(text, cityWanted, zip, &place, useZipCursor, exact) || place.record == 0 ||
        place.record > static_cast<uint32_t>(INT32_MAX)) {
        return false;
    }
    return OpenPlaceCursor(static_cast<int32_t>(place.record));
}

bool MainLayRecord::ClosePlaceCursor()
{
    if (!DirectReady() || m_active == nullptr || m_cursorActive != 0) {
        return false;
    }
    if (m_placeMode != 0) {
        if (m_places == nullptr || m_places->PlaceCount() >= static_cast<uint32_t>(INT32_MAX)) {
            return false;
        }
        return OpenPlaceCursor(static_cast<int32_t>(m_places->PlaceCount() + 1));
    }
    delete m_secondary;
    m_secondary = nullptr;
    m_active = m_primary;
    return m_primary != nullptr;
}

bool MainLayRecord::SetPlaceCursorMode(int mode)
{
    if (mode == m_placeMode) {
        return true;
    }
    if (!DirectReady() || m_active == nullptr || m_cursorActive != 0) {
        return false;
    }
    if (mode != 0 && (m_places == nullptr || !m_places->HasTerminator())) {
        return false;
    }
    m_placeMode = mode;
    if (IsPlaceCursorActive() && m_places != nullptr && m_places->IndexCount() >= m_secondary->FirstRecord()) {
        return true;
    }
    return ClosePlaceCursor();
}
