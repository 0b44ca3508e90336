// Data-file routines of the point texts: the mark-deleted comment, the compaction test and
// compaction (markers across read boundaries, scrambled and UTF-16 files, unbalanced markers),
// the rewrite of a file's tail, and a replacement that meets a full medium at every write.
#include "UgdsDataFiles.h"
#include "UgdsPointTexts.h"
#include "cvnHostFileHook.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string Widen(const std::string& narrow)
{
    std::string wide;
    for (char c : narrow) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

std::string Scrambled(std::string bytes)
{
    TXT_Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

class PointTextTest : public cvnHostTesting::DeviceRootTest {
protected:
    // Marks [offset, offset + length) of the file deleted; the routine's result.
    int Mark(bool utf16, uint32_t offset, uint32_t length, bool scrambled)
    {
        cvnHANDLE file = cvnOS_CreateFile(kPath, CVN_OPEN_READWRITE);
        EXPECT_NE(file, CVN_INVALID_HANDLE_VALUE);
        const int result = XML_MarkEntryDeleted(file, utf16, offset, length, scrambled);
        cvnOS_CloseFile(file);
        return result;
    }

    static constexpr const char16_t* kPath = u"\\HDD\\WP\\a.gpx";
    static constexpr const char* kHostPath = "HDD/WP/a.gpx";
};

TEST_F(PointTextTest, MarkDeletedKeepsLengthAndLeavesOneWellFormedComment)
{
    const std::string head = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n";
    const std::string tail = "<wpt lat=\"1\" lon=\"2\"><name>B</name></wpt>\r\n</gpx>";
    struct Case {
        const char* name;
        std::string entry;
        std::string expected;
    } cases[] = {
        {"plain waypoint", "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n",
         "<!--cvnDel1\" lon=\"2\"><name>A</name></wpt-->"},
        {"dashes inside and a dash before the end marker",
         "<wpt lat=\"1\" lon=\"2\"><!-- x --><name>A---B</name>-x\r\n",
         "<!--cvnDel1\" lon=\"2\"><!__ x __><name>A__-B</name>_-->"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int form = 0; form < 3; ++form) {
            SCOPED_TRACE(form);
            const bool utf16 = form == 1;
            const bool scrambled = form == 2;
            auto encode = [&](const std::string& s) {
                return utf16 ? Widen(s) : scrambled ? Scrambled(s) : s;
            };
            const std::string before = (utf16 ? std::string("\xFF\xFE") : "") + encode(head);
            WriteHost(kHostPath, before + encode(c.entry) + encode(tail));
            ASSERT_EQ(Mark(utf16, static_cast<uint32_t>(before.size()), static_cast<uint32_t>(encode(c.entry).size()),
                           scrambled),
                      0);
            EXPECT_EQ(ReadHost(kHostPath), before + encode(c.expected) + encode(tail));
        }
    }
}

TEST_F(PointTextTest, MarkDeletedRefusesWhatItCannotMarkAndChangesNothing)
{
    const std::string text = "<gpx><wpt/>0123456789abc</gpx>";
    struct Case {
        const char* name;
        bool utf16;
        uint32_t offset;
        uint32_t length;
        bool scrambled;
    } cases[] = {
        {"UTF-16 and scrambled", true, 0, 20, true},
        {"shorter than both markers", false, 5, 12, false},
        {"odd length in UTF-16", true, 0, 27, false},
        {"beyond the end of the file", false, 20, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHost(kHostPath, text);
        EXPECT_EQ(Mark(c.utf16, c.offset, c.length, c.scrambled), -1);
        EXPECT_EQ(ReadHost(kHostPath), text);
    }
}

TEST(PointTextCompaction, TestAtOneEighthOfTheRest)
{
    struct Case {
        uint32_t size;
        uint32_t deleted;
        uint32_t ratio;
        bool expected;
    } cases[] = {
        {900, 100, 8192, true},           // 1/8 of the rest
        {1000, 100, 8192, false},         // 1/9
        {901, 100, 8192, false},          // just under 1/8
        {100, 100, 8192, false},          // nothing but deleted bytes: no rest
        {1000, 500, 0, false},            // compaction off
        {0xFFFFFFFF, 0x1FFFFFFF, 0xFFFFFFFF, false},  // no overflow
        {0xFFFFFFFF, 0xFFFFFFF0, 8192, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.deleted << " " << c.ratio);
        EXPECT_EQ(XML_NeedsCompaction(c.size, c.deleted, c.ratio), c.expected);
    }
}

TEST_F(PointTextTest, CompactionDropsCommentsAcrossReadBoundaries)
{
    constexpr size_t kChunk = 51200;
    const std::string head = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n";
    const std::string dead = "<wpt lat=\"9\" lon=\"9\"><name>gone--x</name></wpt>\r\n";
    // Where the first marked entry begins relative to the first read boundary: its start
    // marker or its end marker is split by the read.
    for (int shift : {-200, -5, -1, 0, 1, -static_cast<int>(dead.size()) + 2, -static_cast<int>(dead.size()) + 1}) {
        for (int form = 0; form < 3; ++form) {
            SCOPED_TRACE(testing::Message() << "shift " << shift << " form " << form);
            const bool utf16 = form == 1;
            const bool scrambled = form == 2;
            const size_t width = utf16 ? 2 : 1;
            std::string live = head;
            std::vector<std::pair<size_t, size_t>> marks;
            const size_t first = (kChunk / width + shift) - (utf16 ? 1 : 0);
            while (live.size() + 30 < first)
                live += "<wpt lat=\"1\" lon=\"1\"/>\r\n";
            live.resize(first, ' ');
            std::string file = live;
            std::string expected = live;
            for (int i = 0; i < 3; ++i) {
                marks.emplace_back(file.size(), dead.size());
                file += dead;
                const std::string keep = "<wpt lat=\"" + std::to_string(i) + "\" lon=\"3\"/>\r\n";
                file += keep;
                expected += keep;
            }
            file += "</gpx>";
            expected += "</gpx>";
            auto encode = [&](const std::string& s) {
                return utf16 ? "\xFF\xFE" + Widen(s) : scrambled ? Scrambled(s) : s;
            };
            WriteHost(kHostPath, encode(file));
            for (const auto& [offset, length] : marks)
                ASSERT_EQ(Mark(utf16, static_cast<uint32_t>(offset * width + (utf16 ? 2 : 0)),
                               static_cast<uint32_t>(length * width), scrambled),
                          0);
            ASSERT_TRUE(XML_CompactFile(kPath, scrambled));
            EXPECT_EQ(ReadHost(kHostPath), encode(expected));
            EXPECT_FALSE(ExistsHost(std::string(kHostPath) + "_"));
        }
    }
}

TEST_F(PointTextTest, CompactionLeavesTheFileWhenMarkersDoNotPair)
{
    const std::string texts[] = {
        "<gpx><!--cvnDel<wpt/>\r\n</gpx>",        // comment never closed
        "<gpx><!--cvnDel x --><!--cvnDel y</gpx>",  // second one open at the end
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        WriteHost(kHostPath, text);
        EXPECT_FALSE(XML_CompactFile(kPath, false));
        EXPECT_EQ(ReadHost(kHostPath), text);
        EXPECT_FALSE(ExistsHost(std::string(kHostPath) + "_"));
    }
    EXPECT_FALSE(XML_CompactFile(u"\\HDD\\WP\\missing.gpx", false));
    EXPECT_FALSE(ExistsHost("HDD/WP/missing.gpx_"));
}

TEST_F(PointTextTest, RewriteTailReplacesWhatFollowsTheClosingTag)
{
    const std::string kept = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n<trk><name>T</name></trk>";
    const std::string oldTail = "<extensions><a>old and longer than the new one</a></extensions>\r\n</gpx>";
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"x\">\r\n<extensions><b/></extensions>\r\n</gpx>";
    const std::string newTail = "<extensions><b/></extensions>\r\n</gpx>";
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16);
        const std::string prefix = utf16 ? "\xFF\xFE" + Widen(kept) : kept;
        WriteHost(kHostPath, prefix + (utf16 ? Widen(oldTail) : oldTail));
        const uint32_t position = static_cast<uint32_t>(prefix.size() - (utf16 ? 12 : 6));
        ASSERT_EQ(XML_RewriteTail(kPath, position, text.c_str()), 0);
        EXPECT_EQ(ReadHost(kHostPath), prefix + (utf16 ? Widen(newTail) : newTail));
    }
    WriteHost(kHostPath, kept);
    EXPECT_EQ(XML_RewriteTail(kPath, 0, "<trk/>"), -1);
    EXPECT_EQ(XML_RewriteTail(u"\\HDD\\WP\\missing.gpx", 0, text.c_str()), -1);
    EXPECT_EQ(ReadHost(kHostPath), kept);
}

TEST_F(PointTextTest, ReplaceOnAFullMediumKeepsTheOldEntryAndTheClosingTag)
{
    const std::string head = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n";
    const std::string oldEntry = "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n";
    const std::string original = head + oldEntry + "</gpx>";
    const std::string newEntry = "<wpt lat=\"3\" lon=\"4\"><name>B</name></wpt>\r\n";
    const std::string text = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\">" + newEntry + "</gpx>";
    const std::string host = Host(kHostPath);
    // Fails the k-th write or sync of the file (a write after half its bytes), then lets all pass.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        WriteHost(kHostPath, original);
        int seen = 0;
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.hostPath != host || ++seen != k)
                return std::nullopt;
            return cvnHost::FileFault{op.bytes / 2, 112};
        });
        cvnHANDLE file = cvnOS_CreateFile(kPath, CVN_OPEN_READWRITE);
        ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
        uint32_t length = 99;
        const int result = XML_ReplaceEntry(file, false, static_cast<uint32_t>(head.size() + oldEntry.size()),
                                            text.c_str(), static_cast<uint32_t>(head.size()),
                                            static_cast<uint32_t>(oldEntry.size()), length);
        const uint32_t error = cvnOS_GetLastError();
        cvnOS_CloseFile(file);
        cvnHost::SetFileHook({});
        if (seen < k) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(length, newEntry.size());
            EXPECT_EQ(ReadHost(kHostPath),
                      head + "<!--cvnDel1\" lon=\"2\"><name>A</name></wpt-->" + newEntry + "</gpx>");
            EXPECT_GT(k, 2);
            break;
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(error, 112u);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(ReadHost(kHostPath), original);
    }
}

TEST_F(PointTextTest, HeadReplacementIsWholeOrNotAtAll)
{
    const std::string oldHead = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n";
    const std::string entries = "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n</gpx>";
    const std::string newHead = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"me\">\r\n<metadata/>\r\n";
    const std::string callbackText = newHead + "</gpx>";
    const std::string temporary = Host(kHostPath) + "_";
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        WriteHost(kHostPath, oldHead + entries);
        int seen = 0;
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.hostPath != temporary || ++seen != k)
                return std::nullopt;
            return cvnHost::FileFault{op.bytes / 2, 112};
        });
        const int64_t length =
            XML_ReplaceFileHead(kPath, static_cast<uint32_t>(oldHead.size()), callbackText.c_str(), false);
        cvnHost::SetFileHook({});
        EXPECT_FALSE(ExistsHost(std::string(kHostPath) + "_"));
        if (seen < k) {
            EXPECT_EQ(length, static_cast<int64_t>(newHead.size()));
            EXPECT_EQ(ReadHost(kHostPath), newHead + entries);
            break;
        }
        EXPECT_EQ(length, -1);
        EXPECT_EQ(ReadHost(kHostPath), oldHead + entries);
    }
    EXPECT_EQ(XML_ReplaceFileHead(kPath, 0, "<gpx>no closing tag", false), -1);
    EXPECT_EQ(XML_ReplaceFileHead(u"\\HDD\\WP\\missing.gpx", 0, callbackText.c_str(), false), -1);
}

// An entry copied out of its file carries the declarations of the gpx start tag that it uses,
// on its first element, and only those it does not declare itself.
TEST(PointTextNamespaces, AnEntryCarriesTheDeclarationsItUses)
{
    const std::string gpx = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                            "xmlns:gpxx='http://www.garmin.com/xmlschemas/GpxExtensions/v3' "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:bad=\"a&quot;b\">";
    const std::string gpxx = " xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\"";
    struct Case {
        const char* entry;
        std::string expected;
    };
    const Case cases[] = {
        {"<wpt lat=\"1\" lon=\"2\"><extensions><gpxx:WaypointExtension/></extensions></wpt>\r\n",
         "<wpt lat=\"1\" lon=\"2\"" + gpxx + "><extensions><gpxx:WaypointExtension/></extensions></wpt>\r\n"},
        {"<!-- a > b --><wpt lat=\"1>\" lon=\"2\"><gpxx:x/></wpt>",
         "<!-- a > b --><wpt lat=\"1>\" lon=\"2\"" + gpxx + "><gpxx:x/></wpt>"},
        {"<wpt lat=\"1\" lon=\"2\" xsi:type=\"t\"/>",
         "<wpt lat=\"1\" lon=\"2\" xsi:type=\"t\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>"},
        {"<wpt lat=\"1\" lon=\"2\" xmlns:gpxx=\"other\"><gpxx:x/></wpt>",
         "<wpt lat=\"1\" lon=\"2\" xmlns:gpxx=\"other\"><gpxx:x/></wpt>"},
        {"<wpt lat=\"1\" lon=\"2\"><name>gpxx:x bad:y</name></wpt>", "<wpt lat=\"1\" lon=\"2\"><name>gpxx:x bad:y</name></wpt>"},
        {"<wpt lat=\"1\" lon=\"2\"><bad:x/></wpt>", "<wpt lat=\"1\" lon=\"2\"><bad:x/></wpt>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XML_CarryNamespaces(gpx, c.entry), c.expected) << c.entry;
    EXPECT_EQ(XML_CarryNamespaces("<gpx xmlns:gpxx=\"u\"", "<wpt><gpxx:x/></wpt>"), "<wpt><gpxx:x/></wpt>")
        << "a start tag without its end declares nothing";
}

// References to entities the text copied out of its file cannot declare: expanded where the
// file's internal subset gives a literal value, dropped otherwise; the predefined five,
// character references, comments and character data sections are kept as they are.
TEST(PointTextEntities, ReferencesACopyCannotDeclareAreExpandedOrDropped)
{
    const std::string start = "<?xml version=\"1.0\"?>\r\n<!DOCTYPE gpx SYSTEM \"gpx.dtd\" [\r\n"
                              "  <!ENTITY club \"Alpine Club\">\r\n  <!ENTITY q 'say \"hi\"'>\r\n"
                              "  <!ENTITY mark \"<b>x</b>\">\r\n  <!ENTITY % p \"param\">\r\n]>\r\n<gpx version=\"1.1\">";
    const struct {
        const char* entry;
        const char* expected;
    } cases[] = {
        {"<wpt><name>Hut &club;</name></wpt>", "<wpt><name>Hut Alpine Club</name></wpt>"},
        {"<wpt><name>a&x;b</name></wpt>", "<wpt><name>ab</name></wpt>"},
        {"<wpt><name>&mark;&p;</name></wpt>", "<wpt><name></name></wpt>"},
        {"<wpt t=\"&q;\"/>", "<wpt t=\"say &quot;hi&quot;\"/>"},
        {"<wpt><name>&lt;&amp;&gt;&quot;&apos;&#233;&#x41;</name></wpt>",
         "<wpt><name>&lt;&amp;&gt;&quot;&apos;&#233;&#x41;</name></wpt>"},
        {"<wpt><!-- &x; --><desc><![CDATA[&x; ]]></desc></wpt>", "<wpt><!-- &x; --><desc><![CDATA[&x; ]]></desc></wpt>"},
        {"<wpt><name>& x;</name></wpt>", "<wpt><name>& x;</name></wpt>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XML_ResolveEntities(start, c.entry), c.expected) << c.entry;
    EXPECT_EQ(XML_ResolveEntities("<gpx version=\"1.1\">", "<name>&club;</name>"), "<name></name>")
        << "without a document type nothing is defined";
}

}  // namespace
