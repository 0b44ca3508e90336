// Stands in for the map service, the renderer's drawing-resource loader and the routing
// connections until they are built, so that every program that links the platform links:
// no map set can be created, so the platform start-up fails with "Failed to create zantro
// instance". Delete this file when the real definitions arrive. Tests link their own
// stand-in, whose object files take the place of this one.
#include "CMapDbSet.h"
#include "DrawResourceTable.h"
#include "RegisterRoutingConnections.h"

CMapDbSet* CMapDbSet::Create(const EngMemoryArea*, int, const EngMemoryArea*, const EngMemoryArea*) { return nullptr; }

void EngSetOpenCallback(EngOpenCallback) {}

void RegisterRoutingConnections() {}

DrawResourceTable::~DrawResourceTable() = default;

bool DrawResourceTable::Load(const char*) { return false; }
