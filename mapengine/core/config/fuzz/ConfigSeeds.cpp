// Writes the seed corpora of the configuration and raster fuzzers: ".dat" images in the form
// the ".dat" fuzzer reads (a form byte, then the descrambled image), text files and ".tlm"
// raster images.
#include "CBinaryIniWriter.h"
#include "CIniTextWriter.h"
#include "CRasterImageWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

using cvnMapTesting::CBinaryIniWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CRasterImageWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::RasterImage;

namespace {

bool Save(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <dat corpus folder> <text corpus folder> <raster corpus folder>\n", argv[0]);
        return 2;
    }
    const IniContent seeds[] = {
        {{{"MAP", {{"NAME", "x"}, {"LAYERS", "12"}}}}},
        {{{"PACK_LAYS", {{"UNPACK_TBL", "a.tbl"}, {"0", "b.tbl 2 1 3"}, {"1", ""}}}, {"EMPTY", {}}}},
        {{{"A", {{"k", "1"}}}, {"a", {{"K", "2"}, {"k", "3"}}}, {"LAUNCHER_DATA", {{"LAY", "lay.dta"}}}}},
    };
    int written = 0;
    for (const IniContent& seed : seeds) {
        const std::string n = std::to_string(written++);
        if (!Save(std::string(argv[1]) + "/seed" + n + ".bin", std::string(1, '\0') + CBinaryIniWriter::Layout(seed)) ||
            !Save(std::string(argv[2]) + "/seed" + n + ".ini", CIniTextWriter::Build(seed))) {
            std::fprintf(stderr, "cannot write seed %s\n", n.c_str());
            return 1;
        }
    }
    const std::string text = "; comment\r\n  [ Spaced ]  tail\r\n key = value ; kept \r\n[x]\r\n=\r\n";
    if (!Save(std::string(argv[2]) + "/seed_edges.ini", text)) {
        return 1;
    }

    // Raster images: a sparse corner, a grid with gaps below the origin and an empty tile, no
    // tiles at all.
    RasterImage corner;
    corner.minX = -180.0;
    corner.maxX = -179.0;
    corner.minY = -90.0;
    corner.maxY = -89.0;
    corner.tiles = {{0, 0, "tile 0 0"}, {1, 1, "tile 1 1"}};
    RasterImage grid;
    grid.pixelsX = 128;
    grid.tileWidth = 0.25;
    grid.minX = -1.0;
    grid.maxX = 1.0;
    grid.minY = -0.5;
    grid.maxY = 0.5;
    grid.tiles = {{-2, -1, std::string(300, 'a')}, {0, -1, ""}, {1, -1, "b"}, {-1, 0, "c"}, {1, 1, "dd"}};
    const RasterImage images[] = {corner, grid, RasterImage{}};
    written = 0;
    for (const RasterImage& image : images) {
        const std::string n = std::to_string(written++);
        if (!Save(std::string(argv[3]) + "/seed" + n + ".tlm", CRasterImageWriter::Build(image))) {
            std::fprintf(stderr, "cannot write raster seed %s\n", n.c_str());
            return 1;
        }
    }
    return 0;
}
