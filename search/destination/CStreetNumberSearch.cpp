#include "CStreetNumberSearch.h"

#include "CAddressSelection.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool AllDigits(const char16_t* text)
{
    for (; *text != 0; ++text) {
        if (*text < u'0' || *text > u'9') {
            return false;
        }
    }
    return true;
}

// A text that holds "-" besides other characters loses every "-".
std::u16string WithoutDashes(const std::u16string& text, bool* hadDashes)
{
    const bool dashed = text.find(u'-') != std::u16string::npos &&
                        text.find_first_not_of(u'-') != std::u16string::npos;
    if (!dashed) {
        return text;
    }
    if (hadDashes != nullptr) {
        *hadDashes = true;
    }
    std::u16string out;
    for (char16_t c : text) {
        if (c != u'-') {
            out.push_back(c);
        }
    }
    return out;
}

// The leading decimal number of a text as "%d" reads it (0 when there is none), kept in 64 bits
// and saturated so that 50 digits compare sensibly.
int64_t DecimalValue(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 10 - 9;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value >= kMax ? kMax : value * 10 + (text[i] - u'0');
    }
    return negative ? -value : value;
}

}  // namespace

CStreetNumberSearch::CStreetNumberSearch(CAddressSelection* selection, const cvnCRoadCFS& road)
    : m_selection(selection)
{
    m_road.SetName(road.GetName());
    m_road.SetSearchArea(road.GetSearchArea());
    m_road.SetRecordId(road.GetRecordId());
    m_road.SetRecordIdSecond(road.GetRecordIdSecond());
}

bool CStreetNumberSearch::HasRange() const
{
    return m_range.GetLowest()[0] != 0 || m_range.GetHighest()[0] != 0;
}

bool CStreetNumberSearch::LoadRange(cvnPlaceKind7* rangeOut)
{
    if (m_selection == nullptr) {
        return false;
    }
    cvnCDestinationOutput output(false, true);
    const bool answer = m_selection->RequestAddressRange(&m_road, &output);
    if (answer && rangeOut != nullptr) {
        if (const auto* range = dynamic_cast<const cvnPlaceKind7*>(output.GetAt(0)); range != nullptr) {
            *rangeOut = *range;
        }
    }
    return answer;
}

bool CStreetNumberSearch::CheckHouseNumber(cvnCDestinationOutput* output, uint8_t* notExact)
{
    if (m_selection == nullptr) {
        return false;
    }
    int32_t count = 0;
    uint8_t exact = 0;
    const bool answer = m_selection->RequestHouseNumbers(&m_road, 10, m_typed, &count, &exact, output);
    if (notExact != nullptr) {
        *notExact = exact == 0 ? 1 : 0;
    }
    return answer;
}

bool CStreetNumberSearch::GetAllowedChars(std::u16string* allowed)
{
    if (allowed != nullptr) {
        allowed->clear();
    }
    if (!m_typed.empty() && m_typed == m_computedFor) {
        if (allowed != nullptr) {
            *allowed = m_allowed;
        }
        return true;
    }
    if (!HasRange()) {
        LoadRange(&m_range);
        if (!HasRange()) {
            return false;
        }
    }
    const bool answer = ComputeAllowed();
    if (m_typed == m_computedFor && allowed != nullptr) {
        *allowed = m_allowed;
    }
    return answer;
}

bool CStreetNumberSearch::ComputeAllowed()
{
    m_freeAlphabet = 1;
    const std::u16string from = m_range.GetLowest();
    const std::u16string to = m_range.GetHighest();
    if (!HasRange() || from == u"0") {
        return false;
    }
    m_freeAlphabet = AllDigits(from.c_str()) && AllDigits(to.c_str()) ? 0 : 1;
    if (!m_typed.empty() && m_typed == m_computedFor) {
        return true;
    }
    const char16_t lastTyped = m_typed.empty() ? 0 : m_typed.back();
    const bool endsNumeric = m_typed.empty() || (lastTyped >= u'0' && lastTyped <= u'9') || lastTyped == u'-';
    if (m_freeAlphabet == 0 && endsNumeric) {
        m_allowed = NextDigits(from, to, m_typed);
    } else if (m_freeAlphabet != 0) {
        m_allowed = kFreeAlphabet;
    } else {
        // A numeric range after a typed letter: nothing may follow, and nothing is cached.
        return false;
    }
    m_computedFor = m_typed;
    return true;
}

std::u16string CStreetNumberSearch::NextDigits(const std::u16string& from, const std::u16string& to,
                                               const std::u16string& typedText)
{
    bool dashed = false;
    const std::u16string lowText = WithoutDashes(from, &dashed);
    const std::u16string highText = WithoutDashes(to, &dashed);
    const std::u16string typed = WithoutDashes(typedText, nullptr);
    constexpr size_t kMaxChars = kDigitBufferChars - 1;
    const size_t n = typed.size();
    // Position n takes the next digit, so the typed text must leave it room.
    if (lowText.size() > kMaxChars || highText.size() > kMaxChars || n >= kMaxChars) {
        return {};
    }
    const int64_t low = DecimalValue(lowText);
    const int64_t high = DecimalValue(highText);
    bool enabled[10] = {};

    auto valueWith = [&](char16_t fill, size_t filled, int d) {
        std::u16string buffer(std::max(filled, n + 1), fill);
        std::copy(typed.begin(), typed.end(), buffer.begin());
        buffer[n] = static_cast<char16_t>(u'0' + d);
        return DecimalValue(buffer);
    };

    int64_t previous = 0;
    for (int d = 0; d <= 9; ++d) {
        const int64_t v = valueWith(u'9', lowText.size(), d);
        enabled[d] = enabled[d] || (low <= v && v <= high);
        if (previous < low && v > low && d > 0) {
            enabled[d] = true;
        }
        previous = v;
    }

    size_t m = highText.size();
    if (lowText.size() < highText.size() && n < highText.size()) {
        m = n < lowText.size() ? lowText.size() + 1 : n + 1;
    }
    for (int d = 0; d <= 9; ++d) {
        const int64_t v = valueWith(u'0', m, d);
        if (low <= v && v <= high) {
            enabled[d] = true;
        }
        if (previous < high && v > high && d > 0) {
            enabled[d - 1] = true;
        }
        previous = v;
    }

    std::u16string allowed;
    for (int d = 0; d <= 9; ++d) {
        if (enabled[d]) {
            allowed.push_back(static_cast<char16_t>(u'0' + d));
        }
    }
    if (dashed) {
        allowed.push_back(u'-');
    }
    return allowed;
}
