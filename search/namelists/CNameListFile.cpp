#include "CNameListFile.h"

#include "EngServices.h"
#include "EngText.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int kSeekFromStart = 0;
constexpr int kSeekFromEnd = 2;
constexpr int32_t kLeafBit = INT32_MIN;

// The built-in alphabet: 0x20 to 0x5E without ';', in byte order.
constexpr char kBuiltinAlphabet[] = " !\"#$%&'()*+,-./0123456789:<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^";
static_assert(sizeof(kBuiltinAlphabet) - 1 == 62);

int32_t ReadInt32(const uint8_t* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return static_cast<int32_t>(value);
}

int CellCompare(const std::array<char, 4>& left, const std::array<char, 4>& right)
{
    return std::memcmp(left.data(), right.data(), 4);
}

}  // namespace

// ---- Speller -------------------------------------------------------------------------------

bool CNameListSpeller::SeekTo(int64_t offset)
{
    if (m_ops == nullptr || offset < 0 || offset > INT32_MAX) {
        return false;
    }
    return m_ops->Seek(m_file.handle, m_file.kind, static_cast<int32_t>(offset), kSeekFromStart) >= 0;
}

bool CNameListSpeller::ReadBytes(void* buffer, uint32_t length)
{
    if (length == 0) {
        return true;
    }
    return m_ops != nullptr && length <= INT32_MAX &&
           m_ops->Read(m_file.handle, m_file.kind, buffer, static_cast<int32_t>(length)) == static_cast<int32_t>(length);
}

bool CNameListSpeller::Open(uint32_t fileSize, uint16_t directoryCount, int mode, int32_t key, int alphabetKind,
                            int packing)
{
    m_fileSize = fileSize;
    m_directory.clear();
    m_cells.clear();
    m_root = -1;
    m_codePage = 1252;
    m_key = key;
    m_alphabetKind = alphabetKind;
    m_packed = (packing & 1) != 0;
    m_mode = mode;
    m_walkedLength = 0;
    m_walked[0] = '\0';
    m_nodeValid = false;
    m_bitmap.clear();
    m_children.clear();
    m_leaf = 0;
    m_matchCount = 0;
    m_link = -1;
    m_keyedRoot = -1;
    if (!SeekTo(CNameListFile::kHeaderBytes)) {
        return false;
    }
    m_nodeOffset = CNameListFile::kHeaderBytes;

    if (mode != 4) {
        // The count comes from the file: it must fit behind the header.
        const uint64_t bytes = uint64_t{directoryCount} * kDirectoryEntry;
        if (directoryCount == 0 || CNameListFile::kHeaderBytes + bytes > fileSize) {
            return false;
        }
        m_directory.assign(bytes, 0);
        if (!ReadBytes(m_directory.data(), static_cast<uint32_t>(bytes))) {
            return false;
        }
        bool found = false;
        for (uint32_t i = 0; i < directoryCount && !found; ++i) {
            const uint8_t* entry = m_directory.data() + i * kDirectoryEntry;
            const int8_t kind = static_cast<int8_t>(entry[16]);
            if (kind == -1) {
                return false;
            }
            if (kind == mode && ReadInt32(entry + 20) == key) {
                if (ReadInt32(entry + 24) == 0) {
                    return false;
                }
                const int32_t block = ReadInt32(entry + 28);
                if (block < 0 || static_cast<uint32_t>(block) >= fileSize || !SeekTo(block)) {
                    return false;
                }
                m_nodeOffset = block;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }

    if (alphabetKind == 1) {
        for (size_t i = 0; i + 1 < sizeof(kBuiltinAlphabet); ++i) {
            m_cells.push_back({kBuiltinAlphabet[i], 0, 0, 0});
        }
        m_root = static_cast<int32_t>(m_nodeOffset);
    } else {
        uint8_t head[10];
        if (!ReadBytes(head, sizeof(head))) {
            return false;
        }
        m_root = ReadInt32(head);
        m_codePage = static_cast<uint32_t>(ReadInt32(head + 4));
        const uint16_t count = static_cast<uint16_t>(head[8] | head[9] << 8);
        // The bitmap's size must fit its 8-bit field, and the cells the file.
        if (count > kMaxAlphabet || m_nodeOffset + 10 + uint64_t{count} * 4 > fileSize) {
            return false;
        }
        m_cells.resize(count);
        for (auto& cell : m_cells) {
            if (!ReadBytes(cell.data(), 4)) {
                return false;
            }
        }
    }
    m_children.assign(std::max<size_t>(m_cells.size(), 1), -1);
    m_bitmap.assign((m_cells.size() + 7) / 8, 0);
    return true;
}

void CNameListSpeller::Rekey(int32_t keyedRoot)
{
    SeekTo(CNameListFile::kHeaderBytes);
    m_nodeOffset = CNameListFile::kHeaderBytes;
    m_walkedLength = 0;
    m_walked[0] = '\0';
    m_nodeValid = false;
    m_keyedRoot = keyedRoot;
}

int CNameListSpeller::ReadNode(int64_t offset)
{
    m_nodeValid = false;
    const uint32_t bitmapBytes = static_cast<uint32_t>((m_cells.size() + 7) / 8);
    if (offset < 0 || offset >= m_fileSize) {
        return kSeekFailed;
    }
    if (!SeekTo(offset)) {
        return kSeekFailed;
    }
    m_bitmap.assign(bitmapBytes, 0);
    uint8_t head[5];
    if (!ReadBytes(head, sizeof(head))) {
        return kReadError;
    }
    int32_t link = ReadInt32(head);
    if (m_packed) {
        uint8_t range[2];
        if (!ReadBytes(range, sizeof(range))) {
            return kReadError;
        }
        // A damaged range would write past the bitmap.
        if (uint32_t{range[0]} + range[1] > bitmapBytes) {
            return kReadError;
        }
        if (!ReadBytes(m_bitmap.data() + range[0], range[1])) {
            return kReadError;
        }
    } else if (!ReadBytes(m_bitmap.data(), bitmapBytes)) {
        return kReadError;
    }
    // No bit at or beyond N.
    for (uint32_t i = static_cast<uint32_t>(m_cells.size()); i < bitmapBytes * 8; ++i) {
        if (BitSet(i)) {
            return kReadError;
        }
    }
    uint8_t leaf = 0;
    if (link != -1 && (link & kLeafBit) != 0) {
        leaf = 1;
        link &= INT32_MAX;
    }
    if (m_alphabetKind == 1) {
        uint8_t reserved[3];
        if (!ReadBytes(reserved, sizeof(reserved))) {
            return kReadError;
        }
    }
    std::fill(m_children.begin(), m_children.end(), -1);
    int status = kOk;
    if (!leaf) {
        uint32_t k = 0;
        for (uint8_t byte : m_bitmap) {
            k += static_cast<uint32_t>(std::popcount(byte));
        }
        if (k == 0) {
            leaf = 1;
            status = kEmptyNode;
        } else {
            std::vector<uint8_t> offsets(k * 4);
            if (!ReadBytes(offsets.data(), k * 4)) {
                return kReadError;
            }
            for (uint32_t i = 0; i < k; ++i) {
                const int32_t child = ReadInt32(offsets.data() + i * 4);
                if (child != -1 && (child < 0 || static_cast<uint32_t>(child) >= m_fileSize)) {
                    return kReadError;
                }
                m_children[i] = child;
            }
        }
    }
    m_link = link;
    m_matchCount = head[4];
    m_leaf = leaf;
    m_nodeOffset = offset;
    m_nodeValid = true;
    return status;
}

int CNameListSpeller::ReadRoot()
{
    return ReadNode(m_mode == 4 ? m_keyedRoot : m_root);
}

int CNameListSpeller::Down(const char* character, int bytes)
{
    if (m_leaf) {
        return kNoChild;
    }
    std::array<char, 4> cell{};
    std::memcpy(cell.data(), character, static_cast<size_t>(std::clamp(bytes, 1, 4)));
    const auto found = std::lower_bound(m_cells.begin(), m_cells.end(), cell,
                                        [](const auto& a, const auto& b) { return CellCompare(a, b) < 0; });
    if (found == m_cells.end() || CellCompare(*found, cell) != 0) {
        return kNotInNode;
    }
    const uint32_t bit = static_cast<uint32_t>(found - m_cells.begin());
    if (!BitSet(bit)) {
        return kNotInNode;
    }
    uint32_t slot = 0;
    for (uint32_t i = 0; i < bit; ++i) {
        slot += BitSet(i) ? 1 : 0;
    }
    const int32_t child = m_children[slot];
    if (child == -1) {
        return kNoChild;
    }
    return ReadNode(child);
}

int CNameListSpeller::Seek(const char* prefix)
{
    const size_t bytes = prefix != nullptr ? std::strlen(prefix) : 0;
    if (bytes >= kPrefixBytes) {
        return kNotInNode;   // a prefix that does not fit whole gives no letters
    }
    std::memcpy(m_prefix, prefix != nullptr ? prefix : "", bytes + 1);
    const uint32_t b = static_cast<uint32_t>(EngTextLength(m_prefix, m_codePage));
    const uint32_t e = m_walkedLength;
    uint32_t depth = 0;
    int status = kOk;
    // A held node at depth 0 is the root: no need to read it again.
    if (b > 0 && m_nodeValid && (e == 0 || EngTextCompareN(m_prefix, m_walked, std::min(e, b), m_codePage) == 0)) {
        depth = e;
    } else {
        status = ReadRoot();
        depth = 0;
    }
    while ((status == kOk || status == kEmptyNode) && depth > b) {
        if (m_link == -1) {
            status = kAtRoot;
            break;
        }
        status = ReadNode(m_link);
        if (status == kOk || status == kEmptyNode) {
            --depth;
        }
    }
    while ((status == kOk || status == kEmptyNode) && depth < b) {
        const char* at = EngTextPrefixBytes(m_prefix, depth, m_codePage);
        status = Down(at, EngUtf8CharLen(at, m_codePage));
        if (status == kOk || status == kEmptyNode) {
            ++depth;
        }
    }
    if (!m_nodeValid) {
        depth = 0;
    }
    const char* end = EngTextPrefixBytes(m_prefix, depth, m_codePage);
    const size_t walkedBytes = static_cast<size_t>(end - m_prefix);
    std::memcpy(m_walked, m_prefix, walkedBytes);
    m_walked[walkedBytes] = '\0';
    m_walkedLength = depth;
    return status == kEmptyNode ? kOk : status;
}

void CNameListSpeller::ListLetters(CLetterList& list) const
{
    list.Clear();
    for (uint32_t i = 0; i < m_cells.size(); ++i) {
        if (BitSet(i)) {
            const auto& cell = m_cells[i];
            const size_t length = static_cast<size_t>(std::find(cell.begin(), cell.end(), '\0') - cell.begin());
            list.Append(cell.data(), length);
        }
    }
    list.matchCount = m_matchCount;
}

// ---- File ----------------------------------------------------------------------------------

CNameListFile::CNameListFile(const EngFileCallbacks* ops)
{
    if (ops != nullptr) {
        m_ops = *ops;
    } else if (CEngineServices* services = EngGetServices()) {
        if (IEngFileProvider* provider = services->FileProvider()) {
            provider->GetCallbacks(&m_ops);
        }
    }
    m_speller.SetFileOps(&m_ops);
}

CNameListFile::~CNameListFile() { Close(); }

void CNameListFile::CloseHandle(EngFileHandle& file)
{
    if (file.kind != 0 && m_ops.Close != nullptr) {
        m_ops.Close(file.handle, file.kind);
    }
    file = {-1, 0};
}

void CNameListFile::Close()
{
    CloseHandle(m_file);
    CloseHandle(m_index);
    m_speller.SetFile(m_file);
}

uint32_t CNameListFile::SizeOf(EngFileHandle file)
{
    const int32_t size = m_ops.Seek != nullptr ? m_ops.Seek(file.handle, file.kind, 0, kSeekFromEnd) : -1;
    return size > 0 ? static_cast<uint32_t>(size) : 0;
}

bool CNameListFile::ReadHeader()
{
    m_alphabetKind = -1;
    m_packing = -1;
    m_headerHeld = false;
    std::memset(m_header, 0, sizeof(m_header));
    if (m_file.kind == 0 || m_ops.Seek(m_file.handle, m_file.kind, 0, kSeekFromStart) < 0) {
        return false;
    }
    m_headerHeld = m_ops.Read(m_file.handle, m_file.kind, m_header, kHeaderBytes) == static_cast<int32_t>(kHeaderBytes);
    return m_headerHeld;
}

int32_t CNameListFile::VersionField(const char* text, int n)
{
    const char* end = static_cast<const char*>(std::memchr(text, '\0', 16));
    const char* stop = end != nullptr ? end : text + 16;
    const char* at = text;
    for (int i = 0; i < n; ++i) {
        at = static_cast<const char*>(std::memchr(at, '.', static_cast<size_t>(stop - at)));
        if (at == nullptr) {
            return 0;
        }
        ++at;
    }
    int64_t value = 0;
    while (at < stop && *at >= '0' && *at <= '9' && value <= INT32_MAX) {
        value = value * 10 + (*at++ - '0');
    }
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

int32_t CNameListFile::HeaderField(int n, int32_t& held)
{
    if (!m_headerHeld) {
        return -1;
    }
    if (held == -1) {
        held = VersionField(reinterpret_cast<const char*>(m_header), n);
    }
    return held;
}

int32_t CNameListFile::GetFlags()
{
    return m_headerHeld ? VersionField(reinterpret_cast<const char*>(m_header), 2) : -1;
}

int32_t CNameListFile::GetAlphabetKind() { return HeaderField(3, m_alphabetKind); }

int32_t CNameListFile::GetBitmapPacking() { return HeaderField(1, m_packing); }

bool CNameListFile::IndexPath(const char* path, char* out, size_t size)
{
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr) {
        return false;
    }
    const size_t head = static_cast<size_t>(dot - path) + 1;
    if (head + 4 > size) {
        return false;
    }
    std::memcpy(out, path, head);
    std::memcpy(out + head, "idx", 4);
    return true;
}

int CNameListFile::OpenList(const char* path, uint32_t maxAlphabetKind, int mode)
{
    CloseHandle(m_file);
    CloseHandle(m_index);
    m_headerHeld = false;
    m_speller.SetFile(m_file);
    if (path == nullptr || m_ops.Open == nullptr) {
        return 0;
    }
    m_file = m_ops.Open(path);
    if (m_file.kind == 0) {
        m_file = {-1, 0};
        return 0;
    }
    if (!ReadHeader() || static_cast<uint32_t>(GetAlphabetKind()) > maxAlphabetKind || GetBitmapPacking() >= 2) {
        CloseHandle(m_file);
        return 0;
    }
    m_directoryKey = -1;
    m_areaKey = -1;
    m_mode = mode;
    m_speller.SetFile(m_file);
    const uint16_t count = static_cast<uint16_t>(m_header[60] | m_header[61] << 8);
    return m_speller.Open(SizeOf(m_file), count, mode, -1, GetAlphabetKind(), GetBitmapPacking()) ? 3 : 2;
}

int CNameListFile::OpenKeyed(const char* path, uint32_t maxAlphabetKind)
{
    char indexPath[525];
    if (path == nullptr || !IndexPath(path, indexPath, sizeof(indexPath))) {
        return 0;
    }
    Close();
    m_headerHeld = false;
    if (m_ops.Open == nullptr) {
        return 0;
    }
    m_file = m_ops.Open(path);
    m_index = m_ops.Open(indexPath);
    if (m_file.kind == 0 || m_index.kind == 0) {
        if (m_file.kind == 0) {
            m_file = {-1, 0};
        }
        if (m_index.kind == 0) {
            m_index = {-1, 0};
        }
        Close();
        return 0;
    }
    if (!ReadHeader()) {
        Close();
        return 2;
    }
    if (static_cast<uint32_t>(GetAlphabetKind()) > maxAlphabetKind || GetBitmapPacking() >= 2) {
        Close();
        return 1;
    }
    m_mode = 4;
    m_directoryKey = -1;
    m_areaKey = -1;
    m_speller.SetFile(m_file);
    return m_speller.Open(SizeOf(m_file), 0, 4, -1, GetAlphabetKind(), GetBitmapPacking()) ? 3 : 2;
}

int CNameListFile::NextLetters(const char* prefix, CLetterList& list)
{
    if (m_file.kind == 0 || m_speller.Seek(prefix) != CNameListSpeller::kOk) {
        return 0;
    }
    m_speller.ListLetters(list);
    return 1;
}

int CNameListFile::NextLettersForKey(const char* prefix, int32_t areaKey, CLetterList& list)
{
    if (m_file.kind == 0 || m_index.kind == 0) {
        return 0;
    }
    if (m_mode != 4 || areaKey != m_areaKey) {
        m_mode = 4;
        m_areaKey = -1;
        m_speller.Rekey(-1);
        if (areaKey <= 0) {
            return 0;
        }
        // 64-bit: a large key must not wrap into another record.
        const int64_t at = (int64_t{areaKey} - 1) * 8;
        if (at > INT32_MAX || m_ops.Seek(m_index.handle, m_index.kind, static_cast<int32_t>(at), kSeekFromStart) < 0) {
            return 0;
        }
        uint8_t record[8];
        if (m_ops.Read(m_index.handle, m_index.kind, record, 8) != 8 || ReadInt32(record) != areaKey) {
            return 0;
        }
        m_speller.Rekey(ReadInt32(record + 4));
        m_areaKey = areaKey;
    }
    if (m_speller.Seek(prefix) != CNameListSpeller::kOk) {
        return 0;
    }
    m_speller.ListLetters(list);
    return 1;
}
