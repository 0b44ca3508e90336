// KML polylines (kind 0x1000) and polygons (0x2000): a header block leading to one-block pieces
// at up to eight levels of detail, their map search by window and scale, and the per-file
// selection that restricts it.
#pragma once

#include "UgdsObjects.h"

#include <cstdint>

class UGDS;

// The 260 bytes the KML import fills; the store adds the point and level counts.
struct KmlShapeHeader {
    char16_t name[120] = {};
    uint32_t textOffset = 0;
    uint32_t textWord = 0;  // (data-file number << 20) | text length
    uint32_t category = 0;
    uint16_t symbol = 0;
    uint16_t points = 0;
    uint8_t levels = 0;
    uint8_t drawOrder = 0;
    uint16_t unused = 0;
};
static_assert(sizeof(KmlShapeHeader) == 260);

namespace UgdsKmlShapes {
constexpr uint32_t kLevelTable = 260;
constexpr uint32_t kPieceTable = 292;
constexpr uint32_t kPieceBytes = 16;
constexpr uint32_t kMaxLevels = 8;
constexpr uint32_t kMaxBlock = (1u << 20) - 1;  // what a piece box can carry
constexpr uint32_t kMaxPieceCount = 1023;
constexpr uint32_t kCutPiece = 504;   // points of a cut polygon's piece
constexpr uint32_t kBitmapAt = 4032;  // its outline bits
// Metres of the coarser levels' thinning steps.
constexpr float kSteps[6] = {1.5f, 19.5f, 115.0f, 480.0f, 3000.0f, 19500.0f};
// Pieces one header block has room for.
constexpr uint32_t MaxPieces(uint32_t blockSize) { return (blockSize - kPieceTable) / kPieceBytes; }

// Box words: smallest longitude, smallest latitude, largest longitude, largest latitude.
// The packed box still contains the true one, except where a step would wrap the word.
void KMAPI_PackPieceBox(uint32_t box[4], uint32_t block, uint32_t count);
void UnpackPieceBox(const uint32_t box[4], uint32_t& block, uint32_t& count);
}  // namespace UgdsKmlShapes

// Under the engine lock inside a write session. Points are (longitude, latitude) store-unit
// pairs. 1, or 0 with the last error set: 9 without an identifier, 20 for a shape whose
// pieces or point count do not fit its header block (nothing is allocated then).
int KMAP_AddPolyline1(UGDS& engine, KmlShapeHeader& header, const uint32_t* points, uint32_t count);
int UGDS_PolygonAdd(UGDS& engine, KmlShapeHeader& header, const uint32_t* points, uint32_t count);
int KMAPI_DeletePolyline1(UGDS& engine, UgdsManager::UgdsID_t id);
int KMAPI_DeletePolygon1(UGDS& engine, UgdsManager::UgdsID_t id);
int KMAPI_ReadBinHeader(UGDS& engine, uint8_t* header, uint8_t* entry, UgdsManager::UgdsID_t id);

// Map search: the engine lock is held from the begin call to KMAP_EndSearch.
int KMAP_BeginSearch(UGDS& engine, UGDS_Object_e kind, double west, double north, double east, double south,
                     double scale);
// Low word the piece's point count (0 at the end); high word the next piece index for
// polylines, the level's piece count for polygons. The points stay valid until the next call.
uint64_t KMAP_GetNextBlock(UGDS& engine, const uint32_t** points, const uint8_t** outline, uint16_t* symbol);
int KMAP_EndSearch(UGDS& engine);
// Window (west, north, east, south) and scale as doubles in the ten words.
int KMAP_SetSearchParams(UGDS& engine, const uint32_t words[10]);
int KMAP_GetNextShape(UGDS& engine, UGDS_Object_e kind, UgdsManager::UgdsID_t* id);
// Empty or null clears the selection; otherwise the data file whose path ends the name.
// The KmlMapObject text in the engine's output buffer, or null (last error 16 for an
// identifier of another kind).
const char* KMAP_GetXml(UGDS& engine, UgdsManager::UgdsID_t id, bool leaveOutDescription);
// A custom point of interest's KmlMapObject text in the engine's output buffer (details cut
// from its placemark unless skipped), or null.
const uint8_t* CP_CustomPoiText(UGDS& engine, UgdsManager::UgdsID_t id, bool skipDetails, uint32_t* length);
int UGDS_SetFileSelection(UGDS& engine, const char16_t* name);
bool UGDS_FileSelected(UGDS& engine, uint32_t dataFile);

// Reads a KML or KMZ data file's objects with the KML reader, between the calls of the
// KML-file callback (1 before, 0 after). The reader's result, -1 without one (error 22).
int KMAP_ReadKmlFile(UGDS& engine, const char16_t* path, int fileNumber, int storage);

// A KML or KMZ file of the custom-POI folder registered as a data file of kind 16: its
// categories, points and shapes; the number made, -1 on failure.
int PTHI_SwallowCustomPoiFile(UGDS& engine, const char16_t* path, uint32_t storage);
// Every custom point of interest and shape of the data file removed; 1, or 0 on a failure.
int PTHI_DropCustomPoiFile(UGDS& engine, uint32_t slot);
