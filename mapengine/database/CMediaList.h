// Multimedia lists of the media files that maps and tours name by media id, and the items
// opened from them. Kind 1 files hold flat lists; kind 512 files hold groups of alternative
// items, of which the one for the engine's media category is listed.
//
// Media files are outside input: every count, offset and data range is checked against the
// file's size before use, and an item's read position never leaves its data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EngFileStream.h"

constexpr int32_t kMediaKindSimple = 1;
constexpr int32_t kMediaKindGrouped = 512;
constexpr uint8_t kMediaAnyCategory = 255;

// A media id: bits 22-31 the file within its row, bits 0-21 the list (offset or number).
constexpr uint32_t MediaIdFile(uint32_t id) { return id >> 22; }
constexpr uint32_t MediaIdPart(uint32_t id) { return id & 0x3FFFFFu; }

// The engine's current media category (for instance a language); 0 at start.
void EngSetMediaCategory(uint8_t category);
uint8_t EngGetMediaCategory();

// An opened media file: its stream (not mapped between uses) and its kind.
struct CImageFile {
    CEngineStream stream;
    int32_t kind = 0;

    // 1 when the file opens and its first four bytes are 1 or 512; the mapping is released
    // in every case.
    static int Open(CImageFile& file, const char* path);
};

class CMediaItem {
public:
    CMediaItem(std::string name, std::string text, uint32_t category, uint32_t offset, uint32_t size)
        : m_name(std::move(name)), m_text(std::move(text)), m_category(category), m_offset(offset), m_size(size)
    {
    }
    ~CMediaItem();
    CMediaItem(const CMediaItem&) = delete;
    CMediaItem& operator=(const CMediaItem&) = delete;

    // 1, or 0 when the list's stream cannot be duplicated.
    int AttachStream(const CEngineStream& source);

    const std::string& Name() const { return m_name; }
    const std::string& Text() const { return m_text; }
    uint32_t Category() const { return m_category; }
    uint32_t Size() const { return m_size; }
    uint32_t Position() const { return m_position; }
    // origin 0 from the start, 1 from the position, 2 from the end (size + value). The new
    // position, kept within 0 .. size.
    uint32_t Seek(int origin, int64_t value);
    // Up to size bytes of the data from the position on; the bytes read (0 at the end or when
    // the file cannot be read).
    uint32_t Read(void* buffer, uint32_t size);

private:
    std::string m_name;
    std::string m_text;
    uint32_t m_category;
    CEngineStream m_stream;
    uint32_t m_offset;
    uint32_t m_size;
    uint32_t m_position = 0;
};

class CMediaList {
public:
    virtual ~CMediaList();
    virtual uint32_t GetListValue() const = 0;
    virtual uint32_t GetCount() const = 0;
    // "" for an empty text, null for an index out of range.
    virtual const char* GetName(uint32_t index) const = 0;
    virtual const char* GetText(uint32_t index) const = 0;
    // 255 out of range (always 255 for kind 1).
    virtual uint32_t GetCategory(uint32_t index) const = 0;
    // Null for an index out of range or when the stream cannot be duplicated.
    virtual std::unique_ptr<CMediaItem> OpenItem(uint32_t index) const = 0;
    // idPart: the block offset (kind 1) or block number (kind 512). 1, or 0 on any failure.
    virtual int Load(const CImageFile& file, uint32_t idPart) = 0;

protected:
    CEngineStream m_stream;
};

class CSimpleMediaList final : public CMediaList {
public:
    uint32_t GetListValue() const override { return m_listValue; }
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_entries.size()); }
    const char* GetName(uint32_t index) const override;
    const char* GetText(uint32_t index) const override;
    uint32_t GetCategory(uint32_t) const override { return kMediaAnyCategory; }
    std::unique_ptr<CMediaItem> OpenItem(uint32_t index) const override;
    int Load(const CImageFile& file, uint32_t idPart) override;

private:
    struct Entry {
        std::string name;
        std::string text;
        uint32_t offset;
        uint32_t size;
    };
    uint32_t m_listValue = 0;
    std::vector<Entry> m_entries;
};

class CGroupedMediaList final : public CMediaList {
public:
    struct Item {
        uint32_t offset;
        uint32_t size;
        uint8_t category;
        std::string text;
    };
    struct Group {
        std::string name;
        uint8_t defaultCategory;
        std::vector<Item> items;
    };

    // The item of the group for category c: the first of category c, else the last of
    // category 255, else the last of the group's default category; -1 for none.
    static int ChooseItem(const Group& group, uint8_t category);

    uint32_t GetListValue() const override { return m_listValue; }
    uint32_t GetCount() const override;
    const char* GetName(uint32_t index) const override;
    const char* GetText(uint32_t index) const override;
    uint32_t GetCategory(uint32_t index) const override;
    std::unique_ptr<CMediaItem> OpenItem(uint32_t index) const override;
    int Load(const CImageFile& file, uint32_t idPart) override;

private:
    // The group and item of a list index; false out of range.
    bool Locate(uint32_t index, uint32_t* group, uint32_t* item) const;

    uint32_t m_listValue = 0;
    int32_t m_groupedMode = 0;
    std::vector<Group> m_groups;
    std::vector<std::pair<uint32_t, uint32_t>> m_chosen;
};

// A loaded list of the file's kind; null for another kind or a failed load.
std::unique_ptr<CMediaList> CreateMediaList(const CImageFile& file, uint32_t idPart);
