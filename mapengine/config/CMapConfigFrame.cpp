// The frame keys of a map's configuration: limit rectangle, initial view, native zoom, metric,
// control-point projection, overview scales, latitude correction and layer-control sub-maps.
#include "CMapConfig.h"

#include "CIniFile.h"
#include "CMapControl.h"
#include "CProjection.h"
#include "CTokenizer.h"
#include "CUShortMap.h"
#include "EngMemory.h"

#include <cstdio>
#include <new>

namespace {

constexpr char kTransformSection[] = "TRANSFORMCOORD";
constexpr char kLayerControlSection[] = "LAYER_CTRL";
// Values are read whole; longer ones arrive cut.
constexpr uint32_t kValueSize = 2048;

constexpr double kDefaultInitialCenter[4] = {-180.0, 180.0, -90.0, 90.0};
constexpr double kDefaultNativeZoom[2] = {20000000.0, 10.0};
constexpr double kDefaultMetersPerDegree = 111111.111111;
// Pixel (27, 27) is longitude -180.008423, latitude -84.467216; (522, 27) the same latitude at
// longitude 180.008423; (27, 523) latitude 275.549629.
constexpr char kDefaultTransform[] =
    "3 27 27 -180.008423 -84.467216 522 27 180.008423 -84.467216 27 523 -180.008423 275.549629";
constexpr int32_t kMaxControlPoints = 3;

constexpr uint32_t kDefaultScaleCount = 8;
constexpr double kPlainScales[kDefaultScaleCount] = {500000000, 23000000, 9000000, 4000000,
                                                     1200000,   450000,   120000,  45000};
constexpr double kStyledScales[kDefaultScaleCount] = {300000000, 23000000, 9000000, 4000000,
                                                      1200000,   450000,   120000,  45000};
// OM_SCALES gives scales in hundreds.
constexpr double kScaleFactor = 100.0;

// The key's value, or an empty text without a file or a value.
void ReadValue(CIniFile* file, const char* section, const char* key, char (&value)[kValueSize])
{
    value[0] = '\0';
    if (file != nullptr) {
        file->GetString(section, key, "", value, kValueSize);
    }
}

// The first count numbers of the value into out; true when the value is not empty.
bool ReadNumbers(CIniFile* file, const char* section, const char* key, double* out, int count)
{
    char value[kValueSize];
    ReadValue(file, section, key, value);
    if (value[0] == '\0') {
        return false;
    }
    CTokenizer tokens(value);
    for (int i = 0; i < count; ++i) {
        tokens.ReadDouble(out[i]);
    }
    return true;
}

double* CopyScales(const double* scales, uint32_t count)
{
    auto* copy = static_cast<double*>(EngAlloc(sizeof(double) * count));
    if (copy != nullptr) {
        for (uint32_t i = 0; i < count; ++i) {
            copy[i] = scales[i];
        }
    }
    return copy;
}

}  // namespace

int CMapConfig::GetBoundRect(double out[4]) const
{
    double box[4] = {0, 0, 0, 0};
    if (!ReadNumbers(GetMainIni(), "LIMITRECTANGLE", "BOUNDRECT", box, 4)) {
        return 0;
    }
    for (int i = 0; i < 4; ++i) {
        out[i] = box[i];
    }
    return 1;
}

void CMapConfig::GetInitialCenter(double out[4]) const
{
    for (int i = 0; i < 4; ++i) {
        out[i] = kDefaultInitialCenter[i];
    }
    double box[4] = {0, 0, 0, 0};
    if (ReadNumbers(GetMainIni(), kTransformSection, "INITIAL_CENTER", box, 4)) {
        for (int i = 0; i < 4; ++i) {
            out[i] = box[i];
        }
    }
}

void CMapConfig::GetNativeZoom(double& first, double& second) const
{
    double zoom[2] = {kDefaultNativeZoom[0], kDefaultNativeZoom[1]};
    double read[2] = {0, 0};
    if (ReadNumbers(GetMainIni(), kTransformSection, "MINMAXNATIVEZOOM", read, 2)) {
        zoom[0] = read[0];
        zoom[1] = read[1];
    }
    first = zoom[0];
    second = zoom[1];
}

void CMapConfig::GetMetricInfo(double& out) const
{
    double metric = 0;
    out = ReadNumbers(GetMainIni(), kTransformSection, "METRICINFO", &metric, 1) ? metric : kDefaultMetersPerDegree;
}

CProjection* CMapConfig::CreateTransform() const
{
    char value[kValueSize];
    ReadValue(GetMainIni(), kTransformSection, "TRANSFORM", value);
    if (value[0] == '\0') {
        std::snprintf(value, sizeof value, "%s", kDefaultTransform);
    }
    CTokenizer tokens(value);
    int32_t count = 0;
    tokens.ReadInt(count);
    if (count != 2 && count != kMaxControlPoints) {
        return nullptr;
    }
    ScreenPoint pixels[kMaxControlPoints];
    MapPoint places[kMaxControlPoints];
    for (int32_t i = 0; i < count; ++i) {
        tokens.ReadInt(pixels[i].x);
        tokens.ReadInt(pixels[i].y);
        tokens.ReadDouble(places[i].x);
        tokens.ReadDouble(places[i].y);
    }
    auto* projection = new (std::nothrow) CProjection;
    if (projection != nullptr && !projection->SetupFromPoints(pixels, places, static_cast<size_t>(count))) {
        delete projection;
        projection = nullptr;
    }
    return projection;
}

double* CMapConfig::LoadScales(uint32_t& count) const
{
    if (IsStyled()) {
        count = kDefaultScaleCount;
        return CopyScales(kStyledScales, count);
    }
    char value[kValueSize];
    ReadValue(GetSettingsIni(), "OM_SCALES", "SCALES", value);
    if (value[0] == '\0') {
        count = kDefaultScaleCount;
        return CopyScales(kPlainScales, count);
    }
    CTokenizer tokens(value);
    int32_t declared = 0;
    tokens.ReadInt(declared);
    const uint32_t given = tokens.CountRemaining();
    count = declared > 0 ? (static_cast<uint32_t>(declared) < given ? static_cast<uint32_t>(declared) : given) : 0;
    if (count == 0) {
        return nullptr;
    }
    auto* scales = static_cast<double*>(EngAlloc(sizeof(double) * count));
    if (scales == nullptr) {
        count = 0;
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        double number = 0;
        tokens.ReadDouble(number);
        scales[i] = number * kScaleFactor;
    }
    return scales;
}

void CMapConfig::GetCosLatCorrection(double& first, double& second, double defaultFirst) const
{
    if (IsStyled()) {
        first = defaultFirst;
        return;
    }
    double options[2] = {0, 0};
    if (ReadNumbers(GetSettingsIni(), "COS_LAT_CORRECTION", "OPTIONS", options, 2)) {
        first = options[0];
        second = options[1];
    }
}

int CMapConfig::LoadMapControl(CUShortMap& list, const CMapRecord* info) const
{
    MapControlLoadNoFallback();
    CIniFile* main = GetMainIni();
    if (main == nullptr) {
        return 1;
    }
    const int declared = main->GetInt(kLayerControlSection, "NUM_MAPS", 0);
    if (declared <= 0) {
        return 1;
    }
    // Room for the lines that are there: NUM_MAPS alone does not size anything.
    const auto readLine = [main](int n, char (&value)[kValueSize]) {
        char key[16];
        std::snprintf(key, sizeof key, "MAP%d", n);
        if (n == 0) {
            main->GetString(kLayerControlSection, key, "", value, kValueSize);
        } else {
            main->GetNextString(kLayerControlSection, key, "", value, kValueSize);
        }
        return value[0] != '\0';
    };
    char value[kValueSize];
    uint16_t lines = 0;
    while (lines < declared && lines < CMapControl::kNone && readLine(lines, value)) {
        ++lines;
    }
    if (lines == 0) {
        return 1;
    }
    auto* record = new CMapControl(info);
    if (record == nullptr) {
        return 1;
    }
    if (record->Reserve(lines) != nullptr) {
        record->screenCentre = main->GetInt(kLayerControlSection, "SCREEN_CENTER_REF", 0) != 0 ? 1 : 0;
        for (uint16_t n = 0; n < lines && readLine(n, value); ++n) {
            CMapControlEntry entry;
            if (!CMapControl::ParseLine(entry, value, IsStyled(), mapNumber) || !record->AddEntry(entry)) {
                break;
            }
        }
    }
    if (record->Count() == 0 || !list.Add(mapNumber, record)) {
        delete record;
    }
    return 1;
}
