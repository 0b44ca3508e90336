// Stands in for the renderer's drawing-resource loader until it is built, so that every
// program that links the platform links. Delete this file when the real definitions arrive. Tests link their own stand-in, whose object files take the
// place of this one.
#include "DrawResourceTable.h"

DrawResourceTable::~DrawResourceTable() = default;

bool DrawResourceTable::Load(const char*) { return false; }
