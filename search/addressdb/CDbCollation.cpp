#include "CDbCollation.h"

#include "CCharExpansionTable.h"
#include "DbSortOrders.h"
#include "EngWideFormat.h"

#include <cstring>

namespace {

constexpr uint8_t kUnmapped = '?';

const char* const kBuiltinNames[] = {"NO_CASE", "COMPOSITE_KEY", "CASE"};

inline uint8_t Upper(uint8_t c)
{
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

inline const uint8_t* Bytes(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Mode 0: a-z folded, -1/0/1; count bounds the bytes compared.
int FoldedCompare(const char* a, const char* b, size_t count)
{
    const uint8_t* pa = Bytes(a);
    const uint8_t* pb = Bytes(b);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t ca = Upper(pa[i]);
        const uint8_t cb = Upper(pb[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            break;
        }
    }
    return 0;
}

uint16_t Swap16(uint16_t v)
{
    return static_cast<uint16_t>(v << 8 | v >> 8);
}

// The position letter rule of the modes without a letter table.
uint8_t PlainLetterIndex(uint8_t byte)
{
    const uint8_t c = Upper(byte);
    if (c >= 'A' && c <= 'Z') {
        return static_cast<uint8_t>(12 + c - 'A');
    }
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(1 + c - '0');
    }
    if (c > '9' && c < 'A') {
        return 11;
    }
    return c > 'Z' ? 38 : 0;
}

// UTF-8 of a code up to 0xFFFF, at most three bytes.
size_t EncodeKeyChar(uint32_t v, uint8_t* out)
{
    if (v < 0x80) {
        out[0] = static_cast<uint8_t>(v);
        return 1;
    }
    if (v < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | v >> 6);
        out[1] = static_cast<uint8_t>(0x80 | (v & 0x3F));
        return 2;
    }
    out[0] = static_cast<uint8_t>(0xE0 | (v >> 12 & 0x0F));
    out[1] = static_cast<uint8_t>(0x80 | (v >> 6 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (v & 0x3F));
    return 3;
}

}  // namespace

CDbCollation::CDbCollation(uint16_t index)
{
    Build(index);
}

CDbCollation::Weights CDbCollation::WeightsOf(const IDbWeightTable* table)
{
    Weights weights;
    if (table != nullptr) {
        weights.bytes = table->ByteWeights();
        weights.words = table->WordWeights();
    }
    return weights;
}

void CDbCollation::BuildBuiltin(uint16_t index)
{
    m_mode = index;
    m_primary = nullptr;
    m_secondary = nullptr;
    m_letterIndex = nullptr;
    m_conversion = DbBuiltinConversion();
    m_codePageTable = DbBuiltinCodePage();
    m_reverse = DbBuiltinReverseCodePage();
    m_expansion = nullptr;
    m_codePage = 1252;
    if (index == kCollationCompositeKey) {
        m_primary = DbBuiltinPrimary();
        m_secondary = DbBuiltinSecondary();
        m_letterIndex = DbBuiltinLetterIndex();
    }
}

void CDbCollation::TakeSortOrder(const CSortOrderEntry& entry)
{
    m_primary = entry.primary.get();
    m_secondary = entry.secondary.get();
    m_conversion = entry.conversion.get();
    m_letterIndex = entry.letterIndex.data();
    m_codePage = entry.codePageNumber;
    if (entry.tableCount > 3 && entry.codePage != nullptr && entry.reverseCodePage != nullptr) {
        m_codePageTable = entry.codePage->data();
        m_reverse = entry.reverseCodePage->data();
    }
    if (entry.tableCount > 4 && entry.expansion != nullptr && !entry.expansion->IsEmpty()) {
        m_expansion = entry.expansion.get();
    }
    if (m_codePage == kDbCodePageUtf8) {
        m_codePageTable = nullptr;
        m_reverse = nullptr;
    }
}

void CDbCollation::Build(uint16_t index)
{
    BuildBuiltin(index);
    if (const CSortOrderEntry* entry = DbSortOrderAt(index)) {
        TakeSortOrder(*entry);
    }
    m_primaryWeights = WeightsOf(m_primary);
    m_secondaryWeights = WeightsOf(m_secondary);
}

void CDbCollation::BuildFromSortOrder(uint16_t index, const CSortOrderEntry& entry)
{
    BuildBuiltin(index < kDbFirstLoadedCollation ? kDbFirstLoadedCollation : index);
    TakeSortOrder(entry);
    m_primaryWeights = WeightsOf(m_primary);
    m_secondaryWeights = WeightsOf(m_secondary);
}

int CDbCollation::Pass(const char* a, const char* b, const Weights& weights, size_t count, bool stopAtEndOfA) const
{
    const uint8_t* pa = Bytes(a);
    const uint8_t* pb = Bytes(b);
    if (weights.bytes != nullptr && !IsUtf8()) {
        const uint8_t* w = weights.bytes;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t ca = *pa;
            const uint8_t cb = *pb;
            const int d = w[ca] - w[cb];
            if (d != 0) {
                return d;
            }
            if ((stopAtEndOfA ? ca : cb) == 0) {
                return 0;
            }
            pa += ca != 0;
            pb += cb != 0;
        }
        return 0;
    }
    if (weights.words != nullptr && IsUtf8()) {
        const uint16_t* w = weights.words;
        for (size_t i = 0; i < count; ++i) {
            uint32_t ca = *pa;
            uint32_t cb = *pb;
            // ASCII without the decoder: most key characters are.
            if (ca < 0x80) {
                pa += ca != 0;
            } else {
                ca = DbNextKeyChar(pa);
            }
            if (cb < 0x80) {
                pb += cb != 0;
            } else {
                cb = DbNextKeyChar(pb);
            }
            const int d = static_cast<int>(w[ca]) - static_cast<int>(w[cb]);
            if (d != 0) {
                return d;
            }
            if ((stopAtEndOfA ? ca : cb) == 0) {
                return 0;
            }
        }
        return 0;
    }
    // A byte table under UTF-8 has no weight for codes above 0xFF: they sort last.
    const auto weight = [&weights](uint32_t code) -> int {
        if (weights.words != nullptr) {
            return weights.words[code & 0xFFFF];
        }
        return code < 256 ? weights.bytes[code] : 0xFFFF;
    };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t ca = IsUtf8() ? DbNextKeyChar(pa) : *pa++;
        const uint32_t cb = IsUtf8() ? DbNextKeyChar(pb) : *pb++;
        const int d = weight(ca) - weight(cb);
        if (d != 0) {
            return d;
        }
        if ((stopAtEndOfA ? ca : cb) == 0) {
            return 0;
        }
        if (!IsUtf8()) {
            pa -= ca == 0;
            pb -= cb == 0;
        }
    }
    return 0;
}

int CDbCollation::Compare(const char* a, const char* b, bool primaryOnly) const
{
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : a == nullptr ? -1 : 1;
    }
    if (m_mode == kCollationCase) {
        return std::strcmp(a, b);
    }
    if (m_mode == kCollationNoCase) {
        return FoldedCompare(a, b, SIZE_MAX);
    }
    if (m_primary == nullptr) {
        return Sign(std::strcmp(a, b));
    }
    int result = Pass(a, b, m_primaryWeights, SIZE_MAX, false);
    if (result == 0 && !primaryOnly && m_secondary != nullptr) {
        result = Pass(a, b, m_secondaryWeights, SIZE_MAX, false);
    }
    return Sign(result);
}

int CDbCollation::CompareN(const char* a, const char* b, size_t count, bool primaryOnly) const
{
    if (count == 0) {
        return 0;
    }
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : a == nullptr ? -1 : 1;
    }
    if (m_mode == kCollationCase) {
        return std::strncmp(a, b, count);
    }
    if (m_mode == kCollationNoCase) {
        return FoldedCompare(a, b, count);
    }
    if (m_primary == nullptr) {
        return Sign(std::strncmp(a, b, count));
    }
    int result = Pass(a, b, m_primaryWeights, count, true);
    if (result == 0 && !primaryOnly && m_secondary != nullptr) {
        result = Pass(a, b, m_secondaryWeights, count, true);
    }
    return result;
}

const char* CDbCollation::Find(const char* text, const char* pattern, bool primaryOnly) const
{
    if (text == nullptr || pattern == nullptr) {
        return nullptr;
    }
    if (pattern[0] == '\0') {
        return text;
    }
    if (m_mode == kCollationNoCase) {
        const size_t length = std::strlen(pattern);
        for (const char* start = text; *start != '\0'; ++start) {
            if (FoldedCompare(start, pattern, length) == 0) {
                return start;
            }
        }
        return nullptr;
    }
    if (m_mode == kCollationCase || m_primary == nullptr) {
        return std::strstr(text, pattern);
    }
    const Weights& weights = m_secondary != nullptr && !primaryOnly ? m_secondaryWeights : m_primaryWeights;
    const auto weight = [&weights](uint32_t code) -> uint32_t {
        if (weights.words != nullptr) {
            return weights.words[code & 0xFFFF];
        }
        return code < 256 ? weights.bytes[code] : 0xFFFF;
    };
    const bool utf8 = IsUtf8();
    const uint8_t* start = Bytes(text);
    while (*start != 0) {
        const uint8_t* t = start;
        const uint8_t* p = Bytes(pattern);
        bool match = true;
        while (*p != 0) {
            const uint32_t pc = utf8 ? DbNextKeyChar(p) : *p++;
            const uint32_t tc = utf8 ? DbNextKeyChar(t) : *t;
            t += utf8 || tc == 0 ? 0 : 1;
            if (pc == 0) {
                break;   // the pattern ended inside a cut sequence
            }
            if (tc == 0 || weight(tc) != weight(pc)) {
                match = false;
                break;
            }
        }
        if (match) {
            return reinterpret_cast<const char*>(start);
        }
        if (utf8) {
            DbNextKeyChar(start);
        } else {
            ++start;
        }
    }
    return nullptr;
}

int CDbCollation::NextWeightChar(uint32_t code, uint32_t* out) const
{
    if (m_primary == nullptr || out == nullptr || code >= m_primary->Size()) {
        return 1;
    }
    const auto weight = [this](uint32_t c) -> uint32_t {
        return m_primaryWeights.words != nullptr ? m_primaryWeights.words[c] : m_primaryWeights.bytes[c];
    };
    const uint32_t own = weight(code);
    bool found = false;
    uint32_t best = 0;
    uint32_t bestWeight = 0;
    const uint32_t last = m_primary->LastCode() < m_primary->Size() ? m_primary->LastCode() : m_primary->Size() - 1;
    for (uint32_t c = m_primary->FirstCode(); c <= last; ++c) {
        const uint32_t w = weight(c);
        if (w > own && (!found || w < bestWeight)) {
            found = true;
            best = c;
            bestWeight = w;
        }
    }
    if (found) {
        *out = best;
    }
    return 1;
}

uint32_t CDbCollation::FoldCode(uint32_t code) const
{
    if (m_conversion == nullptr) {
        return code;
    }
    if (const uint16_t* words = m_conversion->WordWeights()) {
        return words[code & 0xFFFF];
    }
    return code < 256 ? m_conversion->ByteWeights()[code] : code;
}

void CDbCollation::CopyPrefix(const char* text, size_t count, char* out, size_t outSize, size_t* outBytes,
                              bool convertSeparators, bool convertHyphen) const
{
    size_t written = 0;
    if (outBytes != nullptr) {
        *outBytes = 0;
    }
    if (out == nullptr || outSize == 0) {
        return;
    }
    const bool utf8 = IsUtf8();
    const uint8_t* p = Bytes(text != nullptr ? text : "");
    auto* o = reinterpret_cast<uint8_t*>(out);
    for (size_t i = 0; i < count && *p != 0; ++i) {
        const uint8_t* start = p;
        const uint32_t code = utf8 ? DbNextKeyChar(p) : *p++;
        if (code == 0) {
            break;
        }
        uint8_t bytes[3];
        size_t length = 0;
        if (IsLoadedWithoutConversion() || (code == kDbHyphen && !convertHyphen) ||
            (DbIsSeparator(code) && !convertSeparators)) {
            length = static_cast<size_t>(p - start);   // copied as it stands
            std::memcpy(bytes, start, length);
        } else if (utf8) {
            const uint32_t folded = FoldCode(code);
            if (folded == 0) {
                break;
            }
            length = EncodeKeyChar(folded, bytes);
        } else {
            bytes[0] = static_cast<uint8_t>(FoldCode(code));
            length = 1;
        }
        if (written + length + 1 > outSize) {
            break;   // only whole characters, and room for the terminator
        }
        std::memcpy(o + written, bytes, length);
        written += length;
    }
    o[written] = 0;
    if (outBytes != nullptr) {
        *outBytes = written;
    }
}

uint8_t CDbCollation::ConvertByte(uint8_t byte, bool convertSeparators, bool convertHyphen) const
{
    if (IsLoadedWithoutConversion() || (byte == kDbHyphen && !convertHyphen) ||
        (DbIsSeparator(byte) && !convertSeparators)) {
        return byte;
    }
    if (IsUtf8()) {
        return kUnmapped;
    }
    return static_cast<uint8_t>(FoldCode(byte));
}

bool CDbCollation::UnicodeToByte(uint16_t unicode, uint8_t* byte) const
{
    *byte = kUnmapped;
    if (m_reverse == nullptr) {
        return false;
    }
    const auto key = static_cast<int16_t>(unicode);
    size_t lo = 0;
    size_t hi = 256;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (static_cast<int16_t>(m_reverse[mid].unicode) < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo < 256 && m_reverse[lo].unicode == unicode) {
        *byte = m_reverse[lo].byte;
        return true;
    }
    return false;
}

uint16_t CDbCollation::ByteToUnicode(uint8_t byte) const
{
    return m_codePageTable != nullptr ? m_codePageTable[byte] : byte;
}

uint16_t CDbCollation::ConvertChar(uint16_t code, bool convertSeparators, bool convertHyphen, int wideFormat) const
{
    const int format = wideFormat < 0 ? GetWideFormat() : wideFormat;
    const bool swap = EngWideBigEndian(format);
    const uint16_t c = swap ? Swap16(code) : code;
    if (IsLoadedWithoutConversion() || (c == kDbHyphen && !convertHyphen) ||
        (DbIsSeparator(c) && !convertSeparators)) {
        return code;
    }
    uint16_t folded = 0;
    if (IsUtf8()) {
        folded = static_cast<uint16_t>(FoldCode(c));
    } else {
        uint8_t byte = 0;
        UnicodeToByte(c, &byte);
        folded = ByteToUnicode(static_cast<uint8_t>(FoldCode(byte)));
    }
    return swap ? Swap16(folded) : folded;
}

uint8_t CDbCollation::GetLetterIndex(uint8_t byte) const
{
    return m_letterIndex != nullptr ? m_letterIndex[byte] : PlainLetterIndex(byte);
}

uint16_t FindCollationIndex(const char* name, uint16_t fallback)
{
    if (name == nullptr || name[0] == '\0') {
        return fallback;
    }
    for (uint16_t i = 0; i < 3; ++i) {
        if (FoldedCompare(name, kBuiltinNames[i], SIZE_MAX) == 0) {
            return i;
        }
    }
    const size_t count = DbSortOrderCount();
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint16_t>(kDbFirstLoadedCollation + i);
        const CSortOrderEntry* entry = DbSortOrderAt(index);
        if (entry != nullptr && FoldedCompare(name, entry->name.c_str(), SIZE_MAX) == 0) {
            return index;
        }
    }
    return fallback;
}

const char* GetCollationName(uint16_t index)
{
    if (index < 3) {
        return kBuiltinNames[index];
    }
    const CSortOrderEntry* entry = DbSortOrderAt(index);
    return entry != nullptr ? entry->name.c_str() : nullptr;
}

int AsciiCaseCompare(const char* a, const char* b)
{
    return AsciiCaseCompareN(a, b, SIZE_MAX);
}

int AsciiCaseCompareN(const char* a, const char* b, size_t count)
{
    const uint8_t* pa = Bytes(a);
    const uint8_t* pb = Bytes(b);
    for (size_t i = 0; i < count; ++i) {
        const int d = Upper(pa[i]) - Upper(pb[i]);
        if (d != 0 || pa[i] == 0) {
            return d;
        }
    }
    return 0;
}

const CDbCollation& DbCompositeKeyCollation()
{
    static const CDbCollation collation(kCollationCompositeKey);
    return collation;
}

const CDbCollation& DbNoCaseCollation()
{
    static const CDbCollation collation(kCollationNoCase);
    return collation;
}
