// The track saver: the active track that the user geodata store records, written as a GPX 1.1
// file a PC can read, with the media of the track, each numbered with the track point nearest
// in time. The shell runs it once before it hands the storage to a PC and waits at most 5 s.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace TrackSaver {

// The files the store writes and the file written.
constexpr char16_t kSourcePath[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr char16_t kMediaListPath[] = u"\\HDD\\Tracks\\ActiveTrackMediaList.xml";
constexpr char16_t kOutputPath[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.gpx";
// Where the file is built before it replaces the earlier one whole.
constexpr char16_t kPartialPath[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.gpx.part";

// Exit codes.
constexpr int kWritten = 0;
constexpr int kSourceUnreadable = -1;
constexpr int kOutputNotCreated = -2;
constexpr int kNoFreeRam = -3;
constexpr int kOutputNotWritten = -4;

// The newest records read, at most.
constexpr uint32_t kMaxRecords = 10000;
constexpr uint32_t kRecordBytes = 16;

// The active-track file's record, little-endian.
struct Record {
    uint32_t lon = 0;
    uint32_t lat = 0;
    uint32_t time = 0;   // seconds since 1980-01-06 00:00:00 UTC, no leap seconds
    int32_t flags = 0;   // bit 3 ends a segment, bit 4 on route; bits 8-31 elevation in 1/256 m
};
static_assert(sizeof(Record) == kRecordBytes);
constexpr int32_t kSegmentEnd = 0x08;
constexpr int32_t kOnRoute = 0x10;

// Progress and error lines ("Start", "Flush....", "Finish", ...).
using LineSink = std::function<void(std::u16string_view)>;

// The whole run; returns the exit code. On any failure the earlier GPX file stays as it was.
int Convert(const LineSink& send);

// "YYYY-MM-DDThh:mm:ssZ" and a zero into text (21 bytes).
void FormatGpsTime(uint32_t time, char* text);
// The time of a media name's tag ("[...T<hex>H...]"), 0 when there is none.
uint32_t ParseMediaTime(std::string_view text);
// The index of the record nearest in time (records in time order, count at least 1); a time
// midway goes to the later record.
uint32_t FindNearestPoint(uint32_t time, const Record* records, uint32_t count);

}  // namespace TrackSaver
