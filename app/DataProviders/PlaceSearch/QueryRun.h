// The lookups the list queries share: which special database a row comes from, finding a row
// or a name by the language order, the region text of a source code, the file name of a
// database, the calling thread's database handle, and the parameter blocks of the engine's
// POI detail, group and group detail requests.
#pragma once

#include "SearchContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class CMapHandle;

namespace ns_PlaceSearch {

class CListQuery;
class IPlaceDatabase;

// The special database the file names come from: the travel-agent one whatever else is named;
// the AAA or the 0x4000000 one only alone; else 0. A source name that is not set matches no
// file.
int32_t ClassifySources(const QStringList& fileNames, const SearchContext& details);

// The first row at or after from (0 when negative) whose item's name equals name by the
// language order; -1 when from is not below the count (no row is read) or nothing matches.
// Reads the query's item list without rebuilding it.
int FindRowByName(CListQuery& query, const QString& name, int from);

// The first index whose text equals name by the language order, else -1.
int IndexOfName(const QStringList& names, const QString& name);

// The AAA, travel-agent or 0x4000000 source name for those codes, the preferred region name
// for any other.
QString SourceNameForCode(const SearchContext& details, int32_t code);

// The last component of the path, split at "/" and "\".
QString SourceFileName(const QByteArray& path);
// The file name of the database's path; empty for none.
QString SourceFileName(const IPlaceDatabase* database);

// The calling thread's database handle; null before start-up.
CMapHandle* GetDbHandle();

// Longitude and latitude in degrees.
struct BlockPosition {
    double longitude = 0.0;
    double latitude = 0.0;
};

// The blocks the requests copy at construction. A fill writes only the bytes of its layout;
// the others keep what the caller put there.
using POIDetailBlock = std::array<uint8_t, 32>;
using GroupBlock = std::array<uint8_t, 40>;
using GroupDetailBlock = std::array<uint8_t, 32>;

// 0: flag; 8, 16: longitude, latitude (0.0 without a position); 24: 512.
void FillPOIDetailBlock(POIDetailBlock& block, uint8_t flag, const std::optional<BlockPosition>& position);
// 0: flag (32-bit); 8, 16: position; 24: value24; 28: byte28; 30 to 33: the four bytes;
// 34, 35: 1; 36: value36.
void FillGroupBlock(GroupBlock& block, int32_t flag, const BlockPosition& position, int32_t value24, uint8_t byte28,
                    uint8_t byte30, uint8_t byte31, uint8_t byte32, uint8_t byte33, int32_t value36);
// 0: flag; 1: 1; 8, 16: position (0.0 without one); 24: -1.
void FillGroupDetailBlock(GroupDetailBlock& block, uint8_t flag, const std::optional<BlockPosition>& position);

}  // namespace ns_PlaceSearch
