// Writes the seed corpus of the name-group fuzzer: brand-names files (first byte 0) and group
// definitions (first byte 1).
#include "CBrandNamesWriter.h"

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
    BrandNamesFile file;
    file.brandCount = 4;
    file.records = {{1, "SHELL", 3}, {2, std::string(42, 'N')}, {4, "TEXACO"}, {9, "BEYOND"}};
    seeds.push_back(std::string(1, '\0') + file.Pack());
    file.version = "0.0";
    file.declaredRecords = 7;
    seeds.push_back(std::string(1, '\0') + file.Pack());
    seeds.push_back("\x01" "12_STREETS 2 1 (1 2) 2 ()");
    seeds.push_back("\x01" "POI 3 4 () 5 () 6 (7 8 9)");
    seeds.push_back("\x01" "3 0 (1 3) 1 (2) 2 ()");
    seeds.push_back("\x01" "2 !WEB! !PHONE!");
    seeds.push_back("\x01" "4 N NORTH SAN D'");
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
