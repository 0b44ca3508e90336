// Stands in for the renderer's drawing-resource loader and the routing connections until
// they are built, so that every program that links the platform links. Delete this file when
// the real definitions arrive. Tests link their own stand-in, whose object files take the
// place of this one.
#include "DrawResourceTable.h"
#include "RegisterRoutingConnections.h"

void RegisterRoutingConnections() {}

DrawResourceTable::~DrawResourceTable() = default;

bool DrawResourceTable::Load(const char*) { return false; }
