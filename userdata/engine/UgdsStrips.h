// The strip manager: numbered arrays of fixed-size entries kept in memory while used and
// stored in one chain of UGDS.BIN each, the sorted tables built from them, the per-kind
// identifier tables, the data-file slots and the other chains of the additional header.
//
// Strips are lent read-only (StripGetConst ... StripFree) or as an edit copy
// (StripGetCopy2Edit ... StripSaveCopy2Edit or ThrowCopy2Edit); what is still lent at a
// session end is reported and taken back. Every strip changed in a session is queued for
// writing at its end; a strip whose memory moves while it is queued has its queue entry moved
// with it, so the write-back thread never reads a freed buffer.
#pragma once

#include "UgdsObjects.h"

#include <cstddef>
#include <cstdint>

class UGDS;

class UgdsStrips {
public:
    static constexpr int kStrips = 102;
    static constexpr int kCellStrip = 2;

    explicit UgdsStrips(UGDS& engine);
    ~UgdsStrips();
    UgdsStrips(const UgdsStrips&) = delete;
    UgdsStrips& operator=(const UgdsStrips&) = delete;

    // Strips.
    int StripGetLength(int strip);
    const void* StripGetConst(int strip);
    void StripFree(const void*& data);
    void* StripGetCopy2Edit(int strip, int extra);
    int StripSaveCopy2Edit(int strip, int newLength);
    void ThrowCopy2Edit(void*& copy);
    int StripClear(int strip);
    int StripCopyOut(int strip, void* buffer);
    int StripLoad(int strip, int extra);
    int EntrySize(int strip) const;

    // Sorted values.
    int TM0_Add(int table, uint32_t value);
    int TM0_Remove(int table, uint32_t value);
    // Sectioned: by section key (keyed tables) or by a value that selects the section.
    int TM1_Add(int table, uint32_t section, uint32_t id);
    int TM1_Remove(int table, uint32_t section, uint32_t id);
    int TM1_Move(int table, uint32_t oldSection, uint32_t newSection, uint32_t id);
    // Key pairs; remove with key 0xFFFFFFFF takes the last pair of the identifier.
    int TM2_Add(int table, uint32_t key, uint32_t id);
    int TM2_Remove(int table, uint32_t key, uint32_t id);
    int TM2_Move(int table, uint32_t oldKey, uint32_t newKey, uint32_t id);
    // Name pairs; the add gives the name's pool position (an absolute byte of UGDS.BIN).
    int TM3_Add(int table, const char16_t* name, uint32_t id);
    int TM3_Remove(int table, const char16_t* name, uint32_t id);
    int TM3_Move(int table, const char16_t* oldName, const char16_t* newName, uint32_t id);
    // Index in the name strip of an equal name, else -(insertion index + 1); -1 for a
    // strip that does not allow it.
    int TM3_Find(int nameStrip, const char16_t* name);
    // Identifiers of the names that begin with the prefix (or lie from the prefix up to names
    // beginning with the end text), into ids (allocated from UgdsHeap when null); -1 on failure.
    int TM3_GetRange(int table, const char16_t* prefix, const char16_t* endText, uint32_t*& ids);
    // The name at a pool position, at most units - 1 units; false when the position is bad.
    bool NameAt(uint32_t position, char16_t* out, size_t units);

    // A pointer into a chain of the additional header; the caller ends the block's use.
    uint8_t* TableRequest(int request, uint32_t offset);

    // Data-file slots, numbered from 1.
    uint32_t XmlSlotAlloc();
    int XmlSlotFree(uint32_t slot);
    uint32_t XmlSlotNext(uint32_t index);
    uint32_t XmlSlotFind(const char16_t* path);
    uint32_t XmlSlotCount() const;

    int SessionEnd();
    // The lengths and chain starts of the additional header fit the file (checked on open).
    bool Validate() const;
    // Frees every strip (shut-down and rebuild); the caller made sure nothing queued points here.
    void FreeAll();

private:
    struct Strip {
        uint8_t* data = nullptr;
        size_t capacity = 0;  // entries
        uint8_t* copy = nullptr;
        size_t copyCapacity = 0;
        int borrows = 0;
        bool changed = false;
        bool tableChanged = false;
    };
    struct Table;
    struct Prepared;

    bool Known(int strip) const { return strip >= 1 && strip <= kStrips; }
    static bool Fixed(int strip) { return strip >= 3 && strip <= 8; }
    uint8_t* DataOf(int strip);
    uint32_t LengthOf(int strip) const;
    void SetLength(int strip, uint32_t length);
    uint32_t MaxEntries(int strip) const;
    void Replace(int strip, uint8_t* now, size_t capacity);
    void MarkChanged(int strip);
    bool QueueStrip(int strip);

    static constexpr size_t kNameUnits = 256;

    static bool LookupTable(int number, int family, Table& out);
    bool Prepare(const Table& table, bool adding, Prepared& out, const char* usedMessage);
    void TableChanged(const Table& table);
    uint32_t SectionEnd(const Table& table, const Prepared& p, int k) const;
    void ShiftSectionEnds(const Table& table, Prepared& p, int k, int delta);
    bool SectionsValid(const Table& table, const Prepared& p) const;
    int FindSection(const Table& table, const Prepared& p, uint32_t value) const;
    bool PrepareSections(const Table& table, bool adding, Prepared& p);
    int SectionedAdd(const Table& table, Prepared& p, uint32_t value, uint32_t id);
    int SectionedRemove(const Table& table, Prepared& p, uint32_t value, uint32_t id);
    int PairAdd(const Table& table, Prepared& p, uint32_t key, uint32_t id);
    int PairRemove(const Table& table, Prepared& p, uint32_t key, uint32_t id);
    int NameAdd(const Table& table, Prepared& p, const char16_t* name, uint32_t id);
    int NameRemove(const Table& table, Prepared& p, const char16_t* name, uint32_t id);
    int NameInsertion(const uint32_t* positions, int count, const char16_t* name, bool& equal);
    int32_t StoreName(const Table& table, const char16_t* name);
    int RangeIndex(const uint32_t* positions, int count, const uint16_t* key, size_t keyLength, bool& exact);

    UGDS& engine_;
    Strip strips_[kStrips + 1];
};

// Scoped access to the identifier-table entry of an identifier; the release writes the block
// back when the entry was marked changed.
class CSmart_IDT_Entry {
public:
    CSmart_IDT_Entry(UGDS& engine, UgdsManager::UgdsID_t id, bool quiet = false);
    ~CSmart_IDT_Entry();
    CSmart_IDT_Entry(const CSmart_IDT_Entry&) = delete;
    CSmart_IDT_Entry& operator=(const CSmart_IDT_Entry&) = delete;

    bool Ok() const { return entry_ != nullptr; }
    uint8_t* Data() const { return entry_; }
    uint32_t Size() const { return size_; }
    uint32_t Word(uint32_t index) const;
    void SetWord(uint32_t index, uint32_t value);
    void MarkChanged() { changed_ = true; }

    // The common head of the point kinds.
    uint32_t TextOffset() const { return Word(0); }
    uint32_t DataFileSlot() const { return Word(1) >> 20; }
    uint32_t CellReference() const { return Word(2); }
    void SetCellReference(uint32_t position) { SetWord(2, position); }

private:
    UGDS& engine_;
    uint8_t* block_ = nullptr;
    uint8_t* entry_ = nullptr;
    uint32_t size_ = 0;
    bool changed_ = false;
};

// Scoped access to a data-file slot (1024 bytes). When the store removed the last entry of a
// file itself (RemoveEntry), the release frees the slot and deletes the file, unless kept. A
// record that merely shows no entries (a file that failed to read or held no object, a README
// in a "*.*" folder) never deletes anything on disk.
class UgdsXmlSlotAccess {
public:
    static constexpr uint32_t kSlotBytes = 1024;
    static constexpr uint32_t kPathOffset = 48;

    UgdsXmlSlotAccess(UGDS& engine, uint32_t slot, bool keep);
    ~UgdsXmlSlotAccess() { Release(); }
    UgdsXmlSlotAccess(const UgdsXmlSlotAccess&) = delete;
    UgdsXmlSlotAccess& operator=(const UgdsXmlSlotAccess&) = delete;

    bool Ok() const { return data_ != nullptr; }
    uint8_t* Data() const { return data_; }
    void MarkChanged() { changed_ = true; }
    // One live entry fewer (never below 0); the record is marked changed.
    void RemoveEntry();
    void Release();

private:
    UGDS& engine_;
    uint32_t slot_;
    bool keep_;
    bool removed_ = false;
    uint8_t* block_ = nullptr;
    uint8_t* data_ = nullptr;
    bool changed_ = false;
};
