// The unit identity text "Unit_ID.dat" that a PC program reads beside "Unit.xml": eighteen
// "name=value" lines of 8-bit text, built from the unit information and the versions of the
// shell and the navigation program.
#pragma once

#include "cvnFileVersion.h"
#include "cvnUnitInfo.h"

#include <string>

// kernelVersion null: it could not be read ("00.00.00.0000" is written instead).
std::string cvnUnitIdText(const cvnUnitInfo_t& info, const char* kernelVersion, const cvnFileVersion_t& shell,
                          const cvnFileVersion_t& navigator);
