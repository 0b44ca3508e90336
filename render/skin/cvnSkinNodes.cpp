#include "cvnSkinNodes.h"

#include <cstring>
#include <string>

#include "cvnHostFile.h"
#include "cvnHostMemory.h"

namespace cvnSkin {
namespace {

uint32_t Word(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

cvnSkinNode::cvnSkinNode(const uint8_t* record, const uint8_t* end, int depth)
    : m_record(record), m_end(end), m_depth(depth)
{
    if (record == nullptr) {
        return;
    }
    // The length and child count words must lie before end, the record too, and every child
    // needs at least its own two words.
    const auto room = static_cast<size_t>(end - record);
    if (depth > kMaxDepth || room < kMinLength) {
        throw cvnSkinParseError();
    }
    const uint32_t length = Word(record);
    const uint32_t children = Word(record + 4);
    if (length < kMinLength || length > room || children > (room - length) / kMinLength) {
        throw cvnSkinParseError();
    }
}

void cvnSkinNode::Check(uint32_t offset, uint32_t width, bool write) const
{
    const uint64_t length = m_record != nullptr ? Word(m_record) : 0;
    if (uint64_t{offset} + width > length) {
        throw cvnSkinBinaryError(write);
    }
}

int32_t cvnSkinNode::ReadInt32(uint32_t offset) const
{
    Check(offset, 4, false);
    return static_cast<int32_t>(Word(m_record + offset));
}

int32_t cvnSkinNode::ReadInt16(uint32_t offset) const
{
    Check(offset, 2, false);
    return static_cast<int16_t>(static_cast<uint16_t>(m_record[offset] | m_record[offset + 1] << 8));
}

uint8_t cvnSkinNode::ReadUInt8(uint32_t offset) const
{
    Check(offset, 1, false);
    return m_record[offset];
}

bool cvnSkinNode::WriteInt32(uint32_t offset, int32_t)
{
    Check(offset, 4, true);
    return false;
}

bool cvnSkinNode::WriteInt16(uint32_t offset, int16_t)
{
    Check(offset, 2, true);
    return false;
}

bool cvnSkinNode::WriteUInt8(uint32_t offset, uint8_t)
{
    Check(offset, 1, true);
    return false;
}

bool cvnSkinNode::WriteBool(uint32_t offset, bool)
{
    Check(offset, 1, true);
    return false;
}

cvnSkinNode cvnSkinNode::GetChild(uint32_t index) const
{
    if (index >= GetChildCount()) {
        return cvnSkinNode();
    }
    cvnSkinChildCursor cursor(*this);
    cvnSkinNode child;
    for (uint32_t k = 0; cursor.Next(child); ++k) {
        if (k == index) {
            return child;
        }
    }
    return cvnSkinNode();
}

uint32_t cvnSkinNode::GetSubtreeSize() const
{
    uint64_t size = GetLength();
    cvnSkinChildCursor cursor(*this);
    cvnSkinNode child;
    while (cursor.Next(child)) {
        size += child.GetSubtreeSize();
    }
    // Each child lies inside end, so the sum does too.
    return static_cast<uint32_t>(size);
}

cvnSkinChildCursor::cvnSkinChildCursor(const cvnSkinNode& parent) : m_parent(parent)
{
    if (parent.HasRecord()) {
        m_position = parent.GetRecord() + parent.GetLength();
        m_left = parent.GetChildCount();
    }
}

bool cvnSkinChildCursor::Next(cvnSkinNode& child)
{
    if (m_left == 0) {
        return false;
    }
    child = cvnSkinNode(m_position, m_parent.GetEnd(), m_parent.GetDepth() + 1);
    const uint32_t size = child.GetSubtreeSize();
    if (size > static_cast<size_t>(m_parent.GetEnd() - m_position)) {
        throw cvnSkinParseError();
    }
    m_position += size;
    --m_left;
    return true;
}

const uint8_t* cvnSkinImageNode::GetData() const
{
    const int32_t length = GetDataLength();
    const int64_t width = GetWidth();
    const int64_t height = GetHeight();
    const int64_t pixelBytes = (GetFlags() & kAlphaFlag) != 0 ? 4 : 2;
    if (length < 1 || uint64_t{kDataOffset} + static_cast<uint32_t>(length) > GetLength() || width < 1 ||
        height < 1 || width * height * pixelBytes > length) {
        return nullptr;
    }
    return GetRecord() + kDataOffset;
}

uint32_t cvnSkinSymbolNode::GetLevelCount() const
{
    const uint32_t length = GetLength();
    return length < 13 ? 0 : (length - 13) / 4;
}

int32_t cvnSkinSymbolNode::GetLevelStyle(int level) const
{
    if (level < 1 || level > kMaxLevels) {
        return -1;
    }
    return ReadInt32(12 + 4 * static_cast<uint32_t>(level - 1));
}

cvnSkinCategoryNode cvnSkinHeaderNode::GetCategory(int table) const
{
    if (table < 0 || table >= kTableCount) {
        return cvnSkinCategoryNode();
    }
    return cvnSkinCategoryNode(GetChild(kCategoryChild[table]));
}

cvnSkinDocument::~cvnSkinDocument()
{
    delete m_root;
    if (m_view != nullptr) {
        cvnHost::UnmapView(m_view);
    }
}

bool cvnSkinDocument::Load(std::u16string_view path)
{
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file) {
        return false;
    }
    const std::optional<cvnHost::FileStat> stat = file->Stat();
    if (!stat || stat->size == 0 || stat->size > SIZE_MAX) {
        return false;
    }
    const auto size = static_cast<size_t>(stat->size);
    m_view = file->MapView(0, size);
    if (m_view == nullptr) {
        return false;
    }
    return Attach(m_view, size);
}

bool cvnSkinDocument::Attach(const void* buffer, size_t size)
{
    delete m_root;
    m_root = nullptr;
    if (buffer == nullptr) {
        m_root = new cvnSkinHeaderNode();
        return true;
    }
    // Signature and version are read from the bytes before the header's length is trusted.
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (size < 16) {
        return false;
    }
    const auto version = static_cast<int32_t>(Word(bytes + 12));
    if (Word(bytes) > cvnSkinHeaderNode::kMaxLength || std::memcmp(bytes + 8, "cvnc", 4) != 0 || version < 11 ||
        version > 12) {
        return false;
    }
    m_root = new cvnSkinHeaderNode(cvnSkinNode(bytes, bytes + size, 0));
    return true;
}

int32_t ReadSkinFileStamp(std::u16string_view path)
{
    try {
        cvnSkinDocument document;
        if (!document.Load(path)) {
            return -1;
        }
        const cvnSkinHeaderNode* root = document.GetRoot();
        return root->GetVersion() < 12 ? 0 : root->GetStamp();
    } catch (const cvnSkinError&) {
        // A header too short for its version's stamp is no readable skin.
        return -1;
    }
}

}  // namespace cvnSkin
