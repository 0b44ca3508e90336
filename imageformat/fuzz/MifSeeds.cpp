// Writes the seed corpora of the MIF fuzzers: files of the test writer, sound and damaged, for
// the reader; pixel rows and streams for the coder.
#include "CMifTestWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

using cvnMifTesting::CMifTestWriter;
using cvnMifTesting::kArgb8565;
using cvnMifTesting::kRgb16;
using cvnMifTesting::MifFileImage;
using cvnMifTesting::MifItem;

namespace {

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file seeds folder> <codec seeds folder>\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < 3; ++i) {
        std::error_code error;
        std::filesystem::create_directories(argv[i], error);
    }
    std::vector<std::string> files;
    std::vector<std::string> plain;
    for (const uint8_t code : {kRgb16, kArgb8565}) {
        for (const uint32_t width : {1u, 7u, 38u}) {
            const uint32_t height = width == 38 ? 38 : 3;
            const std::string rows = CMifTestWriter::PixelRows(code, width, height, width + code);
            files.push_back(CMifTestWriter::Raw(code, width, height, rows).Build());
            files.push_back(CMifTestWriter::Compressed(code, width, height, rows).Build());
            plain.push_back(rows);
        }
    }
    MifFileImage file = CMifTestWriter::Compressed(kRgb16, 9, 2, CMifTestWriter::PixelRows(kRgb16, 9, 2, 1));
    file.payload.pop_back();
    files.push_back(file.Build());
    files.push_back(CMifTestWriter::WithItems(file, {MifItem::Literal(1), MifItem::Copy(0, 16)}).Build());
    plain.push_back(std::string(300, 'A'));
    plain.push_back(CMifTestWriter::PackItems(std::vector<MifItem>(40, MifItem::Copy(1, 16))));

    int written = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        written += Write(std::string(argv[1]) + "/seed" + std::to_string(i) + ".mif", files[i]) ? 1 : 0;
    }
    for (size_t i = 0; i < plain.size(); ++i) {
        written += Write(std::string(argv[2]) + "/seed" + std::to_string(i) + ".bin", plain[i]) ? 1 : 0;
    }
    if (written != static_cast<int>(files.size() + plain.size())) {
        std::fprintf(stderr, "cannot write the seeds\n");
        return 1;
    }
    return 0;
}
