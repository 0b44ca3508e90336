#include "UgdsRecordSchemas.h"

#include <iterator>

namespace {

// Entry 0 is the root element; each further entry (element path, attribute) is one field.
const XmlValueEntry kSchema1[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"wpt", u"lat"},  // 0x2
    {u"wpt", u"lon"},  // 0x4
    {u"wpt;ele", nullptr},  // 0x8
    {u"wpt;time", nullptr},  // 0x10
    {u"wpt;name", nullptr},  // 0x20
    {u"wpt;cmt", nullptr},  // 0x40
    {u"wpt;desc", nullptr},  // 0x80
    {u"wpt;sym", nullptr},  // 0x100
    {u"wpt;type", nullptr},  // 0x200
    {u"wpt;cvn:extensions", u"xmlns:cvn"},  // 0x400
    {u"wpt;cvn:extensions;cvn:favorite", nullptr},  // 0x800
};
const XmlValueEntry kSchema2[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"wpt", u"lat"},  // 0x2
    {u"wpt", u"lon"},  // 0x4
    {u"wpt;ele", nullptr},  // 0x8
    {u"wpt;time", nullptr},  // 0x10
    {u"wpt;name", nullptr},  // 0x20
    {u"wpt;cmt", nullptr},  // 0x40
    {u"wpt;desc", nullptr},  // 0x80
    {u"wpt;sym", nullptr},  // 0x100
    {u"wpt;type", nullptr},  // 0x200
    {u"wpt;extensions;cvn:extensions", u"xmlns:cvn"},  // 0x400
    {u"wpt;extensions;cvn:extensions;cvn:favorite", nullptr},  // 0x800
};
const XmlValueEntry kSchema3[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"wpt", u"lat"},  // 0x2
    {u"wpt", u"lon"},  // 0x4
    {u"wpt;ele", nullptr},  // 0x8
    {u"wpt;time", nullptr},  // 0x10
    {u"wpt;name", nullptr},  // 0x20
    {u"wpt;cmt", nullptr},  // 0x40
    {u"wpt;sym", nullptr},  // 0x80
    {u"wpt;type", nullptr},  // 0x100
    {u"wpt;cvn:extensions", u"xmlns:cvn"},  // 0x200
    {u"wpt;cvn:extensions;cvn:favorite", nullptr},  // 0x400
    {u"wpt;groundspeak:cache", u"id"},  // 0x800
    {u"wpt;groundspeak:cache", u"xmlns:groundspeak"},  // 0x1000
    {u"wpt;groundspeak:cache;groundspeak:name", nullptr},  // 0x2000
    {u"wpt;groundspeak:cache;groundspeak:owner", nullptr},  // 0x4000
    {u"wpt;groundspeak:cache;groundspeak:type", nullptr},  // 0x8000
    {u"wpt;groundspeak:cache;groundspeak:container", nullptr},  // 0x10000
    {u"wpt;groundspeak:cache;groundspeak:difficulty", nullptr},  // 0x20000
    {u"wpt;groundspeak:cache;groundspeak:terrain", nullptr},  // 0x40000
    {u"wpt;groundspeak:cache;groundspeak:short_description", nullptr},  // 0x80000
    {u"wpt;groundspeak:cache;groundspeak:long_description", nullptr},  // 0x100000
    {u"wpt;groundspeak:cache;groundspeak:encoded_hints", nullptr},  // 0x200000
    {u"wpt;groundspeak:cache;groundspeak:travelbugs;groundspeak:travelbug", nullptr},  // 0x400000
    {u"wpt;groundspeak:cache;groundspeak:favorite_points", nullptr},  // 0x800000
};
const XmlValueEntry kSchema4[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"wpt", u"lat"},  // 0x2
    {u"wpt", u"lon"},  // 0x4
    {u"wpt;ele", nullptr},  // 0x8
    {u"wpt;time", nullptr},  // 0x10
    {u"wpt;name", nullptr},  // 0x20
    {u"wpt;cmt", nullptr},  // 0x40
    {u"wpt;sym", nullptr},  // 0x80
    {u"wpt;type", nullptr},  // 0x100
    {u"wpt;extensions;cvn:extensions", u"xmlns:cvn"},  // 0x200
    {u"wpt;extensions;cvn:extensions;cvn:favorite", nullptr},  // 0x400
    {u"wpt;extensions;groundspeak:cache", u"id"},  // 0x800
    {u"wpt;extensions;groundspeak:cache", u"xmlns:groundspeak"},  // 0x1000
    {u"wpt;extensions;groundspeak:cache;groundspeak:name", nullptr},  // 0x2000
    {u"wpt;extensions;groundspeak:cache;groundspeak:owner", nullptr},  // 0x4000
    {u"wpt;extensions;groundspeak:cache;groundspeak:type", nullptr},  // 0x8000
    {u"wpt;extensions;groundspeak:cache;groundspeak:container", nullptr},  // 0x10000
    {u"wpt;extensions;groundspeak:cache;groundspeak:difficulty", nullptr},  // 0x20000
    {u"wpt;extensions;groundspeak:cache;groundspeak:terrain", nullptr},  // 0x40000
    {u"wpt;extensions;groundspeak:cache;groundspeak:short_description", nullptr},  // 0x80000
    {u"wpt;extensions;groundspeak:cache;groundspeak:long_description", nullptr},  // 0x100000
    {u"wpt;extensions;groundspeak:cache;groundspeak:encoded_hints", nullptr},  // 0x200000
    {u"wpt;extensions;groundspeak:cache;groundspeak:travelbugs;groundspeak:travelbug", nullptr},  // 0x400000
    {u"wpt;extensions;groundspeak:cache;groundspeak:favorite_points", nullptr},  // 0x800000
};
const XmlValueEntry kSchema5[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"wpt", u"lat"},  // 0x2
    {u"wpt", u"lon"},  // 0x4
    {u"wpt;ele", nullptr},  // 0x8
    {u"wpt;time", nullptr},  // 0x10
    {u"wpt;name", nullptr},  // 0x20
    {u"wpt;cmt", nullptr},  // 0x40
    {u"wpt;sym", nullptr},  // 0x80
    {u"wpt;type", nullptr},  // 0x100
    {u"wpt;extensions;cvn:extensions", u"xmlns:cvn"},  // 0x200
    {u"wpt;extensions;cvn:extensions;cvn:favorite", nullptr},  // 0x400
    {u"wpt;extensions;groundspeak:cache", u"id"},  // 0x800
    {u"wpt;extensions;groundspeak:cache", u"xmlns:groundspeak"},  // 0x1000
    {u"wpt;extensions;groundspeak:cache;groundspeak:name", nullptr},  // 0x2000
    {u"wpt;extensions;groundspeak:cache;groundspeak:owner", nullptr},  // 0x4000
    {u"wpt;extensions;groundspeak:cache;groundspeak:type", nullptr},  // 0x8000
    {u"wpt;extensions;groundspeak:cache;groundspeak:container", nullptr},  // 0x10000
    {u"wpt;extensions;groundspeak:cache;groundspeak:difficulty", nullptr},  // 0x20000
    {u"wpt;extensions;groundspeak:cache;groundspeak:terrain", nullptr},  // 0x40000
    {u"wpt;extensions;groundspeak:cache;groundspeak:short_description", nullptr},  // 0x80000
    {u"wpt;extensions;groundspeak:cache;groundspeak:long_description", nullptr},  // 0x100000
    {u"wpt;extensions;groundspeak:cache;groundspeak:encoded_hints", nullptr},  // 0x200000
    {u"wpt;extensions;groundspeak:cache;groundspeak:travelbugs;groundspeak:travelbug", nullptr},  // 0x400000
    {u"wpt;extensions;groundspeak:cache;groundspeak:favorite_points", nullptr},  // 0x800000
};
const XmlValueEntry kSchema6[] = {
    {u"groundspeak:log", nullptr},
    {u"", u"id"},  // 0x1
    {u"groundspeak:date", nullptr},  // 0x2
    {u"groundspeak:type", nullptr},  // 0x4
    {u"groundspeak:finder", nullptr},  // 0x8
    {u"groundspeak:finder", u"id"},  // 0x10
    {u"groundspeak:text", nullptr},  // 0x20
    {u"groundspeak:text", u"encoded"},  // 0x40
};
const XmlValueEntry kSchema7[] = {
    {u"cvnGCsSummary", nullptr},
    {u"total", nullptr},  // 0x1
    {u"found", nullptr},  // 0x2
    {u"not_found", nullptr},  // 0x4
    {u"not_attempted", nullptr},  // 0x8
    {u"need_repair", nullptr},  // 0x10
};
const XmlValueEntry kSchema8[] = {
    {u"TrackHeader", nullptr},
    {u"Name", nullptr},  // 0x1
    {u"MinPt", u"time"},  // 0x2
    {u"MaxPt", u"time"},  // 0x4
    {u"Length", nullptr},  // 0x8
    {u"NumOfPoints", nullptr},  // 0x10
    {u"MinPt", u"ele"},  // 0x20
    {u"MaxPt", u"ele"},  // 0x40
    {u"ShowOnMap", nullptr},  // 0x80
    {u"FirstPt", u"lat"},  // 0x100
    {u"FirstPt", u"lon"},  // 0x200
    {u"FirstPt", u"ele"},  // 0x400
    {u"LastPt", u"lat"},  // 0x800
    {u"LastPt", u"lon"},  // 0x1000
    {u"LastPt", u"ele"},  // 0x2000
    {u"CreationTime", nullptr},  // 0x4000
    {u"Favorite", nullptr},  // 0x8000
    {u"cvn:reversed", nullptr},  // 0x10000
    {u"Area", nullptr},  // 0x20000
    {u"Perimeter", nullptr},  // 0x40000
    {u"MinPt", u"lat"},  // 0x80000
    {u"MaxPt", u"lat"},  // 0x100000
    {u"MinPt", u"lon"},  // 0x200000
    {u"MaxPt", u"lon"},  // 0x400000
    {u"Sym1", nullptr},  // 0x800000
    {u"HasAttach", nullptr},  // 0x1000000
};
const XmlValueEntry kSchema9[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"trk;name", nullptr},  // 0x2
    {u"trk;desc", nullptr},  // 0x4
    {u"trk;cvn:extensions", u"xmlns:cvn"},  // 0x8
    {u"trk;cvn:extensions;cvn:favorite", nullptr},  // 0x10
    {u"trk;cvn:extensions;cvn:time", nullptr},  // 0x20
    {u"trk;cvn:extensions;cvn:reverse", nullptr},  // 0x40
    {u"trk;cvn:extensions;cvn:visibility", nullptr},  // 0x80
    {u"trk;cvn:extensions;cvn:time2find", nullptr},  // 0x100
    {u"trk;cvn:extensions;cvn:sym1", nullptr},  // 0x200
    {u"trk;cvn:extensions;cvn:sym2", nullptr},  // 0x400
    {u"trk;cvn:extensions;cvn:sym3", nullptr},  // 0x800
    {u"", u"xmlns:xsi"},  // 0x1000
    {u"", u"xmlns:xsd"},  // 0x2000
    {u"", u"creator"},  // 0x4000
    {u"", u"xsi:schemaLocation"},  // 0x8000
    {u"", u"xmlns"},  // 0x10000
};
const XmlValueEntry kSchema10[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"trk;name", nullptr},  // 0x2
    {u"trk;desc", nullptr},  // 0x4
    {u"trk;extensions;cvn:extensions", u"xmlns:cvn"},  // 0x8
    {u"trk;extensions;cvn:extensions;cvn:favorite", nullptr},  // 0x10
    {u"trk;extensions;cvn:extensions;cvn:time", nullptr},  // 0x20
    {u"trk;extensions;cvn:extensions;cvn:reverse", nullptr},  // 0x40
    {u"trk;extensions;cvn:extensions;cvn:visibility", nullptr},  // 0x80
    {u"trk;extensions;cvn:extensions;cvn:time2find", nullptr},  // 0x100
    {u"trk;extensions;cvn:extensions;cvn:sym1", nullptr},  // 0x200
    {u"trk;extensions;cvn:extensions;cvn:sym2", nullptr},  // 0x400
    {u"trk;extensions;cvn:extensions;cvn:sym3", nullptr},  // 0x800
    {u"", u"xmlns:xsi"},  // 0x1000
    {u"", u"xmlns:xsd"},  // 0x2000
    {u"", u"creator"},  // 0x4000
    {u"", u"xsi:schemaLocation"},  // 0x8000
    {u"", u"xmlns"},  // 0x10000
};
const XmlValueEntry kSchema11[] = {
    {u"RouteHeader", nullptr},
    {u"Name", nullptr},  // 0x1
    {u"CreationTime", nullptr},  // 0x2
    {u"MinAlt", nullptr},  // 0x4
    {u"MaxAlt", nullptr},  // 0x8
    {u"FirstPt", u"lat"},  // 0x10
    {u"FirstPt", u"lon"},  // 0x20
    {u"FirstPt", u"ele"},  // 0x40
    {u"LastPt", u"lat"},  // 0x80
    {u"LastPt", u"lon"},  // 0x100
    {u"LastPt", u"ele"},  // 0x200
    {u"Length", nullptr},  // 0x400
    {u"NumOfPoints", nullptr},  // 0x800
    {u"Color", nullptr},  // 0x1000
    {u"ShowOnMap", nullptr},  // 0x2000
    {u"Favorite", nullptr},  // 0x4000
    {u"Area", nullptr},  // 0x8000
    {u"Perimeter", nullptr},  // 0x10000
    {u"MinPt", u"lat"},  // 0x20000
    {u"MaxPt", u"lat"},  // 0x40000
    {u"MinPt", u"lon"},  // 0x80000
    {u"MaxPt", u"lon"},  // 0x100000
    {u"HasAttach", nullptr},  // 0x200000
};
const XmlValueEntry kSchema12[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"", u"xmlns:xsd"},  // 0x2
    {u"", u"xmlns:xsi"},  // 0x4
    {u"", u"creator"},  // 0x8
    {u"", u"xsi:schemaLocation"},  // 0x10
    {u"", u"xmlns"},  // 0x20
    {u"rte;name", nullptr},  // 0x40
    {u"rte;desc", nullptr},  // 0x80
    {u"rte;cvn:extensions", u"xmlns:cvn"},  // 0x100
    {u"rte;cvn:extensions;cvn:favorite", nullptr},  // 0x200
    {u"rte;cvn:extensions;cvn:time", nullptr},  // 0x400
    {u"rte;cvn:extensions;cvn:ReturnToStart", nullptr},  // 0x800
    {u"rte;cvn:extensions;cvn:sym1", nullptr},  // 0x1000
};
const XmlValueEntry kSchema13[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"", u"xmlns:xsd"},  // 0x2
    {u"", u"xmlns:xsi"},  // 0x4
    {u"", u"creator"},  // 0x8
    {u"", u"xsi:schemaLocation"},  // 0x10
    {u"", u"xmlns"},  // 0x20
    {u"rte;name", nullptr},  // 0x40
    {u"rte;desc", nullptr},  // 0x80
    {u"rte;extensions;cvn:extensions", u"xmlns:cvn"},  // 0x100
    {u"rte;extensions;cvn:extensions;cvn:favorite", nullptr},  // 0x200
    {u"rte;extensions;cvn:extensions;cvn:time", nullptr},  // 0x400
    {u"rte;extensions;cvn:extensions;cvn:ReturnToStart", nullptr},  // 0x800
    {u"rte;extensions;cvn:extensions;cvn:sym1", nullptr},  // 0x1000
};
const XmlValueEntry kSchema14[] = {
    {u"cvnAddressBook", nullptr},
    {u"", u"version"},  // 0x1
    {u"AbItem", u"type"},  // 0x2
    {u"AbItem", u"active"},  // 0x4
    {u"AbItem;name", nullptr},  // 0x8
    {u"AbItem;category", nullptr},  // 0x10
    {u"AbItem;company", nullptr},  // 0x20
    {u"AbItem;time", nullptr},  // 0x40
    {u"AbItem;sym", nullptr},  // 0x80
    {u"AbItem;HomePhone", nullptr},  // 0x100
    {u"AbItem;WorkPhone", nullptr},  // 0x200
    {u"AbItem;MobilePhone", nullptr},  // 0x400
    {u"AbItem;Notes", nullptr},  // 0x800
    {u"AbItem;RouteMethod", nullptr},  // 0x1000
    {u"AbItem;TourInfo", u"image_id"},  // 0x2000
    {u"AbItem;TourInfo", u"tour_id"},  // 0x4000
    {u"AbItem;Length", nullptr},  // 0x8000
};
const XmlValueEntry kSchema15[] = {
    {u"cvnAddressBook", nullptr},
    {u"", u"version"},  // 0x1
    {u"AbItem", u"type"},  // 0x2
    {u"AbItem", u"active"},  // 0x4
    {u"AbItem;name", nullptr},  // 0x8
    {u"AbItem;category", nullptr},  // 0x10
    {u"AbItem;company", nullptr},  // 0x20
    {u"AbItem;time", nullptr},  // 0x40
    {u"AbItem;sym", nullptr},  // 0x80
    {u"AbItem;HomePhone", nullptr},  // 0x100
    {u"AbItem;WorkPhone", nullptr},  // 0x200
    {u"AbItem;MobilePhone", nullptr},  // 0x400
    {u"AbItem;Notes", nullptr},  // 0x800
    {u"AbItem;RouteMethod", nullptr},  // 0x1000
    {u"AbItem;TourInfo", u"image_id"},  // 0x2000
    {u"AbItem;TourInfo", u"tour_id"},  // 0x4000
    {u"AbItem;Length", nullptr},  // 0x8000
};
const XmlValueEntry kSchema16[] = {
    {u"AbAddress", nullptr},
    {u"", u"type"},  // 0x1
    {u"pos", u"lat"},  // 0x2
    {u"pos", u"lon"},  // 0x4
    {u"name", nullptr},  // 0x8
    {u"time", nullptr},  // 0x10
    {u"sym", nullptr},  // 0x20
    {u"Country", nullptr},  // 0x40
    {u"State", nullptr},  // 0x80
    {u"City", nullptr},  // 0x100
    {u"Settlement", nullptr},  // 0x200
    {u"Street", nullptr},  // 0x400
    {u"StreetNumber", nullptr},  // 0x800
    {u"ZipCode", nullptr},  // 0x1000
    {u"Phone", nullptr},  // 0x2000
    {u"PosType", nullptr},  // 0x4000
    {u"Attribs", nullptr},  // 0x8000
    {u"DriverName", nullptr},  // 0x10000
    {u"Distance", nullptr},  // 0x20000
};
const XmlValueEntry kSchema17[] = {
    {u"cvn:media", nullptr},
    {u"", nullptr},  // 0x1
    {u"", u"type"},  // 0x2
    {u"", u"ptid"},  // 0x4
};
const XmlValueEntry kSchema18[] = {
    {u"gpx", nullptr},
    {u"wpt", u"lat"},  // 0x1
    {u"wpt", u"lon"},  // 0x2
    {u"wpt;name", nullptr},  // 0x4
    {u"wpt;time", nullptr},  // 0x8
    {u"wpt;ele", nullptr},  // 0x10
    {u"wpt;type", nullptr},  // 0x20
    {u"wpt;short_name", nullptr},  // 0x40
};
const XmlValueEntry kSchema19[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"rte", nullptr},  // 0x2
    {u"rte;rtept", u"lat"},  // 0x4
    {u"rte;rtept", u"lon"},  // 0x8
    {u"rte;rtept;ele", nullptr},  // 0x10
    {u"rte;rtept;time", nullptr},  // 0x20
    {u"rte;rtept;name", nullptr},  // 0x40
    {u"rte;rtept;cmt", nullptr},  // 0x80
    {u"rte;rtept;desc", nullptr},  // 0x100
    {u"rte;rtept;sym", nullptr},  // 0x200
    {u"rte;rtept;type", nullptr},  // 0x400
    {u"rte;rtept;cvn:extensions", u"xmlns:cvn"},  // 0x800
    {u"rte;rtept;cvn:extensions;cvn:favorite", nullptr},  // 0x1000
    {u"rte;rtept;cvn:extensions;cvn:DestType", nullptr},  // 0x2000
    {u"rte;rtept;cvn:extensions;cvn:HouseNumb", nullptr},  // 0x4000
};
const XmlValueEntry kSchema20[] = {
    {u"gpx", nullptr},
    {u"", u"version"},  // 0x1
    {u"rte;rtept", u"lat"},  // 0x2
    {u"rte;rtept", u"lon"},  // 0x4
    {u"rte;rtept;ele", nullptr},  // 0x8
    {u"rte;rtept;time", nullptr},  // 0x10
    {u"rte;rtept;name", nullptr},  // 0x20
    {u"rte;rtept;cmt", nullptr},  // 0x40
    {u"rte;rtept;desc", nullptr},  // 0x80
    {u"rte;rtept;sym", nullptr},  // 0x100
    {u"rte;rtept;type", nullptr},  // 0x200
    {u"rte;rtept;extensions;cvn:extensions", u"xmlns:cvn"},  // 0x400
    {u"rte;rtept;extensions;cvn:extensions;cvn:favorite", nullptr},  // 0x800
    {u"rte;rtept;extensions;cvn:extensions;cvn:DestType", nullptr},  // 0x1000
    {u"rte;rtept;extensions;cvn:extensions;cvn:HouseNumb", nullptr},  // 0x2000
};
const XmlValueEntry kSchema21[] = {
    {u"KmlMapObject", nullptr},
    {u"", u"lat"},  // 0x1
    {u"", u"lon"},  // 0x2
    {u"type", nullptr},  // 0x4
    {u"name", nullptr},  // 0x8
    {u"ele", nullptr},  // 0x10
    {u"category", nullptr},  // 0x20
    {u"category_id", nullptr},  // 0x40
    {u"sym", nullptr},  // 0x80
    {u"address", nullptr},  // 0x100
    {u"phoneNumber", nullptr},  // 0x200
    {u"desc", nullptr},  // 0x400
};
const XmlValueEntry kSchema22[] = {
    {u"category", nullptr},
    {u"name", nullptr},  // 0x1
    {u"parent_category_id", nullptr},  // 0x2
    {u"categories_on_first_level_inside", nullptr},  // 0x4
    {u"categories_total_inside", nullptr},  // 0x8
    {u"items_on_first_level_inside", nullptr},  // 0x10
    {u"items_total_inside", nullptr},  // 0x20
    {u"xml_file_name", nullptr},  // 0x40
    {u"id", nullptr},  // 0x80
    {u"mnemonic_id", nullptr},  // 0x100
};

struct SchemaEntry {
    const XmlValueEntry* table;
    uint32_t count;
    int recordType;
    int gpxForm;
};

#define CVN_SCHEMA(n, type, form) {kSchema##n, static_cast<uint32_t>(std::size(kSchema##n)), type, form}
const SchemaEntry kSchemas[kRecordSchemaCount] = {
    CVN_SCHEMA(1, 1, 1),   CVN_SCHEMA(2, 1, 2),   CVN_SCHEMA(3, 2, 1),   CVN_SCHEMA(4, 2, 2),
    CVN_SCHEMA(5, 3, 2),   CVN_SCHEMA(6, 4, 1),   CVN_SCHEMA(7, 5, 0),   CVN_SCHEMA(8, 6, 0),
    CVN_SCHEMA(9, 7, 1),   CVN_SCHEMA(10, 7, 2),  CVN_SCHEMA(11, 8, 0),  CVN_SCHEMA(12, 9, 1),
    CVN_SCHEMA(13, 9, 2),  CVN_SCHEMA(14, 10, 0), CVN_SCHEMA(15, 11, 0), CVN_SCHEMA(16, 12, 0),
    CVN_SCHEMA(17, 13, 0), CVN_SCHEMA(18, 14, 0), CVN_SCHEMA(19, 15, 1), CVN_SCHEMA(20, 15, 2),
    CVN_SCHEMA(21, 17, 0), CVN_SCHEMA(22, 18, 0),
};
#undef CVN_SCHEMA

}  // namespace

UgdsRecordFieldSet::UgdsRecordFieldSet(const XmlValueEntry* table, uint32_t count, int schema)
    : XmlValueSet(table, count, true), m_schema(schema)
{
}

int SchemaOfRecordType(int recordType, int gpxForm)
{
    // Types with one GPX schema per layout: (form 1, form 2).
    switch (recordType) {
    case UGDS_REC_WAYPOINT: return gpxForm == 1 ? 1 : gpxForm == 2 ? 2 : 0;
    case UGDS_REC_GEOCACHE: return gpxForm == 1 ? 3 : gpxForm == 2 ? 4 : 0;
    case UGDS_REC_TRACK: return gpxForm == 1 ? 9 : gpxForm == 2 ? 10 : 0;
    case UGDS_REC_ROUTE: return gpxForm == 1 ? 12 : gpxForm == 2 ? 13 : 0;
    case UGDS_REC_ROUTE_POINT: return gpxForm == 1 ? 19 : gpxForm == 2 ? 20 : 0;
    case UGDS_REC_NEW_GEOCACHE: return 5;
    case UGDS_REC_GEOCACHE_LOG: return 6;
    case UGDS_REC_GEOCACHE_SUMMARY: return 7;
    case UGDS_REC_TRACK_HEADER: return 8;
    case UGDS_REC_ROUTE_HEADER: return 11;
    case UGDS_REC_ADDRESS_BOOK_ITEM: return 14;
    case UGDS_REC_ADDRESS: return 16;
    case UGDS_REC_MEDIA: return 17;
    case UGDS_REC_SHORT_POINT: return 18;
    case UGDS_REC_KML_MAP_OBJECT: return 21;
    case UGDS_REC_CATEGORY: return 22;
    default: return 0;
    }
}

bool RecordTypeOfSchema(int schema, int& recordType, int& gpxForm)
{
    if (schema < 1 || schema > kRecordSchemaCount) {
        recordType = 0;
        gpxForm = 0;
        return false;
    }
    recordType = kSchemas[schema - 1].recordType;
    gpxForm = kSchemas[schema - 1].gpxForm;
    return true;
}

const XmlValueEntry* RecordSchemaTable(int schema, uint32_t& count)
{
    if (schema < 1 || schema > kRecordSchemaCount) {
        count = 0;
        return nullptr;
    }
    count = kSchemas[schema - 1].count;
    return kSchemas[schema - 1].table;
}

std::unique_ptr<UgdsRecordFieldSet> CreateRecordFieldSet(int schema)
{
    uint32_t count = 0;
    const XmlValueEntry* table = RecordSchemaTable(schema, count);
    if (table == nullptr)
        return nullptr;
    auto set = std::make_unique<UgdsRecordFieldSet>(table, count, schema);
    if (!IsFieldSetValid(set.get()))
        return nullptr;
    return set;
}

bool IsFieldSetValid(const XmlValueSet* set)
{
    return set != nullptr && set->IsValid();
}

int SwitchRecordSchema(UgdsRecordFieldSet* set, int schema)
{
    if (set == nullptr)
        return 0;
    if (set->Schema() == schema)
        return 1;
    uint32_t count = 0;
    const XmlValueEntry* table = RecordSchemaTable(schema, count);
    if (table == nullptr || !set->SetTable(table, count))
        return 0;
    set->SetSchema(schema);
    return 1;
}
