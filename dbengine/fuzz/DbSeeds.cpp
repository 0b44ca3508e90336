// Writes the seed corpus of the database fuzzer: the test databases, plain and compacted,
// with each set of options.
#include "DbFixtures.h"
#include "DbFuzzInput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace cvnDbTesting;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const DbLayout layouts[] = {TownsFixture::Build(false, "t"), TownsFixture::Build(true, "t"),
                                RoadsFixture::Build(false, "r"), RoadsFixture::Build(true, "r")};
    const uint32_t options[] = {0, 0x800 | 0x200000, 0x20000 | 0x8};
    int written = 0;
    for (const DbLayout& layout : layouts) {
        for (uint32_t option : options) {
            const cvnDbFuzz::Input input{option, layout.Files()};
            const std::string path = std::string(argv[1]) + "/seed" + std::to_string(written++) + ".bin";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            const std::string bytes = cvnDbFuzz::Pack(input);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
