// The GPX 1.1 file of every user route: the head (the route's text up to its "</rte>"), one
// rtept element a point, whose byte position and length each point record keeps so that its
// text can be cut out later, and the closing tags. Files are written beside their name and put
// in place whole, so that a crash leaves the old file or the new one.
#pragma once

#include "UgdsRouteFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UGDS;

// Writes the route file at path from the route text (8-bit, or UTF-16 after a byte-order
// mark) and the points; fills the points' text positions, the header's name, colour, time
// and flags from the text, and the record's head length and end offset. False on failure
// (the old file at path untouched).
bool XMLI_WriteRouteGpx(UGDS& engine, const std::u16string& path, const void* text, size_t length,
                        RoutePoint* points, uint32_t count, RouteHeader& header, uint32_t& headLength,
                        uint32_t& endOffset);

// A new user route with its own file in the routes folder (named after the last part of
// name). Its identifier, or 0.
uint32_t RTE_ExportGpx(UGDS& engine, const char16_t* name, const void* text, size_t length, RoutePoint* points,
                       uint32_t count);
// Registers one route file found in a routes folder; its identifier, or 0.
uint32_t RTE_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage);
// A user route's file rewritten with new points (the route's own head kept).
int RTEI_RewriteRouteFile(UGDS& engine, RouteHeader& header, RoutePoint* points, uint32_t count);
