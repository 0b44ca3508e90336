#include "UgdsCommaFile.h"

#include "UGDS.h"
#include "UgdsNumber.h"
#include "UgdsTrace.h"
#include "cvnCTextBuffer.h"
#include "cvnGpsTime.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace UgdsSpeedTrap {
namespace {

uint32_t High(uint32_t flags)
{
    return flags >> 16;
}

void Pack(uint32_t& flags, uint32_t speed, uint32_t type, uint32_t direction)
{
    flags = (((speed / 5) * 3 + type) * 360 + direction) << 16;
}

}  // namespace

uint32_t Speed(uint32_t flags)
{
    return High(flags) / 360 / 3 * 5;
}
uint32_t DirectionType(uint32_t flags)
{
    return High(flags) / 360 % 3;
}
uint32_t Direction(uint32_t flags)
{
    return High(flags) % 360;
}
void SetSpeed(uint32_t& flags, uint32_t speed)
{
    Pack(flags, std::min(speed, kMaxSpeed), DirectionType(flags), Direction(flags));
}
// The direction stays as it was: a speed trap without a direction keeps direction 0.
void SetDirectionType(uint32_t& flags, uint32_t type)
{
    Pack(flags, Speed(flags), std::min(type, kMaxDirectionType), Direction(flags));
}
void SetDirection(uint32_t& flags, uint32_t direction)
{
    Pack(flags, Speed(flags), DirectionType(flags), std::min(direction, kMaxDirection));
}

}  // namespace UgdsSpeedTrap

namespace {

constexpr size_t kTextUnits = 119;
constexpr uint32_t kSpeedTrapKindBit = 3;  // bit index of the speed-trap kind
constexpr uint32_t kLengthMask = 0xFFFFF;
constexpr uint32_t kSpeedTrapSymbolKind = 8;

// Every field between commas, empty ones included; at most nine are looked at.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (fields.size() < 9) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

void CopyUnits(char16_t* out, const char16_t* text)
{
    size_t i = 0;
    for (; text && text[i] && i < kTextUnits; ++i)
        out[i] = text[i];
    out[i] = 0;
    out[kTextUnits] = 0;
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, from.size()) == from) {
            out += to;
            i += from.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

}  // namespace

CsvColumnMap CSV_ReadHeader(const std::string& header)
{
    static constexpr std::string_view kNames[] = {"IDX",     "X",         "Y",    "TYPE", "SPEED",
                                                  "DIRTYPE", "DIRECTION", "NAME", "TIME"};
    CsvColumnMap columns;
    columns.fill(kCsvIgnore);
    const std::vector<std::string_view> fields = Fields(header);
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t kind = 0; kind < std::size(kNames); ++kind)
            if (fields[i] == kNames[kind])
                columns[i] = static_cast<int8_t>(kind);
    return columns;
}

bool CSV_ParseRecord(UGDS* engine, const std::string& line, const CsvColumnMap& columns, UgdsCommaRecord& record)
{
    bool seenX = false;
    bool seenY = false;
    bool seenType = false;
    bool seenDirection = false;
    const std::vector<std::string_view> fields = Fields(line);
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        switch (columns[i]) {
        case kCsvIndex:
            record.index = static_cast<int32_t>(std::clamp<int64_t>(UgdsNumber::ReadInteger(field), INT32_MIN, INT32_MAX));
            break;
        case kCsvX:
        case kCsvY: {
            const std::optional<double> value = UgdsNumber::ReadDecimal(field);
            if (!value)
                break;
            UgdsStorePoint_t point;
            if (columns[i] == kCsvX) {
                record.lon = UgdsApi::LonToStoreUnits(point, *value);
                seenX = true;
            } else {
                record.lat = UgdsApi::LatToStoreUnits(point, *value);
                seenY = true;
            }
            break;
        }
        case kCsvType: {
            size_t n = 0;
            for (; n < field.size() && n < kTextUnits; ++n)
                record.type[n] = static_cast<unsigned char>(field[n]);
            record.type[n] = 0;
            if (engine && engine->Params().symbolLookup)
                engine->Params().symbolLookup(engine->Params().user, kSpeedTrapSymbolKind, record.type, &record.symbol);
            break;
        }
        case kCsvSpeed:
            UgdsSpeedTrap::SetSpeed(record.flags, static_cast<uint16_t>(UgdsNumber::ReadInteger(field)));
            break;
        case kCsvDirectionType:
            UgdsSpeedTrap::SetDirectionType(record.flags, static_cast<uint8_t>(UgdsNumber::ReadInteger(field)));
            seenType = true;
            break;
        case kCsvDirection:
            UgdsSpeedTrap::SetDirection(record.flags, static_cast<uint16_t>(UgdsNumber::ReadInteger(field)));
            seenDirection = true;
            break;
        case kCsvName: {
            cvnCTextBuffer buffer;
            CopyUnits(record.name, buffer.FromUtf8(Replaced(field, "&comma;", ",").c_str()));
            break;
        }
        case kCsvTime: {
            cvnCTextBuffer buffer;
            record.time = cvnParseTimeToGpsSeconds(buffer.FromUtf8(std::string(field).c_str()), false);
            break;
        }
        default:
            break;
        }
    }
    if (!seenType || !seenDirection || UgdsSpeedTrap::Direction(record.flags) == 0)
        UgdsSpeedTrap::SetDirectionType(record.flags, 0);
    return seenX && seenY;
}

bool CSV_ParseEntry(UGDS* engine, const char* text, size_t length, UgdsCommaRecord& record)
{
    if (!text)
        return false;
    const std::string_view entry(text, length);
    const size_t end = entry.find("\r\n");
    if (end == std::string_view::npos)
        return false;
    const std::string header(entry.substr(0, end));
    const std::string line(entry.substr(end + 2));
    record.id = (record.id & ~0xFu) | kSpeedTrapKindBit;
    if (!CSV_ParseRecord(engine, line, CSV_ReadHeader(header), record))
        return false;
    record.textOffset = static_cast<uint32_t>(end + 2);
    record.location = (record.location & ~kLengthMask) | (static_cast<uint32_t>(line.size()) & kLengthMask);
    return true;
}

namespace {

// The next line without its line end; false at the end of the file. A line longer than the
// limit is read to its end and reported as too long.
bool NextLine(FILE* file, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n')
            break;
        if (line.size() < kCsvMaxLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (c == EOF && line.empty() && !tooLong)
        return false;
    const size_t cut = line.find_first_of("\r\n");
    if (cut != std::string::npos)
        line.resize(cut);
    return true;
}

}  // namespace

bool CSV_ReadFile(UGDS* engine, int fileNumber, UgdsCommaFileInfo& file, std::vector<UgdsCommaRecord>& records)
{
    file.liveEntries = 0;
    FILE* stream = cvnOS_OpenStream(file.path.c_str(), u"r");
    if (!stream)
        return false;
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(stream, std::fclose);
    unsigned char mark[3] = {};
    if (std::fread(mark, 1, 2, stream) == 2 && mark[0] == 0xEF && mark[1] == 0xBB)
        (void)std::fread(mark + 2, 1, 1, stream);
    else
        std::fseek(stream, 0, SEEK_SET);

    std::string header;
    bool tooLong = false;
    if (!NextLine(stream, header, tooLong))
        return true;
    // The head copy is written back at the top of the file: a header it cannot hold whole is
    // refused rather than cut.
    if (tooLong || header.size() > sizeof file.head) {
        UGDS_Trace("CSV_ReadFile: header longer than %zu bytes.", sizeof file.head);
        file.headLength = 0;
        return true;
    }
    std::memset(file.head, 0, sizeof file.head);
    std::memcpy(file.head, header.data(), header.size());
    file.headLength = static_cast<uint32_t>(header.size());
    const CsvColumnMap columns = CSV_ReadHeader(header);

    std::string line;
    for (;;) {
        const long start = std::ftell(stream);
        if (!NextLine(stream, line, tooLong))
            break;
        if (tooLong)
            continue;
        UgdsCommaRecord record;
        record.id = kSpeedTrapKindBit;
        record.textOffset = static_cast<uint32_t>(start);
        record.location = (static_cast<uint32_t>(fileNumber) << 20) + static_cast<uint32_t>(line.size());
        if (!CSV_ParseRecord(engine, line, columns, record))
            continue;
        ++file.liveEntries;
        records.push_back(record);
    }
    return true;
}
