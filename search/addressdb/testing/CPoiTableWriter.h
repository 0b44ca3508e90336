// Writes a self-described POI table for tests: field records (file 0, type 10000), sub-field
// records (1, 10001), rows (2, 10002), running name texts (3, 10003) and value records (4,
// 10004), with the sets field to sub-fields (20000), field to values (20001) and sub-field to
// values (20002). Records are written in the order given.
#pragma once

#include "CAddressDbWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cvnAddressTesting {

struct PoiValue {
    std::string text{};
    uint8_t flag = 0;
};

struct PoiSubField {
    uint8_t type = 0;
    std::string name{};
    uint32_t displayNameId = 0;
    std::vector<PoiValue> values{};
};

struct PoiField {
    std::string name{};
    uint8_t type = 0;
    uint32_t displayNameId = 0;
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    int64_t rowCount = -1;   // -1: last - first + 1
    std::array<uint32_t, 39> letters{};
    std::vector<PoiValue> common{};
    std::vector<PoiSubField> subFields{};
};

struct PoiRow {
    uint32_t nameId = 0;   // zero-based record numbering
    int32_t value = 0;
    uint16_t value2 = 0;
    uint8_t field = 0;
    uint8_t subField = 0;
};

struct PoiTableContents {
    std::string name = "poi";
    std::vector<PoiField> fields{};
    std::vector<PoiRow> rows{};
    CNameTextWriter texts{};
};

constexpr int32_t kPoiFirstRecordType = 10000;
constexpr int32_t kPoiFirstSet = 20000;

class CPoiTableWriter {
public:
    static cvnDbTesting::DbLayout Build(const PoiTableContents& contents);
    // A text writer's (one-based) id as a row names it.
    static uint32_t RowNameId(uint32_t textId) { return (textId & 0xFF000000u) | ((textId & 0xFFFFFFu) - 1); }
};

}  // namespace cvnAddressTesting
