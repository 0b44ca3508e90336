#include "CAuxPairWriter.h"

namespace cvnMapTesting {

namespace {

void Put16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutRun(std::string& out, const std::vector<AuxRangeEntry>& run)
{
    for (const auto& entry : run) {
        Put16(out, entry.position);
    }
    for (const auto& entry : run) {
        out.push_back(static_cast<char>(entry.code));
    }
}

}  // namespace

std::string CAuxPairWriter::KeyTablePart(const std::vector<AuxKeyRecord>& records, const std::vector<uint16_t>& values)
{
    std::string out;
    Put32(out, static_cast<uint32_t>(records.size()));
    for (const auto& record : records) {
        Put32(out, static_cast<uint32_t>(record.key1));
        Put32(out, static_cast<uint32_t>(record.key2));
        Put16(out, record.firstValue);
        Put16(out, record.valueCount);
    }
    Put32(out, static_cast<uint32_t>(values.size()));
    for (uint16_t value : values) {
        Put16(out, value);
    }
    return out;
}

std::string CAuxPairWriter::RangeTablePart(const std::vector<AuxRangeKey>& keys)
{
    std::string out;
    Put16(out, static_cast<uint32_t>(keys.size()));
    for (const auto& key : keys) {
        Put16(out, key.key);
    }
    for (const auto& key : keys) {
        out.push_back(static_cast<char>(key.first.size()));
    }
    for (const auto& key : keys) {
        out.push_back(static_cast<char>(key.second.size()));
    }
    for (const auto& key : keys) {
        PutRun(out, key.first);
        PutRun(out, key.second);
    }
    return out;
}

}  // namespace cvnMapTesting
