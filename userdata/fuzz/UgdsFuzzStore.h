// A store on a device root of its own, for the fuzzers and their seeds.
#pragma once

#include "UgdsApi.h"

#include <string>

namespace UgdsFuzz {

constexpr char16_t kBinPath[] = u"\\HDD\\USR\\UGDS.BIN";
constexpr char kBinHost[] = "HDD/USR/UGDS.BIN";

// Makes a temporary folder the device root (once per process) and gives its host path.
const std::string& DeviceRoot();
UgdsInitParams_t Params();
// Reads everything a damaged file may make the store touch: strips, tables, the grid.
void Exercise(UgdsApi& api);

}  // namespace UgdsFuzz
