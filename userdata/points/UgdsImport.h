// The import of an outside file: the way by file type and content (a copy, a split or a
// conversion into files of the store's own), then each produced file indexed by its kind.
#pragma once

#include <cstdint>

class UGDS;
struct ImportStatistics;

int UGDS_ImportFile(UGDS& engine, const char16_t* path, ImportStatistics* statistics, uint32_t kinds);
