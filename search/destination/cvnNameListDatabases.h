// Where the name-list fetcher and the name dictionary get the address data of a map or a map
// set for their name-list searches. One process-wide provider; null until one is installed, and
// then the searches find no data (their opens fail as for a map without address data).
#pragma once

#include "CNameListSearch.h"

#include <string>

class CMapHandle;
class CMapEntry;
class CMapInfoEntry;

class INameListDatabases {
public:
    virtual ~INameListDatabases() = default;
    // The address data of a map of the handle; null when there is none. Owned by the provider.
    virtual INameListDatabase* ForMap(CMapHandle* handle, CMapInfoEntry* map) = 0;
    // The same for a map set, with the container name of its entry.
    virtual INameListDatabase* ForMapSet(CMapHandle* handle, CMapEntry* mapSet, std::string* entryName) = 0;
};

// The provider stays the caller's; null uninstalls it.
void cvnSetNameListDatabases(INameListDatabases* provider);
INameListDatabases* cvnGetNameListDatabases();
