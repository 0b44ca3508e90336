// Registration of map points: a PointRecord gets an identifier, an index entry, its cell point
// and its keys in the kind's sorted tables; geocaches already stored are replaced or kept by
// their updated time. Also the geocache steps the registration needs (removal, the mark of
// geocaches that have child waypoints).
#pragma once

#include "UgdsPointRecord.h"

#include <cstdint>

class UGDS;

namespace UgdsPointWords {
// Object counts of the additional header (also the lengths of the kinds' strips).
constexpr uint32_t kWaypointCount = 216;
constexpr uint32_t kGeocacheCount = 220;
constexpr uint32_t kSpeedTrapCount = 228;
constexpr uint32_t kChildCount = 236;
// Capacity limits of the additional header.
constexpr uint32_t kGeocacheLimit = 32 + 4 * 7;
constexpr uint32_t kWaypointLimit = 32 + 4 * 8;
constexpr uint32_t kSpeedTrapLimit = 32 + 4 * 9;
}  // namespace UgdsPointWords

// Flag bit 11 of a geocache's cell point: it has child waypoints (the index owns the bit).
constexpr uint32_t kUgdsHasChildren = 0x800;
// Codes of geocaches made on the device begin with these letters.
constexpr char16_t kUgdsOwnGeocachePrefix[] = u"CV";

UgdsManager::UgdsID_t UGDS_MakeId(uint32_t index, UGDS_Object_e kind);

int Point_IndexCPEverywhere(UGDS& engine, PointRecord* records, int count);
UgdsManager::UgdsID_t Point_AddWPs1(UGDS& engine, PointRecord& record);
UgdsManager::UgdsID_t PointI_AddChildWP1(UGDS& engine, PointRecord& record);
UgdsManager::UgdsID_t Point_AddST(UGDS& engine, PointRecord& record);
// The new id; the stored geocache's id with bit 31 set when that one is kept; 0 on failure.
UgdsManager::UgdsID_t PointI_AddGC(UGDS& engine, PointRecord& record);

// Removes a stored geocache from its tables, its storage table and its cell.
int PointI_DeleteGC(UGDS& engine, UgdsManager::UgdsID_t id);
int PointI_MarkGCHasChildWP(UGDS& engine, const PointRecord& record);
// The geocache stored with exactly this code, or 0.
UgdsManager::UgdsID_t PointI_FindGC(UGDS& engine, const char16_t* code);

// A stored point (the record carries its id) takes the record's contents: tables, entry and,
// when its position, name, symbol or shown flags changed, its cell point. 1 or 0.
int PointI_ReIndexWP(UGDS& engine, PointRecord& record);
int PointI_ReIndexGC(UGDS& engine, PointRecord& record);
int PointI_ReIndexST(UGDS& engine, PointRecord& record);
// Removal of a waypoint, child waypoint or speed trap from its tables, storage table and cell.
int PointI_DeleteWP(UGDS& engine, UgdsManager::UgdsID_t id);
int PointI_DeleteChildWP(UGDS& engine, UgdsManager::UgdsID_t id);
int PointI_DeleteST(UGDS& engine, UgdsManager::UgdsID_t id);
