#include "CIconTable.h"

#include "CIniFile.h"
#include "CSemanticTypeTable.h"
#include "CTokenizer.h"
#include "EngIniValues.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "LegendColors.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>

namespace {

// Value lists are written with blanks or commas between their tokens.
constexpr char kValueSeparators[] = " \t\r\n,";
// A 4-bit colour at or above this is none the display has.
constexpr uint16_t kColour4Limit = 265;

} // namespace

CIconTable::CIconTable(const CSemanticTypeTable* types) : types_(types)
{
}

CIconTable::~CIconTable()
{
    Clear();
}

void* CIconTable::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CIconTable::operator delete(void* block)
{
    EngFree(block);
}

const char* CIconTable::IdentityName(CIniFile&, const char*, const char* name)
{
    return name;
}

void CIconTable::Clear()
{
    EngFree(entries_);
    entries_ = nullptr;
    base_ = 0;
    size_ = 0;
    first_ = kEmptyFirst;
    last_ = 0;
}

uint16_t CIconTable::ParseCode(const char* token) const
{
    if (std::isalpha(static_cast<unsigned char>(token[0])) != 0) {
        return types_ != nullptr ? types_->FindForKind(token, CSemanticTypeTable::kAllKinds) : 0;
    }
    return static_cast<uint16_t>(EngIniParseInt(token));
}

void CIconTable::Load(CIniFile& ini, const char* section, const char* prefix, bool pointForm)
{
    Clear();
    CEngineServices* services = EngGetServices();
    IEngIniProvider* provider = services != nullptr ? services->IniProvider() : nullptr;
    uint32_t size = 0;
    char* text = provider != nullptr ? provider->GetTextBuffer(&size) : nullptr;
    if (text == nullptr || size == 0 || prefix == nullptr) {
        return;
    }
    for (uint32_t k = 0; k <= kKeySuffixes; ++k) {
        char key[64];
        if (k == 0) {
            std::snprintf(key, sizeof key, "%s", prefix);
        } else {
            std::snprintf(key, sizeof key, "%s%u", prefix, k);
        }
        if (ini.GetString(section, IdentityName(ini, section, key), "", text, size) <= 0) {
            break;
        }
        CTokenizer tokens(text, kValueSeparators);
        const int count = EngIniParseInt(tokens.SkipBlanks().NextToken());
        for (int n = 0; n < count; ++n) {
            const char* indexToken = tokens.SkipBlanks().NextToken();
            if (indexToken[0] == '\0') {
                break;
            }
            const int index = EngIniParseInt(indexToken);
            if (index < 0 || index >= static_cast<int>(kCodeCount)) {
                continue;
            }
            LegendStyleEntry entry;
            if (!pointForm) {
                const char* colour = tokens.SkipBlanks().NextToken();
                entry.colour = LegendColorFromName(colour);
                const uint16_t colour4 = LegendColor4BitFromName(colour);
                entry.colour4 = colour4 < kColour4Limit ? colour4 : kLegendColor4BitDefault;
            }
            entry.style = ParseCode(tokens.SkipBlanks().NextToken());
            Set(entry, static_cast<uint32_t>(index));
        }
    }
    Compact();
}

uint16_t CIconTable::Find(uint32_t code, uint16_t def, uint32_t* colour, uint16_t* colour4) const
{
    if (entries_ == nullptr || first_ > last_ || code < first_ || code > last_) {
        return def;
    }
    const LegendStyleEntry& entry = entries_[code - base_];
    if (entry.style == static_cast<uint16_t>(kNoCode)) {
        return def;
    }
    if (colour != nullptr) {
        *colour = entry.colour;
    }
    if (colour4 != nullptr) {
        *colour4 = entry.colour4;
    }
    return entry.style;
}

int CIconTable::Set(const LegendStyleEntry& entry, uint32_t code)
{
    if (code >= kCodeCount) {
        return 0;
    }
    if (size_ != kCodeCount) {
        // Back to the whole index range: a compacted table that takes a new entry.
        auto* all = static_cast<LegendStyleEntry*>(EngAlloc(sizeof(LegendStyleEntry) * kCodeCount));
        if (all == nullptr) {
            return 0;
        }
        for (uint32_t i = 0; i < kCodeCount; ++i) {
            all[i].style = static_cast<uint16_t>(kNoCode);
            all[i].colour = 0xFFFFFFFFu;
            all[i].colour4 = 0xFFFF;
        }
        for (uint32_t i = 0; i < size_; ++i) {
            all[base_ + i] = entries_[i];
        }
        EngFree(entries_);
        entries_ = all;
        base_ = 0;
        size_ = kCodeCount;
    }
    entries_[code] = entry;
    if (first_ > last_) {
        first_ = last_ = static_cast<uint16_t>(code);
    } else {
        first_ = std::min<uint16_t>(first_, static_cast<uint16_t>(code));
        last_ = std::max<uint16_t>(last_, static_cast<uint16_t>(code));
    }
    return 1;
}

void CIconTable::Compact()
{
    if (entries_ == nullptr || first_ > last_) {
        Clear();
        return;
    }
    const uint16_t count = static_cast<uint16_t>(last_ - first_ + 1);
    if (base_ == first_ && size_ == count) {
        return;
    }
    auto* kept = static_cast<LegendStyleEntry*>(EngAlloc(sizeof(LegendStyleEntry) * count));
    if (kept == nullptr) {
        return;   // the larger array stays; lookups are unchanged
    }
    for (uint16_t i = 0; i < count; ++i) {
        kept[i] = entries_[first_ + i - base_];
    }
    EngFree(entries_);
    entries_ = kept;
    base_ = first_;
    size_ = count;
}
