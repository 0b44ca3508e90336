// Skin files: one read-only tree of node records in pre-order, mapped whole and walked through
// views that check every access against the record. The node kinds below are the schema's;
// the compiler (cvnSkinCompiler.h) is their one reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cvnSkin {

class cvnSkinError {
public:
    cvnSkinError(int32_t code, const char16_t* message) : m_code(code), m_message(message) {}
    int32_t GetCode() const { return m_code; }
    const char16_t* GetMessage() const { return m_message; }

private:
    int32_t m_code;
    int32_t m_minusOne = -1;
    const char16_t* m_message;
};

// A record that cannot be one: shorter than 8 bytes, past its parent's bytes or the file, with
// more children than its bytes can hold, or nested deeper than the schema goes.
class cvnSkinParseError : public cvnSkinError {
public:
    cvnSkinParseError() : cvnSkinError(1, u"Error loading node!!!") {}
};

// An attribute outside its record, or any access to a view without record.
class cvnSkinBinaryError : public cvnSkinError {
public:
    explicit cvnSkinBinaryError(bool write)
        : cvnSkinError(2, write ? u"Attempt to write an attribute to not-existing place of buffer!!!"
                                : u"Attempt to read an attribute from not-existing place of buffer!!!")
    {
    }
};

// A view of one record inside bytes it does not own; copies copy the view.
class cvnSkinNode {
public:
    static constexpr uint32_t kMinLength = 8;
    // The schema's deepest nodes (styles) lie 5 levels below the root.
    static constexpr int kMaxDepth = 5;

    cvnSkinNode() = default;
    // The record must lie, with room for its children's records, before end.
    cvnSkinNode(const uint8_t* record, const uint8_t* end, int depth = 0);
    virtual ~cvnSkinNode() = default;
    cvnSkinNode(const cvnSkinNode&) = default;
    cvnSkinNode& operator=(const cvnSkinNode&) = default;

    bool HasRecord() const { return m_record != nullptr; }
    uint32_t GetLength() const { return static_cast<uint32_t>(ReadInt32(0)); }
    uint32_t GetChildCount() const { return static_cast<uint32_t>(ReadInt32(4)); }
    // Child i, or a view without record when i is not below the child count. Finding child i
    // walks the subtrees before it: walk all children with cvnSkinChildCursor.
    cvnSkinNode GetChild(uint32_t index) const;
    uint32_t GetSubtreeSize() const;

    int32_t ReadInt32(uint32_t offset) const;
    int32_t ReadInt16(uint32_t offset) const;
    uint8_t ReadUInt8(uint32_t offset) const;
    bool ReadBool(uint32_t offset) const { return ReadUInt8(offset) != 0; }
    // Skins are mapped read-only and never written: in range these answer false, out of range
    // they raise as on the device.
    bool WriteInt32(uint32_t offset, int32_t value);
    bool WriteInt16(uint32_t offset, int16_t value);
    bool WriteUInt8(uint32_t offset, uint8_t value);
    bool WriteBool(uint32_t offset, bool value);

    const uint8_t* GetRecord() const { return m_record; }
    const uint8_t* GetEnd() const { return m_end; }
    int GetDepth() const { return m_depth; }

protected:
    void Check(uint32_t offset, uint32_t width, bool write) const;

private:
    const uint8_t* m_record = nullptr;
    const uint8_t* m_end = nullptr;
    int m_depth = 0;
};

// The children of a node in order, each found from the one before.
class cvnSkinChildCursor {
public:
    explicit cvnSkinChildCursor(const cvnSkinNode& parent);
    // The next child; false after the last.
    bool Next(cvnSkinNode& child);

private:
    cvnSkinNode m_parent;
    const uint8_t* m_position = nullptr;
    uint32_t m_left = 0;
};

// A list node: all children of one kind.
template <class Item>
class cvnSkinList : public cvnSkinNode {
public:
    cvnSkinList() = default;
    explicit cvnSkinList(const cvnSkinNode& node) : cvnSkinNode(node) {}
    uint32_t GetCount() const { return HasRecord() ? GetChildCount() : 0; }
    Item GetItem(uint32_t index) const { return Item(GetChild(index)); }
};

class cvnSkinColorNode : public cvnSkinNode {
public:
    cvnSkinColorNode() = default;
    explicit cvnSkinColorNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    int32_t GetColor() const { return ReadInt32(8); }
};
using cvnSkinColorList = cvnSkinList<cvnSkinColorNode>;

class cvnSkinImageNode : public cvnSkinNode {
public:
    static constexpr uint32_t kDataOffset = 24;
    static constexpr uint8_t kAlphaFlag = 0x80;  // 32-bit pixels

    cvnSkinImageNode() = default;
    explicit cvnSkinImageNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    int32_t GetKeyColor() const { return ReadInt32(8); }
    int32_t GetDataLength() const { return ReadInt32(12); }
    int32_t GetWidth() const { return ReadInt16(16); }
    int32_t GetHeight() const { return ReadInt16(18); }
    uint8_t GetFlags() const { return ReadUInt8(20); }
    uint8_t GetBitsPerPixel() const { return ReadUInt8(21); }
    // The pixels from offset 24; none unless the record holds the data length and the data
    // holds width x height pixels of 2 bytes (4 with the alpha flag).
    const uint8_t* GetData() const;
};
using cvnSkinImageList = cvnSkinList<cvnSkinImageNode>;

class cvnSkinImageRefNode : public cvnSkinNode {
public:
    cvnSkinImageRefNode() = default;
    explicit cvnSkinImageRefNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    int32_t GetImageIndex() const { return ReadInt32(8); }
};
using cvnSkinImageRefList = cvnSkinList<cvnSkinImageRefNode>;

// The common part of a style; the kinds' attributes are read by the compiled style records.
class cvnSkinStyleNode : public cvnSkinNode {
public:
    enum Kind : uint8_t { kLine = 0, kArea = 1, kSymbol = 2, kText = 3 };

    cvnSkinStyleNode() = default;
    explicit cvnSkinStyleNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    int32_t GetPainterType() const { return ReadInt32(8); }
    uint8_t GetKind() const { return ReadUInt8(12); }
};
using cvnSkinStyleList = cvnSkinList<cvnSkinStyleNode>;

class cvnSkinSymbolNode : public cvnSkinNode {
public:
    static constexpr int kMaxLevels = 27;

    cvnSkinSymbolNode() = default;
    explicit cvnSkinSymbolNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    int32_t GetNumber() const { return ReadInt32(8); }
    // With k words after offset 12 the first k - 1 are levels.
    uint32_t GetLevelCount() const;
    // The style index of level 1..27; -1 for any other level, without reading.
    int32_t GetLevelStyle(int level) const;
    cvnSkinColorList GetPalette() const { return cvnSkinColorList(GetChild(0)); }
    cvnSkinStyleList GetStyleList() const { return cvnSkinStyleList(GetChild(1)); }
    cvnSkinImageRefList GetImageRefs() const { return cvnSkinImageRefList(GetChild(2)); }
};
using cvnSkinSymbolList = cvnSkinList<cvnSkinSymbolNode>;

class cvnSkinCategoryNode : public cvnSkinNode {
public:
    cvnSkinCategoryNode() = default;
    explicit cvnSkinCategoryNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    cvnSkinImageList GetImageList() const { return cvnSkinImageList(GetChild(0)); }
    cvnSkinSymbolList GetSymbolList() const { return cvnSkinSymbolList(GetChild(1)); }
};

// The root: signature "cvnc", version 11 or 12, the stamp in version 12.
class cvnSkinHeaderNode : public cvnSkinNode {
public:
    static constexpr uint32_t kMaxLength = 20;
    static constexpr int kTableCount = 7;
    // The root child holding each symbol table's category.
    static constexpr uint32_t kCategoryChild[kTableCount] = {2, 1, 5, 6, 3, 4, 7};

    cvnSkinHeaderNode() = default;
    explicit cvnSkinHeaderNode(const cvnSkinNode& node) : cvnSkinNode(node) {}
    int32_t GetSignature() const { return ReadInt32(8); }
    int32_t GetVersion() const { return ReadInt32(12); }
    int32_t GetStamp() const { return ReadInt32(16); }
    cvnSkinColorList GetColorList() const { return cvnSkinColorList(GetChild(0)); }
    // Table 0 area, 1 line, 2 label, 3 shield, 4 point, 5 point of interest, 6 brand; the file
    // keeps them in another order. A view without record for any other table.
    cvnSkinCategoryNode GetCategory(int table) const;
};

// A skin file mapped read-only, or bytes of the caller's.
class cvnSkinDocument {
public:
    cvnSkinDocument() = default;
    ~cvnSkinDocument();
    cvnSkinDocument(const cvnSkinDocument&) = delete;
    cvnSkinDocument& operator=(const cvnSkinDocument&) = delete;

    // Maps the file (a device path) and attaches it; false when it does not open or map or its
    // header is refused. A document is loaded once.
    bool Load(std::u16string_view path);
    // Null: a root without record. False, with no root, for a header that is no skin's;
    // raises cvnSkinParseError for a header record shorter than 8 bytes.
    bool Attach(const void* buffer, size_t size);
    const cvnSkinHeaderNode* GetRoot() const { return m_root; }

private:
    const void* m_view = nullptr;
    cvnSkinHeaderNode* m_root = nullptr;
};

// 0 for a version 11 file, its stamp for version 12, -1 when it cannot be loaded or its
// stamp read.
int32_t ReadSkinFileStamp(std::u16string_view path);

}  // namespace cvnSkin
