// The fast start-up cache files of one map (or of the whole map set): one path per kind, empty
// when there is no cache of that kind.
#pragma once

#include "CRefStrStd.h"

#include <cstdint>

// The kinds of cache, in the order of the paths.
constexpr int kFastCacheLayer = 0;
constexpr int kFastCacheDatabase = 1;
constexpr int kFastCacheFileFlags = 2;
constexpr int kFastCacheKinds = 3;

struct CFastCacheEntry {
    CRefStrStd paths[kFastCacheKinds];
};
