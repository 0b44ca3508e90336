// Builds fast start-up cache files: flat files of fixed-size records.
//   layer cache ("fast_lay.dta"): 92-byte records, a layer file's 88-byte header and the
//     number of records in the layer's index file (32 bits), see CLayerFileWriter;
//   database cache ("fast_db.dta"): 164-byte records, their contents the consumer's;
//   file-flag cache ("fast_cache.dta"): one byte per companion file, 0 for an absent one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cvnMapTesting {

class CFastCacheWriter {
public:
    static constexpr size_t kLayerRecordSize = 92;
    static constexpr size_t kDatabaseRecordSize = 164;

    // Layer records as CLayerFileWriter::BuildCacheRecord makes them, one after the other
    // (throws std::invalid_argument for a record that is not 92 bytes long).
    static std::string LayerCache(const std::vector<std::string>& records);
    // Each record padded with zero bytes to 164 (throws std::invalid_argument when longer).
    static std::string DatabaseCache(const std::vector<std::string>& records);
    static std::string FileFlagCache(const std::vector<uint8_t>& flags);
    static bool Write(std::string_view bytes, const std::string& hostPath);
};

}  // namespace cvnMapTesting
