#include "UgdsPaths.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsTrace.h"
#include "cvnCTextBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr const char16_t* kKeyNames[kUgdsPathKeys] = {
    u"WpFolder",         u"GcFolder",         u"TrkFolder",  u"RteFolder", u"MediaImageFolder",
    u"MediaSoundFolder", u"MediaVideoFolder", u"NewWpFile",  u"NewGcFile", u"SpeedTrapsFolder",
    u"CustomPOIsFolder", u"NewSTFile",        u"AddressBookFolder"};

std::string Utf8(const char16_t* text)
{
    cvnCTextBuffer buffer;
    return buffer.ToUtf8(text ? text : u"");
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Commas, blanks and line ends between the parts of a value.
void SkipSeparators(const char16_t*& p)
{
    while (*p != 0 && *p < u'0' && *p != u'"')
        ++p;
}

// A quoted text of at most 259 characters at p (on its opening quote); false when it does not
// end with a quote in time. p moves past the closing quote.
bool ReadQuoted(const char16_t*& p, char16_t (&out)[CPTHI_MutablePath::kPathUnits])
{
    const char16_t* q = p + 1;
    size_t n = 0;
    while (q[n] != 0 && q[n] != u'"' && n < CPTHI_MutablePath::kPathUnits - 1)
        ++n;
    if (q[n] != u'"')
        return false;
    std::memcpy(out, q, n * sizeof(char16_t));
    out[n] = 0;
    p = q + n + 1;
    return true;
}

const uint16_t* Collation() { return LanguageSortTable::Default(); }

}  // namespace

const char16_t* UgdsPathKeyName(UgdsPathKey key) { return kKeyNames[static_cast<int>(key)]; }

uint32_t CPTHI_MutablePath::Parse(const char16_t*& cursor)
{
    const char16_t* const start = cursor;
    const char16_t* p = cursor;
    auto fault = [&]() {
        cursor = p;
        return static_cast<uint32_t>(p - start);
    };
    while (*p > u' ')
        ++p;
    while (*p != 0 && *p <= u' ')
        ++p;
    if (*p != u'"')
        return fault();
    char16_t first[kPathUnits];
    if (!ReadQuoted(p, first))
        return fault();
    SkipSeparators(p);

    Entry given[kEntries];
    uint32_t count = 0;
    if (IsDigit(*p)) {
        UGDS_Trace("Obsolette style of Mutable Path used?  NO filename-extensions given!  See correct MutablePath "
                   "example in \"UGDSTypesAndConsts\".  Now default file-extension (*.gpx) will be used for this "
                   "mutable path.");
        std::memcpy(given[0].path, first, sizeof(first));
        given[0].storage = static_cast<uint32_t>(*p - u'0');
        count = 1;
        ++p;
        SkipSeparators(p);
        std::memset(first, 0, sizeof(first));
        std::memcpy(first, u"*.gpx", sizeof(u"*.gpx"));
    }
    while (*p == u'"') {
        if (count == kEntries)
            return fault();
        if (!ReadQuoted(p, given[count].path))
            return fault();
        SkipSeparators(p);
        if (!IsDigit(*p))
            return fault();
        given[count].storage = static_cast<uint32_t>(*p - u'0');
        ++count;
        ++p;
        SkipSeparators(p);
    }
    if (count == 0)
        UGDS_Trace("No mutable path given!");
    std::memcpy(mask_, first, sizeof(mask_));
    for (uint32_t i = 0; i < kEntries; ++i) {
        Entry& entry = entries_[i];
        if (std::memcmp(entry.path, given[i].path, sizeof(entry.path)) != 0 || entry.storage != given[i].storage) {
            std::memcpy(entry.path, given[i].path, sizeof(entry.path));
            entry.storage = given[i].storage;
            changed_ = 1;
        }
    }
    UpdateStates();
    cursor = p;
    return 0;
}

void CPTHI_MutablePath::UpdateStates()
{
    for (Entry& entry : entries_) {
        uint32_t state = kPresent;
        if (entry.path[0] == 0)
            state = kEmpty;
        else if (entry.storage > 31 || (mounted_ & (1u << entry.storage)) == 0)
            state = kNotMounted;
        else if (PTHI_CheckDir(entry.path, false) != 1)
            state = kMissing;
        if (state != entry.state) {
            entry.state = state;
            changed_ = 1;
        }
    }
}

int CPTHI_MutablePath::SelectIndex()
{
    for (uint32_t i = 0; i < kEntries; ++i) {
        Entry& entry = entries_[i];
        if (entry.state == kPresent)
            return static_cast<int>(i);
        if (entry.state == kMissing && PTHI_CheckDir(entry.path, true) == 1) {
            entry.state = kPresent;
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char16_t* CPTHI_MutablePath::GetSelectedPath()
{
    const int index = SelectIndex();
    return index < 0 ? nullptr : entries_[index].path;
}

int CPTHI_MutablePath::GetSelectedStorage()
{
    const int index = SelectIndex();
    return index < 0 ? -1 : static_cast<int>(entries_[index].storage);
}

const CPTHI_MutablePath::Entry* CPTHI_MutablePath::GetPath(uint32_t index) const
{
    if (index >= kEntries) {
        UGDS_Trace("Wrong call CPTHI_MutablePath::GetPath - NULL returned !!");
        return nullptr;
    }
    return entries_[index].state == kEmpty ? nullptr : &entries_[index];
}

int PTHI_ParseMutablePaths(UGDS& engine, const char16_t* text)
{
    if (text == nullptr || *text == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    // Parsed into a copy: a rejected text leaves every set as it was.
    auto copy = std::make_unique<std::array<CPTHI_MutablePath, kUgdsPathKeys>>(engine.PathState().sets);
    const char16_t* p = text;
    for (;;) {
        while (*p != 0 && *p <= u' ')
            ++p;
        if (*p == 0)
            break;
        int key = -1;
        for (int k = 0; k < kUgdsPathKeys && key < 0; ++k) {
            if (LanguageSortTable::CompareText(Collation(), p, kKeyNames[k]) == 0)
                key = k;
        }
        const char16_t* at = p;
        if (key >= 0 && (*copy)[static_cast<size_t>(key)].Parse(p) == 0)
            continue;
        if (key < 0)
            p = at;
        if (*p == 0)
            break;  // a fault exactly at the end counts as accepted
        const int offset = static_cast<int>(p - text);
        UGDS_Trace("Wrong MutablePath giwen!  offset = %i, *p = \"%s\"", offset, Utf8(p).c_str());
        engine.SetError(UGDS_ERR_WRONG_DATA, offset);
        return 0;
    }
    engine.PathState().sets = *copy;
    return 1;
}

void PTHI_SetFixedFiles(UGDS& engine)
{
    static constexpr int kWords[kUgdsFixedFiles] = {24, 26, 27, 28, 29};
    for (int i = 0; i < kUgdsFixedFiles; ++i) {
        CPTHI_MutablePath& set = engine.PathState().fixed[static_cast<size_t>(i)];
        const std::u16string& path = engine.Path(kWords[i]);
        if (path.empty()) {
            set = CPTHI_MutablePath();
            continue;
        }
        // With the mask the short form would take anyway, so that no old-style warning is written.
        const std::u16string value = u" \"*.gpx\", \"" + path + u"\", 0";
        const char16_t* cursor = value.c_str();
        set.Parse(cursor);
        set.SetMountedCopy(1);
        set.UpdateStates();
    }
}

void PTHI_SelectAllPaths(UGDS& engine)
{
    for (CPTHI_MutablePath& set : engine.PathState().sets)
        set.SelectIndex();
}

void PTHI_OnStorageChange(UGDS& engine, bool clear)
{
    const uint32_t mounted = engine.MountedStorages();
    for (CPTHI_MutablePath& set : engine.PathState().sets) {
        if (set.MountedCopy() == mounted) {
            UGDS_Trace("PTHI_OnStorageChange: no storage changed (%08X)", mounted);
        } else {
            set.SetMountedCopy(mounted);
            set.UpdateStates();
        }
    }
    if (clear) {
        for (CPTHI_MutablePath& set : engine.PathState().sets)
            set.SetChanged(false);
    }
}

bool PTHI_IsInStoreFolder(UGDS& engine, const char16_t* path)
{
    static constexpr UgdsPathKey kKeys[] = {UgdsPathKey::WpFolder,         UgdsPathKey::GcFolder,
                                            UgdsPathKey::TrkFolder,        UgdsPathKey::RteFolder,
                                            UgdsPathKey::SpeedTrapsFolder, UgdsPathKey::CustomPOIsFolder,
                                            UgdsPathKey::AddressBookFolder};
    if (path == nullptr)
        return false;
    for (UgdsPathKey key : kKeys) {
        const char16_t* folder = engine.PathState().Set(key).GetSelectedPath();
        if (folder && *folder && LanguageSortTable::CompareText(Collation(), path, folder) == 0)
            return true;
    }
    return false;
}

int PTHI_CheckDir(const char16_t* path, bool create)
{
    if (path == nullptr)
        return 0;
    const std::u16string text(path);
    const size_t last = text.find_last_of(u"/\\");
    if (last == std::u16string::npos)
        return 0;
    const std::u16string folder = text.substr(0, last + 1);
    cvnOSFileInfo_t info;
    if (cvnOS_GetFileInfo(folder.c_str(), &info) == 1)
        return (info.attributes & CVN_FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    return create ? PTHI_CreateDirTree(folder.c_str()) : 0;
}

int PTHI_CreateDirTree(const char16_t* folder)
{
    const std::u16string text(folder ? folder : u"");
    size_t at = (!text.empty() && (text[0] == u'\\' || text[0] == u'/')) ? 1 : 0;
    for (;;) {
        const size_t next = text.find_first_of(u"/\\", at);
        const size_t end = next == std::u16string::npos ? text.size() : next;
        if (end > at) {
            if (end >= CPTHI_MutablePath::kPathUnits) {
                UGDS_Trace("Wrong DirName to create given: \"%s\"!!", Utf8(text.c_str()).c_str());
                return 0;
            }
            const std::u16string prefix = text.substr(0, end);
            cvnOSFileInfo_t info;
            if (cvnOS_GetFileInfo(prefix.c_str(), &info) != 1 && cvnOS_CreateDirectory(prefix.c_str()) != 1)
                return 0;
        }
        if (next == std::u16string::npos)
            return 1;
        at = next + 1;
    }
}

// Sorted file lists.

CSortedFileList::~CSortedFileList()
{
    for (Item* item : items_)
        delete item;
}

CSortedFileList::Item* CSortedFileList::Append()
{
    if (count_ == items_.size()) {
        Item* item = new (std::nothrow) Item;
        if (item == nullptr)
            return nullptr;
        try {
            items_.push_back(item);
        } catch (const std::bad_alloc&) {
            delete item;
            return nullptr;
        }
    }
    Item* item = items_[count_++];
    *item = Item();
    return item;
}

bool CSortedFileList::AddRecord(const uint8_t* record, uint32_t slot)
{
    Item* item = Append();
    if (item == nullptr)
        return false;
    const UgdsDataFileRecord r(record);
    r.Path(item->path);
    item->info = r.Info();
    item->slot = slot;
    item->storage = r.U32(UgdsDataFileRecord::kStorage);
    item->kind = r.U32(UgdsDataFileRecord::kKind);
    item->deletedBytes = r.U32(UgdsDataFileRecord::kDeletedBytes);
    return true;
}

bool CSortedFileList::AddPath(const char16_t* path, const cvnOSFileInfo_t& info, uint32_t kind, uint32_t storage)
{
    Item* item = Append();
    if (item == nullptr)
        return false;
    UGDS::CopyWide(item->path, path, CPTHI_MutablePath::kPathUnits);
    item->info = info;
    item->slot = static_cast<uint32_t>(-1);
    item->kind = kind;
    item->storage = storage;
    return true;
}

bool CSortedFileList::Remove(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= count_) {
        UGDS_Trace("Try to delete SortedList item by invalid index!");
        return false;
    }
    Item* freed = items_[static_cast<size_t>(index)];
    std::move(items_.begin() + index + 1, items_.begin() + static_cast<std::ptrdiff_t>(count_), items_.begin() + index);
    items_[--count_] = freed;
    return true;
}

int CSortedFileList::Find(const char16_t* path) const
{
    int low = 0, high = static_cast<int>(count_) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = LanguageSortTable::Compare(Collation(), items_[static_cast<size_t>(middle)]->path, path);
        if (c == 0)
            return middle;
        if (c < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -(low + 1);
}

void CSortedFileList::Sort()
{
    std::stable_sort(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(count_),
                     [](const Item* a, const Item* b) {
                         return LanguageSortTable::Compare(Collation(), a->path, b->path) < 0;
                     });
}

int PTHI_ListDataFiles(UGDS& engine, CSortedFileList& list, uint32_t storageMask)
{
    UgdsStrips& strips = engine.Strips();
    for (uint32_t slot = strips.XmlSlotNext(1); slot != 0; slot = strips.XmlSlotNext(slot + 1)) {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok())
            continue;
        const uint32_t storage = UgdsDataFileRecord(access.Data()).U32(UgdsDataFileRecord::kStorage);
        if (storage > 31 || (storageMask & (1u << storage)) == 0)
            continue;
        if (!list.AddRecord(access.Data(), slot)) {
            engine.SetError(UGDS_ERR_MEMORY2, 0);
            return 0;
        }
    }
    list.Sort();
    return 1;
}
