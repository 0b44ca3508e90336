#include "UgdsQuery.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsQueryText.h"
#include "cvnGpsTime.h"

#include <climits>

namespace {

using namespace UgdsQuery;

struct Word {
    const char16_t* text;
    uint32_t value;
};

constexpr Word kKinds[] = {
    {u"waypoints", 0x1},   {u"geocaches", 0x2},   {u"mediapoints", 0x4}, {u"speedtraps", 0x8},
    {u"custom_pois", 0x10}, {u"routes", 0x100},   {u"tracks", 0x80},     {u"addresses", 0x200},
    {u"prev_dests", 0x200}, {u"daily_trips", 0x200}, {u"logbook", 0x200}, {u"categories", 0x400},
    {u"polylines", 0x1000}, {u"polygons", 0x2000},
};
// The address-book lists put their marker into the filter list.
constexpr Word kListMarkers[] = {
    {u"prev_dests", kPrevDests}, {u"daily_trips", kDailyTrips}, {u"addresses", kAddresses}, {u"logbook", kLogbook}};

constexpr Word kSorts[] = {{u"nearest", 0}, {u"date", 1},       {u"name", 2},      {u"type", 3},
                           {u"gc_id", 4},   {u"fav_points", 5}, {u"date_found", 6}};

constexpr Word kStatusWords[] = {{u"found", 0x4},     {u"not_found", 0x1},         {u"not_attempted", 0x2},
                                 {u"needs_maintenance", 0x8}, {u"have_trackables", 0x10}, {u"newly_created", 0x20}};
constexpr Word kSizeWords[] = {{u"micro", 0x2}, {u"small", 0x4},   {u"regular", 0x8}, {u"large", 0x10},
                               {u"other", 0x40}, {u"unknown", 0x1}, {u"virtual", 0x20}};
constexpr Word kRatingWords[] = {{u"1_0", 0x1},  {u"1_5", 0x2},  {u"2_0", 0x4},  {u"2_5", 0x8},  {u"3_0", 0x10},
                                 {u"3_5", 0x20}, {u"4_0", 0x40}, {u"4_5", 0x80}, {u"5_0", 0x100}};
constexpr Word kMediaWords[] = {{u"pictures", 0x1}, {u"sounds", 0x2}, {u"movies", 0x4}};

enum class Values { None, Numbers, Words, Quoted, Times };

struct Filter {
    const char16_t* text;
    int32_t code;
    Values values;
    const Word* words = nullptr;
    size_t wordCount = 0;
};

template <size_t N>
constexpr Filter WordFilter(const char16_t* text, int32_t code, const Word (&words)[N])
{
    return Filter{text, code, Values::Words, words, N};
}

constexpr Filter kFilters[] = {
    {u"from_favorites_list", kFromFavorites, Values::None},
    {u"type", kType, Values::Numbers},
    WordFilter(u"status", kStatus, kStatusWords),
    WordFilter(u"size", kSize, kSizeWords),
    WordFilter(u"terrain", kTerrain, kRatingWords),
    WordFilter(u"difficulty", kDifficulty, kRatingWords),
    WordFilter(u"mediatype", kMediaType, kMediaWords),
    {u"name", kName, Values::Quoted},
    {u"name_or_id", kNameOrId, Values::Quoted},
    {u"category", kCategory, Values::Quoted},
    {u"no_child_wpts", kNoChildWpts, Values::None},
    {u"child_wpts_only", kChildWptsOnly, Values::None},
    {u"parent_category_id", kParentCategoryId, Values::Numbers},
    {u"mdls_only", kMdlsOnly, Values::None},
    {u"phone", kPhone, Values::Quoted},
    {u"driver_name", kDriverName, Values::Quoted},
    {u"home_first", kHomeFirst, Values::None},
    {u"time_begin", kTimeBegin, Values::Times},
    {u"time_end", kTimeEnd, Values::Times},
    {u"child_of", kChildOf, Values::Quoted},
    {u"trip_name", kTripName, Values::Quoted},
};

constexpr uint32_t kChildKinds = 0x20;

bool Same(const std::u16string& token, const char16_t* word)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), token.c_str(), word) == 0;
}

const Word* Lookup(const std::u16string& token, const Word* words, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (Same(token, words[i].text))
            return &words[i];
    }
    return nullptr;
}

template <size_t N>
const Word* Lookup(const std::u16string& token, const Word (&words)[N])
{
    return Lookup(token, words, N);
}

const Filter* FindFilter(int32_t code)
{
    for (const Filter& f : kFilters) {
        if (f.code == code)
            return &f;
    }
    return nullptr;
}

// A whole token as a 32-bit decimal integer with optional sign.
bool ToInteger(const std::u16string& token, int32_t& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-'))
        negative = token[i++] == u'-';
    if (i == token.size())
        return false;
    int64_t value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < u'0' || token[i] > u'9')
            return false;
        value = value * 10 + (token[i] - u'0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool ToDouble(const std::u16string& token, double& out)
{
    bool digit = false;
    for (char16_t c : token)
        digit = digit || (c >= u'0' && c <= u'9');
    if (!digit)
        return false;
    const char16_t* end = nullptr;
    out = UGDS::WcsToDouble(token.c_str(), &end);
    return end == token.c_str() + token.size();
}

int ClassOf(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_')
        return 0;
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')
        return 1;
    switch (c) {
    case u'(': return 2;
    case u')': return 3;
    case u'|': return 4;
    case u'&': return 5;
    case u',': return 6;
    case u':': return 7;
    case 0: return 8;
    default: return 9;
    }
}

enum Action : char { kNone = 0, K = 'K', S = 'S', F = 'F' };
constexpr int kStay = 1;

struct Row {
    int state;
    int cls;
    int next;
    Action action;
};

constexpr Row kRows[] = {
    {3, 0, kStay, kNone}, {3, 2, 4, K},     {4, 0, 6, kNone},     {6, 0, kStay, kNone}, {6, 4, 7, K},
    {6, 3, 5, K},         {7, 0, 6, kNone}, {5, 6, 8, kNone},     {8, 0, 9, kNone},     {9, 0, kStay, kNone},
    {9, 2, 10, S},        {10, 0, 12, kNone}, {12, 0, kStay, kNone}, {12, 3, 11, S},    {11, 8, 2, S},
    {12, 2, 14, S},       {14, 1, 16, S},   {16, 1, kStay, kNone}, {16, 6, 17, S},      {16, 3, 15, S},
    {15, 3, 11, S},       {17, 1, 16, kNone}, {11, 6, 13, S},     {13, 0, 18, kNone},   {18, 0, kStay, kNone},
    {18, 2, 19, F},       {18, 8, 2, F},    {18, 5, 23, F},       {19, 0, 21, F},       {19, 1, 21, F},
    {19, 7, 21, F},       {20, 5, 23, F},   {20, 8, 2, F},        {21, 0, kStay, kNone}, {21, 1, kStay, kNone},
    {21, 7, kStay, kNone}, {21, 4, 22, F},  {21, 3, 20, F},       {22, 0, 21, kNone},   {22, 1, 21, kNone},
    {23, 0, 18, kNone},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 41);

const Row* FindRow(int state, int cls)
{
    for (const Row& row : kRows) {
        if (row.state == state && row.cls == cls)
            return &row;
    }
    return nullptr;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

}  // namespace

int UgdsQueryParser::ParseQuery(const char16_t* text, UgdsParsedQuery& parsed)
{
    parsed = UgdsParsedQuery{};
    if (text == nullptr || text[0] == 0)
        return 0;
    std::u16string prepared(text);
    parsed_ = &parsed;
    state_ = 3;
    filter_ = 0;
    accumulator_ = 0;
    numbers_ = 0;
    quoted_.clear();

    const size_t first = prepared.find(u'"');
    if (first != std::u16string::npos && first != 0) {
        const size_t last = prepared.rfind(u'"');
        if (last == first || last == first + 1) {
            errorPosition_ = static_cast<int>(first);
            return 0;
        }
        // Read by the quoting rule of UgdsQueryText, then cut to the longest value kept.
        quoted_ = UgdsQueryText::Unquoted(std::u16string_view(prepared).substr(first + 1, last - first - 1));
        if (quoted_.size() > kMaxQuoted)
            quoted_.resize(kMaxQuoted);
        prepared.replace(first, last - first + 1, u"__");
    }
    std::u16string scanned;
    scanned.reserve(prepared.size());
    for (char16_t c : prepared) {
        if (!IsBlank(c))
            scanned.push_back(c);
    }

    size_t tokenStart = 0;
    // The terminator is scanned too: it ends the last token.
    for (size_t i = 0; i <= scanned.size(); ++i) {
        const char16_t c = i < scanned.size() ? scanned[i] : 0;
        const Row* row = FindRow(state_, ClassOf(c));
        if (row == nullptr) {
            errorPosition_ = static_cast<int>(i);
            return 0;
        }
        if (row->next == kStay)
            continue;
        if (row->action != kNone) {
            const size_t length = i - tokenStart;
            bool ok = length <= kMaxToken;
            if (ok) {
                const std::u16string token = scanned.substr(tokenStart, length);
                ok = row->action == K ? KindAction(token) : row->action == S ? SortAction(token) : FilterAction(token);
            }
            if (!ok) {
                errorPosition_ = static_cast<int>(i);
                return 0;
            }
        }
        state_ = row->next;
        tokenStart = i;
    }
    if (state_ != 2) {
        errorPosition_ = static_cast<int>(scanned.size() + 1);
        return 0;
    }
    return 1;
}

bool UgdsQueryParser::KindAction(const std::u16string& token)
{
    if (state_ == 3)
        return Same(token, u"search");
    if (state_ != 6)
        return false;
    const Word* kind = Lookup(token, kKinds);
    if (kind == nullptr)
        return false;
    parsed_->kinds |= kind->value;
    if (const Word* marker = Lookup(token, kListMarkers))
        parsed_->filters.push_back(static_cast<int32_t>(marker->value));
    return true;
}

bool UgdsQueryParser::SortAction(const std::u16string& token)
{
    switch (state_) {
    case 9:
        return Same(token, u"sort_by");
    case 12: {
        const Word* sort = Lookup(token, kSorts);
        if (sort == nullptr)
            return false;
        parsed_->sortKey |= static_cast<int32_t>(sort->value);
        return true;
    }
    case 14:
        // Only the distance sort takes arguments.
        return parsed_->sortKey == kSortNearest;
    case 16: {
        double value = 0;
        if (!ToDouble(token, value))
            return false;
        if (numbers_ == 0)
            UgdsApi::LatToStoreUnits(parsed_->reference, value);
        else if (numbers_ == 1)
            UgdsApi::LonToStoreUnits(parsed_->reference, value);
        ++numbers_;
        return true;
    }
    case 15:
        return numbers_ == 2;
    case 11:
        return parsed_->sortKey != kSortNearest || numbers_ == 2;
    default:
        return false;
    }
}

bool UgdsQueryParser::FilterAction(const std::u16string& token)
{
    if (state_ == 18) {
        const Filter* found = nullptr;
        for (const Filter& f : kFilters) {
            if (Same(token, f.text)) {
                found = &f;
                break;
            }
        }
        if (found == nullptr)
            return false;
        filter_ = found->code;
        if (filter_ == kChildWptsOnly)
            parsed_->kinds = kChildKinds;
        else if (filter_ != kNoChildWpts)
            parsed_->filters.push_back(filter_);
        // An empty value list until one is given, so that a filter written without its values
        // never lends the next filter's code to the executor as a value.
        if (found->values != Values::None)
            parsed_->filters.push_back(0);
        return true;
    }
    const Filter* filter = FindFilter(filter_);
    if (filter == nullptr)
        return false;
    switch (state_) {
    case 19:
        if (filter->values == Values::None)
            return false;
        if (!parsed_->filters.empty())
            parsed_->filters.pop_back();  // the empty list set when the keyword was read
        accumulator_ = 0;
        return true;
    case 21:
        switch (filter->values) {
        case Values::Numbers: {
            int32_t number = 0;
            if (!ToInteger(token, number))
                return false;
            parsed_->filters.push_back(number);
            return true;
        }
        case Values::Words: {
            const Word* word = Lookup(token, filter->words, filter->wordCount);
            if (word == nullptr)
                return false;
            accumulator_ |= word->value;
            return true;
        }
        case Values::Times:
            parsed_->filters.push_back(static_cast<int32_t>(cvnParseTimeToGpsSeconds(token.c_str(), true)));
            return true;
        case Values::Quoted:
            // The mark the quoted value left in the text.
            return token == u"__";
        case Values::None:
            return false;
        }
        return false;
    case 20:
        if (filter->values == Values::Quoted) {
            if (filter_ == kChildOf)
                parsed_->kinds = kChildKinds;
            for (char16_t c : quoted_)
                parsed_->filters.push_back(c);
            parsed_->filters.push_back(0);
        } else if (filter_ == kType) {
            parsed_->filters.push_back(0);
        } else {
            parsed_->filters.push_back(static_cast<int32_t>(accumulator_));
        }
        return true;
    default:
        return false;
    }
}
