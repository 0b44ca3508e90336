// The record texts without a store: every field list written and read back in 8-bit and
// UTF-16 form, the encoding and version of stored texts, the record base's flags, the lists
// inside texts (logs, attributes, media, addresses) and the two store callbacks.
#include "LanguageSortTable.h"
#include "UgdsGpxCallbacks.h"
#include "UgdsRecords.h"
#include "XmlTextTools.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;

QByteArray Utf16(const QByteArray& utf8)
{
    QByteArray wide = XmlTextTools::ToUtf16(utf8);
    EXPECT_TRUE(wide.startsWith("\xFF\xFE")) << "iconv gave no little-endian mark";
    return wide;
}

// A text field on an element that also has child fields cannot keep its text apart from them.
bool MixedField(const XmlValueEntry* table, uint32_t count, uint32_t i)
{
    if (table[i].attribute != nullptr && table[i].attribute[0] != 0)
        return false;
    const QString path = QString::fromUtf16(table[i].path);
    for (uint32_t k = 1; k < count; ++k) {
        const QString other = QString::fromUtf16(table[k].path);
        if (k != i && (path.isEmpty() ? !other.isEmpty() : other.startsWith(path + u';')))
            return true;
    }
    return false;
}

// Markup characters and text beyond ASCII in every value.
QString ValueOf(uint32_t i)
{
    return QStringLiteral("v%1 <a&b> \"q\" 'p' \u00E4\u20AC").arg(i);
}

class SchemaRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(SchemaRoundTrip, EveryFieldComesBackFromBothEncodings)
{
    const int schema = GetParam();
    uint32_t count = 0;
    const XmlValueEntry* table = RecordSchemaTable(schema, count);
    ASSERT_NE(table, nullptr);
    std::unique_ptr<UgdsRecordFieldSet> writer = CreateRecordFieldSet(schema);
    ASSERT_TRUE(writer);
    uint32_t all = 0;
    uint32_t mixed = 0;
    for (uint32_t i = 1; i < count; ++i) {
        if (MixedField(table, count, i)) {
            mixed |= 1u << (i - 1);
            continue;
        }
        ASSERT_TRUE(writer->SetValue(1u << (i - 1), ValueOf(i)));
        all |= 1u << (i - 1);
    }
    QByteArray utf8;
    uint32_t mask = all;
    ASSERT_EQ(writer->Write(utf8, mask, true, kTextEncodingUtf8), all);
    const XmlTextTools::ToolResult lint8 = XmlTextTools::Lint(utf8);
    EXPECT_EQ(lint8.exitCode, 0) << lint8.output.constData() << utf8.constData();

    QByteArray declaredWide = utf8;
    declaredWide.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    const QByteArray wide = Utf16(declaredWide);
    const XmlTextTools::ToolResult lint16 = XmlTextTools::Lint(wide);
    EXPECT_EQ(lint16.exitCode, 0) << lint16.output.constData();

    for (const QByteArray& text : {utf8, wide}) {
        std::unique_ptr<UgdsRecordFieldSet> reader = CreateRecordFieldSet(schema);
        ASSERT_TRUE(reader);
        // A mixed field's element is there as the parent of others.
        EXPECT_EQ(reader->Read(text, kAll, true), all | mixed);
        EXPECT_EQ(reader->GetValue(0), QString::fromUtf16(table[0].path));
        for (uint32_t i = 1; i < count; ++i) {
            if (all & (1u << (i - 1))) {
                EXPECT_EQ(reader->GetValue(1u << (i - 1)), ValueOf(i)) << "field " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSchemas, SchemaRoundTrip, ::testing::Range(1, kRecordSchemaCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "schema" + std::to_string(info.param);
                         });

TEST(RecordSchemas, TypesAndFormsChooseTheirListsAndBack)
{
    for (int schema = 1; schema <= kRecordSchemaCount; ++schema) {
        int type = 0;
        int form = 0;
        ASSERT_TRUE(RecordTypeOfSchema(schema, type, form));
        // The second address-book list is chosen by no type.
        EXPECT_EQ(SchemaOfRecordType(type, form), schema == 15 ? 0 : schema) << "schema " << schema;
    }
    for (int type : {1, 2, 7, 9, 15})
        EXPECT_EQ(SchemaOfRecordType(type, 0), 0) << "GPX type " << type << " in plain form";
    for (int type : {0, 11, 16, 19, -1})
        EXPECT_EQ(SchemaOfRecordType(type, 1), 0) << "type " << type;
    int type = 7;
    int form = 7;
    EXPECT_FALSE(RecordTypeOfSchema(23, type, form));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(form, 0);
    EXPECT_EQ(CreateRecordFieldSet(0), nullptr);
    EXPECT_EQ(CreateRecordFieldSet(23), nullptr);
}

// --- stored texts ---

struct VersionRow {
    const char* name;
    QByteArray text;  // 8-bit; wide rows go through iconv
    bool wide;
    uint32_t version;
};

class GpxVersionTable : public ::testing::TestWithParam<VersionRow> {};

TEST_P(GpxVersionTable, ReadsTheVersionOfTheGpxStartTagOnly)
{
    const VersionRow& row = GetParam();
    const QByteArray text = row.wide ? Utf16(row.text) : row.text;
    EXPECT_EQ(GetGpxVersion(text), row.version);
    const int form = row.version == 0x10000 ? 1 : row.version == 0x10001 ? 2 : 0;
    for (int type : {1, 2, 7, 9, 15})
        EXPECT_EQ(GpxFormOfText(type, text), form);
    EXPECT_EQ(GpxFormOfText(UGDS_REC_TRACK_HEADER, text), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GpxVersionTable,
    ::testing::Values(
        VersionRow{"v10", "<?xml version=\"1.0\"?><gpx version=\"1.0\"><wpt/></gpx>", false, 0x10000},
        VersionRow{"otherAttributeFirst", "<gpx creator=\"x 1.1\" version=\"1.1\">", false, 0x10001},
        VersionRow{"versionAfterTag", "<gpx creator=\"a\"><wpt version=\"1.1\"/></gpx>", false, 0},
        VersionRow{"v12", "<gpx version=\"1.2\"></gpx>", false, 0x10002},
        VersionRow{"capitals8bit", "<GPX version=\"1.1\"></GPX>", false, 0},
        VersionRow{"capitalsWide", "<GPX version=\"1.1\"></GPX>", true, 0x10001},
        VersionRow{"capitalVWide", "<gpx Version=\"1.1\"></gpx>", true, 0},
        VersionRow{"wide10", "<?xml version=\"1.0\"?><gpx version='1.0'/>", true, 0x10000},
        VersionRow{"tooShort", "<gp", false, 0},
        VersionRow{"bigEndian", QByteArray("\xFE\xFF\0<\0g\0p\0x", 10), false, 0}),
    [](const ::testing::TestParamInfo<VersionRow>& info) { return std::string(info.param.name); });

TEST(StoredTexts, EncodingByFirstBytes)
{
    EXPECT_EQ(GetTextEncoding(QByteArray("\xFF\xFE<\0a\0", 6)), 2);
    EXPECT_EQ(GetTextEncoding(QByteArray("\xFE\xFF\0<\0a", 6)), 0);
    EXPECT_EQ(GetTextEncoding(QByteArray("<a/>")), 1);
    EXPECT_EQ(GetTextEncoding(QByteArray("<a>")), 0);
    // A GPX version that is neither 1.0 nor 1.1 makes no GPX record.
    const QByteArray v12("<gpx version=\"1.2\"><wpt lat=\"1\" lon=\"2\"/></gpx>");
    for (int type : {1, 2, 7, 9, 15})
        EXPECT_EQ(CreateRecordFromText(type, v12, kAll), nullptr) << "type " << type;
    EXPECT_EQ(CreateRecordFromText(UGDS_REC_MAP_POINT, v12, kAll), nullptr);
}

TEST(StoredTexts, WeightComparisonOverAFewPositions)
{
    const uint16_t* table = LanguageSortTable::Default();
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"Gpx", u"gPX", 3), 0);
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"abc", u"abd", 2), 0);
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"abc", u"abd", 3), -1);
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"abd", u"abc", 9), 1);
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"ab", u"abc", 9), -1);
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"ab", u"ab", 9), 0);
    EXPECT_EQ(LanguageSortTable::CompareN(table, u"x", nullptr, 0), 0);
}

TEST(RecordBase, ValuesFlagsAndEncodingOfWrites)
{
    std::unique_ptr<WaypointRecord> record = CreateWaypointRecord(2, nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetRecordType(), 1);
    EXPECT_EQ(record->GetGpxForm(), 2);
    EXPECT_EQ(record->GetSetMask(), 0x401u);
    EXPECT_EQ(record->GetValue(0x1), QStringLiteral("1.1"));
    EXPECT_EQ(record->GetValue(0x400), CvnExtNamespace());
    EXPECT_TRUE(CvnExtNamespace().endsWith(QStringLiteral("/cvnext/0/2")));

    // A bit beyond the twelve fields stores nothing but still counts as an edit.
    record->SetModified(false);
    EXPECT_EQ(record->SetValue(0x1000, QStringLiteral("x")), 0);
    EXPECT_TRUE(record->IsModified());
    EXPECT_TRUE(record->GetValue(0x1000).isEmpty());

    const QByteArray wide = Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><gpx version=\"1.1\">"
                                  "<wpt lat=\"1\" lon=\"2\"><name>N</name></wpt></gpx>");
    // The namespace set at creation stays beside what the text holds.
    EXPECT_EQ(record->Parse(wide, kAll), 0x427u);
    EXPECT_FALSE(record->IsModified());
    EXPECT_EQ(record->GetValue(0), QStringLiteral("gpx"));
    EXPECT_EQ(record->ClearValues(0x20), 0x407u);
    EXPECT_TRUE(record->GetValue(0).isEmpty());
    EXPECT_TRUE(record->IsModified());

    record->SetValue(0x20, QStringLiteral("Name & more"));
    QByteArray text = wide;
    EXPECT_EQ(record->Write(text, 0x20, true, false, false), 0x20u);
    EXPECT_FALSE(record->IsModified());
    EXPECT_TRUE(text.startsWith("\xFF\xFE")) << "a text that declared UTF-16 stays UTF-16";
    QByteArray forced = wide;
    EXPECT_EQ(record->Write(forced, 0x20, true, true, false), 0x20u);
    EXPECT_TRUE(forced.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    std::unique_ptr<UgdsXmlRecord> back = CreateRecordFromText(UGDS_REC_WAYPOINT, text, kAll);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetValue(0x20), QStringLiteral("Name & more"));
    EXPECT_EQ(back->GetValue(0x2), QStringLiteral("1"));

    // Nothing to write leaves the text as it was.
    QByteArray kept("<gpx version=\"1.1\"/>");
    EXPECT_EQ(record->Write(kept, 0, true, false, false), 0u);
    EXPECT_EQ(kept, QByteArray("<gpx version=\"1.1\"/>"));
}

TEST(RecordCreators, NewRecordsCarryTheirNamespacesAndForm)
{
    EXPECT_EQ(CreateWaypointRecord(0, nullptr), nullptr);
    EXPECT_EQ(CreateTrackRecord(0, nullptr), nullptr);
    EXPECT_EQ(CreateRoutePointGpxRecord(0), nullptr);

    std::unique_ptr<RouteRecord> route = CreateRouteRecord(1, nullptr);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->GetSetMask(), 0x13Fu);
    EXPECT_EQ(route->GetValue(0x1), QStringLiteral("1.0"));
    EXPECT_EQ(route->GetValue(0x10), GpxSchemaLocation());
    EXPECT_TRUE(GpxSchemaLocation().startsWith(Gpx11Namespace() + u' ' + Gpx11Namespace() + QStringLiteral("/gpx.xsd")));
    EXPECT_EQ(CvnExtSchemaLocation(), CvnExtNamespace() + u' ' + CvnExtNamespace() + QStringLiteral("/cvn.xsd"));

    std::unique_ptr<GeocacheRecord> cache = CreateGeocacheRecord(1, nullptr);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->GetSetMask(), 0x1201u);
    EXPECT_EQ(SetNewGeocacheForm(cache.get()), 1);
    EXPECT_EQ(cache->GetRecordType(), 3);
    EXPECT_EQ(cache->GetGpxForm(), 2);
    EXPECT_EQ(cache->GetValue(0x1), QStringLiteral("1.1"));
    EXPECT_EQ(SetNewGeocacheForm(cache.get()), 1);

    std::unique_ptr<TrackRecord> track = CreateTrackRecord(2, nullptr);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->GetSetMask(), 0x9u);
    EXPECT_EQ(track->GetMainElementName(), QStringLiteral("trk"));
    EXPECT_EQ(CreateRoutePointGpxRecord(2)->GetSetMask(), 0x1u);
    EXPECT_EQ(CreateCategoryRecord()->GetRecordType(), 18);
    EXPECT_EQ(CreateKmlMapObjectRecord()->GetSetMask(), 0u);
}

// --- lists inside texts ---

// Answers a record's requests for stored texts from a map.
class TextSource : public UserDataObjects::IRecordTextSource {
public:
    QByteArray GetStoredText(int selector) override
    {
        requests.push_back(selector);
        const auto it = texts.find(selector);
        return it != texts.end() ? it->second : QByteArray();
    }
    std::map<int, QByteArray> texts;
    std::vector<int> requests;
};

QByteArray GeocacheWithLogs(int logs)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\">"
                      "<name>GC1</name><extensions><groundspeak:cache id=\"9\" "
                      "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"><groundspeak:name>Cache"
                      "</groundspeak:name><groundspeak:logs>\n";
    for (int i = 1; i <= logs; ++i) {
        text += QStringLiteral("<groundspeak:log id=\"%1\"><groundspeak:date>2010-01-%2T00:00:00Z</groundspeak:date>"
                               "<groundspeak:type>Found it</groundspeak:type><groundspeak:finder id=\"7\">me"
                               "</groundspeak:finder><groundspeak:text encoded=\"False\">text %1 &amp; more"
                               "</groundspeak:text></groundspeak:log>\n")
                    .arg(i)
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    text += "</groundspeak:logs></groundspeak:cache></extensions></wpt></gpx>";
    return text;
}

TEST(GeocacheLogs, AMaximumCountKeepsTheFirstLogsInBothEncodings)
{
    const QByteArray utf8 = GeocacheWithLogs(25);
    for (const QByteArray& text : {utf8, Utf16(utf8)}) {
        std::unique_ptr<GeocacheLogList> logs = ParseGeocacheLogs(text, 10, kAll);
        ASSERT_TRUE(logs);
        ASSERT_EQ(logs->size(), 10u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ((*logs)[i]->GetValue(0x1), QString::number(i + 1));
        EXPECT_EQ((*logs)[0]->GetValue(0x20), QStringLiteral("text 1 & more"));
        EXPECT_EQ((*logs)[0]->GetValue(0x10), QStringLiteral("7"));
        EXPECT_EQ(ParseGeocacheLogs(text, 0, kAll)->size(), 25u);
    }
    EXPECT_EQ(ParseGeocacheLogs(utf8, 10, 0), nullptr);
    EXPECT_EQ(ParseGeocacheLogs("<a>", 10, kAll), nullptr);
    // A log cut off before its end tag ends the list with what was found.
    QByteArray cut = utf8.left(utf8.indexOf("<groundspeak:log id=\"3\"") + 40);
    EXPECT_EQ(ParseGeocacheLogs(cut, 0, kAll)->size(), 2u);
}

TEST(GeocacheLogs, AddingToTwentyDropsTheLastAndWritesTheNewFirst)
{
    TextSource source;
    source.texts[0] = GeocacheWithLogs(20);
    std::unique_ptr<GeocacheRecord> cache = CreateGeocacheRecord(2, &source);
    ASSERT_TRUE(cache);
    ASSERT_NE(cache->Parse(source.texts[0], kAll), 0u);
    EXPECT_EQ(AddGeocacheLog(cache.get(), QString(), QString(), QString()), 0);
    EXPECT_EQ(AddGeocacheLog(cache.get(), QStringLiteral("Write note"), QStringLiteral("2011-05-05T00:00:00Z"),
                             QStringLiteral("new <one>")),
              1);
    GeocacheLogList* logs = GetGeocacheLogs(cache.get());
    ASSERT_EQ(logs->size(), 20u);
    EXPECT_EQ(logs->front()->GetValue(0x4), QStringLiteral("Write note"));
    EXPECT_EQ(logs->front()->GetValue(0x1), QStringLiteral("0"));
    EXPECT_EQ(logs->back()->GetValue(0x1), QStringLiteral("19"));
    EXPECT_FALSE(cache->IsModified()) << "adding a log leaves the record's flag";

    QByteArray text = source.texts[0];
    EXPECT_NE(cache->Write(text, cache->GetSetMask(), true, false, false), 0u);
    const XmlTextTools::ToolResult lint = XmlTextTools::Lint(text);
    EXPECT_EQ(lint.exitCode, 0) << lint.output.constData();
    std::unique_ptr<GeocacheLogList> back = ParseGeocacheLogs(text, 0, kAll);
    ASSERT_EQ(back->size(), 20u);
    EXPECT_EQ(back->front()->GetValue(0x20), QStringLiteral("new <one>"));
    EXPECT_EQ(back->front()->GetValue(0x2), QStringLiteral("2011-05-05T00:00:00Z"));
    EXPECT_EQ(text.count("<groundspeak:logs>"), 1) << "the old logs element is replaced, not kept beside";

    // The store's write option leaves the logs out: the stored ones stay as they were.
    QByteArray skipped = source.texts[0];
    EXPECT_NE(cache->Write(skipped, 0x20, true, false, true), 0u);
    EXPECT_EQ(ParseGeocacheLogs(skipped, 0, kAll)->front()->GetValue(0x1), QStringLiteral("1"));

    EXPECT_EQ(RemoveGeocacheLog(cache.get(), 20), 0);
    EXPECT_EQ(RemoveGeocacheLog(cache.get(), 0), 1);
    EXPECT_TRUE(cache->IsModified());
}

TEST(AddressList, AnEmptyAddressElementIsSkipped)
{
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><cvnAddressBook version=\"1\"><AbItem type=\"0\">"
                            "<name>Me</name><AbAddress type=\"1\"/><AbAddress type=\"2\"><pos lat=\"1.5\" lon=\"2.5\"/>"
                            "<name>Home</name><City>Town</City></AbAddress></AbItem></cvnAddressBook>";
    for (const QByteArray& bytes : {text, Utf16(text)}) {
        std::unique_ptr<AbAddressList> list = ParseAbAddressList(bytes, kAll);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0]->GetValue(0x1), QStringLiteral("2"));
        EXPECT_EQ((*list)[0]->GetValue(0x2), QStringLiteral("1.5"));
        EXPECT_EQ((*list)[0]->GetValue(0x100), QStringLiteral("Town"));
    }
    // An item without any requested field is dropped.
    EXPECT_TRUE(ParseAbAddressList(text, 0x20000)->empty());
}

struct AttributeRow {
    const char* name;
    const char* element;
    bool matches;
    int32_t id;
    const char* text;
};

class AttributeTable : public ::testing::TestWithParam<AttributeRow> {};

TEST_P(AttributeTable, IdPresenceAndText)
{
    const AttributeRow& row = GetParam();
    GcAttribute item{5, QStringLiteral("old")};
    EXPECT_EQ(ParseGcAttribute(QString::fromUtf8(row.element), item, true), row.matches);
    EXPECT_EQ(item.id, row.id);
    EXPECT_EQ(item.text, QString::fromUtf8(row.text));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AttributeTable,
    ::testing::Values(
        AttributeRow{"notPresent", "<groundspeak:attribute id=\"14\" inc=\"0\">Dogs</groundspeak:attribute>", true, -14,
                     "Dogs"},
        AttributeRow{"present", "<groundspeak:attribute id=\"6\" inc=\"1\">Kids</groundspeak:attribute >", true, 6,
                     "Kids"},
        AttributeRow{"noId", "<groundspeak:attribute inc=\"1\">Any</groundspeak:attribute>", true, 0, "Any"},
        AttributeRow{"entities", "<groundspeak:attribute id=\"1\">a &amp;lt; b &quot;c&apos;</groundspeak:attribute>",
                     true, 1, "a &lt; b \"c'"},
        AttributeRow{"other", "<groundspeak:attributes>", false, 0, ""}),
    [](const ::testing::TestParamInfo<AttributeRow>& info) { return std::string(info.param.name); });

TEST(GeocacheAttributes, CountFirstThenTextsOnDemand)
{
    const QByteArray text =
        "<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"><groundspeak:attributes>"
        "<groundspeak:attribute id=\"14\" inc=\"0\">Dogs</groundspeak:attribute><groundspeak:attribute id=\"3\"/>"
        "<groundspeak:attribute inc=\"1\">Plain</groundspeak:attribute><groundspeak:attribute>Bad</groundspeak:x>"
        "</groundspeak:attributes></wpt></gpx>";
    GcAttributeList list;
    EXPECT_EQ(ScanGcAttributes(text, &list, true), 3) << "complete elements, the empty one skipped";
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, QStringLiteral("Plain"));
    EXPECT_EQ(ScanGcAttributes(Utf16(text), &list, true), 3);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(ScanGcAttributes("<a>", &list, true), -1);
    EXPECT_EQ(ScanGcAttributes(QByteArray("\xFE\xFF\0<\0a", 6), nullptr, true), 0);
    EXPECT_EQ(ScanGcAttributes("<gpx></gpx>", nullptr, true), 0);

    TextSource source;
    source.texts[UGDS_REC_GEOCACHE] = text;
    std::unique_ptr<GeocacheRecord> cache = CreateGeocacheRecord(2, &source);
    EXPECT_EQ(GetGcAttributeCount(cache.get()), 3);
    EXPECT_EQ(cache->LoadedAttributes()->front().id, 0) << "placeholders until the texts are asked for";
    GcAttributeList* full = GetGcAttributes(cache.get());
    ASSERT_EQ(full->size(), 2u);
    EXPECT_EQ(full->front().id, -14);
    EXPECT_EQ(full->front().text, QStringLiteral("Dogs"));
}

QByteArray TrackMediaText(const char* version)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"") + version +
           "\">\r\n<extensions><cvn:extensions xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\"><cvn:medialist>"
           "<cvn:media type=\"Picture\" ptid=\"5\">\\SDMMC\\IMG\\a.jpg</cvn:media>"
           "<cvn:media type=\"Sound\">\\SDMMC\\SND\\b.mp3</cvn:media>"
           "</cvn:medialist></cvn:extensions></extensions></gpx>";
}

TEST(MediaList, PathsWithMarkupSurviveTheStoredList)
{
    TextSource source;
    std::unique_ptr<WaypointRecord> record = CreateWaypointRecord(2, &source);
    const QString path = QStringLiteral("\\SDMMC\\IMG\\Tom & Jerry <1> \"%1\".jpg");
    EXPECT_EQ(AddOrUpdateMedia(record.get(), path, QStringLiteral("Picture"), true), 0);
    for (int encoding : {kTextEncodingUtf8, kTextEncodingUtf16}) {
        const QByteArray bytes = EncodeMediaListGpx(2, encoding, record->LoadedMediaList());
        ASSERT_FALSE(bytes.isEmpty());
        const XmlTextTools::ToolResult lint = XmlTextTools::Lint(bytes);
        EXPECT_EQ(lint.exitCode, 0) << lint.output.constData();
        EXPECT_TRUE(lint.output.isEmpty()) << lint.output.constData();
        std::unique_ptr<MediaList> back = ParseMediaList(bytes, kAll);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ((*back)[0]->GetValue(0x1), path);
        EXPECT_EQ((*back)[0]->GetValue(0x2), QStringLiteral("Picture"));
    }
    EXPECT_TRUE(EncodeMediaListGpx(2, 0, record->LoadedMediaList()).isEmpty());
    EXPECT_TRUE(EncodeMediaListGpx(2, 3, record->LoadedMediaList()).isEmpty());
    EXPECT_TRUE(EncodeMediaListGpx(0, 1, record->LoadedMediaList()).isEmpty());
    EXPECT_TRUE(BuildMediaListGpx(2, nullptr).isEmpty());

    const QString form1 = BuildMediaListGpx(1, record->LoadedMediaList());
    EXPECT_TRUE(form1.contains(QStringLiteral("<gpx version=\"1.1\">")));
    EXPECT_FALSE(form1.contains(QStringLiteral("extensions>\r\n<cvn")));
    EXPECT_FALSE(form1.contains(QStringLiteral("<extensions>")));
    EXPECT_TRUE(form1.contains(QStringLiteral("<cvn:extensions xmlns:cvn=")));
}

TEST(MediaList, EditsFindPathsWithoutCaseOrLeadingBackslash)
{
    TextSource source;
    source.texts[UGDS_REC_MEDIA] = TrackMediaText("1.1");
    std::unique_ptr<TrackRecord> track = CreateTrackRecord(2, &source);
    ASSERT_EQ(track->GetMediaList()->size(), 2u);
    EXPECT_EQ(source.requests, std::vector<int>{UGDS_REC_MEDIA});
    EXPECT_EQ((*track->GetMediaList())[0]->GetValue(0x4), QStringLiteral("5"));

    EXPECT_EQ(FindMediaByPath(track.get(), QStringLiteral("SDMMC\\img\\A.JPG")), 0);
    EXPECT_EQ(FindMediaByPath(track.get(), QStringLiteral("\\\\SDMMC\\SND\\b.mp3")), -1);
    EXPECT_EQ(FindMediaByPath(track.get(), QString()), -1);
    track->SetModified(false);
    EXPECT_EQ(AddOrUpdateMedia(track.get(), QStringLiteral("\\sdmmc\\img\\a.JPG"), QStringLiteral("PICTURE"), true), 0);
    EXPECT_FALSE(track->IsModified()) << "same path and type without regard to case";
    EXPECT_EQ(AddOrUpdateMedia(track.get(), QStringLiteral("\\SDMMC\\SND\\b.mp3"), QStringLiteral("Video"), true), 1);
    EXPECT_TRUE(track->IsModified());
    EXPECT_EQ((*track->GetMediaList())[1]->GetValue(0x2), QStringLiteral("Video"));
    EXPECT_EQ(AddOrUpdateMedia(track.get(), QStringLiteral("\\c.jpg"), QStringLiteral("Picture"), false), 2);
    EXPECT_EQ(RemoveMediaByType(track.get(), QStringLiteral("picture")), 1);
    EXPECT_EQ(RemoveMediaByPath(track.get(), QStringLiteral("nothing")), -1);
    EXPECT_EQ(RemoveMedia(track.get(), 0), 0);

    // Written back with the record, the list goes inside the track's extensions.
    AddOrUpdateMedia(track.get(), QStringLiteral("\\x & y.jpg"), QStringLiteral("Picture"), true);
    QByteArray text;
    EXPECT_NE(track->Write(text, track->GetSetMask(), true, false, false), 0u);
    const XmlTextTools::ToolResult lint = XmlTextTools::Lint(text);
    EXPECT_EQ(lint.exitCode, 0) << lint.output.constData();
    EXPECT_TRUE(lint.output.isEmpty()) << lint.output.constData();
    std::unique_ptr<MediaList> back = ParseMediaList(text, kAll);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0]->GetValue(0x1), QStringLiteral("\\x & y.jpg"));
    const QByteArray media = track->EncodeMediaList(2, 1);
    EXPECT_EQ(ParseMediaList(media, kAll)->size(), 1u);
}

// --- the store callbacks ---

TEST(MediaListCallback, FillsMissingPointIdsWithinTheRoomGiven)
{
    const uint32_t ids[2] = {100, 200};
    for (const QByteArray& text : {TrackMediaText("1.1"), Utf16(TrackMediaText("1.0"))}) {
        QByteArray out(4096, '\0');
        uint32_t length = static_cast<uint32_t>(out.size());
        ASSERT_EQ(FillMediaListPointIds(nullptr, text.constData(), static_cast<uint32_t>(text.size()), out.data(),
                                        &length, ids, 2),
                  1);
        out.truncate(length);
        EXPECT_EQ(GetTextEncoding(out), GetTextEncoding(text));
        std::unique_ptr<MediaList> list = ParseMediaList(out, kAll);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[0]->GetValue(0x4), QStringLiteral("5")) << "a given ptid is kept";
        EXPECT_EQ((*list)[1]->GetValue(0x4), QStringLiteral("200"));
        EXPECT_EQ(XmlTextTools::Lint(out).exitCode, 0);

        // One byte short of the result: nothing written.
        QByteArray tight(4096, 'x');
        uint32_t room = length - 1;
        EXPECT_EQ(FillMediaListPointIds(nullptr, text.constData(), static_cast<uint32_t>(text.size()), tight.data(),
                                        &room, ids, 2),
                  0);
        EXPECT_EQ(tight, QByteArray(4096, 'x'));
        uint32_t more = 4096;
        EXPECT_EQ(FillMediaListPointIds(nullptr, text.constData(), static_cast<uint32_t>(text.size()), tight.data(),
                                        &more, ids, 1),
                  0)
            << "one id for two entries";
    }
    // A medium the store could match to no point keeps its ptid open.
    const QByteArray text = TrackMediaText("1.1");
    const uint32_t unmatched[2] = {100, 0xFFFFFFFFu};
    QByteArray open(4096, '\0');
    uint32_t openLength = 4096;
    ASSERT_EQ(FillMediaListPointIds(nullptr, text.constData(), static_cast<uint32_t>(text.size()), open.data(),
                                    &openLength, unmatched, 2),
              1);
    open.truncate(openLength);
    EXPECT_TRUE((*ParseMediaList(open, kAll))[1]->GetValue(0x4).isEmpty());

    const QByteArray v12 = TrackMediaText("1.2");
    QByteArray out(4096, '\0');
    uint32_t length = 4096;
    EXPECT_EQ(FillMediaListPointIds(nullptr, v12.constData(), static_cast<uint32_t>(v12.size()), out.data(), &length,
                                    ids, 2),
              0);
    EXPECT_EQ(FillMediaListPointIds(nullptr, nullptr, 10, out.data(), &length, ids, 2), 0);
}

struct HeadRow {
    const char* name;
    QByteArray head;
    bool inserted;
};

class SchemaLocationTable : public ::testing::TestWithParam<HeadRow> {};

TEST_P(SchemaLocationTable, AddsTheExtensionSchemaOnce)
{
    const HeadRow& row = GetParam();
    const QByteArray insert = " " + CvnExtSchemaLocation().toLatin1();
    for (bool wide : {false, true}) {
        const QByteArray head = wide ? Utf16(row.head) : row.head;
        QByteArray out(head.size() + 1000, '\0');
        uint32_t length = static_cast<uint32_t>(out.size());
        ASSERT_EQ(AddCvnSchemaLocation(nullptr, head.constData(), static_cast<uint32_t>(head.size()), out.data(),
                                       &length),
                  1);
        out.truncate(length);
        QByteArray expected = row.head;
        if (row.inserted) {
            const qsizetype attribute = expected.indexOf("xsi:schemaLocation");
            const qsizetype close = expected.indexOf('"', expected.indexOf('"', attribute) + 1);
            expected.insert(close, insert);
        }
        EXPECT_EQ(out, wide ? Utf16(expected) : expected) << (wide ? "UTF-16" : "8-bit");

        uint32_t tooSmall = static_cast<uint32_t>(head.size()) - 1 + (row.inserted ? insert.size() : 0);
        QByteArray small(out.size(), '\0');
        EXPECT_EQ(AddCvnSchemaLocation(nullptr, head.constData(), static_cast<uint32_t>(head.size()), small.data(),
                                       &tooSmall),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SchemaLocationTable,
    ::testing::Values(
        HeadRow{"added",
                "<gpx version=\"1.1\" xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
                "http://www.topografix.com/GPX/1/1/gpx.xsd\" xmlns=\"http://www.topografix.com/GPX/1/1\">",
                true},
        HeadRow{"listed",
                "<gpx xsi:schemaLocation=\"a b http://www.corvana.com/cvnext/0/2 "
                "http://www.corvana.com/cvnext/0/2/cvn.xsd\">",
                false},
        HeadRow{"none", "<gpx version=\"1.1\" creator=\"x\">", false},
        HeadRow{"unquoted", "<gpx xsi:schemaLocation=abc>", false}),
    [](const ::testing::TestParamInfo<HeadRow>& info) { return std::string(info.param.name); });

}  // namespace
