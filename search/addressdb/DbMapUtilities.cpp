#include "DbMapUtilities.h"

#include "CDbCollation.h"
#include "CNameGroupTable.h"
#include "EngText.h"

#include <cmath>
#include <cstring>

CDecodedValue CAttributeLayers::DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code,
                                            uint32_t code2, bool raw) const
{
    if (outType != nullptr) {
        *outType = -1;
    }
    if (outUnit != nullptr) {
        *outUnit = -1;
    }
    if (layers == nullptr || layer >= layerCount) {
        return {false, 0};
    }
    const CAttributeLayer& entry = layers[layer];
    uint32_t value = 0;
    if (entry.kind == CAttributeLayer::kKindTwoByteCode) {
        value = (code << 8) | (code2 & 0xFF);
    } else {
        value = code & 0xFF;
        const CNameGroupTable* group =
            !raw && groups != nullptr && entry.nameGroup < groupCount ? groups[entry.nameGroup] : nullptr;
        if (group != nullptr && value < group->Items().size()) {
            value = group->Items()[value].value;
        }
    }
    if (outType == nullptr && outUnit == nullptr) {
        return {true, value};
    }
    if (outType != nullptr) {
        *outType = entry.attributeType;
    }
    if (outUnit != nullptr) {
        *outUnit = entry.unit;
    }
    const bool decoded = (entry.attributeType == 1 || entry.kind == CAttributeLayer::kKindTwoByteCode) &&
                         entry.kind != CAttributeLayer::kKindPlainValue;
    IAttributeValueDecoder* decoder =
        decoded && decoders != nullptr && entry.dataRecord < decoderCount ? decoders[entry.dataRecord] : nullptr;
    if (decoder != nullptr) {
        int32_t type = entry.attributeType;
        value = decoder->Decode(value, entry.kind, entry.decoderParameter, outUnit, type);
        if (outType != nullptr) {
            *outType = type;
        }
    }
    return {true, value};
}

void CDepthSettings::SetLimit1(double value) { limit1 = std::fabs(value); }

void CDepthSettings::SetLimit2(double value)
{
    previousLimit2 = limit2;
    limit2 = std::fabs(value);
}

void CDepthSettings::SetLimit3(double value) { limit3 = std::fabs(value); }

void CDepthSettings::SetLimit4(double value)
{
    previousLimit4 = limit4;
    limit4 = std::fabs(value);
}

bool CDepthSettings::IsContourHidden(double depth) const
{
    if (limit2 > 0 && (depth == 0 || depth == limit4 || (mode != 3 && depth == limit3))) {
        return true;
    }
    return limit1 == 0 || (limit1 > 0 && depth > limit1);
}

bool CDepthValueFilter::MatchesValue(double depth) const { return always || (!limited && depth <= value); }

bool ClassifyDepthArea(const CDepthSettings& settings, double depth1, double depth2, int32_t& out)
{
    if (settings.disabled) {
        return false;
    }
    if (depth2 <= 0) {
        out = 0;
        return true;
    }
    if (depth1 < kUnknownDepth) {
        if (depth1 >= settings.limit2) {
            return false;
        }
        out = depth1 >= settings.limit4 ? 2 : 1;
        return true;
    }
    out = 1;
    return true;
}

bool ClassifyDepthAreaAdaptive(CDepthSettings& settings, double depth1, double depth2, int32_t& out)
{
    const bool known = depth1 < kUnknownDepth;
    const double l2 = settings.limit2;
    if (l2 <= 0 || (depth2 > 0 && l2 <= depth1 && known)) {
        return false;
    }
    if (depth2 <= 0) {
        out = 0;
        return true;
    }
    if (!known) {
        out = 1;
        return true;
    }
    if (depth1 >= l2) {
        return false;
    }
    if (depth1 == depth2) {
        if (2 * depth1 < l2 || depth1 < settings.limit4) {
            out = 1;
        } else if (depth1 < l2) {
            out = 2;
        }
        return true;
    }
    if (depth1 > depth2) {
        return false;
    }
    if (depth1 < l2 && l2 <= depth2) {
        out = 2;
        if (depth1 < depth2) {
            settings.limit3 = std::fmin(settings.limit3, depth2);
            settings.limit4 = std::fmax(settings.limit4, depth1);
        }
        return true;
    }
    out = 1;
    return true;
}

namespace {

constexpr size_t kShieldChars = 7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CutAtSlash(char* text)
{
    if (char* slash = std::strchr(text, '/')) {
        *slash = '\0';
    }
}

void CutChars(char* text, size_t count, uint32_t codePage)
{
    char* end = const_cast<char*>(EngTextPrefixBytes(text, count, codePage));
    *end = '\0';
}

void RemoveFront(char* text, size_t bytes)
{
    std::memmove(text, text + bytes, std::strlen(text + bytes) + 1);
}

// Position of the first digit, or null.
char* FirstDigit(char* text)
{
    for (char* p = text; *p != '\0'; ++p) {
        if (IsDigit(*p)) {
            return p;
        }
    }
    return nullptr;
}

// A letter that a hyphen marks as part of the number (SR-A12 keeps A12).
bool KeepsLetter(const char* text, const char* digit)
{
    if (digit - text < 2 || digit[-2] != '-') {
        return false;
    }
    const unsigned char c = static_cast<unsigned char>(digit[-1]);
    return c >= 'A' && std::strchr("[\\]^_`{|}~", c) == nullptr;
}

bool StartsWithThenMore(const char* text, const char* lead)
{
    const size_t n = std::strlen(lead);
    return std::strncmp(text, lead, n) == 0 && text[n] != '\0';
}

}  // namespace

bool NormalizeRouteNumber(uint32_t kind, char* text, const CDbCollation* collation)
{
    if (text == nullptr) {
        return kind != 5 && kind != 6;
    }
    const uint32_t codePage =
        static_cast<uint32_t>((collation != nullptr ? *collation : DbNoCaseCollation()).GetCodePage());
    if (kind <= 2 || kind == 4 || (kind >= 7 && kind <= 59)) {
        if (char* digit = FirstDigit(text)) {
            const char* from = KeepsLetter(text, digit) ? digit - 1 : digit;
            RemoveFront(text, static_cast<size_t>(from - text));
        }
        CutAtSlash(text);
        CutChars(text, kShieldChars, codePage);
        return true;
    }
    if (kind == 3 || (kind >= 60 && kind <= 200)) {
        CutAtSlash(text);
        char* digit = FirstDigit(text);
        char* space = std::strchr(text, ' ');
        if (space != nullptr && digit != nullptr && space < digit) {
            RemoveFront(text, static_cast<size_t>(space + 1 - text));
        } else if (space != nullptr && digit != nullptr && EngTextLength(text, codePage) > kShieldChars) {
            *space = '\0';
        }
        if (EngTextLength(text, codePage) > kShieldChars) {
            if (char* d = FirstDigit(text)) {
                RemoveFront(text, static_cast<size_t>(d - text));
            }
        }
        CutChars(text, kShieldChars, codePage);
        return true;
    }
    if (kind >= 201 && kind <= 205) {
        if (char* digit = FirstDigit(text)) {
            RemoveFront(text, static_cast<size_t>(digit - text));
        }
        CutChars(text, kShieldChars, codePage);
        return true;
    }
    if (kind == 6) {
        bool changed = false;
        if (StartsWithThenMore(text, "I-") || StartsWithThenMore(text, "S-") || StartsWithThenMore(text, "US")) {
            RemoveFront(text, 2);
            changed = true;
        }
        if (StartsWithThenMore(text, "HW-")) {
            RemoveFront(text, 3);
            changed = true;
        }
        return changed;
    }
    return kind != 5;
}
