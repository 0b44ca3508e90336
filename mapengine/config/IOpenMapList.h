// The map service's list of open map sets, as the descriptor lookup walks it. The map service
// implements it over its current map list and installs it while it exists; without one there
// is no map service and every lookup reads the descriptor file.
#pragma once

#include <cstdint>

class CMapSetDescriptorRef;

class IOpenMapList {
public:
    virtual ~IOpenMapList() = default;

    // Entries of the current map list; 0 when no maps are open.
    virtual uint32_t GetCount() = 0;
    // The map-set path of entry index; null beyond the count.
    virtual const char* GetName(uint32_t index) = 0;
    // The holder the entry keeps (the entry's own use; the caller adds its own); may be null.
    virtual CMapSetDescriptorRef* GetDescriptorRef(uint32_t index) = 0;
};

// Null uninstalls; the list must outlive its installation.
void EngSetOpenMapList(IOpenMapList* list);
IOpenMapList* EngGetOpenMapList();
