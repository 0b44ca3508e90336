// The folders the store keeps its objects in: per key a set of up to four alternatives on
// different storages, built from the mutable-path text of the front end, with their states as
// storages come and go. Also the sorted file lists of synchronisation.
#pragma once

#include "cvnOSAbstraction.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UGDS;

class CPTHI_MutablePath {
public:
    static constexpr uint32_t kEntries = 4;
    static constexpr uint32_t kPathUnits = 260;
    enum State : uint32_t { kEmpty = 0, kNotMounted = 1, kPresent = 2, kMissing = 3 };

    struct Entry {
        char16_t path[kPathUnits] = {};
        uint32_t storage = 0;
        uint32_t state = kEmpty;
    };

    // Parses the value of one key from the cursor (the key word first); 0 when the value ended
    // properly, else the characters consumed up to the fault. The cursor moves past the value.
    uint32_t Parse(const char16_t*& cursor);
    void UpdateStates();
    int SelectIndex();
    const char16_t* GetSelectedPath();
    int GetSelectedStorage();
    const Entry* GetPath(uint32_t index) const;

    const char16_t* Mask() const { return mask_; }
    uint32_t MountedCopy() const { return mounted_; }
    void SetMountedCopy(uint32_t mask) { mounted_ = mask; }
    bool Changed() const { return changed_ != 0; }
    void SetChanged(bool on) { changed_ = on ? 1 : 0; }
    const Entry& At(uint32_t index) const { return entries_[index]; }

private:
    Entry entries_[kEntries];
    char16_t mask_[kPathUnits] = {};
    uint32_t mounted_ = 0;
    uint32_t changed_ = 0;
};

// Keys of the mutable-path text, in their matching order.
enum class UgdsPathKey : int {
    WpFolder,
    GcFolder,
    TrkFolder,
    RteFolder,
    MediaImageFolder,
    MediaSoundFolder,
    MediaVideoFolder,
    NewWpFile,
    NewGcFile,
    SpeedTrapsFolder,
    CustomPOIsFolder,
    NewSTFile,
    AddressBookFolder,
};
constexpr int kUgdsPathKeys = 13;
const char16_t* UgdsPathKeyName(UgdsPathKey key);

// The one-entry sets of files named in the init block.
enum class UgdsFixedFile : int { GcExtensions, AddressBook, PrevDest, Itinerary, LogBook };
constexpr int kUgdsFixedFiles = 5;

// What the engine keeps of the paths: the 13 sets, the one-entry sets and the cached slots of
// the default files (new waypoints, geocaches, speed traps, then the fixed files).
struct UgdsPathState {
    std::array<CPTHI_MutablePath, kUgdsPathKeys> sets;
    std::array<CPTHI_MutablePath, kUgdsFixedFiles> fixed;
    std::array<uint32_t, 3 + kUgdsFixedFiles> defaultSlots{};

    CPTHI_MutablePath& Set(UgdsPathKey key) { return sets[static_cast<size_t>(key)]; }
};

int PTHI_ParseMutablePaths(UGDS& engine, const char16_t* text);
// Builds the one-entry sets from the file names of the init block (storage 0 alone).
void PTHI_SetFixedFiles(UGDS& engine);
void PTHI_SelectAllPaths(UGDS& engine);
void PTHI_OnStorageChange(UGDS& engine, bool clear);
bool PTHI_IsInStoreFolder(UGDS& engine, const char16_t* path);
int PTHI_CheckDir(const char16_t* path, bool create);
int PTHI_CreateDirTree(const char16_t* folder);

// Items ordered by path under the collation compare; removed items are kept for reuse.
class CSortedFileList {
public:
    struct Item {
        char16_t path[CPTHI_MutablePath::kPathUnits] = {};
        cvnOSFileInfo_t info{};
        uint32_t slot = 0;
        uint32_t storage = 0;
        uint32_t kind = 0;
        uint32_t deletedBytes = 0;
    };

    CSortedFileList() = default;
    ~CSortedFileList();
    CSortedFileList(const CSortedFileList&) = delete;
    CSortedFileList& operator=(const CSortedFileList&) = delete;

    // From a 1024-byte data-file record and its slot; false when memory runs out.
    bool AddRecord(const uint8_t* record, uint32_t slot);
    // An item of a path found on disk (slot -1); false when memory runs out.
    bool AddPath(const char16_t* path, const cvnOSFileInfo_t& info, uint32_t kind, uint32_t storage);
    bool Remove(int index);
    // The index, or a negative value when absent (binary search, the list sorted).
    int Find(const char16_t* path) const;
    void Sort();
    void Clear() { count_ = 0; }
    int Count() const { return static_cast<int>(count_); }
    const Item& operator[](int index) const { return *items_[static_cast<size_t>(index)]; }

private:
    Item* Append();

    std::vector<Item*> items_;  // the first count_ in use, the rest kept
    size_t count_ = 0;
};

int PTHI_ListDataFiles(UGDS& engine, CSortedFileList& list, uint32_t storageMask);
