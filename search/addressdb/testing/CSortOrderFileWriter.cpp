#include "CSortOrderFileWriter.h"

#include "DbBuiltinTables.h"

#include <cstring>

namespace cvnAddressTesting {

namespace {

void Put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

ExpansionBlock ExpansionBlock::Identity()
{
    ExpansionBlock block;
    for (int b = 0; b < 256; ++b) {
        block.entries[b] = static_cast<uint16_t>(b);
    }
    return block;
}

uint16_t ExpansionBlock::AddKey(const std::string& bytes, uint16_t value)
{
    const auto offset = static_cast<uint16_t>(keys.size());
    keys.push_back(static_cast<char>(bytes.size() & 7));
    keys += bytes;
    Put16(keys, value);
    return offset;
}

std::string ExpansionBlock::Pack() const
{
    std::string out;
    out.push_back(0);
    out.push_back(0);
    Put16(out, poolLength.value_or(static_cast<uint16_t>(pool.size())));
    Put16(out, keyLength.value_or(static_cast<uint16_t>(keys.size())));
    out.push_back(static_cast<char>(ranges.size()));
    out.push_back(0);
    for (uint16_t entry : entries) {
        Put16(out, entry);
    }
    out += pool;
    out += keys;
    for (const auto& [low, high] : ranges) {
        out.push_back(static_cast<char>(low));
        out.push_back(static_cast<char>(high));
    }
    return out;
}

ByteSortOrder ByteSortOrder::Builtin()
{
    ByteSortOrder order;
    std::memcpy(order.primary.data(), DbBuiltinPrimary()->ByteWeights(), 256);
    std::memcpy(order.secondary.data(), DbBuiltinSecondary()->ByteWeights(), 256);
    std::memcpy(order.conversion.data(), DbBuiltinConversion()->ByteWeights(), 256);
    std::memcpy(order.codePage.data(), DbBuiltinCodePage(), 512);
    return order;
}

std::string ByteSortOrder::Pack() const
{
    std::string out(1, static_cast<char>(tables));
    const std::array<uint8_t, 256>* byteTables[] = {&primary, &secondary, &conversion};
    for (int t = 0; t < 3 && t < tables; ++t) {
        out.append(reinterpret_cast<const char*>(byteTables[t]->data()), 256);
    }
    if (tables >= 4) {
        for (uint16_t v : codePage) {
            Put16(out, v);
        }
    }
    if (codePageNumber) {
        Put32(out, static_cast<uint32_t>(*codePageNumber));
    }
    out += expansion;
    return out;
}

std::string Utf8SortOrder::Pack() const
{
    std::string out;
    out.push_back(static_cast<char>(marker));
    out.push_back(static_cast<char>(version));
    Put16(out, flags);
    Put32(out, declaredCount.value_or(static_cast<uint32_t>(codes.size())));
    for (uint16_t c : codes) {
        Put16(out, c);
    }
    const std::pair<uint16_t, const std::vector<uint16_t>*> tables[] = {
        {0x4000, &primary}, {0x2000, &secondary}, {0x1000, &conversion}};
    for (const auto& [flag, values] : tables) {
        if ((flags & flag) != 0) {
            for (uint16_t v : *values) {
                Put16(out, v);
            }
        }
    }
    return out;
}

}  // namespace cvnAddressTesting
