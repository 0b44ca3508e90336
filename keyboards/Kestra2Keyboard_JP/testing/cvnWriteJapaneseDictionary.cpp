// Writes the device's kana-kanji dictionary from an SKK dictionary in EUC-JP:
//   cvnWriteJapaneseDictionary <SKK-JISYO> <jdic.mkd>
#include "JapaneseDictionaryWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Blocks of the device's buffer size: the reader holds one at a time.
constexpr uint32_t kBlockBytes = 16384;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <SKK-JISYO> <jdic.mkd>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!cvnJapaneseDictionaryTesting::EucJpToUtf16(bytes, text)) {
        std::fprintf(stderr, "%s: %s is not EUC-JP\n", argv[0], argv[1]);
        return 1;
    }
    const auto records = cvnJapaneseDictionaryTesting::RecordsFromSkk(text);
    if (records.empty()) {
        std::fprintf(stderr, "%s: no records in %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::string file = cvnJapaneseDictionaryTesting::WriteDictionary(records, kBlockBytes);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
