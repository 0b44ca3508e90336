// The custom icons of a place database: for each of its record types and each entry of a
// type, the image to draw, read from the map's custom icon file ("cust_ico.ini" unless the
// map's ini names another). An image reference is an image index of the image list plus the
// icon set's image slot times 0x400000.
//
// The place database's record types come through ICustomIconTypes, the image list through
// ICustomIconImages; their owners implement them.
#pragma once

#include "CMapRecord.h"

#include <cstddef>
#include <cstdint>

class CIniFile;
class CMediaList;
class CSemanticTypeTable;
class CSharedImage;

class ICustomIconTypes {
public:
    virtual ~ICustomIconTypes() = default;
    // Whether the database describes its record types for the map.
    virtual bool HasTypes(uint32_t mapIndex) = 0;
    virtual uint32_t TypeCount() = 0;
    virtual uint32_t EntryCount(uint32_t type) = 0;
    // The semantic code the (0-based) entry of the type carries; 0 for none.
    virtual uint16_t EntryCode(uint32_t type, uint32_t entry) = 0;
};

class ICustomIconImages {
public:
    virtual ~ICustomIconImages() = default;
    // Loads the icon set of the file's "MULTIMEDIA_DATA" into the map's row; its image slot,
    // or -1 on failure.
    virtual int32_t LoadIconSet(CIniFile& iconFile, uint32_t mapIndex) = 0;
    // An image token as the image list parses it; -1 for an empty one.
    virtual int32_t ParseImage(const char* token) = 0;
    // A shared handle of the referenced image in the map's row; null when none.
    virtual CSharedImage* GetImage(uint32_t mapIndex, int32_t reference) = 0;
};

// A feature reference naming a place: map index, record type and entry (1-based).
struct CCustomIconFeature {
    uint32_t mapIndex;
    uint32_t type;
    uint32_t entry;
};

class CCustomIcons final : public IMapCustomIcons {
public:
    static constexpr int32_t kNoImage = -1;
    static constexpr uint32_t kDefaultEntry = 255;
    static constexpr uint32_t kSlotFactor = 0x400000;

    CCustomIcons() = default;
    ~CCustomIcons() override;
    CCustomIcons(const CCustomIcons&) = delete;
    CCustomIcons& operator=(const CCustomIcons&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    // 1 on success; 0 when the database has no record types for the map, memory runs out, or
    // the icon set's slot is out of range (the slot is then 0 and the lists still applied).
    // images and semantic may be null (no icon set, no symbolic names).
    int Load(CIniFile& mapIni, ICustomIconTypes* types, uint32_t mapIndex, ICustomIconImages* images,
             const CSemanticTypeTable* semantic);
    // The reference of (type, entry), 1-based unless raw, falling back on the type's default;
    // -1 when none.
    int32_t Lookup(uint32_t type, uint32_t entry, bool raw) const;
    CSharedImage* GetImage(uint32_t type, uint32_t entry, bool raw) const;
    // Through the custom icons of the feature's map (null: that map has none).
    static CSharedImage* GetImageForFeature(const CCustomIconFeature& feature, const CCustomIcons* mapIcons);

    uint32_t TypeCount() const { return typeCount_; }
    uint32_t MapIndex() const { return mapIndex_; }

private:
    struct TypeEntry {
        int32_t defaultImage;
        uint32_t entryCount;
        int32_t* images;
    };

    void Clear();
    // Type and entry 1-based; out-of-range numbers are ignored.
    void Assign(uint32_t type, uint32_t entry, int32_t reference);
    void ApplyNumeric(char* text, int32_t slotOffset);
    void ApplySymbolic(char* text, int32_t slotOffset, ICustomIconTypes& types, const CSemanticTypeTable* semantic);

    TypeEntry* types_ = nullptr;   // engine heap
    uint32_t typeCount_ = 0;
    uint32_t mapIndex_ = 0;
    ICustomIconImages* images_ = nullptr;
};

// The best item of a media entry for a size (0 small, 1 medium, 2 large) and light (0 day, 1
// night): item names begin with a size letter of "sml" and a light letter of "dn". 0 when no
// item fits.
uint32_t FindImageVariant(const CMediaList& entry, uint32_t size, uint32_t light);
