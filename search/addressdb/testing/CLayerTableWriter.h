// Writes an address database with one layer table for tests: layer records (name id, feature
// value, sub-value, group code, then the attribute fields given) in file 0 as record type
// 10000, member records (feature record number, sub-value) in file 1 as 10001, name-text
// records in file 2 as 10002, and zip records (4 fields when extended) with their own name
// texts in files 3 and 4 as 10003 and 10004. Field j of the layer records is field number j.
#pragma once

#include "CAddressDbWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvnAddressTesting {

constexpr int32_t kLayerRecordType = 10000;
constexpr int32_t kMemberRecordType = 10001;
constexpr int32_t kLayerNameType = 10002;
constexpr int32_t kLayerZipType = 10003;
constexpr int32_t kLayerZipNameType = 10004;
constexpr int32_t kLayerFile = 0;
constexpr int32_t kMemberFile = 1;
constexpr int32_t kLayerNameFile = 2;
constexpr int32_t kLayerZipFile = 3;
constexpr int32_t kLayerZipNameFile = 4;
// Field numbers of the four fixed fields.
constexpr int32_t kNameIdField = 0;
constexpr int32_t kFeatureField = 1;
constexpr int32_t kSubValueField = 2;
constexpr int32_t kGroupField = 3;

struct LayerAttribute {
    std::string name{};
    char type = 'l';
    int16_t length = 4;
    int16_t flags = 0;   // the dictionary's field flags (4: unsigned)
};

struct LayerRow {
    uint32_t nameId = 0;
    int32_t feature = 0;
    uint16_t subValue = 0;
    uint8_t group = 0;
    std::vector<std::string> fields{};   // bytes per attribute field, cut or zero-padded
};

struct LayerTableContents {
    std::string name = "layer";
    std::vector<LayerAttribute> attributes{};
    std::vector<LayerRow> rows{};
    std::vector<std::pair<int32_t, uint16_t>> members{};
    CNameTextWriter names{};
    bool extended = true;
    std::vector<ZipRow> zips{};
    CNameTextWriter zipNames{};
};

class CLayerTableWriter {
public:
    static cvnDbTesting::DbLayout Build(const LayerTableContents& contents);
    // Little-endian bytes of a value, as a field of that size holds it.
    static std::string Bytes32(uint32_t value);
    static std::string Bytes16(uint16_t value);
    static std::string BytesDouble(double value);
};

}  // namespace cvnAddressTesting
