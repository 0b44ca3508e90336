// Writes the seed corpus of the layer-fields fuzzer: records with a zip reference, a packed
// house-number range, additional fields and numbers of every type, over zip and name-text
// records as the address-database writer lays them out.
#include "CAddressDbWriter.h"
#include "LayerFieldsFuzzInput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cvnAddressTesting;
using namespace cvnLayerFuzz;

namespace {

struct SeedField {
    char type;
    uint8_t length;
    uint8_t flags;
    std::string bytes;
};

std::string Word(uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
}

std::string Seed(uint8_t flags, const std::vector<SeedField>& fields, uint8_t zipField, uint8_t rangeField,
                 uint8_t addField, uint8_t items, const std::string& typed)
{
    AddressDbContents contents;
    contents.extended = (flags & 1) != 0;
    contents.names.Add("Main St\x02No.%");
    const uint32_t city = contents.names.Add("Portland\x04PDX");
    const uint32_t settlement = contents.names.Add("Lents");
    const uint32_t state = contents.names.Add("Oregon");
    contents.zips = {{97201, city, settlement, state}, {97202, settlement, city, state}};
    const cvnDbTesting::DbLayout layout = CAddressDbWriter::Build(contents);

    std::string out;
    out.push_back(static_cast<char>(flags));
    out.push_back(static_cast<char>(fields.size()));
    for (const SeedField& field : fields) {
        out += {field.type, static_cast<char>(field.length), static_cast<char>(field.flags)};
    }
    out += {static_cast<char>(zipField), static_cast<char>(rangeField), static_cast<char>(addField),
            static_cast<char>(items)};
    out.push_back(static_cast<char>(contents.zips.size()));
    for (size_t row = 0; row < contents.zips.size(); ++row) {
        std::string record = layout.RecordData(row);
        record.resize(kZipRecordBytes, '\0');
        out += record;
    }
    for (const SeedField& field : fields) {
        std::string bytes = field.bytes;
        bytes.resize(field.length, '\0');
        out += bytes;
    }
    out.push_back(static_cast<char>(typed.size()));
    out += typed;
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
    const std::string big(8, '\x7F');   // the largest doubles
    const uint32_t range = 2u << 29 | 10u << 13 | 8u;
    const std::vector<std::string> seeds = {
        Seed(0x17, {{'l', 4, 4, Word(1)}, {'l', 4, 4, Word(range)}, {'c', 12, 0, "Corner shop"}}, 0, 1, 255, 0, "14"),
        Seed(0x1F, {{'l', 4, 4, Word(0x80000002u)}, {'l', 4, 4, Word(range)}, {'l', 4, 4, Word(7)}}, 0, 1, 2, 3, "9"),
        Seed(0x10, {{'i', 4, 0, Word(20)}, {'i', 4, 0, Word(10)}}, 255, 255, 255, 0, "15"),
        Seed(0x00, {{'F', 8, 0, big}, {'f', 4, 0, Word(0x7F7FFFFFu)}, {'s', 2, 4, "\xFF\xFF"}, {'s', 2, 0, "\xFF\xFF"},
                    {'c', 3, 0, "abc"}, {'x', 2, 0, "zz"}},
             255, 255, 255, 0, ""),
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
