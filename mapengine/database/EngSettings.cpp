#include "EngSettings.h"

#include <cstring>

namespace {

uint8_t g_detailIndex = 3;
int16_t g_noFallback = 1;
int32_t g_coverage = 0;
int32_t g_elevationUnit = kEngElevationMetres;
constexpr int32_t kReserved3 = 0;
constexpr uint8_t kReserved6 = 1;

template <class T>
void Put(void* out, const T& value)
{
    std::memcpy(out, &value, sizeof value);
}

template <class T>
void Take(T& value, const void* in)
{
    std::memcpy(&value, in, sizeof value);
}

}  // namespace

int EngGetSetting(int number, void* out)
{
    if (out == nullptr) {
        return number;
    }
    switch (number) {
    case kEngSettingDetailIndex:
        Put(out, g_detailIndex);
        break;
    case kEngSettingNoFallback:
        Put(out, g_noFallback);
        break;
    case kEngSettingReserved3:
        Put(out, kReserved3);
        break;
    case kEngSettingCoverage:
        Put(out, g_coverage);
        break;
    case kEngSettingReserved6:
        Put(out, kReserved6);
        break;
    case kEngSettingElevationUnit:
        Put(out, g_elevationUnit);
        break;
    default:
        break;
    }
    return number;
}

int EngSetSetting(int number, const void* in)
{
    if (in == nullptr) {
        return number;
    }
    switch (number) {
    case kEngSettingDetailIndex:
        Take(g_detailIndex, in);
        break;
    case kEngSettingNoFallback:
        Take(g_noFallback, in);
        break;
    case kEngSettingCoverage:
        Take(g_coverage, in);
        break;
    case kEngSettingElevationUnit:
        Take(g_elevationUnit, in);
        break;
    default:
        break;
    }
    return number;
}
