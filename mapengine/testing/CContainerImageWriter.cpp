#include "CContainerImageWriter.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace cvnMapTesting {

namespace {

constexpr size_t kNameBytes = 16;
constexpr size_t kBaseBytes = 8;
constexpr size_t kExtensionOffset = 9;

void PutLe32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

std::string NameBytes(const ContainerFile& file)
{
    std::string bytes(kNameBytes, '\0');
    if (file.layout == ContainerNameLayout::Split) {
        const size_t dot = file.name.rfind('.');
        const std::string base = file.name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? "" : file.name.substr(dot + 1);
        if (base.size() > kBaseBytes || extension.size() > kNameBytes - kExtensionOffset) {
            throw std::invalid_argument("container name does not fit the 8 + extension layout: " + file.name);
        }
        bytes.replace(0, base.size(), base);
        bytes.replace(kExtensionOffset, extension.size(), extension);
        return bytes;
    }
    if (file.name.size() > kNameBytes) {
        throw std::invalid_argument("container name longer than 16 bytes: " + file.name);
    }
    bytes.replace(0, file.name.size(), file.name);
    return bytes;
}

}  // namespace

uint16_t CContainerImageWriter::CheckSum(std::string_view bytes)
{
    uint16_t sum = 0;
    for (unsigned char c : bytes) {
        sum = static_cast<uint16_t>(sum + c);
    }
    return sum;
}

uint32_t CContainerImageWriter::ContentOffset(const ContainerImage& image, size_t i)
{
    uint64_t offset = kTableOffset + static_cast<uint64_t>(image.files.size()) * kRecordSize;
    for (size_t before = 0; before < i && before < image.files.size(); ++before) {
        offset += image.files[before].content.size();
    }
    return static_cast<uint32_t>(offset);
}

std::string CContainerImageWriter::Build(const ContainerImage& image)
{
    std::string out;
    PutLe32(out, image.count.value_or(static_cast<uint32_t>(image.files.size())));
    PutLe32(out, image.reserved);
    for (size_t i = 0; i < image.files.size(); ++i) {
        const ContainerFile& file = image.files[i];
        out += NameBytes(file);
        PutLe32(out, file.start.value_or(ContentOffset(image, i)));
        PutLe32(out, file.size.value_or(static_cast<uint32_t>(file.content.size())));
    }
    for (const ContainerFile& file : image.files) {
        out += file.content;
    }
    const uint16_t sum = CheckSum(out);
    out.push_back(static_cast<char>(sum & 0xFF));
    out.push_back(static_cast<char>(sum >> 8));
    return out;
}

bool CContainerImageWriter::Write(const ContainerImage& image, const std::string& hostPath)
{
    const std::string bytes = Build(image);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ignored);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace cvnMapTesting
