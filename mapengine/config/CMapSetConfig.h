// The map-set configuration: the paths of the installed map sets, in the order of use, become
// one flat, numbered list of configuration entries. Each map set (a plain configuration file,
// a base or add-on container, a traffic image or history set, or a companion container that
// is attached to its partner) records its kind, its languages and the range of entries it
// contributed.
//
// A configuration is filled (AddMapSet), built once (BuildEntries, which the first accessor of
// an entry or range runs) and then only read, all in the thread that opens the maps. The
// engine keeps a deep copy of it.
#pragma once

#include "CEngObjectArray.h"
#include "CMapSetEntryKind.h"
#include "CRefStrStd.h"
#include "IMapSetConfig.h"

#include <cstdint>

class CIniFile;
class CAttributeTable;
using CMapData = CAttributeTable;
class CMapRecord;
class CMapRange;
class CMapSetConfig;

// One configuration file of the entry list.
class CMapFileEntry final : public IMapFileEntry {
public:
    CMapFileEntry() = default;
    CMapFileEntry(CMapFileEntry&&) noexcept = default;
    ~CMapFileEntry() override = default;
    CMapFileEntry(const CMapFileEntry&) = delete;
    CMapFileEntry& operator=(const CMapFileEntry&) = delete;

    // Shares the other's strings and takes its number and owner: 1, or 0 when a string that
    // could not be shared could not be copied either.
    int CopyFrom(const CMapFileEntry& other);
    // The map set whose range holds this entry; null without an owner.
    CMapRange* GetRange() const;
    // The information record of this entry's map in the map data (the current one without an
    // argument); null without an owner or beyond the records.
    CMapRecord* GetRegion() const;
    CMapRecord* GetRegion(const CMapData& data) const;

    const char* GetContainer() const override { return container.c_str(); }
    uint16_t GetNumber() const override { return number; }

    CRefStrStd fileName;
    CRefStrStd folder;      // of a plain file, with its trailing backslash; empty in a container
    CRefStrStd container;   // empty for a plain file
    uint16_t number = 0;    // its position in the entry list
    CMapSetConfig* owner = nullptr;
};

// One map set and the contiguous range of entries it contributed.
class CMapRange final : public IMapRange, public CMapSetEntryKind {
public:
    static constexpr uint16_t kNoEntry = 0xFFFF;
    static constexpr int32_t kDefaultLanguage = 40;

    // Kinds by extension (CMapSetEntryKind); the others need no name here.
    static constexpr uint32_t kKindMap = 1;
    static constexpr uint32_t kKindImage = 2;
    static constexpr uint32_t kKindTrafficImage = 5;
    static constexpr uint32_t kKindTrafficHistory = 6;
    static constexpr uint32_t kKindCompanion = 8;

    CMapRange() = default;
    CMapRange(CMapRange&& other) noexcept;
    ~CMapRange() override;
    CMapRange(const CMapRange&) = delete;
    CMapRange& operator=(const CMapRange&) = delete;

    // No entries, enabled, the path kept as it is and classified by its extension.
    void Init(const char* mapSetPath, CMapSetConfig* config);
    // The language numbers the container lists in the "LANGUAGE2MAPINI" section of its
    // "base_map.ini" (kind 1) or "add_maps.ini" (other kinds), in section order; the single
    // language 40 when the file or the section is missing or the section is empty. 0 when
    // memory runs out.
    int ReadLanguages();
    // 1, or 0 (no languages) when memory runs out.
    int SetLanguages(const int32_t* values, uint32_t valueCount);
    // Shares the path, copies the languages and takes the other fields: 1, or 0 when memory
    // runs out.
    int CopyFrom(const CMapRange& other);

    // These build the entry list first.
    uint16_t GetFirst() const;
    // last - first + 1; 0 for an empty range.
    uint32_t GetCount() const override;
    // The entry at first + index; null outside the range or the entry list.
    const CMapFileEntry* GetEntry(uint32_t index) const override;
    // The file name of the path, without its folder.
    const char* GetName() const override;

    uint16_t first = kNoEntry;
    uint16_t last = kNoEntry;
    CRefStrStd path;
    CMapSetConfig* owner = nullptr;
    int32_t* languages = nullptr;   // owned
    uint32_t languageCount = 0;
    int enabled = 1;                // the map service may clear it before the engine starts
};

class CMapSetConfig final : public IMapSetConfig {
public:
    static constexpr int32_t kDefaultLanguage = 40;
    // Entry numbers are 16-bit and 0xFFFF marks none.
    static constexpr uint32_t kMaxEntries = 0xFFFF;

    CMapSetConfig() = default;
    ~CMapSetConfig() override;
    CMapSetConfig(const CMapSetConfig&) = delete;
    // Deep copy; nothing happens for the same object. The copy never takes the other's
    // configuration reader, which only the other may delete.
    CMapSetConfig& operator=(const CMapSetConfig& other);

    // Classifies the path and adds its map set: 1, or 0 when refused (entries already built,
    // ";" in the path, an extension outside the table, a second traffic image set or one
    // without "tr_img.ini", no memory).
    int AddMapSet(const char* path);
    // 1 when every map set offers exactly one language and all the same one, which becomes the
    // configuration language unless the entries are built (40 without map sets); else 0.
    int CheckLanguages();
    void BuildEntries() override;

    using IMapSetConfig::FindRange;
    // The map set whose range holds the entry number; null when none. Builds first.
    CMapRange* FindRange(uint32_t entryNumber);

    // The folder joined with the file name, or the file name alone when there is no folder.
    int GetEntryFileName(const CMapFileEntry& entry, CRefStrStd& out) const;
    // The virtual path of the entry's file in its container (a plain path without one).
    int GetEntryPath(const CMapFileEntry& entry, CRefStrStd& out) const;
    // The folder of the entry path; empty (0) when it cannot be taken.
    int GetEntryFolder(const CMapFileEntry& entry, CRefStrStd& out) const;

    // Deletes the configuration reader and destroys the entries and map sets; the traffic
    // fields go with the object.
    void Close();
    void ClearEntries() { m_entries.Clear(); }
    void ClearMapSets() { m_mapSets.Clear(); }

    // Both build first.
    uint32_t GetEntryCount() override;
    CMapFileEntry* GetEntry(uint32_t index);

    uint32_t GetMapSetCount() const { return m_mapSets.count; }
    CMapRange* GetMapSet(uint32_t index) { return index < m_mapSets.count ? &m_mapSets.items[index] : nullptr; }
    int32_t GetLanguage() const { return m_language; }
    void SetLanguage(int32_t language) { m_language = language; }
    bool IsBuilt() const { return m_built != 0; }
    const CRefStrStd& GetTrafficPath() const { return m_trafficPath; }
    uint32_t GetTrafficHistoryCount() const { return m_trafficHistory.count; }
    const CRefStrStd* GetTrafficHistoryPath(uint32_t index) const
    {
        return index < m_trafficHistory.count ? &m_trafficHistory.items[index] : nullptr;
    }

    IMapSetConfig* CopyTo(IMapSetConfig* copy) const override;
    const char* GetContainer() const override { return m_trafficPath.c_str(); }
    bool IsTrafficImageMode() const override { return m_trafficFlag != 0; }
    uint32_t GetRangeCount() const override { return m_mapSets.count; }
    const CMapRange* GetRange(uint32_t index) const override
    {
        return index < m_mapSets.count ? &m_mapSets.items[index] : nullptr;
    }
    void CheckRoutingLayers() override;

private:
    // 1, or 0 when memory runs out (this configuration is then closed).
    int Assign(const CMapSetConfig& other);
    void LinkCompanions();
    int ReadIniMapSet(CMapRange& mapSet);
    int ReadContainerMapSet(CMapRange& mapSet);
    // The list text of an add-on container into list (at most 999 characters).
    void ReadAddMapsList(const CMapRange& mapSet, const char* languageText, const char* firstText, char* list,
                         uint32_t size) const;
    // Appends the next numbered entry: 1, or 0 when the list is full or memory runs out.
    int AppendEntry(const char* fileName, const char* folder, const CRefStrStd* container);

    CEngObjectArray<CMapFileEntry> m_entries;
    CEngObjectArray<CMapRange> m_mapSets;
    CRefStrStd m_configFileName;        // the plain configuration file being read
    CIniFile* m_configReader = nullptr;  // owned
    int32_t m_language = kDefaultLanguage;
    int m_trafficFlag = 0;
    CRefStrStd m_trafficPath;
    int m_built = 0;
    CEngObjectArray<CRefStrStd> m_trafficHistory;
};
