// Writes the seed corpus of the additional-fields fuzzer: address streams and field-type
// records as the address-database writer lays them out, with field lists of every kind.
#include "AddFieldsFuzzInput.h"
#include "CAddressDbWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cvnAddressTesting;
using namespace cvnAddFieldsFuzz;

namespace {

std::string Be16(uint32_t value)
{
    return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string Be32(uint32_t value)
{
    return Be16(value >> 16) + Be16(value & 0xFFFF);
}

std::string Seed(const std::vector<std::string>& lists, bool crossBlock)
{
    AddressDbContents contents;
    contents.streams = true;
    const std::pair<const char*, uint16_t> kinds[] = {{"Range", 0xA400}, {"Wide", 0xB800}, {"Zip", 0xC200},
                                                      {"Zip 32", 0xD400}, {"Format", 0xE400}, {"Scheme", 0xF000},
                                                      {"Phone", 0x1400}, {"Lanes", 0x3100}};
    for (const auto& [label, code] : kinds) {
        contents.fieldTypes.emplace_back(contents.streamB.Add(label), code);
    }
    contents.fieldTypes.emplace_back(contents.streamB.Add(std::string("Surface\0Paved\0Gravel", 20)), 0x0002);
    const uint32_t format = contents.streamB.Add("\x02" "A%B\x02%W");
    const uint32_t scheme = contents.streamB.Add(std::string("\xF0", 1) + Be16(0) + Be16(0x8000) + Be16(0) +
                                                     Be16(0xFFFF) + Be16(0x0001) + Be16(0x4000) + Be16(0x8001) +
                                                     Be16(0x2000) + Be16(0xC000 | 8) + Be16(0x8000 | 2),
                                                 false);
    const uint32_t phone = contents.streamB.Add("555-0100");
    if (crossBlock) {
        contents.streamA.PadTo(kBlockBytes - 5);
    }
    for (std::string list : lists) {
        for (const auto& [mark, value] : {std::pair<char, uint32_t>{'F', format}, {'S', scheme}, {'P', phone}}) {
            for (size_t at = list.find(mark); at != std::string::npos; at = list.find(mark)) {
                list.replace(at, 1, Be32(value));
            }
        }
        contents.streamA.Add(list + "\xFF", false);
    }
    const cvnDbTesting::DbLayout layout = CAddressDbWriter::Build(contents);
    std::string types;
    std::string blocksB;
    std::string streamA;
    size_t typeCount = 0;
    size_t blockCount = 0;
    for (size_t row = 0; row < layout.content.rows.size(); ++row) {
        const int type = layout.content.rows[row].type;
        const std::string record = layout.RecordData(row);
        if (type == 6) {
            types += record.substr(0, kFieldTypeBytes);
            ++typeCount;
        } else if (type == 7 && blockCount < kMaxStreamBBlocks) {
            blocksB += record.substr(0, kBlockBytes);
            ++blockCount;
        } else if (type == 8) {
            streamA += record.substr(0, kBlockBytes);
        }
    }
    return std::string(1, static_cast<char>(typeCount)) + types + std::string(1, static_cast<char>(blockCount)) +
           blocksB + streamA;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    // Field indexes: 0 range, 1 wide, 2 zip, 3 zip 32, 4 format, 5 scheme, 6 phone, 7 lanes,
    // 8 surface; F, S and P stand for the positions of the format, the scheme and the phone text.
    const std::string packed = Be32(5u | 10u << 13);
    const std::vector<std::string> seeds = {
        Seed({std::string(1, '\0') + packed + '\x02' + Be16(1) + '\x04' + "F" + '\x05' + "S"}, true),
        Seed({std::string("\x01", 1) + Be32(0x40000006) + Be32(100000) + '\x03' + Be32(2),
              std::string("\x06", 1) + "P" + '\x07' + '\x03' + '\x08' + '\x01'},
             false),
        Seed({std::string(1, '\0') + packed + std::string(1, '\0') + packed + '\x05' + "S" + '\x09'}, false),
    };
    for (int a = 1; a < argc; ++a) {
        std::filesystem::create_directories(argv[a]);
        for (size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream file(std::filesystem::path(argv[a]) / ("seed" + std::to_string(i)), std::ios::binary);
            file << seeds[i];
            if (!file) {
                return 1;
            }
        }
    }
    return 0;
}
