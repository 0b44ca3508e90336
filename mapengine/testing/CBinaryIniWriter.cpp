#include "CBinaryIniWriter.h"

#include "CBinaryIniReader.h"
#include "CHostFileWriter.h"

#include <stdexcept>

namespace cvnMapTesting {

namespace {

void AppendLe32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void AppendName(std::string& out, const std::string& name)
{
    if (name.size() >= CBinaryIniReader::kNameSize) {
        throw std::invalid_argument("name longer than 23 characters: " + name);
    }
    std::string field(CBinaryIniReader::kNameSize, '\0');
    field.replace(0, name.size(), name);
    out += field;
}

}  // namespace

void CBinaryIniWriter::Put32(std::string& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

size_t CBinaryIniWriter::SectionRecord(size_t section)
{
    return CBinaryIniReader::kHeaderSize + section * CBinaryIniReader::kSectionRecordSize;
}

size_t CBinaryIniWriter::KeyRecord(const IniContent& content, size_t key)
{
    return SectionRecord(content.sections.size()) + key * CBinaryIniReader::kKeyRecordSize;
}

std::string CBinaryIniWriter::Layout(const IniContent& content)
{
    std::string sections;
    std::string keys;
    std::string values;
    uint32_t keyCount = 0;
    for (const IniSection& section : content.sections) {
        AppendName(sections, section.name);
        AppendLe32(sections, static_cast<uint32_t>(section.keys.size()));
        AppendLe32(sections, keyCount);
        for (const IniKey& key : section.keys) {
            AppendName(keys, key.key);
            AppendLe32(keys, static_cast<uint32_t>(values.size()));
            values += key.value;
            values.push_back('\0');
            ++keyCount;
        }
    }
    std::string out;
    AppendLe32(out, static_cast<uint32_t>(content.sections.size()));
    AppendLe32(out, keyCount);
    AppendLe32(out, 0);
    return out + sections + keys + values;
}

std::string CBinaryIniWriter::Seal(std::string plain)
{
    auto* bytes = reinterpret_cast<uint8_t*>(plain.data());
    if (plain.size() >= CBinaryIniReader::kHeaderSize) {
        Put32(plain, CBinaryIniReader::kChecksumOffset, 0);
        Put32(plain, CBinaryIniReader::kChecksumOffset, CBinaryIniReader::Checksum(bytes, plain.size()));
    }
    CBinaryIniReader::Scramble(bytes, plain.size());
    return plain;
}

bool CBinaryIniWriter::Write(const IniContent& content, const std::string& hostPath)
{
    return CHostFileWriter::Write(Build(content), hostPath);
}

}  // namespace cvnMapTesting
