// Writes the seed corpus of the address-fields fuzzer: zip and name-text records as the
// address-database writer lays them out, with number formats, typed numbers and field lists.
#include "AddressFieldsFuzzInput.h"
#include "CAddressDbWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cvnAddressTesting;
using namespace cvnAddressFuzz;

namespace {

std::string Field(uint16_t typeCode, uint32_t word0, uint32_t word1 = 0)
{
    std::string out;
    out.push_back(static_cast<char>(typeCode >> 8));
    out.push_back(static_cast<char>(typeCode));
    for (uint32_t word : {word0, word1}) {
        // Two 16-bit units, high first, each low byte first.
        for (uint32_t unit : {word >> 16, word & 0xFFFF}) {
            out.push_back(static_cast<char>(unit));
            out.push_back(static_cast<char>(unit >> 8));
        }
    }
    return out;
}

std::string Seed(bool extended, const std::string& format, const std::string& typed, const std::string& fields)
{
    AddressDbContents contents;
    contents.extended = extended;
    const uint32_t city = contents.names.Add("Portland\x04PDX\x04Stumptown");
    const uint32_t settlement = contents.names.Add("Lents");
    contents.names.PadTo(kNameTextBytes - 6);
    const uint32_t state = contents.names.Add("Oregon, across records");
    const uint32_t textZip = contents.names.Add("SW1A 1AA");
    contents.zips = {{97201, city, settlement, state}, {CAddressDbWriter::TextZip(textZip), state, city, state},
                 {7, settlement, settlement, city}};
    const cvnDbTesting::DbLayout layout = CAddressDbWriter::Build(contents);

    std::string out;
    out.push_back(static_cast<char>(extended ? 0x09 : 0x02));
    out.push_back(static_cast<char>(contents.zips.size()));
    for (size_t row = 0; row < contents.zips.size(); ++row) {
        std::string record = layout.RecordData(row);
        record.resize(kZipRecordBytes, '\0');
        out += record;
    }
    for (const std::string* part : {&format, &typed, &fields}) {
        out.push_back(static_cast<char>(part->size()));
        out += *part;
    }
    for (size_t row = contents.zips.size(); row < layout.content.rows.size(); ++row) {
        out += layout.RecordData(row);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    const uint32_t packed = 5u | 10u << 13;   // 10..15, even first side
    const std::vector<std::string> seeds = {
        Seed(true, "Name\x02" "A%B\x02%W", "a12b", Field(0xA100, packed) + Field(0xC100, 1u << 16)),
        Seed(false, "\x02P%M%\x02\x22-", "p12-03m", Field(0xB400, 3u << 30 | 100u, 1000u) + Field(0xE100, 0x25000000u)),
        Seed(true, "\x02#%X", "bx", Field(0xA000, packed) + Field(0xF000, 0x01020304u, 0x05060708u)),
        Seed(true, "", "  7 ", Field(0xA000, packed) + Field(0xA000, packed | 2u << 29) + Field(0xD000, 2u)),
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
