// Writes the seed corpora of the XML fuzzers: GPX, LOC and KML texts for the driver, and KMZ
// archives of them (stored and deflated, with a junk entry and an image; the document at the
// root or only in folders) for the KMZ reader.
#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kTexts = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\"><wpt lat=\"48.1\" lon=\"11.5\"><name>A&amp;B"
    "</name><time>2024-05-01T10:20:30Z</time><extensions><groundspeak:cache archived=\"True\"><groundspeak:name>"
    "Cache</groundspeak:name><groundspeak:difficulty>2.5</groundspeak:difficulty></groundspeak:cache>"
    "</extensions></wpt><!--cvnDel<wpt/>--></gpx>",
    "<gpx version=\"1.0\"><trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>3</ele></trkpt></trkseg>"
    "<extensions><cvn:extensions><cvn:visibility>1</cvn:visibility></cvn:extensions></extensions></trk>"
    "<rte><rtept lat=\"1\" lon=\"2\"><type>POI</type></rtept></rte></gpx>",
    "<?xml version=\"1.0\"?><loc><waypoint><name id=\"GC1\">N</name><coord lat=\"1\" lon=\"2\"/>"
    "<link text=\"x\">http://a</link></waypoint></loc>",
    "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY e \"ee\">]><kml><Document><name>&e;</name></Document></kml>",
    std::string("\xFF\xFE<\0g\0p\0x\0/\0>\0", 14),
};

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Archive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries, int method)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                         method ? 6 : 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <driver corpus> <kmz corpus>\n", argv[0]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::filesystem::create_directories(argv[2], error);
    int written = 0;
    for (const std::string& text : kTexts) {
        if (!Write(std::string(argv[1]) + "/seed" + std::to_string(written) + ".xml", text))
            return 1;
        for (int method : {0, 8}) {
            const std::string path = std::string(argv[2]) + "/seed" + std::to_string(written) + "_" +
                                     std::to_string(method) + ".kmz";
            if (!Archive(path, {{"__MACOSX/._doc.kml", "junk"}, {"icon.png", "png"}, {"doc.kml", text}}, method))
                return 1;
        }
        const std::string folders = std::string(argv[2]) + "/seed" + std::to_string(written) + "_files.kmz";
        if (!Archive(folders,
                     {{"__MACOSX/files/._doc.kml", "junk"}, {"deep/er/doc.kml", "junk"}, {"files/icon.png", "png"},
                      {"files/doc.kml", text}},
                     8))
            return 1;
        ++written;
    }
    return 0;
}
