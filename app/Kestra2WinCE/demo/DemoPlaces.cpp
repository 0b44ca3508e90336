#include "DemoPlaces.h"

#include "CPlaceMapWriter.h"

#include "TownMapSet.h"

// Qt after the writers, whose members named "slots" its keyword would take over.
#include "HarmonicStations.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace demo {

namespace {

using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceCategory;

struct CategoryNames {
    const char* category;
    std::array<const char*, 2> subcategories;
    std::array<const char*, 4> places;
};

// Category code i + 1; the first three are served by the first place layer, the rest by the
// second.
const std::array<CategoryNames, 6> kCategories = {{
    {"FUEL", {"Gas Station", "Truck Stop"}, {"Riverside Fuel", "Ostermann Tank", "Harbour Gas", "North Pumps"}},
    {"FOOD", {"Restaurant", "Cafe"}, {"Le Petit Bistro", "Cafe Central", "The Anchor Inn", "Pizzeria Sole"}},
    {"LODGING", {"Hotel", "Camping"}, {"Hotel Seeblick", "Lakeside Camping", "Old Mill Inn", "Park Hotel"}},
    {"SHOPS", {"Grocery", "Hardware"}, {"Corner Market", "Baumarkt Kern", "Fresh Foods", "Bookshop Lind"}},
    {"PARKING", {"Car Park", "Street Parking"}, {"Station Car Park", "Market Square", "Harbour Parking", "Town Hall Lot"}},
    {"MARINA", {"Harbour", "Boat Ramp"}, {"Town Marina", "East Slipway", "Yacht Club Pier", "Ferry Landing"}},
}};

// The first three categories (fuel, food, lodging) list a telephone number and a house number
// for their places: their details then give the address of the street the place lies on.
constexpr size_t kCategoriesWithAddresses = 3;
const std::vector<std::string> kAddressAttributes = {"Phone", "Address"};

bool HasAddressParts(size_t category)
{
    return category < kCategoriesWithAddresses;
}

// A place whose name holds a chain's word belongs to the chain's group (from 1).
uint16_t ChainOf(const std::string& name)
{
    const std::vector<std::string>& chains = TownChains();
    for (size_t g = 0; g < chains.size(); ++g) {
        if (name.find(chains[g]) != std::string::npos)
            return static_cast<uint16_t>(g + 1);
    }
    return 0;
}

}  // namespace

const std::vector<std::string>& TownChains()
{
    static const std::vector<std::string> chains = {"Harbour", "Market"};
    return chains;
}

cvnPlaceTesting::PlaceMap TownPlaces(const town::Scene& scene)
{
    using cvnPlaceTesting::CPlaceMapWriter;
    cvnPlaceTesting::PlaceMap map;
    for (const CategoryNames& names : kCategories) {
        const size_t c = map.categories.size();
        PlaceCategory category{names.category, {}};
        for (const char* sub : names.subcategories) {
            category.subcategories.push_back(
                {sub, HasAddressParts(c) ? kAddressAttributes : std::vector<std::string>{}});
        }
        map.categories.push_back(std::move(category));
    }
    map.layerCategories = {{1, 2, 3}, {4, 5, 6}};
    // The middle of each street segment in turn gets the next place, the categories taking
    // turns, so that every category lies along the streets across the town.
    size_t next = 0;
    const size_t total = kCategories.size() * kCategories[0].places.size();
    for (const town::Feature& road : scene.stages[town::kRoads]) {
        for (size_t i = 0; i + 1 < road.points.size() && next < total; ++i, ++next) {
            const town::Point middle{(road.points[i].x + road.points[i + 1].x) / 2,
                                     (road.points[i].y + road.points[i + 1].y) / 2};
            const size_t c = next % kCategories.size();
            const size_t k = next / kCategories.size();
            FixturePlace place;
            place.name = kCategories[c].places[k];
            place.category = static_cast<uint8_t>(c + 1);
            place.subcategory = static_cast<uint8_t>(k % 2 + 1);
            place.cell = 0;
            place.layer = c < 3 ? 0 : 1;
            place.group = ChainOf(place.name);
            place.point = town::ToMap(middle);
            // Only within the maps' box, where the streets give it an address; the others of the
            // category have the two parts empty.
            const bool inView = middle.x >= 0 && middle.x < town::kWidth && middle.y >= 0 && middle.y < town::kHeight;
            if (HasAddressParts(c) && inView) {
                // The street's two houses of segment i are 1 + 4i and 3 + 4i (DemoAddresses.h).
                place.texts = {"+49 7531 " + std::to_string(4100 + 17 * next), std::to_string(1 + 4 * i)};
            }
            map.places.push_back(std::move(place));
        }
    }
    // The POI table keys each category by name: its rows run category by category, by name
    // within one. A place's record id names its row, which the table counts from 1.
    std::stable_sort(map.places.begin(), map.places.end(), [](const FixturePlace& a, const FixturePlace& b) {
        if (a.category != b.category)
            return a.category < b.category;
        // The names are plain ASCII: the table's case-blind order is the letters' lowered order.
        const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [&](char x, char y) { return lower(x) < lower(y); });
    });
    for (size_t row = 1; row <= map.places.size(); ++row) {
        FixturePlace& place = map.places[row - 1];
        place.uniqueNumber = static_cast<uint32_t>(row);
        place.id = CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(row);
    }
    for (size_t g = 0; g < TownChains().size(); ++g) {
        cvnPlaceTesting::PlaceGroup group{static_cast<uint16_t>(g + 1), TownChains()[g], {}};
        for (const FixturePlace& place : map.places) {
            const std::pair<uint8_t, uint8_t> pair{place.category, place.subcategory};
            if (place.group == group.group && std::find(group.pairs.begin(), group.pairs.end(), pair) == group.pairs.end())
                group.pairs.push_back(pair);
        }
        map.groups.push_back(std::move(group));
    }
    return map;
}

std::vector<TownPlace> TownPlaceList(const town::Scene& scene)
{
    std::vector<TownPlace> out;
    for (const FixturePlace& p : TownPlaces(scene).places) {
        const bool parts = p.texts.size() == kAddressAttributes.size();
        out.push_back({p.name, p.category, town::kWest + p.point.x * town::kDegreesPerUnit,
                       town::kSouth + p.point.y * town::kDegreesPerUnit, p.group, parts ? p.texts[0] : std::string(),
                       parts ? p.texts[1] : std::string()});
    }
    return out;
}

std::vector<tides::HarmonicStation> TownStations(const town::Scene& scene)
{
    using tides::HarmonicConstituent;
    using tides::HarmonicStation;
    std::vector<HarmonicStation> stations;
    for (const TownPlace& place : TownPlaceList(scene)) {
        if (place.name != "Town Marina")
            continue;
        // A harbour of a semidiurnal coast with a moderate diurnal inequality: 2.6 m springs.
        HarmonicStation tide;
        tide.kind = HarmonicStation::kTideKind;
        tide.name = QStringLiteral("Marina Gauge");
        tide.latitude = place.latitude + 0.0004;
        tide.longitude = place.longitude;
        tide.meanLevel = 1.62;
        tide.constants = {{HarmonicConstituent::M2, 0.98, 102.5}, {HarmonicConstituent::S2, 0.32, 136.0},
                          {HarmonicConstituent::N2, 0.20, 84.0},  {HarmonicConstituent::K2, 0.09, 133.0},
                          {HarmonicConstituent::K1, 0.11, 191.0}, {HarmonicConstituent::O1, 0.08, 12.0},
                          {HarmonicConstituent::P1, 0.035, 188.0}, {HarmonicConstituent::Q1, 0.015, 345.0},
                          {HarmonicConstituent::M4, 0.03, 228.0}, {HarmonicConstituent::MS4, 0.015, 270.0}};
        stations.push_back(tide);
        // The flood sets north-east into the harbour and runs about an hour before high water.
        HarmonicStation current;
        current.kind = HarmonicStation::kCurrentKind;
        current.name = QStringLiteral("Marina Channel");
        current.latitude = place.latitude - 0.0006;
        current.longitude = place.longitude + 0.0008;
        current.meanLevel = -0.05;
        current.floodDirection = 52.0;
        current.ebbDirection = 229.0;
        current.constants = {{HarmonicConstituent::M2, 1.45, 72.0}, {HarmonicConstituent::S2, 0.47, 106.0},
                             {HarmonicConstituent::N2, 0.29, 54.0}, {HarmonicConstituent::K1, 0.07, 160.0},
                             {HarmonicConstituent::O1, 0.05, 340.0}, {HarmonicConstituent::M4, 0.12, 200.0}};
        stations.push_back(current);
    }
    return stations;
}

}  // namespace demo
