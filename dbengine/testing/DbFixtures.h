// The two databases of the engine tests, each in a plain and a compacted copy with the same
// records:
//  towns (3 record types): the system record owns "regions" (region records), each region
//  owns "towns" (timestamped set pointer); towns carry timestamps, an optional-key bitmap and a
//  compound key of zip (ascending) and name (descending). The plain copy keeps regions and
//  towns in one data file and has deleted towns; the compacted copy has one file per type,
//  regions deflated, towns partly stored.
//  roads (4 record types): the system record owns "roads" and "junctions"; a road owns its
//  "segments", a junction the segments that end at it ("ends"), so a segment belongs to two
//  sets. Its compacted copy finds page lengths from the next page's position (flag 0x2).
#pragma once

#include "CDbWriter.h"

#include <cstring>
#include <string>

namespace cvnDbTesting {

// Record type, field and set numbers as the engine counts them.
constexpr int32_t kTownsSystem = 10000;
constexpr int32_t kRegion = 10001;
constexpr int32_t kTown = 10002;
constexpr int32_t kRegionName = 1000;
constexpr int32_t kRegionCode = 1001;
constexpr int32_t kTownName = 2000;
constexpr int32_t kTownPopulation = 2001;
constexpr int32_t kTownArea = 2002;
constexpr int32_t kTownZip = 2003;
constexpr int32_t kTownKey = 2004;
constexpr int32_t kRegionsSet = 20000;
constexpr int32_t kTownsSet = 20001;

constexpr int32_t kRoadsSystem = 10000;
constexpr int32_t kRoad = 10001;
constexpr int32_t kJunction = 10002;
constexpr int32_t kSegment = 10003;
constexpr int32_t kRoadName = 1000;
constexpr int32_t kSegmentFrom = 3000;
constexpr int32_t kSegmentKey = 3003;
constexpr int32_t kRoadsSet = 20000;
constexpr int32_t kSegmentsSet = 20001;
constexpr int32_t kEndsSet = 20002;
constexpr int32_t kJunctionsSet = 20003;

template <typename T>
std::string Bytes(T value)
{
    std::string out(sizeof value, '\0');
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

inline DbFieldDef Field(const std::string& name, char type, int16_t length, int16_t dimension = 0)
{
    DbFieldDef field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.dims = {dimension, 0, 0};
    return field;
}

inline DbFieldDef Key(const std::string& name, char keyType, std::vector<std::pair<int, int16_t>> components)
{
    DbFieldDef field = Field(name, 'k', 0);
    field.keyType = keyType;
    field.components = std::move(components);
    return field;
}

// Towns per region: 20, 0 and 9; with the plain copy's deleted towns (every seventh).
struct TownsFixture {
    static constexpr int kRegions = 3;
    static constexpr int kTownsPerRegion[kRegions] = {20, 0, 9};

    static bool Deleted(int town) { return town % 7 == 3; }

    static DbLayout Build(bool compacted, const std::string& name = "towns")
    {
        DbSchema schema;
        schema.name = name;
        schema.version = compacted ? "V3.10" : "V3.00";
        schema.files.push_back(DbFileDef{.name = name + ".d00", .pageSize = 256});
        if (compacted) {
            DbCompaction regions;
            regions.indexName = name + ".x01";
            DbCompaction towns;
            towns.indexName = name + ".x02";
            towns.forms = {{2, DbPageForm::Stored}, {4, DbPageForm::Stored}};
            schema.files.push_back(DbFileDef{.name = name + ".d01", .pageSize = 512, .compaction = regions});
            schema.files.push_back(DbFileDef{.name = name + ".d02", .pageSize = 512, .compaction = towns});
        } else {
            schema.files.push_back(DbFileDef{.name = name + ".d01", .pageSize = 512});
        }
        const int townFile = compacted ? 2 : 1;
        schema.records.push_back(DbRecordDef{.name = "SYSTEM", .file = 0, .system = true});
        schema.records.push_back(DbRecordDef{.name = "REGION", .file = 1, .fields = {Field("REGION_NAME", 'c', 16, 16), Field("REGION_CODE", 's', 2)}});
        DbRecordDef town{.name = "TOWN", .file = townFile, .timestamps = true, .optionalKeys = 3};
        DbFieldDef zip = Field("ZIP", 'i', 4);
        zip.keyType = 'd';
        zip.flags = 2 << 10;   // optional key 2
        town.fields = {Field("TOWN_NAME", 'c', 20, 20), Field("POPULATION", 'l', 4), Field("AREA", 'F', 8), zip,
                       Key("TOWN_KEY", 'u', {{3, 0}, {0, 100}})};
        schema.records.push_back(town);
        schema.sets.push_back(DbSetDef{.name = "REGIONS", .owner = 0, .members = {1}});
        schema.sets.push_back(DbSetDef{.name = "TOWNS", .owner = 1, .members = {2}, .timestamp = true});

        DbContent content;
        content.rows.push_back(DbRow{.type = 0});
        int townNumber = 0;
        for (int r = 0; r < kRegions; ++r) {
            DbRow region{.type = 1, .values = {"Region " + std::to_string(r), Bytes<int16_t>(static_cast<int16_t>(100 + r))}};
            content.rows.push_back(region);
            content.links.push_back(DbLink{.set = 0, .owner = 0, .member = content.rows.size() - 1});
        }
        for (int r = 0; r < kRegions; ++r) {
            for (int t = 0; t < kTownsPerRegion[r]; ++t, ++townNumber) {
                if (compacted && Deleted(townNumber)) {
                    continue;
                }
                DbRow row{.type = 2,
                          .values = {"Town " + std::to_string(r) + "-" + std::to_string(t), Bytes<int32_t>(1000 * townNumber + 7),
                           Bytes<double>(townNumber * 1.5), Bytes<int32_t>(50000 + townNumber)}};
                row.deleted = !compacted && Deleted(townNumber);
                row.headerBits = townNumber % 5 == 1 ? 0x4000 : 0;
                row.stamps = {static_cast<uint32_t>(townNumber), 77};
                row.optionalKeyBits = std::string(1, static_cast<char>(0xA0));
                content.rows.push_back(row);
                if (!row.deleted) {
                    content.links.push_back(DbLink{.set = 1, .owner = static_cast<size_t>(1 + r), .member = content.rows.size() - 1});
                }
            }
        }
        return CDbWriter::Layout(schema, content);
    }
};

struct RoadsFixture {
    static constexpr int kRoads = 4;
    static constexpr int kJunctions = 5;
    static constexpr int kSegmentsPerRoad = 12;

    static DbLayout Build(bool compacted, const std::string& name = "roads")
    {
        DbSchema schema;
        schema.name = name;
        schema.version = compacted ? "V5.10" : "V5.00";
        schema.files.push_back(DbFileDef{.name = name + ".d00", .pageSize = 256});
        if (compacted) {
            DbCompaction roads;
            roads.indexName = name + ".x01";
            DbCompaction segments;
            segments.indexName = name + ".x03";
            segments.nextPosition = true;
            segments.forms = {{3, DbPageForm::Stored}};
            schema.files.push_back(DbFileDef{.name = name + ".d01", .pageSize = 1024, .compaction = roads});
            schema.files.push_back(DbFileDef{.name = name + ".d02", .pageSize = 1024});
            schema.files.push_back(DbFileDef{.name = name + ".d03", .pageSize = 1024, .compaction = segments});
        } else {
            schema.files.push_back(DbFileDef{.name = name + ".d01", .pageSize = 1024});
            schema.files.push_back(DbFileDef{.name = name + ".d02", .pageSize = 1024});
        }
        const int junctionFile = compacted ? 2 : 1;
        const int segmentFile = compacted ? 3 : 2;
        schema.records.push_back(DbRecordDef{.name = "SYSTEM", .file = 0, .system = true});
        schema.records.push_back(DbRecordDef{
            .name = "ROAD",
            .file = 1,
            .fields = {Field("ROAD_NAME", 'c', 24, 24), Field("ROAD_CLASS", 's', 2), Field("ROAD_LENGTH", 'F', 8)}});
        schema.records.push_back(DbRecordDef{
            .name = "JUNCTION",
            .file = junctionFile,
            .fields = {Field("JUNCTION_X", 'f', 4), Field("JUNCTION_Y", 'f', 4), Field("NEXT", 'd', 4)}});
        schema.records.push_back(DbRecordDef{
            .name = "SEGMENT",
            .file = segmentFile,
            .fields = {Field("FROM", 'l', 4), Field("TO", 'l', 4), Field("KIND", 'c', 1),
                       Key("SEGMENT_KEY", 'd', {{1, 0}, {0, 0}})}});
        schema.sets.push_back(DbSetDef{.name = "ROADS", .owner = 0, .members = {1}});
        schema.sets.push_back(DbSetDef{.name = "SEGMENTS", .owner = 1, .members = {3}});
        schema.sets.push_back(DbSetDef{.name = "ENDS", .owner = 2, .members = {3}});
        schema.sets.push_back(DbSetDef{.name = "JUNCTIONS", .owner = 0, .members = {2}});

        DbContent content;
        content.rows.push_back(DbRow{.type = 0});
        for (int r = 0; r < kRoads; ++r) {
            content.rows.push_back(DbRow{.type = 1,
                                         .values = {"Road " + std::to_string(r), Bytes<int16_t>(static_cast<int16_t>(r % 3)),
                                          Bytes<double>(10.25 * r)}});
            content.links.push_back(DbLink{.set = 0, .owner = 0, .member = content.rows.size() - 1});
        }
        const size_t firstJunction = content.rows.size();
        for (int j = 0; j < kJunctions; ++j) {
            content.rows.push_back(DbRow{.type = 2, .values = {Bytes<float>(j * 0.5f), Bytes<float>(-j * 1.0f), Bytes<uint32_t>(0)}});
            content.links.push_back(DbLink{.set = 3, .owner = 0, .member = content.rows.size() - 1});
        }
        for (int r = 0; r < kRoads; ++r) {
            for (int s = 0; s < kSegmentsPerRoad; ++s) {
                const int number = r * kSegmentsPerRoad + s;
                content.rows.push_back(DbRow{.type = 3,
                                             .values = {Bytes<int32_t>(number), Bytes<int32_t>(number + 1),
                                              std::string(1, static_cast<char>('a' + s % 26))}});
                content.links.push_back(DbLink{.set = 1, .owner = static_cast<size_t>(1 + r), .member = content.rows.size() - 1});
                content.links.push_back(DbLink{.set = 2,
                                               .owner = firstJunction + static_cast<size_t>(number % kJunctions),
                                               .member = content.rows.size() - 1});
            }
        }
        return CDbWriter::Layout(schema, content);
    }
};

}  // namespace cvnDbTesting
