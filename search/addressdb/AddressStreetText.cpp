#include "AddressStreetText.h"

#include "CDbCollation.h"
#include "EngResultCodes.h"
#include "EngUtf8Step.h"
#include "bvCDbStringComparator.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

bool IsMarkup(char c) { return static_cast<unsigned char>(c) < 0x20; }

// The text from begin up to the next markup character or the end, cut to out's 100 characters.
void CopyPart(const char* begin, char* out)
{
    size_t n = 0;
    while (n < kDbNameChars && begin[n] != '\0' && !IsMarkup(begin[n])) {
        ++n;
    }
    std::memcpy(out, begin, n);
    out[n] = '\0';
}

// Appends within a 101-byte text; nothing once it holds 100 characters.
void Append(char* out, const char* text, size_t textLength)
{
    const size_t used = std::strlen(out);
    if (used >= kDbNameChars) {
        return;
    }
    const size_t n = textLength < kDbNameChars - used ? textLength : kDbNameChars - used;
    std::memcpy(out + used, text, n);
    out[used + n] = '\0';
}

void Append(char* out, const char* text) { Append(out, text, std::strlen(text)); }

void AppendMarked(char* out, char mark, const char* part)
{
    if (part[0] == '\0') {
        return;
    }
    Append(out, &mark, 1);
    Append(out, part);
}

constexpr const char* kMetroAreaSuffix = " METRO AREA";
constexpr size_t kMetroAreaSuffixChars = 11;
constexpr const char* kMetroAreaNames[] = {
    "CHICAGOLAND",
    "DALLAS-FORT WORTH METROPLEX",
    "DETROIT METRO",
    "NEW YORK CITY METRO",
    "SAN FRANCISCO BAY AREA",
    "TWIN CITIES",
    "COMMUNAUTE METROPOLITAINE DE QUEBEC",
    "COMMUNAUTE METROPOLITAINE MONTREAL",
};

}  // namespace

void SplitNameMarkup(const char* name, CStreetNameParts* parts, char* display)
{
    if (parts != nullptr) {
        *parts = CStreetNameParts{};
    }
    if (display != nullptr) {
        display[0] = '\0';
    }
    if (name == nullptr) {
        return;
    }
    const auto first = static_cast<unsigned char>(name[0]);
    if (first == 0x0E || first == 0xA0) {
        return;
    }
    // Where each marked text starts; a later mark of the same kind replaces an earlier one.
    const char* type = nullptr;
    const char* prefix = nullptr;
    const char* suffix = nullptr;
    const char* lead = nullptr;
    for (const char* p = name; *p != '\0'; ++p) {
        switch (*p) {
        case kDbTypeSeparator: type = p + 1; break;
        case kDbPrefixSeparator: prefix = p + 1; break;
        case kDbSuffixSeparator: suffix = p + 1; break;
        case kDbLeadSeparator: lead = p + 1; break;
        default: break;
        }
    }
    char baseName[kDbNameBuffer];
    CopyPart(name, baseName);
    char leadText[kDbNameBuffer] = {};
    if (lead != nullptr) {
        CopyPart(lead, leadText);
    }
    if (display != nullptr) {
        Append(display, baseName);
        if (leadText[0] != '\0') {
            Append(display, " ");
            Append(display, leadText);
        }
    }
    if (parts == nullptr) {
        return;
    }
    Append(parts->base, leadText);
    Append(parts->base, baseName);
    if (type != nullptr) {
        CopyPart(type, parts->type);
    }
    if (prefix != nullptr) {
        CopyPart(prefix, parts->prefix);
    }
    if (suffix != nullptr) {
        CopyPart(suffix, parts->suffix);
    }
}

void JoinNameParts(const CStreetNameParts& parts, char* out)
{
    if (out == nullptr) {
        return;
    }
    out[0] = '\0';
    // Each part is read up to its first markup character and at most 100 characters.
    char part[kDbNameBuffer];
    CopyPart(parts.base, out);
    CopyPart(parts.type, part);
    AppendMarked(out, kDbTypeSeparator, part);
    CopyPart(parts.prefix, part);
    AppendMarked(out, kDbPrefixSeparator, part);
    CopyPart(parts.suffix, part);
    AppendMarked(out, kDbSuffixSeparator, part);
}

bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    const size_t chars = comparator.TextLength(name);
    if (chars == 0) {
        return false;
    }
    // Folding may widen a character to three bytes.
    const size_t size = chars * 3 + 1;
    std::unique_ptr<char[]> folded(new (std::nothrow) char[size]);
    if (folded == nullptr) {
        return false;
    }
    folded[0] = '\0';
    comparator.FoldText(name, chars, folded.get(), size, nullptr, 1, 0);
    const size_t foldedChars = comparator.TextLength(folded.get());
    if (foldedChars > kMetroAreaSuffixChars) {
        const char* tail = comparator.SkipChars(folded.get(), foldedChars - kMetroAreaSuffixChars);
        if (tail != nullptr && comparator.Compare(tail, kMetroAreaSuffix, 0) == 0) {
            return true;
        }
    }
    for (const char* metro : kMetroAreaNames) {
        if (comparator.Compare(folded.get(), metro, 0) == 0) {
            return true;
        }
    }
    return false;
}

int SplitTypedStreetName(CNamePartSet* set, const CDbCollation& collation, const char* text,
                         CStreetNameParts* parts)
{
    if (parts == nullptr) {
        return 0;
    }
    *parts = CStreetNameParts{};
    if (text == nullptr || text[0] == '\0') {
        return 1;
    }
    if (set == nullptr) {
        Append(parts->base, text);
        return 0;
    }
    char composite[kDbNameBuffer] = {};
    set->SplitName(text, composite, nullptr, nullptr, nullptr, &collation, true);
    SplitNameMarkup(composite, parts, nullptr);
    return 1;
}

namespace {

bool Equal(const CDbCollation& collation, const char* a, const char* b) { return collation.Compare(a, b, true) == 0; }

// Whether stored begins with searched, over searched's characters.
bool BeginsWith(const CDbCollation& collation, const char* stored, const char* searched)
{
    const size_t chars = collation.IsUtf8() ? EngUtf8Length(searched) : std::strlen(searched);
    return collation.CompareN(stored, searched, chars, true) == 0;
}

}  // namespace

bool MatchStreetNameParts(const char* name, const CStreetNameParts& searched, bool partsGiven, uint32_t flags,
                          const CDbCollation& collation, int* exact)
{
    CStreetNameParts stored;
    char display[kDbNameBuffer];
    SplitNameMarkup(name, &stored, display);
    if (!partsGiven) {
        if (!Equal(collation, display, searched.base)) {
            return false;
        }
        const char* const pairs[3][2] = {
            {searched.type, stored.type}, {searched.prefix, stored.prefix}, {searched.suffix, stored.suffix}};
        for (const auto& pair : pairs) {
            if (pair[0][0] != '\0' && !Equal(collation, pair[0], pair[1])) {
                return false;
            }
        }
        if (exact != nullptr) {
            *exact = 1;
        }
        return true;
    }
    struct Part {
        const char* searched;
        const char* stored;
        uint32_t flag;
    };
    const Part order[] = {{searched.base, display, kStreetExactBase},
                          {searched.type, stored.type, kStreetExactType},
                          {searched.prefix, stored.prefix, kStreetExactPrefix},
                          {searched.suffix, stored.suffix, kStreetExactSuffix}};
    for (const Part& part : order) {
        const bool given = part.searched[0] != '\0';
        if ((flags & part.flag) != 0) {
            if (given ? !Equal(collation, part.searched, part.stored) : part.stored[0] != '\0') {
                return false;
            }
        } else if (given && !BeginsWith(collation, part.stored, part.searched)) {
            return false;
        }
    }
    if (exact != nullptr) {
        *exact = (flags & kStreetExactBase) != 0 || Equal(collation, searched.base, display) ? 1 : 0;
    }
    return true;
}

void BlankMetroAreaSettlements(CSegmentAddress& address, const bvCDbStringComparator& comparator)
{
    for (CSegmentAddress::Side& side : address.sides) {
        side.settlement[kDbNameChars] = '\0';
        if (IsMetroAreaName(side.settlement, comparator)) {
            side.settlement[0] = '\0';
        }
    }
}

void CopyCodeText(const char* text, char* out)
{
    if (out == nullptr) {
        return;
    }
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kCodeTextRoom - 1);
    if (n > 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

uint32_t DeliverFeatureRefs(const std::vector<CDbRowItem>& references, CDbRowItem* out, uint32_t room,
                            uint32_t* count)
{
    const size_t fits = out == nullptr ? 0 : (references.size() < room ? references.size() : room);
    for (size_t i = 0; i < fits; ++i) {
        out[i] = references[i];
    }
    if (count != nullptr) {
        *count = static_cast<uint32_t>(fits);
    }
    return references.size() > fits ? kEngOutputCut : kEngDone;
}
