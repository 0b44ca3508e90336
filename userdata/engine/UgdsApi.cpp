// The facade: one-line forwarders to the engine.
#include "UgdsApi.h"

#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsAddressBook.h"
#include "UgdsCategories.h"
#include "UgdsCellGrid.h"
#include "UgdsKmlShapes.h"
#include "UgdsMapPointTexts.h"
#include "UgdsMediaPoints.h"
#include "UgdsQueryExec.h"
#include "UgdsStoreWide.h"
#include "UgdsRouteFiles.h"
#include "UgdsRouteSearch.h"
#include "UgdsRouteStore.h"
#include "UgdsRouteTexts.h"
#include "UgdsTrackFiles.h"
#include "UgdsTrackSearch.h"
#include "UgdsTrackStore.h"

#include <algorithm>
#include <cmath>
#include <new>

UgdsApi::~UgdsApi()
{
    DeInit();
}

int UgdsApi::Create()
{
    if (!engine_)
        engine_ = new (std::nothrow) UGDS;
    return engine_ ? 1 : 0;
}

int UgdsApi::Init(const UgdsInitParams_t& params)
{
    return engine_ ? engine_->Init(params) : 0;
}

int UgdsApi::DeInit()
{
    if (!engine_)
        return 0;
    const int result = engine_->Initialised() ? engine_->DeInit() : 1;
    delete engine_;
    engine_ = nullptr;
    return result;
}

int UgdsApi::Recreate()
{
    return engine_ ? engine_->Recreate() : 0;
}

int UgdsApi::ChangeInitParameter(int parameter, const char16_t* text)
{
    return engine_ ? engine_->ChangeInitParameter(parameter, text) : 0;
}

int UgdsApi::OnStorageChanged(uint32_t storage)
{
    return engine_ ? engine_->OnStorageChanged(storage) : 0;
}

int UgdsApi::OnStorageRemoved(uint32_t storage)
{
    return engine_ ? engine_->OnStorageRemoved(storage) : 0;
}

int UgdsApi::Suspend()
{
    return engine_ ? engine_->Suspend() : 0;
}

int UgdsApi::Resume()
{
    return engine_ ? engine_->Resume() : 0;
}

int UgdsApi::GetLastError() const
{
    return engine_ ? engine_->LastError() : UGDS_ERR_NOT_INITIALISED;
}

int UgdsApi::GetLastErrorDetails() const
{
    return engine_ ? engine_->LastErrorDetails() : 0;
}

void UgdsApi::SetWriteOption(uint8_t option)
{
    if (engine_)
        engine_->SetWriteOption(option);
}

uint8_t UgdsApi::GetWriteOption() const
{
    return engine_ ? engine_->WriteOption() : 0;
}

int UgdsApi::MP_Add(const char16_t* path, uint32_t type, uint32_t storage)
{
    return engine_ ? ::MP_Add(*engine_, path, type, storage) : 0;
}

int UgdsApi::MP_DeleteByPath(const char16_t* path)
{
    return engine_ ? ::MP_DeleteByPath(*engine_, path) : 0;
}

UgdsManager::UgdsID_t UgdsApi::MP_GetByFile(const char16_t* path)
{
    return engine_ ? ::MP_GetByFile(*engine_, path) : 0;
}

int UgdsApi::MP_MapResultNames(const char16_t* name, const UgdsManager::UgdsID_t* ids, uint32_t count,
                               UGDS_Object_e kind)
{
    return engine_ ? ::MP_MapResultNames(*engine_, name, ids, count, kind) : 0;
}

int UgdsApi::MP_UnmapResultNames(int what)
{
    return engine_ ? ::MP_UnmapResultNames(*engine_, what) : 0;
}

int UgdsApi::MP_GetInfoByPath(const char16_t* path, UgdsMediaTag& tag)
{
    return ::MP_ParseName(path, tag);
}

int UgdsApi::MP_BuildName(const UgdsMediaTag& tag, char16_t* out)
{
    return ::MP_BuildName(tag, out);
}

// Tracks.

int UgdsApi::TRK_AddActivePoint(const TrackPoint& point)
{
    return engine_ ? ::TRK_AddActivePoint(*engine_, point) : 0;
}

int UgdsApi::TRK_AddActivePointAlt(const TrackPoint& point)
{
    return engine_ ? ::TRK_AddActivePointAlt(*engine_, point) : 0;
}

void UgdsApi::TRK_SetOnRouteState(int kind, bool on, const TrackPoint* position)
{
    if (engine_)
        ::TRK_SetOnRouteState(*engine_, kind, on, position);
}

uint32_t UgdsApi::TRK_SaveActiveTrack(const char* info, const char16_t* name, const TrackPoint* final, bool deleteAfter)
{
    return engine_ ? ::TRK_SaveActiveTrack(*engine_, info, name, final, deleteAfter) : 0;
}

int UgdsApi::TRK_DeleteTrack(uint32_t id, const TrackPoint* first)
{
    return engine_ ? ::TRK_DeleteTrack(*engine_, id, first, true) : 0;
}

int UgdsApi::TRK_ReadTrackPoints(uint32_t id, int32_t start, int32_t count, TrackPoint* out)
{
    return engine_ ? ::TRK_ReadTrackPoints(*engine_, id, start, count, out) : 0;
}

int UgdsApi::TRK_ReplacePoints(uint32_t id, TrackPoint* points, uint32_t count)
{
    return engine_ ? ::TRK_ReplacePoints(*engine_, id, points, count) : 0;
}

const char* UgdsApi::TRK_GetTrackInfo(uint32_t id, int type, const TrackPoint* position)
{
    return engine_ ? ::XML_GetTrackInfo(*engine_, id, type, position) : nullptr;
}

int UgdsApi::TRK_UpdateTrackInfo(uint32_t id, int type, const char* text)
{
    return engine_ ? ::XML_SetTrackInfo(*engine_, id, type, text) : 0;
}

int UgdsApi::TRK_AddActiveTrackMedia(uint32_t kind, const char* path)
{
    return engine_ ? ::TRK_AddActiveTrackMedia(*engine_, kind, path) : 0;
}

int UgdsApi::TRK_BeginSearchPassive(double lon1, double lat1, double lon2, double lat2, double, double, double, double,
                                    double scale, bool includeHidden, uint32_t requested, bool wholeBlocks)
{
    return engine_ ? ::TRK_BeginSearchPassive(*engine_, lon1, lat1, lon2, lat2, scale, includeHidden, requested,
                                              wholeBlocks)
                   : 0;
}

int UgdsApi::TRK_GetNextTrackPassive(uint32_t* first, uint32_t* last, uint32_t* id)
{
    return engine_ ? ::TRK_GetNextTrackPassive(*engine_, first, last, id) : 0;
}

int UgdsApi::TRK_GetNextBlockPassive(const uint32_t** run, uint16_t* style)
{
    return engine_ ? ::TRK_GetNextBlockPassive(*engine_, run, style) : 0;
}

void UgdsApi::TRK_EndSearchPassive()
{
    if (engine_)
        ::TRK_EndSearchPassive(*engine_);
}

int UgdsApi::CP_BeginSearch(double west, double north, double east, double south, double scale, uint32_t mask)
{
    if (!engine_)
        return 0;
    // The engine answers the number of points in the cells it will read, 0 also for none.
    const int points = ::CP_BeginSearch(*engine_, west, north, east, south, 0, 0, 0, 0, scale, mask);
    return points > 0 || engine_->LastError() == UGDS_OK ? 1 : 0;
}

const UgdsCellPoint* UgdsApi::CP_GetNext()
{
    return engine_ ? ::CP_GetNext(*engine_) : nullptr;
}

void UgdsApi::CP_EndSearch()
{
    if (engine_)
        ::CP_EndSearch(*engine_);
}

int UgdsApi::TRK_BeginSearchActive(double lon1, double lat1, double lon2, double lat2, double, double, double, double,
                                   double scale, int mode, bool force, bool wholeBlocks, uint32_t* first, uint32_t* last)
{
    return engine_ ? ::TRK_BeginSearchActive(*engine_, lon1, lat1, lon2, lat2, scale, mode, force, wholeBlocks, first,
                                             last)
                   : 0;
}

int UgdsApi::TRK_GetNextBlockActive(const uint32_t** run, int32_t* flags)
{
    return engine_ ? ::TRK_GetNextBlockActive(*engine_, run, flags) : 0;
}

int UgdsApi::TRK_SetSearchParams(double lon1, double lat1, double lon2, double lat2, double scale, int32_t clip)
{
    return engine_ ? ::TRK_SetSearchParams(*engine_, lon1, lat1, lon2, lat2, scale, clip) : 0;
}

int UgdsApi::TRK_GetNextTrack(uint32_t* id)
{
    return engine_ ? ::TRK_GetNextTrack(*engine_, id) : 0;
}

// Routes.

int UgdsApi::RTE_CreateRoute(uint32_t trackId, uint32_t wanted, RoutePoint* out, int32_t* count, uint8_t reverse)
{
    return engine_ ? ::RTE_CreateRoute(*engine_, trackId, wanted, out, count, reverse != 0) : 0;
}

int UgdsApi::RTE_WriteGpx(uint32_t id, RoutePoint* points, uint32_t count)
{
    return engine_ ? ::RTE_WriteGpx(*engine_, id, points, count) : 0;
}

float UgdsApi::RTE_PathLength(const RoutePoint* points, uint32_t count) { return RTEI_PathLength(points, count); }

uint32_t UgdsApi::RTE_ExportGpx(const char16_t* name, const void* text, size_t length, RoutePoint* points,
                                uint32_t count)
{
    return engine_ ? ::RTE_ExportGpx(*engine_, name, text, length, points, count) : 0;
}

int UgdsApi::RTE_DeleteRoute(uint32_t id)
{
    return engine_ ? ::RTE_DeleteRoute(*engine_, id) : 0;
}

int UgdsApi::RTE_ReadRoutePoints(uint32_t id, int32_t first, int32_t, int32_t count, RoutePoint* buffer, uint8_t)
{
    return engine_ ? ::RTE_ReadRoutePoints(*engine_, id, first, count, buffer) : 0;
}

int UgdsApi::RTE_BeginSearch(double west, double north, double east, double south, uint32_t, uint32_t, uint32_t,
                             uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, double, uint8_t selection,
                             uint32_t requested, uint8_t closed)
{
    return engine_ ? ::RTE_BeginSearch(*engine_, west, north, east, south, selection != 0, requested, closed != 0) : 0;
}

int UgdsApi::RTE_GetNextRoute(const uint32_t** run, uint32_t* colour)
{
    return engine_ ? ::RTE_GetNextRoute(*engine_, run, colour) : 0;
}

int UgdsApi::RTE_GetNextPointBlock(const uint32_t** pair, int32_t* index)
{
    return engine_ ? ::RTE_GetNextPointBlock(*engine_, pair, index) : 0;
}

void UgdsApi::RTE_EndSearch()
{
    if (engine_)
        ::RTE_EndSearch(*engine_);
}

const char* UgdsApi::RTE_GetRouteInfo(uint32_t id, int flag, size_t* length)
{
    return engine_ ? ::XML_GetRouteInfo(*engine_, id, flag, length) : nullptr;
}

int UgdsApi::RTE_UpdateRouteInfo(uint32_t id, const void* text, size_t length)
{
    return engine_ ? ::XMLI_UpdateRouteHeader(*engine_, id, text, length) : 0;
}

const char* UgdsApi::RTE_GetRouteText(uint32_t id, int32_t index, size_t* length)
{
    return engine_ ? ::XMLI_FetchRoutePointText(*engine_, id, index, length) : nullptr;
}

// Lists.

UgdsQueryResult* UgdsApi::Query(const char16_t* text)
{
    return engine_ ? UGDS_Query(*engine_, text) : nullptr;
}

void UgdsApi::FreeQueryResult()
{
    if (engine_)
        UGDS_FreeQueryResult(*engine_);
}

const char* UgdsApi::GetGeocachesSummaryXml()
{
    return engine_ ? UGDS_GetGeocachesSummaryXml(*engine_) : nullptr;
}

// Store-wide.

int UgdsApi::GetCount(UGDS_Object_e kind) const
{
    return engine_ ? UGDS_GetCount(*engine_, kind) : -1;
}

int UgdsApi::MakeUniqueName(UGDS_Object_e kind, char16_t* name120, const char16_t* prefix, bool numberFirst, int first,
                            int digits)
{
    return engine_ ? UGDS_MakeUniqueName(*engine_, kind, name120, prefix, numberFirst, first, digits) : 0;
}

int UgdsApi::DeleteObjects(uint32_t kinds, uint32_t mediaSubTypes)
{
    return engine_ ? UGDS_DeleteObjects(*engine_, kinds, mediaSubTypes) : 0;
}

int UgdsApi::ClearAllFavorites(UGDS_Object_e kind)
{
    return engine_ ? ::ClearAllFavorites(*engine_, kind) : -1;
}

const char* UgdsApi::AB_GetEntryText(uint32_t id)
{
    return engine_ ? ::AB_GetEntryText(*engine_, id) : nullptr;
}

uint32_t UgdsApi::AB_UpdateEntry(uint32_t id, const char* text, uint32_t subType)
{
    return engine_ ? ::AB_UpdateEntry(*engine_, id, text, subType) : 0;
}

int UgdsApi::AB_AddEntries(uint32_t* ids, const char* const* texts, int count, uint32_t subType)
{
    return engine_ ? ::AB_AddEntries(*engine_, ids, texts, count, subType) : 0;
}

int UgdsApi::AB_DeleteEntries(const uint32_t* ids, int count)
{
    return engine_ ? ::AB_DeleteEntries(*engine_, ids, count) : 0;
}

int UgdsApi::AB_IsEntryUsed(uint32_t id)
{
    return engine_ ? ::AB_IsEntryUsed(*engine_, id) : 0;
}

uint32_t UgdsApi::AB_GetEntryOfMapPoint(uint32_t id)
{
    return engine_ ? ::AB_GetEntryOfMapPoint(*engine_, id) : 0;
}

int UgdsApi::AB_GetListCount()
{
    return engine_ ? ::AB_GetListCount(*engine_) : 0;
}

int UgdsApi::AB_SetNameRecord(int index, const char16_t* name)
{
    return engine_ ? ::AB_SetNameRecord(*engine_, index, name) : -1;
}

int UgdsApi::AB_FindNameRecord(const char16_t* name)
{
    return engine_ ? ::AB_FindNameRecord(*engine_, name) : -1;
}

int UgdsApi::AB_BackupFile()
{
    return engine_ ? ::AB_BackupFile(*engine_) : 0;
}

int UgdsApi::CAT_Add(const char16_t* name)
{
    return engine_ ? ::CAT_Add(*engine_, name) : 0;
}

int UgdsApi::CAT_Delete(const char16_t* name)
{
    return engine_ ? ::CAT_Delete(*engine_, name) : 0;
}

void UgdsApi::CAT_Rewind()
{
    if (engine_)
        ::CAT_Rewind(*engine_);
}

const char16_t* UgdsApi::CAT_GetNext()
{
    return engine_ ? ::CAT_GetNext(*engine_) : nullptr;
}

int UgdsApi::CAT_DeleteAll()
{
    return engine_ ? ::CAT_DeleteAll(*engine_) : 0;
}

const char* UgdsApi::KMAP_GetXml(uint32_t id, int leaveOutDescription)
{
    if (!engine_)
        return nullptr;
    UgdsLock lock(engine_->Lock());
    if (!engine_->Initialised()) {
        engine_->SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    return ::KMAP_GetXml(*engine_, id, leaveOutDescription != 0);
}

int UgdsApi::KMAP_SetSearchParams(const uint32_t* words)
{
    return engine_ && words ? ::KMAP_SetSearchParams(*engine_, words) : 0;
}

int UgdsApi::KMAP_SetSearchParams2(const uint32_t* words) { return KMAP_SetSearchParams(words); }

int UgdsApi::KMAP_BeginSearchPolylines(double west, double north, double east, double south, uint32_t, uint32_t,
                                       uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, double scale)
{
    return engine_ ? ::KMAP_BeginSearch(*engine_, UGDS_Object_e::Polyline, west, north, east, south, scale) : 0;
}

int UgdsApi::KMAP_BeginSearchPolygons(double west, double north, double east, double south, uint32_t, uint32_t,
                                      uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, double scale)
{
    return engine_ ? ::KMAP_BeginSearch(*engine_, UGDS_Object_e::Polygon, west, north, east, south, scale) : 0;
}

uint64_t UgdsApi::KMAP_GetNextBlockPolyline(const uint32_t** points, uint16_t* symbol)
{
    return engine_ ? ::KMAP_GetNextBlock(*engine_, points, nullptr, symbol) : 0;
}

uint64_t UgdsApi::KMAP_GetNextBlockPolygon(const uint32_t** points, const uint8_t** outline, uint16_t* symbol)
{
    return engine_ ? ::KMAP_GetNextBlock(*engine_, points, outline, symbol) : 0;
}

int UgdsApi::KMAP_GetNextPolyline(uint32_t* id)
{
    return engine_ && id ? ::KMAP_GetNextShape(*engine_, UGDS_Object_e::Polyline, id) : 0;
}

int UgdsApi::KMAP_GetNextPolygon(uint32_t* id)
{
    return engine_ && id ? ::KMAP_GetNextShape(*engine_, UGDS_Object_e::Polygon, id) : 0;
}

void UgdsApi::KMAP_EndSearch()
{
    if (engine_)
        ::KMAP_EndSearch(*engine_);
}

int UgdsApi::SetFileSelection(const char16_t* path) { return engine_ ? ::UGDS_SetFileSelection(*engine_, path) : 0; }

const char* UgdsApi::CAT_GetText(uint32_t id)
{
    if (!engine_)
        return nullptr;
    UgdsLock lock(engine_->Lock());
    if (!engine_->Initialised()) {
        engine_->SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    return ::CAT_GetText(*engine_, id);
}

const uint8_t* UgdsApi::CP_Select(UgdsManager::UgdsID_t id, bool extension, bool skipDetails, uint32_t* length)
{
    return engine_ ? ::CP_Select(*engine_, id, extension, skipDetails, length) : nullptr;
}

size_t UgdsApi::CP_SelectEach(const UgdsManager::UgdsID_t* ids, size_t count,
                              bool (*visit)(void* context, size_t index, const uint8_t* text, uint32_t length),
                              void* context)
{
    return engine_ ? ::CP_SelectEach(*engine_, ids, count, visit, context) : 0;
}

UgdsManager::UgdsID_t UgdsApi::CP_Update(UgdsManager::UgdsID_t id, const char* text)
{
    return engine_ ? ::CP_Update(*engine_, id, text) : 0;
}

int UgdsApi::CP_Delete(const UgdsManager::UgdsID_t* ids, int count)
{
    return engine_ ? ::CP_Delete(*engine_, ids, count) : 0;
}

int UgdsApi::CP_GetShortInfo(UgdsManager::UgdsID_t id, UgdsCellPoint& out)
{
    return engine_ ? ::CP_GetShortInfo(*engine_, id, out) : 0;
}

int UgdsApi::CP_GetObjectFilePath(uint32_t kind, UgdsManager::UgdsID_t id, char16_t* out)
{
    return engine_ ? ::CP_GetObjectFilePath(*engine_, kind, id, out) : 0;
}

int UgdsApi::SetKindsFlag(uint32_t bits, bool on)
{
    if (!engine_)
        return 0;
    if (!engine_->Initialised()) {
        engine_->SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    return engine_->SetKindsFlag(bits, on);
}

uint32_t UgdsApi::TRK_CreateTrack(const char16_t* name, const char* info, size_t infoLength, TrackPoint* points,
                                  uint32_t count, uint8_t flags)
{
    return engine_ ? ::TRK_CreateTrack(*engine_, name, info, infoLength, points, count, flags) : 0;
}

int UgdsApi::MP_ExportGpx(uint32_t typeMask, const char* path)
{
    return engine_ ? ::MP_ExportGpx(*engine_, typeMask, path) : 0;
}

int UgdsApi::AB_UpdateEntries(const uint32_t* ids, const char* const* texts, const uint32_t* lengths, int count,
                              uint32_t subType)
{
    return engine_ ? ::AB_UpdateEntries(*engine_, ids, texts, lengths, count, subType) : 0;
}
