// libFuzzer target of the ".dat" reader. The first byte chooses the form of the rest: even,
// a descrambled image that is sealed (checksum and scramble) before it is read, so that the
// fuzzer reaches the checks behind the checksum; odd, the file's bytes as they are. Every
// section and key the image names is then looked up, in order and by GetNextString.
#include "CBinaryIniReader.h"
#include "CBinaryIniWriter.h"
#include "FuzzContainer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxNames = 64;
constexpr uint32_t kBufferSize = 16;

uint32_t Le32(const std::string& bytes, size_t offset)
{
    if (offset + 4 > bytes.size()) {
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

// The NUL-terminated name in the 24 bytes at offset, cut where the input ends.
std::string NameAt(const std::string& bytes, size_t offset)
{
    if (offset >= bytes.size()) {
        return {};
    }
    const char* name = bytes.data() + offset;
    const size_t room = std::min(bytes.size() - offset, CBinaryIniReader::kNameSize);
    const void* end = std::memchr(name, '\0', room);
    return std::string(name, end != nullptr ? static_cast<const char*>(end) - name : room);
}

void Lookup(CBinaryIniReader& reader, const std::string& section, const std::string& key)
{
    char buffer[kBufferSize];
    const int copied = reader.GetString(section.c_str(), key.c_str(), "default", buffer, sizeof buffer);
    cvnConfigFuzz::Check(copied >= 0 && static_cast<uint32_t>(copied) < kBufferSize && buffer[copied] == '\0');
    const int next = reader.GetNextString(section.c_str(), key.c_str(), "", buffer, sizeof buffer);
    cvnConfigFuzz::Check(next >= 0 && static_cast<uint32_t>(next) < kBufferSize && buffer[next] == '\0');
    reader.GetInt(section.c_str(), key.c_str(), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cvnConfigFuzz::SetUpOnce();
    if (size == 0) {
        return 0;
    }
    const std::string plain(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool raw = (data[0] & 1) != 0;
    cvnConfigFuzz::MountedFile file("fuzz.dat", raw ? plain : cvnMapTesting::CBinaryIniWriter::Seal(plain));

    CBinaryIniReader reader;
    if (!reader.Load(file.Path())) {
        return 0;
    }
    // Names as the image gives them, read here with the fuzzer's own bounds.
    const size_t sections = std::min<size_t>(Le32(plain, 0), kMaxNames);
    const size_t keyRecords = CBinaryIniReader::kHeaderSize + Le32(plain, 0) * CBinaryIniReader::kSectionRecordSize;
    for (size_t s = 0; s < sections; ++s) {
        const size_t record = CBinaryIniReader::kHeaderSize + s * CBinaryIniReader::kSectionRecordSize;
        const std::string section = NameAt(plain, record);
        const uint32_t count = Le32(plain, record + 24);
        const uint32_t first = Le32(plain, record + 28);
        Lookup(reader, section, "absent key");
        for (uint32_t k = 0; k < count && k < kMaxNames; ++k) {
            Lookup(reader, section, NameAt(plain, keyRecords + (static_cast<size_t>(first) + k) * CBinaryIniReader::kKeyRecordSize));
        }
    }
    Lookup(reader, "absent section", "key");
    return 0;
}
