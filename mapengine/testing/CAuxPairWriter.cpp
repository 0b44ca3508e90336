#include "CAuxPairWriter.h"

#include "CItemBlockWriter.h"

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

std::string CAuxPairWriter::TrafficHistoryPart(const std::vector<AuxTrafficKey>& keys,
                                               const std::array<std::string, 3>& blocks, bool compressed,
                                               std::array<bool, 3> deflate)
{
    std::string out;
    Put16(out, static_cast<uint32_t>(keys.size()));
    for (const auto& key : keys) {
        Put16(out, key.key);
    }
    for (const auto& key : keys) {
        out.push_back(static_cast<char>(key.flags));
    }
    if (!compressed) {
        return out + blocks[0] + blocks[1] + blocks[2];
    }
    std::array<std::string, 3> stored;
    for (size_t b = 0; b < stored.size(); ++b) {
        stored[b] = deflate[b] ? CItemBlockWriter::Zlib(blocks[b]) : blocks[b];
        Put16(out, static_cast<uint32_t>(stored[b].size()));
    }
    return out + stored[0] + stored[1] + stored[2];
}

IniContent CAuxPairWriter::TrafficRules(const std::vector<IniKey>& rules, const std::vector<IniSection>& maps)
{
    IniContent content;
    if (!rules.empty()) {
        content.sections.push_back({"HIST_TRAFF_COMPRESS_RULE", rules});
    }
    content.sections.insert(content.sections.end(), maps.begin(), maps.end());
    return content;
}

}  // namespace cvnMapTesting
