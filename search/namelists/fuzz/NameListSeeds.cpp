// Writes the seed corpus of the name-list fuzzer from the name-list writer: both packings, the
// built-in and a stored UTF-8 alphabet, directory lists and keyed street files, leaves marked
// or not, and a file whose packed bitmap range runs past the bitmap.
#include "CNameListWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cvnNameListTesting;

namespace {

std::string Seed(const std::string& list, const std::string& index)
{
    std::string out(4, '\0');
    const auto size = static_cast<uint32_t>(list.size());
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>(size >> (8 * i) & 0xFF);
    }
    return out + list + index;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> cities{"PARIS", "PARMA", "SAN DIEGO", "SANTA FE", "SAINT-LO", "SEATTLE", "9A"};
    const std::vector<std::string> streets{"ELM", "ELM ST", "EAST", "\xC3\x9C" "BERWEG"};
    std::vector<std::string> seeds;
    for (bool packed : {true, false}) {
        for (int kind : {1, 2}) {
            for (bool leaves : {true, false}) {
                NameListFormat format;
                format.packed = packed;
                format.alphabetKind = kind;
                format.markLeaves = leaves;
                format.flags = 4;
                if (kind != 1) {
                    format.codePage = 65001;
                }
                const auto list = CNameListWriter::BuildList(format, {{1, cities}, {5, {"10115", "20095"}}});
                seeds.push_back(Seed(list.bytes, ""));
                if (kind != 1) {
                    const auto keyed = CNameListWriter::BuildKeyed(format, {{1, streets}, {3, {"MAIN"}}});
                    seeds.push_back(Seed(keyed.bytes, keyed.index));
                }
            }
        }
    }
    // The packed range of the root runs past its eight bitmap bytes.
    NameListFormat format;
    auto damaged = CNameListWriter::BuildList(format, {{1, cities}});
    const uint32_t root = damaged.nodes.at(0).at("");
    damaged.bytes[root + 5] = '\x07';
    damaged.bytes[root + 6] = '\x05';
    seeds.push_back(Seed(damaged.bytes, ""));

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
