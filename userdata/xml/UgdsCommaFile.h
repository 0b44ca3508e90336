// Speed-trap comma files: a header line of column names, then one speed trap a line. The
// reader turns every line with both coordinates into a point record; the entry parser re-reads
// the text the store keeps for one speed trap (header, CR LF, its line).
//
// Splitting keeps empty fields in their column, so a missing value never moves the following
// ones into the wrong column. Numbers are read by the store's number reader, whatever the
// process's locale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UGDS;

// The fields of a map point that a speed-trap line gives (the rest of the point is zero); the
// point registration takes them over into its record.
struct UgdsCommaRecord {
    uint32_t lon = 0;  // store units
    uint32_t lat = 0;
    uint32_t id = 0;     // kind bits only for a new point
    uint32_t flags = 0;  // speed-trap attributes in the high half
    uint16_t symbol = 0;
    char16_t name[120] = {};
    uint32_t time = 0;  // GPS seconds
    uint32_t textOffset = 0;
    uint32_t location = 0;  // file number << 20 | line length
    int32_t index = 0;
    char16_t type[120] = {};
};

// The part of a data-file record the reader fills.
struct UgdsCommaFileInfo {
    std::u16string path;
    uint32_t liveEntries = 0;
    uint8_t head[436] = {};
    uint32_t headLength = 0;
};

// Speed-trap attributes of the flags word's high half: ((speed / 5) * 3 + direction type) *
// 360 + direction; each setter writes the whole word, the low half zero.
namespace UgdsSpeedTrap {
constexpr uint32_t kMaxSpeed = 295;
constexpr uint32_t kMaxDirectionType = 2;
constexpr uint32_t kMaxDirection = 359;
uint32_t Speed(uint32_t flags);
uint32_t DirectionType(uint32_t flags);
uint32_t Direction(uint32_t flags);
void SetSpeed(uint32_t& flags, uint32_t speed);
void SetDirectionType(uint32_t& flags, uint32_t type);
void SetDirection(uint32_t& flags, uint32_t direction);
}  // namespace UgdsSpeedTrap

enum CsvColumn : int8_t {
    kCsvIgnore = -1,
    kCsvIndex = 0,
    kCsvX = 1,
    kCsvY = 2,
    kCsvType = 3,
    kCsvSpeed = 4,
    kCsvDirectionType = 5,
    kCsvDirection = 6,
    kCsvName = 7,
    kCsvTime = 8,
};
using CsvColumnMap = std::array<int8_t, 9>;

constexpr size_t kCsvMaxLineBytes = 511;

// The column map of a header line.
CsvColumnMap CSV_ReadHeader(const std::string& header);
// One line by the column map; true when both X and Y gave a number.
bool CSV_ParseRecord(UGDS* engine, const std::string& line, const CsvColumnMap& columns, UgdsCommaRecord& record);
// One stored entry text (header, CR LF, line); true when the line gave both coordinates.
bool CSV_ParseEntry(UGDS* engine, const char* text, size_t length, UgdsCommaRecord& record);
// The file at the record's path into the list; false only when it cannot be opened.
bool CSV_ReadFile(UGDS* engine, int fileNumber, UgdsCommaFileInfo& file, std::vector<UgdsCommaRecord>& records);
