// The texts the store hands out for a route: its summary, its GPX text without points and
// with one point cut out of its file; and replacing the head of a route's file. Texts live in
// the engine's output buffer until the next call that uses it; the length in bytes goes to
// *length (a wide head stays wide).
#pragma once

#include <cstddef>
#include <cstdint>

class UGDS;

// Flag 0 the summary, else the GPX text without points. Null on failure (16 for id 0).
const char* XML_GetRouteInfo(UGDS& engine, uint32_t id, int flag, size_t* length);
const char* XMLI_FetchRoutePointText(UGDS& engine, uint32_t id, int32_t index, size_t* length);
// The route's head becomes the text's part before "</rte>"; the file is rewritten beside its
// name and put in place whole, and the point records follow their elements. 1 or 0.
int XMLI_UpdateRouteHeader(UGDS& engine, uint32_t id, const void* text, size_t length);
