#include "CItemBlock.h"

#include "CBlockInflate.h"
#include "CBlockPool.h"
#include "CInflateMemory.h"
#include "CUnpackTable.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngLocks.h"
#include "EngMemory.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

constexpr uint32_t Align4(uint32_t n)
{
    return (n + 3u) & ~3u;
}

// Field bytes of a head value's 2-bit code: 0 four, 1 two, 2 one, 3 none.
constexpr uint32_t kFieldBytes[4] = {4, 2, 1, 0};

bool Fail(int code)
{
    EngReportError(code);
    return false;
}

// Releases the temporary read buffer however the read ends.
struct ReadBuffer {
    uint8_t* bytes = nullptr;
    ~ReadBuffer() { CBlockPool::Free(bytes); }
};

// The absent numbers are marked in the entries before the walk, so the walk costs N + A steps
// whatever the list holds; the marker is never a record.
uint8_t g_absentMark;

}  // namespace

CBlockItemIndex* CBlockItemIndex::Create(uint16_t count)
{
    void* record = EngPoolAlloc(sizeof(CBlockItemIndex), 1);
    if (record == nullptr) {
        return nullptr;
    }
    auto* index = new (record) CBlockItemIndex();
    index->count = count;
    index->capacity = static_cast<uint32_t>(count) + 1;
    index->entries = static_cast<uint8_t**>(EngPoolAlloc(sizeof(uint8_t*) * (count > 0 ? count : 1), 0));
    if (index->entries == nullptr) {
        Free(index);
        return nullptr;
    }
    index->failed = 0;
    return index;
}

void CBlockItemIndex::Free(CBlockItemIndex* index)
{
    if (index != nullptr) {
        EngPoolFree(index->entries);
        index->~CBlockItemIndex();
        EngPoolFree(index);
    }
}

uint32_t CItemBlock::PackedHeadLength(uint8_t flag)
{
    return 1 + kFieldBytes[flag & 3] + kFieldBytes[flag >> 2 & 3] + kFieldBytes[flag >> 4 & 3] +
           kFieldBytes[flag >> 6 & 3];
}

uint16_t CItemBlock::UnpackPackedHead(const uint8_t* source, uint32_t available, int32_t head[4])
{
    if (source == nullptr || available == 0) {
        return 0;
    }
    const uint8_t flag = source[0];
    const uint32_t used = PackedHeadLength(flag);
    if (used > available) {
        return 0;
    }
    const uint8_t* p = source + 1;
    for (int i = 0; i < 4; ++i) {
        const int code = flag >> (2 * i) & 3;
        uint32_t value = 0;
        switch (code) {
        case 0:
            value = U32(p);
            break;
        case 1:
            value = U16(p);
            break;
        case 2:
            value = *p;
            break;
        default:
            break;
        }
        p += kFieldBytes[code];
        // h2 and h3 are relative to h0 and h1 unless stored whole.
        if (i >= 2 && code != 0) {
            value += static_cast<uint32_t>(head[i - 2]);
        }
        head[i] = static_cast<int32_t>(value);
    }
    return static_cast<uint16_t>(used);
}

uint64_t CItemBlock::OutputLength(uint32_t contentLength, uint16_t itemCount, uint16_t absentCount)
{
    const uint64_t present = itemCount > absentCount ? static_cast<uint64_t>(itemCount - absentCount) : 0;
    const uint64_t length = static_cast<uint64_t>(contentLength) + kItemGrowth * present + 16;
    return (length + 1) & ~uint64_t(1);
}

int32_t CItemBlock::Footprint(uint32_t outputLength, uint16_t itemCount)
{
    return static_cast<int32_t>(outputLength + sizeof(uint8_t*) * itemCount + sizeof(CItemBlock) +
                                sizeof(CBlockItemIndex));
}

const CCellRecordTable* CItemBlock::RecordTable() const
{
    return (flags & kIncomplete) ? nullptr : &m_table;
}

const uint8_t* CItemBlock::Item(uint32_t number) const
{
    if (index == nullptr || index->entries == nullptr || number == 0 || number > index->count) {
        return nullptr;
    }
    return index->entries[number - 1];
}

void CItemBlock::Free(CItemBlock* block)
{
    if (block != nullptr) {
        CBlockItemIndex::Free(block->index);
        EngPoolFree(block->buffer);
        block->~CItemBlock();
        EngPoolFree(block);
    }
}

namespace {

// The steps of a read after the block record exists; false after the failure was reported.
class BlockReader {
public:
    BlockReader(CItemBlock* block, CLayerData* context) : m_block(block), m_context(context) {}

    bool Read(CEngineStream* stream, uint32_t offset, uint32_t lengthWord, int zlib, const CUnpackTable* table)
    {
        const uint32_t stored = lengthWord & ~CItemBlock::kCompressedFlag;
        m_block->storedSize = static_cast<int32_t>(stored);
        if (stored > CBlockInflate::kBlockLimit || offset > 0x7FFFFFFFu) {
            return Fail(kEngErrorBlockData);
        }
        if (stream == nullptr) {
            return false;
        }
        if (stored > 0) {
            m_read.bytes = static_cast<uint8_t*>(CBlockPool::Alloc(stored));
            if (m_read.bytes == nullptr) {
                return Fail(kEngErrorBlockData);
            }
        }
        {
            // The file is open only while the block is read, whatever the outcome. Sessions may
            // share the stream: the open, the read and the close go as one under the file lock.
            CEngLockGuard files(kEngLockFiles);
            if (!EngFileMap(stream)) {
                return false;   // the file layer reported it
            }
            const bool read = stored == 0 || EngFileReadExact(stream, 0, static_cast<int32_t>(offset),
                                                              static_cast<int32_t>(stored),
                                                              m_read.bytes) == static_cast<int32_t>(stored);
            EngFileClose(stream);
            if (!read) {
                return false;   // the file layer reported it
            }
        }
        return Decode(m_read.bytes, lengthWord, zlib, table);
    }

    bool Decode(const uint8_t* bytes, uint32_t lengthWord, int zlib, const CUnpackTable* table)
    {
        const uint32_t stored = lengthWord & ~CItemBlock::kCompressedFlag;
        m_block->storedSize = static_cast<int32_t>(stored);
        if (stored > CBlockInflate::kBlockLimit) {
            return Fail(kEngErrorBlockData);
        }
        m_stored = bytes;
        bool content = false;
        if (!(lengthWord & CItemBlock::kCompressedFlag)) {
            content = Stored(stored);
        } else if (stored < CItemBlock::kTrailerBytes) {
            content = Fail(kEngErrorBlockData);
        } else if (zlib != 0) {
            content = Inflate(stored);
        } else {
            content = Unphrase(stored, table);
        }
        return content && Expand() && Index();
    }

private:
    // Checks the content header and allocates the output; the content position, or null.
    uint8_t* Allocate(uint32_t contentLength, const uint8_t header[4])
    {
        m_itemCount = U16(header);
        m_absentCount = U16(header + 2);
        if (contentLength > CBlockInflate::kBlockLimit ||
            CItemBlock::kContentHeaderBytes + 2u * m_absentCount > contentLength) {
            Fail(kEngErrorBlockData);
            return nullptr;
        }
        const uint64_t length = CItemBlock::OutputLength(contentLength, m_itemCount, m_absentCount);
        m_block->buffer = static_cast<uint8_t*>(EngPoolAlloc(static_cast<size_t>(length), 0));
        if (m_block->buffer == nullptr) {
            Fail(kEngErrorBlockData);
            return nullptr;
        }
        m_block->bufferLength = static_cast<uint32_t>(length);
        m_contentLength = contentLength;
        m_block->contentSize = static_cast<int32_t>(contentLength);
        uint8_t* position = m_block->buffer + ((length - contentLength) & ~uint64_t(1));
        m_content = position;
        return position;
    }

    bool Stored(uint32_t stored)
    {
        if (stored < CItemBlock::kContentHeaderBytes) {
            return Fail(kEngErrorBlockData);
        }
        if (Allocate(stored, m_stored) == nullptr) {
            return false;
        }
        // Read from the stored bytes, written from the start of the output.
        m_content = m_stored;
        return true;
    }

    bool Inflate(uint32_t stored)
    {
        const uint32_t body = stored - CItemBlock::kTrailerBytes;
        const uint32_t contentLength = U32(m_stored + body);
        if (contentLength < CItemBlock::kContentHeaderBytes) {
            return Fail(kEngErrorBlockData);
        }
        InflateMemory memory(m_context);
        z_stream zs{};
        zs.next_in = const_cast<uint8_t*>(m_stored);
        zs.avail_in = body;
        zs.zalloc = &InflateMemory::Alloc;
        zs.zfree = &InflateMemory::Free;
        zs.opaque = &memory;
        if (inflateInit2(&zs, MAX_WBITS) != Z_OK) {
            return Fail(kEngErrorDecompress);
        }
        bool ok = false;
        uint8_t header[CItemBlock::kContentHeaderBytes];
        zs.next_out = header;
        zs.avail_out = sizeof header;
        if (inflate(&zs, Z_SYNC_FLUSH) != Z_OK || zs.avail_out != 0) {
            Fail(kEngErrorDecompress);
        } else if (uint8_t* out = Allocate(contentLength, header)) {
            std::memcpy(out, header, sizeof header);
            zs.next_out = out + sizeof header;
            zs.avail_out = contentLength - static_cast<uint32_t>(sizeof header);
            // The stream must end exactly at the length the trailer claims.
            ok = inflate(&zs, Z_FINISH) == Z_STREAM_END && zs.avail_out == 0;
            if (!ok) {
                Fail(kEngErrorDecompress);
            }
        }
        inflateEnd(&zs);
        return ok;
    }

    bool Unphrase(uint32_t stored, const CUnpackTable* table)
    {
        if (table == nullptr) {
            return Fail(kEngErrorDecompress);
        }
        const uint32_t body = stored - CItemBlock::kTrailerBytes;
        const uint32_t contentLength = U32(m_stored + body);
        uint8_t header[CItemBlock::kContentHeaderBytes];
        if (table->Decode(m_stored, body, header, sizeof header, 0) != static_cast<int32_t>(sizeof header)) {
            return false;
        }
        if (contentLength < CItemBlock::kContentHeaderBytes) {
            return Fail(kEngErrorBlockData);
        }
        uint8_t* out = Allocate(contentLength, header);
        if (out == nullptr) {
            return false;
        }
        if (table->Decode(m_stored, body, out, contentLength, 1) != static_cast<int32_t>(contentLength)) {
            return Fail(kEngErrorDecompress);
        }
        return true;
    }

    // Absent list to the start of the buffer, then each packed item expanded behind it.
    bool Expand()
    {
        m_block->itemCount = m_itemCount;
        if (m_absentCount >= m_itemCount) {
            return Fail(kEngErrorBlockData);
        }
        m_block->index = CBlockItemIndex::Create(m_itemCount);
        if (m_block->index == nullptr) {
            return Fail(kEngErrorBlockData);
        }
        uint8_t* out = m_block->buffer;
        const uint32_t absentBytes = 2u * m_absentCount;
        if (m_absentCount != 0) {
            std::memmove(out, m_content + CItemBlock::kContentHeaderBytes, absentBytes);
        } else {
            m_block->flags |= CItemBlock::kNoAbsentList;
        }
        uint32_t at = CItemBlock::kContentHeaderBytes + absentBytes;   // in the content
        // Items start 4-byte aligned behind the absent list; the two bytes this may cost are
        // inside the buffer's slack of 16.
        uint32_t written = Align4(absentBytes);                          // in the buffer
        std::memset(out + absentBytes, 0, written - absentBytes);
        const uint32_t present = static_cast<uint32_t>(m_itemCount - m_absentCount);
        for (uint32_t i = 0; i < present; ++i) {
            if (m_contentLength - at < 2) {
                return Fail(kEngErrorBlockData);
            }
            const uint32_t l = U16(m_content + at);
            if (l + 2 < CItemBlock::kMinExpandedLength) {
                return Fail(kEngErrorBlockData);
            }
            int32_t head[4];
            const uint32_t left = m_contentLength - at - 2;
            const uint32_t used = CItemBlock::UnpackPackedHead(m_content + at + 2, left, head);
            const uint32_t payload = l - 18;
            if (used == 0 || payload > left - used) {
                return Fail(kEngErrorBlockData);
            }
            const uint32_t expanded = l + 2;
            // Every item grows by at most kItemGrowth bytes, so the output never overtakes the
            // content, and the buffer holds the whole expansion.
            uint8_t* item = out + written;
            std::memmove(item + CItemBlock::kItemHeaderBytes + CItemBlock::kHeadBytes, m_content + at + 2 + used,
                         payload);
            PutU16(item, expanded);
            PutU16(item + 2, 0);
            for (int k = 0; k < 4; ++k) {
                PutU32(item + 4 + 4 * k, static_cast<uint32_t>(head[k]));
            }
            std::memset(item + expanded, 0, Align4(expanded) - expanded);
            at += 2 + used + payload;
            written += Align4(expanded);
        }
        m_expandedEnd = written;
        return true;
    }

    bool Index()
    {
        CBlockItemIndex* index = m_block->index;
        for (uint32_t i = 0; i < m_itemCount; ++i) {
            index->entries[i] = nullptr;
        }
        const uint8_t* absent = m_block->buffer;
        for (uint32_t i = 0; i < m_absentCount; ++i) {
            const uint16_t number = U16(absent + 2 * i);
            if (number >= 1 && number <= m_itemCount) {
                index->entries[number - 1] = &g_absentMark;
            }
        }
        uint32_t walk = Align4(2u * m_absentCount);
        bool reachedLast = false;
        for (uint32_t number = 1; number <= m_itemCount && walk < m_expandedEnd; ++number) {
            if (index->entries[number - 1] == &g_absentMark) {
                index->entries[number - 1] = nullptr;
                continue;
            }
            index->entries[number - 1] = m_block->buffer + walk;
            ++m_block->presentCount;
            walk += Align4(U16(m_block->buffer + walk));
            reachedLast = number == m_itemCount;
        }
        // Marks the walk did not reach are cleared as well.
        for (uint32_t i = 0; i < m_itemCount; ++i) {
            if (index->entries[i] == &g_absentMark) {
                index->entries[i] = nullptr;
            }
        }
        if (!reachedLast || m_block->presentCount != m_itemCount - m_absentCount) {
            return Fail(kEngErrorBlockData);
        }
        return true;
    }

public:
    uint32_t ExpandedEnd() const { return m_expandedEnd; }

private:
    CItemBlock* m_block;
    CLayerData* m_context;
    ReadBuffer m_read;
    const uint8_t* m_stored = nullptr;
    const uint8_t* m_content = nullptr;
    uint32_t m_contentLength = 0;
    uint16_t m_itemCount = 0;
    uint16_t m_absentCount = 0;
    uint32_t m_expandedEnd = 0;
};

}  // namespace

CItemBlock* CItemBlock::Read(CEngineStream* stream, uint32_t offset, uint32_t lengthWord, int32_t key, int zlib,
                             const CUnpackTable* phraseTable, CLayerData* context)
{
    CItemBlock* block = Begin(key);
    if (block == nullptr) {
        return nullptr;
    }
    BlockReader reader(block, context);
    const bool ok = reader.Read(stream, offset, lengthWord, zlib, phraseTable);
    return Finish(block, ok, reader.ExpandedEnd());
}

CItemBlock* CItemBlock::FromStored(const uint8_t* stored, uint32_t lengthWord, int32_t key, int zlib,
                                   const CUnpackTable* phraseTable, CLayerData* context)
{
    CItemBlock* block = Begin(key);
    if (block == nullptr) {
        return nullptr;
    }
    BlockReader reader(block, context);
    const bool ok = (stored != nullptr || (lengthWord & ~kCompressedFlag) == 0) &&
                    reader.Decode(stored, lengthWord, zlib, phraseTable);
    return Finish(block, ok, reader.ExpandedEnd());
}

CItemBlock* CItemBlock::Begin(int32_t key)
{
    void* record = EngPoolAlloc(sizeof(CItemBlock), 1);
    if (record == nullptr) {
        return nullptr;
    }
    auto* block = new (record) CItemBlock();
    block->key = key;
    block->footprint = static_cast<int32_t>(sizeof(CItemBlock));
    return block;
}

CItemBlock* CItemBlock::Finish(CItemBlock* block, bool ok, uint32_t expandedEnd)
{
    if (!ok) {
        Free(block);
        return nullptr;
    }
    block->m_expandedEnd = expandedEnd;
    block->flags &= static_cast<uint8_t>(~kIncomplete);
    block->footprint = Footprint(block->bufferLength, block->itemCount);
    block->size = static_cast<uint32_t>(block->footprint);
    // The core's table counts N + 1 in 16 bits: item 65535 stays reachable only through Item.
    const uint32_t tableCount = static_cast<uint32_t>(block->itemCount) + 1;
    block->m_table = CCellRecordTable{const_cast<const uint8_t* const*>(block->index->entries),
                                      static_cast<uint16_t>(tableCount > 0xFFFF ? 0xFFFF : tableCount),
                                      static_cast<uint8_t>(block->flags & kNoAbsentList), block->buffer,
                                      block->m_expandedEnd};
    return block;
}
