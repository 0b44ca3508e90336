// The reading driver with a recording reader: memory, file and KMZ runs, marks, pieces, error
// codes, mark-deleted comments, the cleanup after a failed split and hostile input.
#include "XmlTestSupport.h"

#include <zlib.h>

#include <filesystem>

using namespace XmlTesting;

namespace {

const std::string kDocument = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"><name>A&amp;B</name>"
                              "</wpt><!--note--></gpx>";
const std::vector<std::string> kEvents = {"<gpx version=1.1", "<wpt lat=1 lon=2", "<name", "/name", "/wpt", "!note", "/gpx"};

class DriverTest : public ReaderTest {
protected:
    int RunFile(RecordingReader& reader, const std::string& relative, int mode = XmlMode::kPointFile)
    {
        std::u16string path = u"\\";
        for (char c : relative)
            path.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
        reader.path_ = path;
        return reader.Run(mode);
    }
};

TEST_F(DriverTest, MemoryAndFileRunsGiveTheSameEvents)
{
    RecordingReader memory(engine_.get());
    memory.text_ = reinterpret_cast<const uint8_t*>(kDocument.data());
    memory.textLength_ = kDocument.size();
    EXPECT_EQ(memory.Run(XmlMode::kPointText), 0);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(memory.events, kEvents);
    EXPECT_EQ(memory.text, u"A&B");
    EXPECT_EQ(memory.begins, 1);
    EXPECT_EQ(memory.ends, 1);
    EXPECT_EQ(memory.starts[1], static_cast<int64_t>(kDocument.find("<wpt")));

    WriteHost("HDD/a.gpx", kDocument);
    RecordingReader file(engine_.get());
    EXPECT_EQ(RunFile(file, "HDD/a.gpx"), 0);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(file.events, kEvents);
    EXPECT_EQ(file.starts, memory.starts);
    EXPECT_EQ(file.fileSize_, static_cast<int64_t>(kDocument.size()));
    EXPECT_GT(file.fileTime_, 0);
    EXPECT_EQ(file.ends, 1);
}

// The driver converts into buffers it keeps from event to event: a short name, value or text
// after a longer one is handed over exactly, and UTF-8 after an ASCII start is decoded.
TEST_F(DriverTest, ConvertedTextsAreExactAfterLongerOnes)
{
    class WideReader : public RecordingReader {
    public:
        using RecordingReader::RecordingReader;
        int OnStartElement(const char16_t* name, const char16_t** attributes) override
        {
            std::u16string event = name;
            for (int i = 0; attributes[i]; i += 2)
                event += u' ' + std::u16string(attributes[i]) + u'=' + attributes[i + 1];
            wide.push_back(event);
            return 0;
        }
        int OnEndElement(const char16_t* name) override
        {
            wide.push_back(u"/" + std::u16string(name));
            return 0;
        }
        int OnCharacterData(const char16_t* data, int length) override
        {
            const std::u16string piece(data, static_cast<size_t>(length));
            EXPECT_EQ(data[length], u'\0');
            wide.push_back(u"'" + piece);
            return 0;
        }
        std::vector<std::u16string> wide;
    };
    const std::string document = "<gpx><longelementname first=\"a long attribute value\" second=\"x\">"
                                 "a long text of the first element</longelementname>"
                                 "<b c=\"Zu\xC3\xBCrich\">t</b><e f=\"\xF0\x9F\x98\x80\"/></gpx>";
    WideReader reader(engine_.get());
    reader.text_ = reinterpret_cast<const uint8_t*>(document.data());
    reader.textLength_ = document.size();
    EXPECT_EQ(reader.Run(XmlMode::kPointText), 0);
    const std::vector<std::u16string> expected = {
        u"gpx", u"longelementname first=a long attribute value second=x", u"'a long text of the first element",
        u"/longelementname", u"b c=Zu\u00FCrich", u"'t", u"/b", u"e f=\U0001F600", u"/e", u"/gpx"};
    EXPECT_EQ(reader.wide, expected);

    // ASCII is widened in runs of 16 and 8 bytes: a character beyond it at or near their ends,
    // and runs of those lengths alone, in a value and in a text.
    std::string mixed = "<gpx>";
    std::vector<std::u16string> wide = {u"gpx"};
    for (const size_t ascii : {0, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40}) {
        for (const bool tail : {false, true}) {
            const std::string run(ascii, 'a');
            const std::string text = tail ? run + "\xC3\xBC" + "bcd" : run;
            const std::u16string units = tail ? std::u16string(ascii, u'a') + u"\u00FCbcd" : std::u16string(ascii, u'a');
            mixed += "<v w=\"" + text + "\">" + text + "</v>";
            wide.insert(wide.end(), {u"v w=" + units, u"'" + units, u"/v"});
            if (ascii == 0 && !tail)
                wide.erase(wide.end() - 2);  // an empty element has no text
        }
    }
    mixed += "</gpx>";
    wide.push_back(u"/gpx");
    WideReader mixedReader(engine_.get());
    mixedReader.text_ = reinterpret_cast<const uint8_t*>(mixed.data());
    mixedReader.textLength_ = mixed.size();
    EXPECT_EQ(mixedReader.Run(XmlMode::kPointText), 0);
    EXPECT_EQ(mixedReader.wide, wide);
}

TEST_F(DriverTest, DocumentsAroundThePieceSizeReadWhole)
{
    for (size_t size : {kXmlPieceBytes - 1, kXmlPieceBytes, kXmlPieceBytes + 1, 3 * kXmlPieceBytes}) {
        const std::string head = "<a>";
        const std::string tail = "</a>";
        const std::string document = head + std::string(size - head.size() - tail.size(), 'x') + tail;
        ASSERT_EQ(document.size(), size);
        WriteHost("HDD/p.xml", document);
        RecordingReader reader(engine_.get());
        EXPECT_EQ(RunFile(reader, "HDD/p.xml"), 0) << size;
        EXPECT_EQ(Error(), 0) << size;
        EXPECT_EQ(reader.text.size(), size - 7) << size;
        EXPECT_EQ(reader.events.back(), "/a") << size;
    }
}

TEST_F(DriverTest, ByteOrderMarks)
{
    // FE FF is refused before the reader begins, in memory and in files.
    const std::string bigEndian = "\xFE\xFF\0<\0a\0/\0>";
    WriteHost("HDD/be.gpx", bigEndian);
    RecordingReader file(engine_.get());
    EXPECT_EQ(RunFile(file, "HDD/be.gpx"), -1);
    EXPECT_EQ(Error(), UGDS_ERR_WRONG_DATA);
    EXPECT_EQ(file.begins, 0);
    RecordingReader memory(engine_.get());
    memory.text_ = reinterpret_cast<const uint8_t*>(bigEndian.data());
    memory.textLength_ = bigEndian.size();
    engine_->SetError(0, 0);
    EXPECT_EQ(memory.Run(XmlMode::kPointText), -1);
    EXPECT_EQ(Error(), UGDS_ERR_WRONG_DATA);

    // FF FE is read as UTF-16; positions count the bytes of the file.
    const std::string ascii = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<gpx><wpt lat=\"1\" lon=\"2\"/><trk/></gpx>";
    const std::string bytes = Utf16File(ascii);
    WriteHost("HDD/le.gpx", bytes);
    engine_->SetError(0, 0);
    RecordingReader le(engine_.get());
    EXPECT_EQ(RunFile(le, "HDD/le.gpx"), 0);
    EXPECT_EQ(Error(), 0);
    EXPECT_TRUE(le.utf16_);
    const std::vector<int64_t> expected = {2 + 2 * static_cast<int64_t>(ascii.find("<gpx")),
                                           2 + 2 * static_cast<int64_t>(ascii.find("<wpt")),
                                           2 + 2 * static_cast<int64_t>(ascii.find("<trk"))};
    EXPECT_EQ(le.starts, expected);
    EXPECT_EQ(le.events[1], "<wpt lat=1 lon=2");
}

TEST_F(DriverTest, RefusalsAndEmptyInputs)
{
    RecordingReader empty(engine_.get());
    EXPECT_EQ(empty.Run(XmlMode::kPointText), -1);
    EXPECT_EQ(Error(), UGDS_ERR_WRONG_DATA);

    WriteHost("HDD/a.gpx", kDocument);
    engine_->SetError(0, 0);
    RecordingReader refused(engine_.get());
    refused.accept = false;
    EXPECT_EQ(RunFile(refused, "HDD/a.gpx"), -1);
    EXPECT_EQ(Error(), UGDS_ERR_WRONG_DATA);
    EXPECT_TRUE(refused.events.empty());

    engine_->SetError(0, 0);
    RecordingReader stopped(engine_.get());
    stopped.accept = false;
    stopped.refuseStopped = true;
    EXPECT_EQ(RunFile(stopped, "HDD/a.gpx"), 0);
    EXPECT_EQ(Error(), 0);

    // A reader that is done stops the parse, and the run is a success.
    RecordingReader finished(engine_.get());
    finished.finishAt = 2;
    EXPECT_EQ(RunFile(finished, "HDD/a.gpx"), 0);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(finished.events.size(), 2u);

    RecordingReader missing(engine_.get());
    EXPECT_EQ(RunFile(missing, "HDD/none.gpx"), -1);
    EXPECT_EQ(Error(), UGDS_ERR_IO);

    RecordingReader noEngine(nullptr);
    EXPECT_EQ(RunFile(noEngine, "HDD/a.gpx"), -1);
    EXPECT_EQ(noEngine.begins, 0);
}

TEST_F(DriverTest, ScrambledLogbookPiecesAreUnscrambledInModeThirteenOnly)
{
    std::string scrambled = "<ab>" + std::string(kXmlPieceBytes, ' ') + "<entry/></ab>";
    for (char& c : scrambled)
        c = static_cast<char>(c ^ 0x5A);
    WriteHost("HDD/log.abx", scrambled);
    const auto unscramble = [](uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            bytes[i] ^= 0x5A;
    };
    RecordingReader logbook(engine_.get());
    logbook.filter = unscramble;
    EXPECT_EQ(RunFile(logbook, "HDD/log.abx", XmlMode::kAddressBook), 0);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(logbook.events, (std::vector<std::string>{"<ab", "<entry", "/entry", "/ab"}));

    RecordingReader other(engine_.get());
    other.filter = unscramble;
    EXPECT_EQ(RunFile(other, "HDD/log.abx", XmlMode::kPointFile), -1);
    EXPECT_EQ(Error(), UGDS_ERR_XML);
}

TEST_F(DriverTest, ParseErrorGivesTwentyWithTheByteIndex)
{
    struct Case {
        std::string text;
        std::string at;  // the error's place
        int offset;      // from there
    };
    const Case cases[] = {
        {"<a><b></a>", "</a>", 2},  // the name of the wrong end tag
        {"<gpx><wpt lat=\"1\" lat=\"2\"/></gpx>", "lat=\"2\"", 0},
        {"<a>" + std::string(2 * kXmlPieceBytes, 'x') + "&bogus;</a>", "&bogus;", 0},
    };
    for (const Case& c : cases) {
        WriteHost("HDD/bad.gpx", c.text);
        engine_->SetError(0, 0);
        RecordingReader reader(engine_.get());
        EXPECT_EQ(RunFile(reader, "HDD/bad.gpx"), -1);
        EXPECT_EQ(Error(), UGDS_ERR_XML);
        EXPECT_EQ(Details(), static_cast<int>(c.text.find(c.at)) + c.offset) << c.at;
        EXPECT_EQ(reader.ends, 1);
    }
}

TEST_F(DriverTest, MarkDeletedCommentsAreCounted)
{
    const std::string text = "<gpx><!--cvnDel--><!--cvnDel" + std::string(200, 'w') +
                             "--><!--cvnDe1xxxxxx--><!-- cvnDelxxxxx--></gpx>";
    WriteHost("HDD/d.gpx", text);
    for (int mode : {XmlMode::kPointFile, XmlMode::kGcUpdate}) {
        auto reader = XML_CreateReader(engine_.get(), kXmlReaderGpx);
        uint32_t deleted = 77;
        std::vector<std::u16string> codes;
        std::vector<uint32_t> ids;
        if (mode == XmlMode::kPointFile)
            EXPECT_EQ(reader->ReadPointFile(u"\\HDD\\d.gpx", 1, 0, nullptr, nullptr, nullptr, &deleted), 0);
        else
            EXPECT_EQ(reader->UpdateGcEntries(u"\\HDD\\d.gpx", &codes, &ids, nullptr, &deleted), 0);
        EXPECT_EQ(deleted, 206u) << mode;
    }
    // Mode 9 on a missing extension file leaves the error word; mode 0 on a missing file sets 2.
    engine_->SetError(0, 0);
    auto reader = XML_CreateReader(engine_.get(), kXmlReaderGpx);
    reader->path_ = u"\\HDD\\gcext.gpx";
    EXPECT_EQ(reader->Run(XmlMode::kGcExtensions), -1);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(reader->ReadPointFile(u"\\HDD\\missing.gpx", 1, 0, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(Error(), UGDS_ERR_IO);
}

TEST_F(DriverTest, FailedSplitDeletesTheFilesItMade)
{
    std::filesystem::create_directories(Host("HDD/out"));
    std::vector<std::u16string> lists[4];
    std::vector<std::u16string>* outputs[4] = {&lists[0], &lists[1], &lists[2], &lists[3]};
    const std::u16string folders[4] = {u"\\HDD\\out", u"\\HDD\\out", u"\\HDD\\out", u"\\HDD\\out"};

    WriteHost("HDD/in.gpx", "<gpx><make n=\"w1.gpx\"/><make n=\"w2.gpx\"/></gpx>");
    RecordingReader good(engine_.get());
    good.result_ = 0;
    good.SplitImportFile(u"\\HDD\\in.gpx", 3, folders, outputs);
    EXPECT_EQ(lists[0].size(), 2u);
    EXPECT_TRUE(ExistsHost("HDD/out/w1.gpx"));
    lists[0].clear();

    WriteHost("HDD/bad.gpx", "<gpx><make n=\"x1.gpx\"/><make n=\"x2.gpx\"/><oops></gpx>");
    RecordingReader bad(engine_.get());
    EXPECT_FALSE(bad.SplitImportFile(u"\\HDD\\bad.gpx", 3, folders, outputs));
    EXPECT_EQ(Error(), UGDS_ERR_XML);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_FALSE(ExistsHost("HDD/out/x1.gpx"));
    EXPECT_FALSE(ExistsHost("HDD/out/x2.gpx"));
    EXPECT_TRUE(ExistsHost("HDD/out/w1.gpx"));
}

TEST_F(DriverTest, FortyNineNestedElementsReadFiftyStop)
{
    for (const int type : {kXmlReaderGpx, kXmlReaderKml}) {
        for (const int depth : {49, 50}) {
            std::string text;
            for (int i = 0; i < depth; ++i)
                text += i == 0 ? (type == kXmlReaderGpx ? "<gpx>" : "<kml>") : "<x>";
            for (int i = depth - 1; i >= 0; --i)
                text += i == 0 ? (type == kXmlReaderGpx ? "</gpx>" : "</kml>") : "</x>";
            WriteHost("HDD/n.xml", text);
            engine_->SetError(0, 0);
            auto reader = XML_CreateReader(engine_.get(), type);
            reader->path_ = u"\\HDD\\n.xml";
            const int result = reader->Run(type == kXmlReaderGpx ? XmlMode::kRouteFile : XmlMode::kKmlFile);
            if (depth == 49) {
                EXPECT_EQ(result, 0) << type;
                EXPECT_EQ(Error(), 0) << type;
            } else {
                EXPECT_EQ(result, -1) << type;
                EXPECT_EQ(Error(), UGDS_ERR_XML) << type;
                EXPECT_EQ(Details(), static_cast<int>(5 + 3 * 49)) << type;  // just past the 50th start tag
            }
        }
    }
}

TEST_F(DriverTest, HostileTextsFailWithTwentyInBoundedWork)
{
    // Billion laughs: the parser's amplification limit stops it.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><l>&l10;</l>";
    WriteHost("HDD/laughs.xml", laughs);
    RecordingReader laugh(engine_.get());
    EXPECT_EQ(RunFile(laugh, "HDD/laughs.xml"), -1);
    EXPECT_EQ(Error(), UGDS_ERR_XML);
    EXPECT_LE(laugh.text.size() * 2, kXmlMaxTextBytes);

    // An external entity is never read.
    WriteHost("HDD/secret.txt", "SECRET");
    WriteHost("HDD/ext.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"" + Host("HDD/secret.txt") +
                                 "\">]><a>&e;</a>");
    engine_->SetError(0, 0);
    RecordingReader external(engine_.get());
    RunFile(external, "HDD/ext.xml");
    EXPECT_EQ(external.text.find(u"SECRET"), std::u16string::npos);

    // A KML a million deep stops at the stack's bound.
    {
        std::ofstream out(Host("HDD/deep.kml"), std::ios::binary);
        out << "<kml>";
        for (int i = 0; i < 1000000; ++i)
            out << "<F>";
    }
    engine_->SetError(0, 0);
    auto kml = XML_CreateReader(engine_.get(), kXmlReaderKml);
    kml->path_ = u"\\HDD\\deep.kml";
    EXPECT_EQ(kml->Run(XmlMode::kKmlFile), -1);
    EXPECT_EQ(Error(), UGDS_ERR_XML);
    EXPECT_LT(Details(), 200);

    // A 64 MiB description: the collected text stops at the store's text limit, and a comment
    // of that size (no event at all) stops at the token bound, both long before the end.
    for (const bool comment : {false, true}) {
        {
            std::ofstream out(Host("HDD/big.gpx"), std::ios::binary);
            out << (comment ? "<gpx><wpt><!--" : "<gpx><wpt><desc>");
            const std::string block(1 << 20, 'd');
            for (int i = 0; i < 64; ++i)
                out << block;
            out << (comment ? "--></wpt></gpx>" : "</desc></wpt></gpx>");
        }
        engine_->SetError(0, 0);
        RecordingReader big(engine_.get());
        EXPECT_EQ(RunFile(big, "HDD/big.gpx"), -1) << comment;
        EXPECT_EQ(Error(), UGDS_ERR_XML) << comment;
        EXPECT_LE(big.text.size() * 2, kXmlMaxTextBytes) << comment;
        EXPECT_LT(Details(), static_cast<int>(2 * kXmlMaxTextBytes)) << comment;
    }
}

// A plain file within the whole-file bound is parsed as one buffer, a KMZ document always in
// pieces: a token well within the token bound passes either way, one well past it fails alike,
// with the same events and the same error at the last event before it.
TEST_F(DriverTest, TokenBoundHoldsReadWholeOrInPieces)
{
    class CountingReader : public RecordingReader {
    public:
        using RecordingReader::RecordingReader;
        int OnCharacterData(const char16_t*, int length) override
        {
            textUnits += length;
            return 0;
        }
        int64_t textUnits = 0;
    };
    struct Case {
        std::string text;
        bool fails;
        int64_t details;  // of a failure
    };
    const auto comment = [](size_t n) { return "<gpx><wpt><!--" + std::string(n, 'c') + "--></wpt></gpx>"; };
    const auto tag = [](size_t n) { return "<gpx><wpt name=\"" + std::string(n, 'v') + "\"/></gpx>"; };
    // A long text gives the pieces an event a piece: the bound counts from its last piece start.
    const auto afterText = [](size_t n) {
        return "<gpx>" + std::string(2000000, 't') + "<!--" + std::string(n, 'c') + "--></gpx>";
    };
    const auto trailing = [](size_t n) { return "<gpx/>" + std::string(n, ' '); };
    const size_t within = kXmlMaxTextBytes - 1000;
    const size_t past = kXmlMaxTextBytes + 3 * kXmlPieceBytes;
    const Case cases[] = {
        {comment(within), false, 0},
        {comment(past), true, 5},  // the wpt start
        {tag(within), false, 0},
        {tag(past), true, 0},
        {afterText(within), false, 0},
        {afterText(past), true, 39 * static_cast<int64_t>(kXmlPieceBytes)},
        {trailing(within), false, 0},
        {trailing(past), true, 6},  // the end of the empty gpx element
    };
    ASSERT_LT(afterText(past).size(), kXmlWholeFileBytes);
    for (const Case& c : cases) {
        WriteHost("HDD/t.gpx", c.text);
        {
            ZipWriter zip(Host("HDD/t.kmz"));
            ASSERT_TRUE(zip.Add("doc.kml", c.text, 0));
        }
        const std::string label = std::to_string(c.text.size());
        engine_->SetError(0, 0);
        CountingReader whole(engine_.get());
        EXPECT_EQ(RunFile(whole, "HDD/t.gpx"), c.fails ? -1 : 0) << label;
        const int wholeError = Error();
        const int wholeDetails = Details();
        EXPECT_EQ(wholeError, c.fails ? UGDS_ERR_XML : 0) << label;
        if (c.fails) {
            EXPECT_EQ(wholeDetails, c.details) << label;
        }

        engine_->SetError(0, 0);
        CountingReader pieces(engine_.get());
        EXPECT_EQ(RunFile(pieces, "HDD/t.kmz"), c.fails ? -1 : 0) << label;
        EXPECT_EQ(Error(), wholeError) << label;
        EXPECT_EQ(Details(), wholeDetails) << label;
        EXPECT_TRUE(pieces.events == whole.events) << label;  // texts of a megabyte: not printed
        EXPECT_EQ(pieces.textUnits, whole.textUnits) << label;
    }
}

}  // namespace
