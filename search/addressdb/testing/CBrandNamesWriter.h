// Builds brand-names files for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvnAddressTesting {

struct BrandNamesFile {
    struct Record {
        uint16_t id;
        std::string name;   // up to 42 bytes are written; longer names are cut
        uint8_t cls = 255;
    };
    std::string tag = "BRAND INFO ";
    std::string version = "0.1";
    uint16_t brandCount = 0;
    std::vector<Record> records;
    // When set, the header's record count (else the number of records).
    int32_t declaredRecords = -1;

    std::string Pack() const;
};

}  // namespace cvnAddressTesting
