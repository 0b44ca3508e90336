// Small text and box routines of the service interface: the blanks of the map's texts, the
// trim of the 100-character name fields and a point-in-box test.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

// 0xA0, 0x09, 0x0E and 0x20.
bool EngIsBlank(char c);
// Upper case in place (ASCII letters; the map's other characters stay).
char* EngStrUpper(char* text);
// Removes leading and trailing blanks in place; looks at no more than the first 100
// characters, the size of the name fields it trims. Returns the text.
char* EngStrTrim(char* text);
// The point lies in the box, edges included.
bool GeoBoxIntersects(const CGeoBox& box, double x, double y);
