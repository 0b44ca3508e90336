// Cell parts of a layer's auxiliary file pairs: key tables ("car"), range tables ("sld") and
// traffic history ("htd"), plain or in the compressed stored form (CItemBlockWriter::Zlib).
#pragma once

#include "IniContent.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct AuxKeyRecord {
    int32_t key1 = 0;
    int32_t key2 = 0;
    uint16_t firstValue = 0;
    uint16_t valueCount = 0;
};

// One entry of a range run: its end position and code byte.
struct AuxRangeEntry {
    uint16_t position = 0;
    uint8_t code = 0;
};

struct AuxRangeKey {
    uint16_t key = 0;
    std::vector<AuxRangeEntry> first;
    std::vector<AuxRangeEntry> second;
};

struct AuxTrafficKey {
    uint16_t key = 0;
    uint8_t flags = 0;   // bit k: a record of kind k
};

class CAuxPairWriter {
public:
    // Records as given (the caller sorts them), then the value count and the values.
    static std::string KeyTablePart(const std::vector<AuxKeyRecord>& records, const std::vector<uint16_t>& values);
    static std::string RangeTablePart(const std::vector<AuxRangeKey>& keys);
    // Keys, flags and the three blocks as given. Compressed: the stored sizes, and each block
    // in the stored form of CItemBlockWriter::Zlib when deflate[b] is set (the caller makes
    // sure that form is the shorter), else as it is.
    static std::string TrafficHistoryPart(const std::vector<AuxTrafficKey>& keys,
                                          const std::array<std::string, 3>& blocks, bool compressed,
                                          std::array<bool, 3> deflate = {true, true, true});
    // "hist_tr.ini": the rule keys as given (none: no rule section), then one section per
    // map file with its layers' codes.
    static IniContent TrafficRules(const std::vector<IniKey>& rules, const std::vector<IniSection>& maps);
};

}  // namespace cvnMapTesting
