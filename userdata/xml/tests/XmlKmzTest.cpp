// KMZ archives through the driver and the fragment reader: archives made by the command-line
// tools and by minizip's writer, one document read (the root's before a folder's), archives
// without one refused, and a zip bomb stopped.
#include "XmlKmzArchive.h"
#include "XmlTestSupport.h"
#include "XmlText.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <filesystem>

using namespace XmlTesting;

namespace {

const std::string kDoc = "<?xml version=\"1.0\"?><kml><Document><name>Doc</name><Placemark><name>P1</name>"
                         "</Placemark></Document></kml>";
const std::vector<std::string> kDocEvents = {"<kml", "<Document", "<name", "/name", "<Placemark", "<name",
                                             "/name", "/Placemark", "/Document", "/kml"};
// Not XML at all: parsed, it fails the run.
const std::string kJunk = std::string("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ", 24) + "<<<&&&";

class KmzTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        WriteHost("HDD/src/doc.kml", kDoc);
        WriteHost("HDD/src/second.kml", "<kml><Document/></kml>");
        WriteHost("HDD/src/icon.png", "\x89PNG\r\n\x1a\n not really");
        WriteHost("HDD/src/__MACOSX/._doc.kml", kJunk);
        WriteHost("HDD/src/files/doc.kml", kDoc);
        WriteHost("HDD/src/files/icon.png", "\x89PNG\r\n\x1a\n not really");
        WriteHost("HDD/src/files/junk.kml", kJunk);
        WriteHost("HDD/src/deep/er/junk.kml", kJunk);
        WriteHost("HDD/src/__MACOSX/files/._doc.kml", kJunk);
    }
    // Makes an archive with a tool run in the source folder.
    void Tool(const std::string& command)
    {
        ASSERT_EQ(Shell("cd " + Quote(Host("HDD/src")) + " && " + command + " >/dev/null"), 0) << command;
    }
    int Run(RecordingReader& reader, const char16_t* path)
    {
        engine_->SetError(0, 0);
        reader.path_ = path;
        return reader.Run(XmlMode::kKmlFile);
    }
    std::string Unzip(const std::string& archive, uint32_t offset, uint32_t length, const std::string& entry = "doc.kml")
    {
        const std::string command = "unzip -p " + Quote(Host(archive)) + " " + entry + " | tail -c +" +
                                    std::to_string(offset + 1) + " | head -c " + std::to_string(length);
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        std::array<char, 4096> buffer;
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), got);
        pclose(pipe);
        return out;
    }
};

TEST_F(KmzTest, ArchivesOfTheToolsReadOnlyTheRootDocument)
{
    Tool("minizip -o -0 ../MAP.KMZ icon.png doc.kml");           // stored, an image first
    Tool("minizip -o -9 ../deflated.kmz doc.kml");               // deflated
    Tool("zip -q -X ../junk.kmz __MACOSX/._doc.kml doc.kml second.kml");  // junk first, a second document
    for (const char16_t* path : {u"\\HDD\\MAP.KMZ", u"\\HDD\\deflated.kmz", u"\\HDD\\junk.kmz"}) {
        RecordingReader reader(engine_.get());
        EXPECT_EQ(Run(reader, path), 0) << Narrow(path);
        EXPECT_EQ(Error(), 0) << Narrow(path);
        EXPECT_EQ(reader.events, kDocEvents) << Narrow(path);
        EXPECT_EQ(reader.begins, 1);
        EXPECT_EQ(reader.ends, 1);
        EXPECT_GT(reader.fileTime_, 0);
        // Positions are those of the document's bytes.
        EXPECT_EQ(reader.starts[3], static_cast<int64_t>(kDoc.find("<Placemark")));
    }
}

TEST_F(KmzTest, NamesNoArchiverWritesAreSkipped)
{
    {
        ZipWriter zip(Host("HDD/odd.kmz"));
        ASSERT_TRUE(zip.Ok());
        ASSERT_TRUE(zip.Add("../x.kml", kJunk, Z_DEFLATED));
        ASSERT_TRUE(zip.Add(std::string(296, 'n') + ".kml", kJunk, 0));  // 300 bytes
        ASSERT_TRUE(zip.Add(std::string(251, 'n') + ".kml", kJunk, 0));  // 255 bytes: the longest name read
        ASSERT_TRUE(zip.Add("sub\\doc.kml", kJunk, 0));
        ASSERT_TRUE(zip.Add("doc.KML", kDoc, Z_DEFLATED));
    }
    // The 255-byte name is a root document name and comes first; the second archive, without
    // it, shows the others skipped.
    {
        ZipWriter zip(Host("HDD/odd2.kmz"));
        ASSERT_TRUE(zip.Add("../x.kml", kJunk, Z_DEFLATED));
        ASSERT_TRUE(zip.Add(std::string(296, 'n') + ".kml", kJunk, 0));
        ASSERT_TRUE(zip.Add("sub\\doc.kml", kJunk, 0));
        ASSERT_TRUE(zip.Add("images/a.png", "png", 0));
        ASSERT_TRUE(zip.Add("doc.KML", kDoc, Z_DEFLATED));
    }
    RecordingReader first(engine_.get());
    EXPECT_EQ(Run(first, u"\\HDD\\odd.kmz"), -1);  // the 255-byte name is the document, and it is junk
    EXPECT_EQ(Error(), UGDS_ERR_XML);
    RecordingReader reader(engine_.get());
    EXPECT_EQ(Run(reader, u"\\HDD\\odd2.kmz"), 0);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(reader.events, kDocEvents);

    struct Case {
        const char* name;
        int depth;
    };
    const Case cases[] = {
        {"doc.kml", 0},        {"a.KmL", 0},          {"./doc.kml", 0},     {"files/doc.kml", 1},
        {"files\\doc.kml", 1}, {"a/b/c.kml", 2},      {"a.kmlx", -1},       {"kml", -1},
        {"files/", -1},        {"icon.png", -1},      {"__MACOSX/._doc.kml", -1},
        {"__MACOSX/files/._doc.kml", -1},             {"../x.kml", -1},     {"a/../x.kml", -1},
        {"/abs.kml", -1},      {"\\abs.kml", -1},    {"a//b.kml", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlKmzDocument::DocumentDepth(c.name), c.depth) << c.name;
}

// Many programs write the document into a folder; the root's still comes first, then the
// shallowest folder's, whatever the order of the entries.
TEST_F(KmzTest, DocumentsInFoldersAreReadWhenNoneLiesAtTheRoot)
{
    Tool("zip -q -X ../folder.kmz __MACOSX/files/._doc.kml files/icon.png files/doc.kml");
    Tool("zip -q -X ../rootlast.kmz files/junk.kml deep/er/junk.kml doc.kml");
    Tool("zip -q -X ../shallow.kmz deep/er/junk.kml files/doc.kml files/icon.png");
    {
        ZipWriter zip(Host("HDD/windows.kmz"));
        ASSERT_TRUE(zip.Add("files\\icon.png", "png", 0));
        ASSERT_TRUE(zip.Add("files\\doc.kml", kDoc, Z_DEFLATED));
    }
    for (const char16_t* path : {u"\\HDD\\folder.kmz", u"\\HDD\\rootlast.kmz", u"\\HDD\\shallow.kmz",
                                 u"\\HDD\\windows.kmz"}) {
        RecordingReader reader(engine_.get());
        EXPECT_EQ(Run(reader, path), 0) << Narrow(path);
        EXPECT_EQ(Error(), 0) << Narrow(path);
        EXPECT_EQ(reader.events, kDocEvents) << Narrow(path);
        EXPECT_EQ(reader.ends, 1) << Narrow(path);
        ASSERT_GE(reader.starts.size(), 4u);
        EXPECT_EQ(reader.starts[3], static_cast<int64_t>(kDoc.find("<Placemark"))) << Narrow(path);
    }
    // The fragment reader takes the same entry, so stored positions stay valid.
    const uint32_t at = static_cast<uint32_t>(kDoc.find("<Placemark"));
    uint8_t buffer[64] = {};
    ASSERT_TRUE(XML_ReadFragment(engine_.get(), u"\\HDD\\folder.kmz", at, 11, buffer));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), Unzip("HDD/folder.kmz", at, 11, "files/doc.kml"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "<Placemark>");
}

TEST_F(KmzTest, ArchivesWithoutDocumentsAndBrokenArchives)
{
    // No document at all is an error, not an empty file: nothing begins, nothing of it is read.
    Tool("minizip -o -0 ../images.kmz icon.png");
    Tool("zip -q -X ../resources.kmz __MACOSX/._doc.kml __MACOSX/files/._doc.kml files/icon.png");
    for (const char16_t* path : {u"\\HDD\\images.kmz", u"\\HDD\\resources.kmz"}) {
        RecordingReader reader(engine_.get());
        EXPECT_EQ(Run(reader, path), -1) << Narrow(path);
        EXPECT_EQ(Error(), UGDS_ERR_WRONG_DATA) << Narrow(path);
        EXPECT_TRUE(reader.events.empty()) << Narrow(path);
        EXPECT_EQ(reader.begins, 0) << Narrow(path);
        EXPECT_EQ(reader.ends, 0) << Narrow(path);
        uint8_t buffer[16];
        EXPECT_FALSE(XML_ReadFragment(engine_.get(), path, 0, 4, buffer)) << Narrow(path);
    }

    // An archive without entries: minizip does not open it, so it fails like a broken one.
    {
        ZipWriter zip(Host("HDD/empty.kmz"));
        ASSERT_TRUE(zip.Ok());
    }
    RecordingReader empty(engine_.get());
    EXPECT_EQ(Run(empty, u"\\HDD\\empty.kmz"), -1);
    EXPECT_EQ(empty.begins, 0);

    WriteHost("HDD/broken.kmz", "PK\x03\x04 not an archive");
    RecordingReader broken(engine_.get());
    engine_->SetError(7, 1);
    broken.path_ = u"\\HDD\\broken.kmz";
    EXPECT_EQ(broken.Run(XmlMode::kKmlFile), -1);
    EXPECT_EQ(Error(), 7);  // an archive that cannot be read leaves the error word
    EXPECT_EQ(broken.ends, 0);

    RecordingReader missing(engine_.get());
    EXPECT_EQ(Run(missing, u"\\HDD\\missing.kmz"), -1);
    EXPECT_EQ(Error(), UGDS_ERR_IO);
}

TEST_F(KmzTest, ZipBombStopsAtTheCap)
{
    {
        ZipWriter zip(Host("HDD/bomb.kmz"));
        ASSERT_TRUE(zip.Begin("doc.kml", Z_DEFLATED, 1));
        ASSERT_TRUE(zip.Write("<kml>", 5));
        const std::string spaces(1 << 20, ' ');
        for (int i = 0; i < 1024; ++i)
            ASSERT_TRUE(zip.Write(spaces.data(), spaces.size()));
        ASSERT_TRUE(zip.Write("</kml>", 6));
        ASSERT_TRUE(zip.End());
    }
    EXPECT_LT(std::filesystem::file_size(Host("HDD/bomb.kmz")), 8u << 20);
    RecordingReader reader(engine_.get());
    EXPECT_EQ(Run(reader, u"\\HDD\\bomb.kmz"), -1);
    EXPECT_TRUE(reader.events.empty());
    uint8_t buffer[8];
    EXPECT_FALSE(XML_ReadFragment(engine_.get(), u"\\HDD\\bomb.kmz", 0, 5, buffer));
}

TEST_F(KmzTest, FragmentsEqualTheBytesOfTheDocument)
{
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += "<Placemark><name>P" + std::to_string(i) + "</name></Placemark>\n";
    WriteHost("HDD/src/doc.kml", "<kml><Document>" + big + "</Document></kml>");
    Tool("zip -q -X ../big.KMZ __MACOSX/._doc.kml icon.png doc.kml second.kml");
    struct Case {
        uint32_t offset;
        uint32_t length;
    };
    const Case cases[] = {{0, 5}, {9999, 2}, {10000, 10000}, {20001, 777}, {static_cast<uint32_t>(big.size()), 20}};
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(c.length + 1, 0xAA);
        ASSERT_TRUE(XML_ReadFragment(engine_.get(), u"\\HDD\\big.KMZ", c.offset, c.length, buffer.data()))
            << c.offset;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), c.length), Unzip("HDD/big.KMZ", c.offset, c.length));
        EXPECT_EQ(buffer[c.length], 0);
    }
    std::vector<uint8_t> buffer(100);
    EXPECT_FALSE(XML_ReadFragment(engine_.get(), u"\\HDD\\big.KMZ", static_cast<uint32_t>(big.size() + 30), 50,
                                  buffer.data()));

    // A plain file: the bytes at the offset; error 2 only when it cannot be opened.
    WriteHost("HDD/plain.gpx", "0123456789");
    engine_->SetError(0, 0);
    ASSERT_TRUE(XML_ReadFragment(engine_.get(), u"\\HDD\\plain.gpx", 3, 4, buffer.data()));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer.data()), "3456");
    EXPECT_FALSE(XML_ReadFragment(engine_.get(), u"\\HDD\\plain.gpx", 8, 4, buffer.data()));
    EXPECT_EQ(Error(), 0);
    EXPECT_FALSE(XML_ReadFragment(engine_.get(), u"\\HDD\\none.gpx", 0, 1, buffer.data()));
    EXPECT_EQ(Error(), UGDS_ERR_IO);
    EXPECT_EQ(Details(), static_cast<int>(cvnHost::kErrorFileNotFound));
}

}  // namespace
