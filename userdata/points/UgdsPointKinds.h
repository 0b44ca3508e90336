// The map point kinds beside waypoints, geocaches and speed traps: custom points of interest and
// the address points of address-book entries (added and removed), a geocache's entry in the
// geocache-extension file (attached and detached), and all points of a kind dropped together
// with their data files.
#pragma once

#include "UgdsPointRecord.h"

#include <cstdint>

class UGDS;

namespace UgdsPointWords {
constexpr uint32_t kCustomPoiCount = 232;
constexpr uint32_t kCustomPoiNames = 256;     // T27, shared with the KML objects
constexpr uint32_t kCategoryMembers = 1148;   // T28's identifiers
constexpr uint32_t kAddressPointCount = 260;
constexpr uint32_t kAddressNameRecords = 280;  // T50's identifiers
// The address points' capacity limit: that of init word 16.
constexpr uint32_t kAddressPointLimit = 32 + 4 * 13;
}  // namespace UgdsPointWords

// The item counts of the categories, kept by the categories' Part, which installs it. Without
// one no category keeps counts, and custom points of interest are filed without.
class IUgdsCategoryCounts {
public:
    virtual ~IUgdsCategoryCounts() = default;
    // 1 or 0; category 0 changes nothing.
    virtual int UpdateCounts(UGDS& engine, uint32_t category, int subCategories, int items) = 0;
};
void Point_SetCategoryCounts(IUgdsCategoryCounts* counts);
// Installs the counts unless some are installed already.
void Point_SetDefaultCategoryCounts(IUgdsCategoryCounts* counts);

// The record's category is in kind.customPoi; the new id or 0.
UgdsManager::UgdsID_t PointI_AddCustPOI(UGDS& engine, PointRecord& record);
// The owner and name record are in kind.addressPoint; the new id or 0 (last error 9 at the
// limit or without an identifier).
UgdsManager::UgdsID_t Point_AddABAddress(UGDS& engine, PointRecord& record);
int PointI_DeleteCustPOI(UGDS& engine, UgdsManager::UgdsID_t id);
int Point_DeleteABAddress(UGDS& engine, UgdsManager::UgdsID_t id);

// The geocache's extension entry (offset, length) with the flags read there: status and
// favourite (and the has-media bit) go into its cell point and tables. 1 or 0.
int PointI_SetGCExtension(UGDS& engine, UgdsManager::UgdsID_t id, uint32_t offset, uint32_t length, uint32_t flags);
// The extension entry went away: status not attempted, no favourite, no logged flags. 1 or 0.
int PointI_ClearGCExtension(UGDS& engine, UgdsManager::UgdsID_t id);

// Kind 1, 2, 8, 16 or 32: every data file of the kind deleted with its record, every cell point
// of the kind removed. Tables and counts are the caller's to reset. 1 or 0.
int Point_DeleteAllFromXMLsAndCells(UGDS& engine, UGDS_Object_e kind);
