// Writes the seed corpus of the block fuzzer: blocks of the block writer in each stored form.
#include "CItemBlockWriter.h"
#include "FuzzPhraseTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

using cvnMapTesting::BlockContent;
using cvnMapTesting::BlockItem;
using cvnMapTesting::CItemBlockWriter;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    BlockContent content{5, {2}, {}};
    for (int i = 0; i < 4; ++i) {
        BlockItem item;
        item.head = {i, 300 * i, i + 9, 70000};
        item.payload = std::string(static_cast<size_t>(3 * i + 1), static_cast<char>(0x41 + 8 * i));
        content.items.push_back(item);
    }
    const std::string plain = CItemBlockWriter::Content(content);
    const std::string seeds[] = {
        std::string(1, '\0') + plain,
        std::string(1, '\3') + CItemBlockWriter::Zlib(plain),
        std::string(1, '\1') + CItemBlockWriter::Phrase(cvnFuzzSeeds::PhraseWriter(), plain),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/seed" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
    return 0;
}
