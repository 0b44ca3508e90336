// Writes the seed corpus of the container fuzzer: a few images built by the test writer.
#include "CContainerImageWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::ContainerNameLayout;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const ContainerImage seeds[] = {
        {.files = {{"map.ini", "[MAP]\r\nNAME=x\r\n"}}},
        {.files = {{"MAP", "INI", ContainerNameLayout::Split}, {"README", "", ContainerNameLayout::Split}}},
        {.files = {{"layer0.dat", std::string(300, 'L')}, {"layer0.idx", "0123"}, {"a.b", "ab"}}},
        {.files = {{"ABCDEFGHIJKLMNOP", "sixteen", ContainerNameLayout::Raw}, {"x", "y"}}},
        {.files = {{"dup.txt", "1"}, {"DUP.TXT", "2"}, {"dup.txt", "3"}}},
    };
    int written = 0;
    for (const ContainerImage& seed : seeds) {
        const std::string path = folder + "/seed" + std::to_string(written) + ".img";
        if (!CContainerImageWriter::Write(seed, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    return 0;
}
