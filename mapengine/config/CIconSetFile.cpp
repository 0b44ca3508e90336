#include "CIconSetFile.h"

#include "CProviderFile.h"
#include "CRefStrStd.h"
#include "EngFileStream.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"
#include "ILegendServices.h"

#include <initializer_list>

namespace {

constexpr int kOriginStart = 0;
constexpr int kOriginEnd = 2;

// The stream, closed when the reader goes.
class OpenStream {
public:
    explicit OpenStream(const char* path) : m_open(EngFileOpen(path, &m_stream) == 1 && EngFileMap(&m_stream) == 1)
    {
        m_length = m_open ? EngFileSeek(&m_stream, kOriginEnd, 0) : -1;
    }
    ~OpenStream() { EngFileClose(&m_stream); }
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;

    // -1 when the file did not open.
    int64_t Length() const { return m_length; }

    // Exactly length bytes at offset, all of them inside the file.
    bool ReadAt(uint64_t offset, uint64_t length, void* buffer)
    {
        if (m_length < 0 || offset > static_cast<uint64_t>(m_length) ||
            length > static_cast<uint64_t>(m_length) - offset) {
            return false;
        }
        return EngFileReadExact(&m_stream, kOriginStart, static_cast<int32_t>(offset), static_cast<int32_t>(length),
                                buffer) == static_cast<int32_t>(length);
    }

private:
    CEngineStream m_stream;
    bool m_open;
    int64_t m_length = -1;
};

// The icon set of an open map: the first of the two names that exists in the map's directory,
// or beside its container when it has no directory.
bool FindMapIconSet(uint32_t map, CRefStrStd* path)
{
    ILegendServices* services = LegendGetServices();
    if (services == nullptr || map >= services->GetOpenMapCount()) {
        return false;
    }
    CRefStrStd directory;
    CRefStrStd container;
    if (!services->GetMapPaths(map, &directory, &container)) {
        return false;
    }
    if (directory.IsEmpty() && CProviderFile::GetDirectory(container.c_str(), &directory) == 0) {
        return false;
    }
    for (const char* name : {CIconSetFile::kFileName, CIconSetFile::kAlternateName}) {
        if (CProviderFile::JoinPath(directory.c_str(), name, path) == 1 && CProviderFile::Exists(path->c_str()) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CLegendIcon::Clear()
{
    EngFree(m_image);
    EngFree(m_mask);
    m_image = nullptr;
    m_mask = nullptr;
    m_byteSize = 0;
    record = {};
}

int32_t CIconSetFile::ReadIcon(CLegendIcon* icon, int32_t index, const char* path, uint32_t map)
{
    if (icon == nullptr) {
        return -1;
    }
    icon->Clear();
    if (index < 0) {
        return -1;
    }
    CRefStrStd found;
    if (path == nullptr || *path == '\0') {
        if (!FindMapIconSet(map, &found)) {
            return -1;
        }
        path = found.c_str();
    }

    OpenStream file(path);
    uint8_t head[kIndexOffset];
    if (!file.ReadAt(0, sizeof head, head) || static_cast<uint32_t>(index) >= EngLe32(head + kHeaderSize)) {
        return -1;
    }
    uint8_t word[4];
    const uint64_t entry = kIndexOffset + uint64_t{kIndexEntrySize} * static_cast<uint32_t>(index);
    uint8_t bytesOf[kRecordSize];
    if (!file.ReadAt(entry + 4, sizeof word, word) || !file.ReadAt(EngLe32(word), sizeof bytesOf, bytesOf)) {
        return -1;
    }
    CLegendIcon::Record& record = icon->record;
    record.value0 = EngLe32(bytesOf);
    record.value1 = EngLe16(bytesOf + 4);
    record.value2 = EngLe16(bytesOf + 6);
    record.imageOffset = EngLe32(bytesOf + 8);
    record.maskOffset = EngLe32(bytesOf + 12);
    record.value3 = EngLe32(bytesOf + 16);
    record.width = static_cast<int16_t>(EngLe16(bytesOf + 20));
    record.height = static_cast<int16_t>(EngLe16(bytesOf + 22));
    record.value4 = bytesOf[24];
    record.bitsPerPixel = bytesOf[25];

    // In 64 bits: 255 x 32767 x 32767 does not fit 32.
    const int64_t bytes = record.width > 0 && record.height > 0
                              ? int64_t{record.bitsPerPixel} * record.height * record.width / 8
                              : 0;
    if (bytes <= 0 || bytes > file.Length()) {
        icon->Clear();
        return -1;
    }
    icon->m_byteSize = static_cast<uint32_t>(bytes);
    icon->m_image = static_cast<uint8_t*>(EngAlloc(static_cast<size_t>(bytes)));
    icon->m_mask = static_cast<uint8_t*>(EngAlloc(static_cast<size_t>(bytes)));
    if (icon->m_image == nullptr || icon->m_mask == nullptr ||
        !file.ReadAt(record.imageOffset, static_cast<uint64_t>(bytes), icon->m_image) ||
        !file.ReadAt(record.maskOffset, static_cast<uint64_t>(bytes), icon->m_mask)) {
        icon->Clear();
        return -1;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(index) | map << 16);
}
