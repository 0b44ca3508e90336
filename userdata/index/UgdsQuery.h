// The query text of the list screens: "search(kind|...),sort_by(key),filter(values)&...",
// parsed into the kinds mask, the sort key, the reference point of a distance sort and the
// encoded filter list that the executor runs.
#pragma once

#include "UgdsObjects.h"

#include <cstdint>
#include <string>
#include <vector>

struct UgdsParsedQuery {
    uint32_t kinds = 0;
    int32_t sortKey = 0;  // 0 is the distance sort
    UgdsStorePoint_t reference;
    std::vector<int32_t> filters;
};

namespace UgdsQuery {
// Sort keys.
constexpr int32_t kSortNearest = 0, kSortDate = 1, kSortName = 2, kSortType = 3, kSortGcId = 4, kSortFavPoints = 5,
                  kSortDateFound = 6;
// Filter codes as they appear in the filter list.
constexpr int32_t kFromFavorites = 0x1, kType = 0x2, kStatus = 0x4, kSize = 0x8, kTerrain = 0x10,
                  kDifficulty = 0x20, kMediaType = 0x40, kName = 0x80, kNameOrId = 0x100, kCategory = 0x200,
                  kNoChildWpts = 0x400, kChildWptsOnly = 0x800, kParentCategoryId = 0x1000, kMdlsOnly = 0x2000,
                  kPrevDests = 0x4000, kDailyTrips = 0x8000, kAddresses = 0x10000, kLogbook = 0x20000,
                  kPhone = 0x40000, kDriverName = 0x80000, kHomeFirst = 0x100000, kTimeBegin = 0x200000,
                  kTimeEnd = 0x400000, kChildOf = 0x800000, kTripName = 0x1000000;
constexpr size_t kMaxToken = 49;
constexpr size_t kMaxQuoted = 120;
}  // namespace UgdsQuery

// One per engine, used under the store lock; nothing of a parse carries over to the next one
// except the error position of the last failed parse.
class UgdsQueryParser {
public:
    // 1 when the text is valid, else 0; the parsed holds what was parsed in both cases.
    int ParseQuery(const char16_t* text, UgdsParsedQuery& parsed);
    // Index in the prepared text (quoted value cut out, blanks removed) where the last failed
    // parse stopped.
    int ErrorPosition() const { return errorPosition_; }

private:
    bool KindAction(const std::u16string& token);
    bool SortAction(const std::u16string& token);
    bool FilterAction(const std::u16string& token);

    UgdsParsedQuery* parsed_ = nullptr;
    int state_ = 3;
    int32_t filter_ = 0;
    uint32_t accumulator_ = 0;
    int numbers_ = 0;
    std::u16string quoted_;
    int errorPosition_ = 0;
};
