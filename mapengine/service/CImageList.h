// The images that maps carry beside their vector data: per map a row of media files listed in
// its configuration ("MULTIMEDIA_DATA", keys "0", "1", ... in character order), references
// "file:index" to one entry of one file, the containers that "EXTERNAL_IMAGE" links behind
// the map's container, and the shared handles through which one media item is read as a
// bounded byte stream.
//
// File and container names are outside input: they resolve through the device-path layer,
// and a name that cannot be resolved inside the device root is refused.
#pragma once

#include "CMediaList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIniFile;
struct CObjectRecord;

class IMediaStream {
public:
    virtual ~IMediaStream() = default;
    virtual const char* GetName() const = 0;
    virtual const char* GetText() const = 0;
    virtual uint32_t GetType() const = 0;
    virtual int32_t GetPosition() const = 0;
    virtual uint32_t GetSize() const = 0;
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual uint32_t Rewind() = 0;
    virtual int32_t Read(void* buffer, uint32_t count) = 0;
    virtual bool Open() = 0;
    virtual int Close() = 0;
};

// One media item read within its offset and size; copies share the item, the last closes it.
class CMediaStreamHandle final : public IMediaStream {
public:
    static constexpr uint32_t kNegativeSeek = 0x80040004u;

    explicit CMediaStreamHandle(std::unique_ptr<CMediaItem> item);
    const char* GetName() const override;
    const char* GetText() const override;
    uint32_t GetType() const override;
    int32_t GetPosition() const override { return m_position; }
    uint32_t GetSize() const override;
    // origin 1 from the position, 2 from the end, else from the start; a negative position
    // is kept (reads then give 0) and answered with kNegativeSeek.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t Rewind() override;
    // At most what is left of the item; 0 at or past its end.
    int32_t Read(void* buffer, uint32_t count) override;
    bool Open() override;
    int Close() override;

private:
    std::shared_ptr<CMediaItem> m_item;
    int32_t m_position = 0;
};

// One media entry (a list of items of one file); copies share it and its tag.
class CMediaEntryHandle {
public:
    explicit CMediaEntryHandle(std::unique_ptr<CMediaList> entry);
    virtual ~CMediaEntryHandle() = default;
    uint32_t GetItemCount() const;
    const char* GetItemName(uint32_t index) const;
    const char* GetItemText(uint32_t index) const;
    uint32_t GetItemType(uint32_t index) const;
    void SetTag(int32_t value);
    int32_t GetTag() const;
    // A new stream of the item, or null.
    std::unique_ptr<CMediaStreamHandle> OpenItemStream(uint32_t index) const;

private:
    struct Holder {
        std::unique_ptr<CMediaList> entry;
        int32_t tag = 0;
    };
    std::shared_ptr<Holder> m_holder;
};

class CImageList {
public:
    static constexpr int32_t kNoImage = -1;
    static constexpr uint32_t kCountMask = 0x3FFFFFFFu;
    static constexpr uint32_t kNoFileLoaded = 0x40000000u;
    static constexpr uint32_t kOpenFailed = 0x80000000u;
    static constexpr uint32_t kFileShift = 22;

    CImageList() = default;
    ~CImageList() { Clear(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Loads the section's files into the row (keys "0" to "9", then ":" onwards, up to the
    // first missing key or the first file that does not open). The status: the row's count
    // before the load, kNoFileLoaded when none was loaded, kOpenFailed when a file failed.
    uint32_t LoadFromIni(uint32_t row, CIniFile& ini, const char* section);
    // (file << 22) ^ (index & 0x3FFFFF) of "file:index"; kNoImage for null, empty or no colon.
    static int32_t ParseIndex(const char* text);
    // Null for kNoImage or anything out of range.
    std::unique_ptr<CMediaEntryHandle> GetEntry(uint32_t row, int32_t reference) const;
    std::unique_ptr<CMediaEntryHandle> FindImage(uint32_t row, const char* text) const;
    uint32_t GetFileCount(uint32_t row) const;
    void Clear();

private:
    std::vector<std::vector<std::unique_ptr<CImageFile>>> m_rows;
};

// The model and texture file numbers of each layer slot ("3DBUILD_INFO").
struct ModelPackageTable {
    const uint8_t (*files)[2] = nullptr;   // per slot: model, texture
    uint16_t count = 0;
};

// The model (texture 0) or texture image entry of a map object; a texture only for an object
// slot (slotKind 12). table may be null.
std::unique_ptr<CMediaEntryHandle> GetObjectImage(const CImageList& images, const CObjectRecord& object,
                                                  uint8_t slotKind, const ModelPackageTable* table, int texture);
// Entry "1:0" of the map's row when its map-image flag is set.
std::unique_ptr<CMediaEntryHandle> GetMapImage(const CImageList& images, uint32_t mapIndex, uint32_t imageFlag);

class CMultimediaConfig {
public:
    static constexpr size_t kTokenSize = 1024;
    // Links the container of file behind the map's container; the device's virtual file
    // system by default.
    using LinkFn = int (*)(const char* mapPath, const char* file);

    // Every blank-separated name of "MULTIMEDIA_DATA" / "EXTERNAL_IMAGE", joined to the map
    // path's folder, is linked behind the map's container; a name of kTokenSize characters or
    // more, or one that leaves the device root, is skipped. Always 1.
    static int Load(CIniFile& ini, const char* mapPath, LinkFn link = nullptr);
};
