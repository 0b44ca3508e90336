// Cell parts of a layer's auxiliary file pairs: key tables ("car"), range tables ("sld") and
// traffic history ("htd"), plain or in the compressed stored form (CItemBlockWriter::Zlib).
#pragma once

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

class CAuxPairWriter {
public:
    // Records as given (the caller sorts them), then the value count and the values.
    static std::string KeyTablePart(const std::vector<AuxKeyRecord>& records, const std::vector<uint16_t>& values);
    static std::string RangeTablePart(const std::vector<AuxRangeKey>& keys);
};

}  // namespace cvnMapTesting
