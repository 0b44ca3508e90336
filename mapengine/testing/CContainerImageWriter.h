// Builds container images for tests from a description: the count, a word that the reader
// does not use, the table of 24-byte records (16-byte name, start, size), the contents one
// after the other behind the table, and the 16-bit check sum in the last two bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvnMapTesting {

// How a name fills the 16 name bytes of its record (NUL-padded):
//  Dotted  as given ("map.ini");
//  Split   base name (at most 8 characters) in bytes 0-7, extension from byte 9 ("map.ini"
//          gives "map" and "ini"; a name without "." has no extension);
//  Raw     the bytes as given, up to 16.
enum class ContainerNameLayout { Dotted, Split, Raw };

struct ContainerFile {
    std::string name;
    std::string content;
    ContainerNameLayout layout = ContainerNameLayout::Dotted;
    // Written in place of the real start and size, for damaged images.
    std::optional<uint32_t> start = std::nullopt;
    std::optional<uint32_t> size = std::nullopt;
};

struct ContainerImage {
    std::vector<ContainerFile> files;
    std::optional<uint32_t> count = std::nullopt;   // written in place of the number of files
    uint32_t reserved = 0;           // the word at offset 4
};

class CContainerImageWriter {
public:
    static constexpr uint32_t kTableOffset = 8;
    static constexpr uint32_t kRecordSize = 24;

    // Throws std::invalid_argument for a name that does not fit its layout.
    static std::string Build(const ContainerImage& image);
    // Writes the image to a host path, creating its folders; false when that fails.
    static bool Write(const ContainerImage& image, const std::string& hostPath);
    // The check sum of the images written here: the 16-bit sum of every byte before it.
    static uint16_t CheckSum(std::string_view bytes);
    // Where the contents of file i start in an image built from the description.
    static uint32_t ContentOffset(const ContainerImage& image, size_t i);
};

}  // namespace cvnMapTesting
