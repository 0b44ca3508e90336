// What the engine and the routing configuration use of the map-set configuration: the numbered
// list of configuration entries built from the installed map sets, the map sets with the range
// of entries each contributed, and the traffic image set. The map configuration implements it;
// the engine's start-up receives one, builds it and keeps a copy.
#pragma once

#include <cstdint>

// One configuration file of the entry list.
class IMapFileEntry {
public:
    virtual ~IMapFileEntry() = default;
    // The container the file lives in; "" for a plain file.
    virtual const char* GetContainer() const = 0;
    // Its place in the entry list: the map number of its configuration.
    virtual uint16_t GetNumber() const = 0;
};

// One map set and the contiguous range of entries it contributed.
class IMapRange {
public:
    virtual ~IMapRange() = default;
    // The name traffic image lists know the map set by.
    virtual const char* GetName() const = 0;
    virtual uint32_t GetCount() const = 0;
    // The index-th entry of the range; null outside 0 .. GetCount() - 1.
    virtual const IMapFileEntry* GetEntry(uint32_t index) const = 0;
};

class IMapSetConfig {
public:
    virtual ~IMapSetConfig() = default;

    // Builds the entry list once (companion containers are linked first); later calls do nothing.
    virtual void BuildEntries() = 0;
    // Entries of the list, built first when needed.
    virtual uint32_t GetEntryCount() = 0;
    // Deep copy of this configuration into copy, or into a new configuration of this one's class
    // when copy is null. The copy, or null when it cannot be made (copy is then left as it was
    // or emptied). The engine owns a copy it was given and deletes it.
    virtual IMapSetConfig* CopyTo(IMapSetConfig* copy) const = 0;

    // The traffic image set, whose container holds "tr_img.ini".
    virtual const char* GetContainer() const = 0;
    // Whether traffic comes from "tr_img.ini" rather than from each map's TRAFFIC_CFG.
    virtual bool IsTrafficImageMode() const = 0;
    virtual uint32_t GetRangeCount() const = 0;
    virtual const IMapRange* GetRange(uint32_t index) const = 0;
    // Checks the map sets' routing layer list against the current routing configuration.
    virtual void CheckRoutingLayers() = 0;

    // The range whose name equals name, ignoring the case of a-z; null when none.
    const IMapRange* FindRange(const char* name) const;
};
