// The reader family: factory, file types, the GPX head copy, the modes each reader accepts, and
// GPX 1.0 and 1.1 files of another maker read through the dialect's element table.
#include "GpxDialect.h"
#include "XmlTestSupport.h"

#include <cstring>
#include <map>

using namespace XmlTesting;

namespace {

class ReadersTest : public ReaderTest {};

TEST_F(ReadersTest, FactoryMakesTheFourReaders)
{
    EXPECT_NE(dynamic_cast<GpxFileReader*>(XML_CreateReader(engine_.get(), 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<LocFileReader*>(XML_CreateReader(engine_.get(), 2).get()), nullptr);
    EXPECT_NE(dynamic_cast<KmlFileReader*>(XML_CreateReader(engine_.get(), 3).get()), nullptr);
    EXPECT_NE(dynamic_cast<AbFileReader*>(XML_CreateReader(engine_.get(), 7).get()), nullptr);
    for (int type : {0, 4, 5, 6, 8, -1})
        EXPECT_EQ(XML_CreateReader(engine_.get(), type), nullptr) << type;
    // The reader made last is the current one; destroying it clears the pointer.
    auto first = XML_CreateReader(engine_.get(), 1);
    {
        auto second = XML_CreateReader(engine_.get(), 1);
        EXPECT_EQ(XmlFileReader::Current(), second.get());
    }
    EXPECT_EQ(XmlFileReader::Current(), nullptr);
}

TEST_F(ReadersTest, FileTypes)
{
    struct Case {
        const char16_t* path;
        int type;
    };
    const Case cases[] = {
        {u"\\SD Card\\A.GPX", 1}, {u"x.loc", 2}, {u"a.b.kml", 3}, {u"t.Wpt", 4}, {u"t.plt", 5}, {u"t.RTE", 6},
        {u"map.kmz", 0},          {u"noext", 0}, {u"dot.", 0},    {u"", 0},      {nullptr, 0},  {u".gpx", 1},
        {u"x.gpxx", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XML_GetFileType(c.path), c.type) << (c.path ? Narrow(c.path) : "null");
}

TEST_F(ReadersTest, ReadHeaderCopiesTheDeclarationAndAShortStartTag)
{
    auto reader = XML_CreateReader(engine_.get(), kXmlReaderGpx);
    uint8_t head[kXmlHeadBytes + 16];
    std::memset(head, 0xAA, sizeof head);

    WriteHost("HDD/a.gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx creator=\"x\" version=\"1.0\" "
                           "xmlns=\"http://www.topografix.com/GPX/1/0\">\n<wpt/></gpx>");
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.0\">\r\n";
    ASSERT_EQ(reader->ReadHeader(u"\\HDD\\a.gpx", head), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), expected.size()), expected);
    EXPECT_EQ(head[expected.size()], 0);
    EXPECT_EQ(head[kXmlHeadBytes], 0xAA);  // never past the head copy

    // UTF-16: the mark, the declaration and the tag in UTF-16.
    WriteHost("HDD/u.gpx", Utf16File("<?xml version=\"1.0\"?><gpx version='1.1'></gpx>"));
    const std::string wide = Utf16File("<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n");
    ASSERT_EQ(reader->ReadHeader(u"\\HDD\\u.gpx", head), static_cast<int>(wide.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), wide.size()), wide);

    // No header: missing file, no declaration end, no gpx, no version, a version that would
    // break the tag, a declaration past the head copy, "?>" past the 1500 bytes looked at.
    const std::string refused[] = {
        "<?xml version=\"1.0\"<gpx version=\"1.1\">",
        "<?xml version=\"1.0\"?><loc version=\"1.0\">",
        "<?xml version=\"1.0\"?><gpx creator=\"x\">",
        "<?xml version=\"1.0\"?><gpx version=\"1\">",
        "<?xml version=\"1.0\"" + std::string(500, ' ') + "?><gpx version=\"1.1\">",
        "<?xml version=\"1.0\"" + std::string(1600, ' ') + "?><gpx version=\"1.1\">",
    };
    EXPECT_EQ(reader->ReadHeader(u"\\HDD\\none.gpx", head), 0);
    for (const std::string& text : refused) {
        WriteHost("HDD/r.gpx", text);
        std::memset(head, 0xAA, sizeof head);
        EXPECT_EQ(reader->ReadHeader(u"\\HDD\\r.gpx", head), 0) << text.substr(0, 60);
        EXPECT_EQ(head[kXmlHeadBytes], 0xAA);
    }
    // Readers of the other formats have no header.
    EXPECT_EQ(XML_CreateReader(engine_.get(), kXmlReaderKml)->ReadHeader(u"\\HDD\\a.gpx", head), 0);
}

TEST_F(ReadersTest, ModesEachReaderAccepts)
{
    WriteHost("HDD/a.xml", "<r/>");
    struct Case {
        int type;
        int mode;
        uint32_t flags;
        int result;
        int error;
    };
    const Case cases[] = {
        {kXmlReaderLoc, XmlMode::kSplit, 1, 1, 0},  // a split that made nothing
        {kXmlReaderLoc, XmlMode::kSplit, 4, 0, 0},  // nothing asked for: stopped, no error
        {kXmlReaderLoc, XmlMode::kPointFile, 1, -1, UGDS_ERR_WRONG_DATA},
        {kXmlReaderGpx, XmlMode::kKmlFile, 0, -1, UGDS_ERR_WRONG_DATA},
        {kXmlReaderGpx, XmlMode::kAddressBook, 0, -1, UGDS_ERR_WRONG_DATA},
        {kXmlReaderGpx, XmlMode::kTrackFile, 0, 0, 0},
        {kXmlReaderKml, XmlMode::kKmlFile, 0, 0, 0},
        {kXmlReaderKml, XmlMode::kTrackFile, 0, -1, UGDS_ERR_WRONG_DATA},
        {kXmlReaderAddressBook, XmlMode::kAddressBook, 0, 0, 0},
        {kXmlReaderAddressBook, XmlMode::kSplit, 0, -1, UGDS_ERR_WRONG_DATA},
    };
    for (const Case& c : cases) {
        engine_->SetError(0, 0);
        auto reader = XML_CreateReader(engine_.get(), c.type);
        reader->path_ = u"\\HDD\\a.xml";
        reader->importFlags_ = c.flags;
        EXPECT_EQ(reader->Run(c.mode), c.result) << c.type << "/" << c.mode;
        EXPECT_EQ(Error(), c.error) << c.type << "/" << c.mode;
    }
    // Mode 10 only with two lists of one length.
    std::vector<std::u16string> codes = {u"GC1"};
    std::vector<uint32_t> ids;
    auto reader = XML_CreateReader(engine_.get(), kXmlReaderGpx);
    EXPECT_EQ(reader->UpdateGcEntries(u"\\HDD\\a.xml", &codes, &ids, nullptr, nullptr), -1);
    ids.push_back(0x12);
    EXPECT_EQ(reader->UpdateGcEntries(u"\\HDD\\a.xml", &codes, &ids, nullptr, nullptr), 0);
}

TEST_F(ReadersTest, EntryOperationsWriteOnlyTheirOwnTargets)
{
    WriteHost("HDD/a.gpx", "<gpx version=\"1.1\"><!--cvnDelxxxx--></gpx>");
    auto reader = XML_CreateReader(engine_.get(), kXmlReaderGpx);
    uint32_t head = 11;
    uint32_t kind = 22;
    uint32_t deleted = 33;
    EXPECT_EQ(reader->ReadPointFile(u"\\HDD\\a.gpx", 1, 0, nullptr, &head, &kind, &deleted), 0);
    EXPECT_EQ(head, 0u);  // set to 0 when the run starts, no point in the file
    EXPECT_EQ(kind, 1u);  // a gpx element
    EXPECT_EQ(deleted, 10u);
    // A later run of the same reader leaves the earlier caller's words alone.
    head = 44;
    kind = 55;
    deleted = 66;
    uint32_t first = 77;
    EXPECT_EQ(reader->ReadTrackFile(u"\\HDD\\a.gpx", nullptr, nullptr, nullptr, &first), 0);
    EXPECT_EQ(reader->ReadKmlFile(u"\\HDD\\a.gpx", 1, 0), -1);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(head, 44u);
    EXPECT_EQ(kind, 55u);
    EXPECT_EQ(deleted, 66u);
}

TEST_F(ReadersTest, GpxVersionsOtherThanOneZeroAndOneOneStopTheReading)
{
    struct Case {
        std::string start;
        int result;
    };
    // An accepted text gives its one point.
    const Case cases[] = {{"<gpx version=\"1.2\">", -1}, {"<gpx>", 1}, {"<gpx version=\"1.0\">", 1},
                          {"<gpx version=\"1.1\">", 1},  {"<gpx version=\"\">", -1}};
    for (const Case& c : cases) {
        const std::string text = c.start + "<wpt lat=\"1\" lon=\"2\"/></gpx>";
        auto reader = XML_CreateReader(engine_.get(), kXmlReaderGpx);
        EXPECT_EQ(reader->Run(XmlMode::kPointText), -1) << "no text";
        engine_->SetError(0, 0);
        reader->text_ = reinterpret_cast<const uint8_t*>(text.data());
        reader->textLength_ = text.size();
        EXPECT_EQ(reader->Run(XmlMode::kPointText), c.result) << c.start;
        EXPECT_EQ(Error(), c.result < 0 ? UGDS_ERR_XML : 0) << c.start;
    }
}

// Records the code the dialect gave each started element.
class CodeRecorder : public GpxFileReader {
public:
    using GpxFileReader::GpxFileReader;
    int OnStartElement(const char16_t* name, const char16_t** attributes) override
    {
        GpxFileReader::OnStartElement(name, attributes);
        codes[Narrow(name) + "/" + std::to_string(stack_.At(stack_.Depth() - 1))] = stack_.Top();
        return 0;
    }
    std::map<std::string, int> codes;  // name/parent code -> code
};

TEST_F(ReadersTest, GpxOfAnotherMakerReadsAsTheTableSays)
{
    using namespace GpxDialect;
    WriteHost("HDD/p.csv", "lat,lon,name,desc,ele,utc_d,utc_t,url,symbol\n"
                           "48.1,11.5,WP1,First one,520,2024/05/01,10:20:30,http://x.org/a,Flag\n"
                           "-33.9,151.2,WP2,Second,5,2024/05/02,11:00:00,,\n");
    for (const std::string version : {"1.0", "1.1"}) {
        const std::string in = Quote(Host("HDD/p.csv"));
        ASSERT_EQ(Shell("gpsbabel -i unicsv -f " + in + " -o gpx,gpxver=" + version + " -F " +
                        Quote(Host("HDD/w.gpx"))),
                  0);
        ASSERT_EQ(Shell("gpsbabel -i unicsv -f " + in + " -x transform,trk=wpt,del -o gpx,gpxver=" + version +
                        " -F " + Quote(Host("HDD/t.gpx"))),
                  0);
        std::map<std::string, int> codes;
        for (const char16_t* path : {u"\\HDD\\w.gpx", u"\\HDD\\t.gpx"}) {
            CodeRecorder reader(engine_.get());
            reader.path_ = path;
            engine_->SetError(0, 0);
            // A split asking for nothing reads every element and makes no file.
            EXPECT_EQ(reader.Run(XmlMode::kSplit), 1) << version;
            EXPECT_EQ(Error(), 0) << version;
            codes.merge(reader.codes);
        }
        std::map<std::string, int> expected = {
            {"gpx/0", kGpx},          {"wpt/1", kWpt},       {"ele/16", kUnknown},   {"time/16", kTime},
            {"name/16", kName},       {"cmt/16", kUnknown},  {"desc/16", kDesc},     {"sym/16", kSym},
            {"trk/1", kTrk},       {"trkseg/31", kTrkSeg}, {"trkpt/43", kTrkPt},
            {"ele/44", kEle},         {"time/44", kTime},    {"name/44", kUnknown},  {"cmt/44", kUnknown},
            {"desc/44", kUnknown},    {"sym/44", kUnknown},
        };
        if (version == "1.0") {
            expected["time/1"] = kFileTime;
            expected["bounds/1"] = kUnknown;
            expected["url/16"] = kUrl;
            expected["url/44"] = kUnknown;
        } else {
            expected["metadata/1"] = kUnknown;
            expected["time/49"] = kUnknown;  // the file's time inside metadata is not read
            expected["bounds/49"] = kUnknown;
            expected["link/16"] = kLink;
            expected["link/44"] = kUnknown;
        }
        for (const auto& [key, code] : expected) {
            ASSERT_TRUE(codes.count(key)) << version << " " << key;
            EXPECT_EQ(codes[key], code) << version << " " << key;
        }
    }
}

}  // namespace
