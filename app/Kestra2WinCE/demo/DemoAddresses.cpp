#include "DemoAddresses.h"

#include "CDbCollation.h"
#include "CAddressDbWriter.h"
#include "CDbComposer.h"
#include "CLayerTableWriter.h"
#include "CNameListWriter.h"
#include "CPlaceMapWriter.h"
#include "CPoiTableWriter.h"
#include "MainLayRecord.h"
#include "TownMapSet.h"

#include <QString>

#include <algorithm>
#include <map>
#include <set>

namespace demo {

namespace {

// Packed house numbers of a street record: first number, distance to the last, parity (odd
// numbers on both sides), as the street table's range field holds them.
constexpr uint32_t kBothOdd = 1;
uint32_t PackedRange(uint32_t first, uint32_t last)
{
    return kBothOdd << 29 | first << 13 | (last - first);
}

// The database's record-type groups: the POI table (table 0), the street table (table 1), the
// zip table with its place index (group 2).
constexpr int kPoiTypes = 5;
constexpr int kStreetTypes = 3;
constexpr const char* kStreetTable = "1";
constexpr const char* kZipTableGroup = "2";

// Puts the lines at the top of the section; false without the section.
bool AddToSection(std::string& configuration, const std::string& section, const std::string& lines)
{
    const std::string header = "[" + section + "]\r\n";
    const size_t at = configuration.find(header);
    if (at == std::string::npos)
        return false;
    configuration.insert(at + header.size(), lines);
    return true;
}

}  // namespace

const std::vector<TownCity>& TownCities()
{
    static const std::vector<TownCity> cities = {
        {"Altmünster", 47110},
        {"Bellerive-sur-Lac", 47120},
        {"Østerby", 47130},
    };
    return cities;
}

std::string ToMapCodePage(const std::string& utf8)
{
    // The characters of 1252 above Latin-1's range that names use.
    static const std::map<char16_t, char> kExtra = {{u'Œ', '\x8C'}, {u'œ', '\x9C'}, {u'Š', '\x8A'},
                                                    {u'š', '\x9A'}, {u'Ž', '\x8E'}, {u'ž', '\x9E'},
                                                    {u'Ÿ', '\x9F'}};
    std::string out;
    for (const QChar c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
        const char16_t u = c.unicode();
        const auto extra = kExtra.find(u);
        if (extra != kExtra.end())
            out += extra->second;
        else
            out += u < 0x100 && (u < 0x80 || u >= 0xA0) ? static_cast<char>(u) : '?';
    }
    return out;
}

std::vector<TownStreet> TownStreetList(const town::Scene& scene)
{
    std::vector<TownStreet> out;
    const std::vector<town::Feature>& roads = scene.stages[town::kRoads];
    const size_t cities = TownCities().size();
    for (size_t r = 0; r < roads.size(); ++r) {
        const town::Feature& road = roads[r];
        if (!town::IsNamed(town::kRoads, road) || road.points.empty())
            continue;
        int64_t x = 0;
        for (const town::Point& p : road.points)
            x += p.x;
        x /= static_cast<int64_t>(road.points.size());
        TownStreet street;
        street.name = town::NameOf(town::kRoads, r);
        street.city = std::min(cities - 1, static_cast<size_t>(std::max<int64_t>(0, x) * static_cast<int64_t>(cities) /
                                                               town::kWidth));
        street.road = r;
        street.firstNumber = 1;
        // Longer streets run to higher numbers: two houses a segment, odd numbers.
        street.lastNumber = 1 + 4 * static_cast<uint32_t>(std::max<size_t>(road.points.size(), 2) - 1) + 2 * (r % 3);
        out.push_back(std::move(street));
    }
    return out;
}

bool AddTownAddresses(const town::Scene& scene, const cvnPlaceTesting::PlaceMap& places, cvnMapTesting::MapSetMap& map)
{
    using namespace cvnAddressTesting;
    const PoiTableContents poi = cvnPlaceTesting::CPlaceMapWriter::PoiTable(places);

    LayerTableContents streets;
    streets.name = poi.name;
    streets.attributes = {{"ZIP_REF", 'l', 4, CLayerFieldDesc::kUnsigned}, {"RANGE", 'l', 4, CLayerFieldDesc::kUnsigned}};
    // The zip table and its place index: a zip record and a place a city, in city order (the
    // city's row its position from 1), each place with its run of index records.
    AddressDbContents cities;
    cities.name = poi.name;
    std::vector<size_t> cityOrder(TownCities().size());
    for (size_t c = 0; c < cityOrder.size(); ++c)
        cityOrder[c] = c;
    // The built-in order that weighs accents after base letters, as the table is searched.
    const CDbCollation& collation = DbCompositeKeyCollation();
    std::vector<std::string> cityNames;
    for (const TownCity& city : TownCities())
        cityNames.push_back(ToMapCodePage(city.name));
    std::sort(cityOrder.begin(), cityOrder.end(), [&](size_t a, size_t b) {
        return collation.Compare(cityNames[a].c_str(), cityNames[b].c_str(), false) < 0;
    });
    std::vector<uint32_t> zipRow(cityOrder.size());
    for (size_t i = 0; i < cityOrder.size(); ++i) {
        const size_t c = cityOrder[i];
        cities.zips.push_back(ZipRow{TownCities()[c].zip, cities.names.Add(cityNames[c]), 0, 0});
        zipRow[c] = static_cast<uint32_t>(i + 1);
    }
    // Records of one name share its text.
    std::vector<TownStreet> list = TownStreetList(scene);
    std::vector<std::string> coded;
    for (const TownStreet& s : list)
        coded.push_back(ToMapCodePage(s.name));
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Records in name order, a name's by city: the records of one street lie together.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byName = collation.Compare(coded[a].c_str(), coded[b].c_str(), false);
        return byName != 0 ? byName < 0 : zipRow[list[a].city] < zipRow[list[b].city];
    });
    // A record's feature is its road where the roads layer holds it: cell and record in the cell.
    const std::vector<std::pair<uint32_t, uint32_t>> positions = town::RoadPositions(scene, town::BuildStreets(scene));
    std::map<std::string, uint32_t> nameIds;
    for (const size_t i : order) {
        const TownStreet& s = list[i];
        const auto known = nameIds.find(coded[i]);
        const uint32_t id = known != nameIds.end() ? known->second : nameIds[coded[i]] = streets.names.Add(coded[i]);
        const auto& [cell, record] = positions.at(s.road);
        streets.rows.push_back(LayerRow{id, static_cast<int32_t>(cell), static_cast<uint16_t>(record), 0,
                                        {CLayerTableWriter::Bytes32(zipRow[s.city]),
                                         CLayerTableWriter::Bytes32(PackedRange(s.firstNumber, s.lastNumber))}});
    }
    // A city's index records: a run of street records a street, in name order; the name is the
    // index's own text (the top bit of the first word).
    constexpr uint32_t kOwnName = 0x80000000u;
    constexpr uint32_t kRunShift = 24;
    std::map<std::string, uint32_t> indexNames;
    for (const size_t c : cityOrder) {
        const auto firstIndex = static_cast<uint32_t>(cities.index.size() + 1);
        for (size_t r = 0; r < order.size();) {
            size_t end = r + 1;
            while (end < order.size() && coded[order[end]] == coded[order[r]])
                ++end;
            size_t first = r;
            while (first < end && list[order[first]].city != c)
                ++first;
            size_t last = first;
            while (last < end && list[order[last]].city == c)
                ++last;
            if (first < last) {
                const std::string& name = coded[order[first]];
                const auto known = indexNames.find(name);
                const uint32_t id = known != indexNames.end() ? known->second : indexNames[name] = cities.names.Add(name);
                cities.index.emplace_back(kOwnName | static_cast<uint32_t>(last - first - 1) << kRunShift |
                                              static_cast<uint32_t>(first + 1),
                                          id);
            }
            r = end;
        }
        cities.places.push_back(
            PlaceRow{zipRow[c], firstIndex, static_cast<uint32_t>(cities.index.size() + 1 - firstIndex)});
    }
    cities.places.push_back(PlaceRow::Terminator(static_cast<uint32_t>(cities.index.size() + 1)));

    // The zip group as the map's database walks it: zip records, their texts, index records,
    // place records, the places' texts (the same texts).
    const cvnDbTesting::DbLayout zips = CAddressDbWriter::Build(cities);
    const cvnDbTesting::DbLayout database = ComposeDatabase(
        poi.name, {{CPoiTableWriter::Build(poi), 0, kPoiTypes},
                   {CLayerTableWriter::Build(streets), 0, kStreetTypes},
                   {zips, kZipFile, 2},
                   {zips, kIndexFile, 1},
                   {zips, kPlaceFile, 1},
                   {zips, kNameTextFile, 1}});
    // The database replaces the POI table's own files.
    std::set<std::string> poiFiles;
    for (const cvnMapTesting::ContainerFile& file : cvnDbTesting::CDbWriter::ContainerFiles(CPoiTableWriter::Build(poi)))
        poiFiles.insert(file.name);
    map.files.erase(std::remove_if(map.files.begin(), map.files.end(),
                                   [&](const cvnMapTesting::ContainerFile& f) { return poiFiles.count(f.name) != 0; }),
                    map.files.end());
    for (cvnMapTesting::ContainerFile& file : cvnDbTesting::CDbWriter::ContainerFiles(database))
        map.files.push_back(std::move(file));

    // The name lists of the keyboard's next letters: the city names, and per city (its place
    // row) its street names, named by the first two letters of the map's file name. A list holds
    // its names folded as the list search folds what is typed.
    const auto folded = [&collation](const std::string& name) {
        char out[256] = {};
        collation.CopyPrefix(name.c_str(), name.size(), out, sizeof out, nullptr, false, false);
        return std::string(out);
    };
    const std::string code = map.configName.substr(0, 2);
    std::vector<std::string> cityList;
    std::map<int32_t, std::vector<std::string>> streetLists;
    for (size_t i = 0; i < cityOrder.size(); ++i) {
        cityList.push_back(folded(cityNames[cityOrder[i]]));
        std::vector<std::string>& names = streetLists[static_cast<int32_t>(i + 1)];
        for (const size_t r : order) {
            const std::string name = folded(coded[r]);
            if (list[r].city == cityOrder[i] && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    // The alphabet stored with the lists: the names' own characters, beyond the built-in A to Z.
    cvnNameListTesting::NameListFormat format;
    format.alphabetKind = 2;
    map.files.push_back({code + "_map.nlt", cvnNameListTesting::CNameListWriter::BuildList(format, {{1, cityList}}).bytes});
    const cvnNameListTesting::WrittenFile keyed = cvnNameListTesting::CNameListWriter::BuildKeyed(format, streetLists);
    map.files.push_back({code + "_strpl.nlt", keyed.bytes});
    map.files.push_back({code + "_strpl.idx", keyed.index});

    // The roads layer reads the street table; its name group carries the addresses, its zip
    // field (attribute 0) links the zip table and its range field (attribute 1) the numbers.
    const std::string roads = std::to_string(static_cast<int>(town::kRoads));
    std::string references;
    for (int layer = 0; layer <= static_cast<int>(town::kRoads); ++layer)
        references += layer == static_cast<int>(town::kRoads) ? std::string(" ") + kStreetTable : " -1";
    map.configuration += "[TABLES]\r\nZIP_TABLE=" + std::string(kZipTableGroup) + " 1 " + kStreetTable +
                         " 0\r\nEXTENDED_ADDR_INFO=0 1 " + kStreetTable + " 1\r\nZIP_TABLE_SORT=COMPOSITE_KEY\r\n"
                         "ZIP_TABLE_USE_PLACE_INDEX=1\r\n";
    return AddToSection(map.configuration, "LAYERS", "DB_REF=" + references.substr(1) + "\r\n") &&
           AddToSection(map.configuration, "GROUPS", roads + "_ADDRESS_INFO=1\r\n" + roads + "_SORT_ORDER=COMPOSITE_KEY\r\n") &&
           AddToSection(map.configuration, "MAP_INFO", "MAPTYPE=STR_ROUTE\r\n");
}

}  // namespace demo
