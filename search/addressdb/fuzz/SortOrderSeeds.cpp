// Writes the seed corpus of the sort-order fuzzer: 8-bit files of one to five tables (with
// an expansion table, also one whose values expand to no bytes of an empty pool) and UTF-8
// files with each set of tables.
#include "CSortOrderFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> seeds;
    ByteSortOrder order = ByteSortOrder::Builtin();
    order.codePageNumber = 1252;
    for (uint8_t tables = 1; tables <= 4; ++tables) {
        order.tables = tables;
        seeds.push_back(order.Pack());
    }
    ExpansionBlock block = ExpansionBlock::Identity();
    block.pool = "AESSOE";
    block.entries[0xE6] = ExpansionBlock::PoolValue(0, 2);
    block.entries[0xDF] = ExpansionBlock::PoolValue(2, 2);
    block.entries[0x9C] = ExpansionBlock::PoolValue(4, 2);
    block.entries['c'] = ExpansionBlock::KeysValue(block.AddKey("ch", 0x01));
    block.AddKey("ck", ExpansionBlock::PoolValue(0, 1));
    block.ranges = {{'0', '9'}, {0xC0, 0xFF}};
    order.tables = 5;
    order.expansion = block.Pack();
    seeds.push_back(order.Pack());
    ExpansionBlock empty = ExpansionBlock::Identity();
    empty.entries[0xE6] = ExpansionBlock::PoolValue(0, 0);
    empty.entries['c'] = ExpansionBlock::KeysValue(empty.AddKey("ch", ExpansionBlock::PoolValue(0, 0)));
    order.expansion = empty.Pack();
    seeds.push_back(order.Pack());

    Utf8SortOrder utf8;
    utf8.codes = {0, 'A', 'a', 0xE1, 'B', 'b', 0x20AC, 0x01, 0x09};
    utf8.primary = {0, 10, 10, 10, 20, 20, 30, 1, 2};
    utf8.secondary = {0, 10, 11, 12, 20, 21, 30, 1, 2};
    utf8.conversion = {0, 'A', 'A', 'A', 'B', 'B', 0x20AC, 0, 0};
    for (uint16_t flags : {0xF000, 0xC000, 0xE000, 0x9000}) {
        utf8.flags = flags;
        seeds.push_back(utf8.Pack());
    }
    for (int folder = 1; folder < argc; ++folder) {
        std::error_code error;
        std::filesystem::create_directories(argv[folder], error);
        for (size_t i = 0; i < seeds.size(); ++i) {
            const std::string path = std::string(argv[folder]) + "/seed" + std::to_string(i) + ".bin";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
