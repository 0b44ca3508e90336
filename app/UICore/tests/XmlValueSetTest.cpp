// The XML text writer and value sets: reading by element path and attribute, stopping as
// soon as every requested value is known, and merging values into existing text. Every text
// written here is checked by xmllint.
#include "XmlValueSet.h"

#include "XmlTextWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const XmlValueEntry kGpx[] = {
    {u"gpx", nullptr},
    {nullptr, u"version"},
    {u"wpt", u"lat"},
    {u"wpt;ele", nullptr},
};
constexpr uint32_t kGpxCount = 4;

const QByteArray kWaypoint = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="x">
  <metadata><name>Trip</name></metadata>
  <wpt lat="45" lon="7">
    <ele>100</ele>
    <name>Summit</name>
  </wpt>
  <wpt lat="46" lon="8"><ele>200</ele></wpt>
</gpx>
)";

// True when xmllint takes the bytes as well-formed XML.
bool WellFormed(const QByteArray& bytes)
{
    static QTemporaryDir folder;
    static int serial = 0;
    const std::string path = folder.filePath(QStringLiteral("text%1.xml").arg(++serial)).toStdString();
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    const std::string command = std::string(CVN_XMLLINT) + " --noout '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(XmlValueSet, ReadsTheRequestedValuesByPathAndAttribute)
{
    for (bool keep : {false, true}) {
        XmlValueSet set(kGpx, kGpxCount, keep);
        ASSERT_TRUE(set.IsValid());
        // Twice: a kept parser is reset between reads, a fresh one made again.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(set.Read(kWaypoint, 7, keep), 7u) << keep;
            EXPECT_EQ(set.GetValue(1), QStringLiteral("1.1"));
            EXPECT_EQ(set.GetValue(2), QStringLiteral("45"));
            EXPECT_EQ(set.GetValue(4), QStringLiteral("100"));
            EXPECT_EQ(set.GetValue(0), QStringLiteral("gpx"));
            EXPECT_EQ(set.GetPresentMask(), 7u);
        }
    }
    // Bits past the table are not asked for; mask 0 reads nothing.
    XmlValueSet set(kGpx, kGpxCount, false);
    EXPECT_EQ(set.Read(kWaypoint, 0xFFFFFFFF, false), 7u);
    EXPECT_EQ(set.Read(kWaypoint, 8, false), 0u);
    EXPECT_EQ(set.Read(QByteArray(), 7, false), 0u);
}

TEST(XmlValueSet, StopsAtTheEndOfTheFirstElementClosedOnceAllAreKnown)
{
    XmlValueSet set(kGpx, kGpxCount, true);
    // Value 2 alone: starts of gpx, metadata, name, ends of name and metadata, start of wpt
    // (lat is known), start and end of ele, then the parser stops.
    EXPECT_EQ(set.Read(kWaypoint, 2, true), 2u);
    EXPECT_EQ(set.LastReadElementEvents(), 8u);
    EXPECT_EQ(set.GetValue(2), QStringLiteral("45"));
    EXPECT_EQ(set.Read(kWaypoint, 7, true), 7u);
    EXPECT_EQ(set.LastReadElementEvents(), 8u);

    // A value the text does not hold: every element is seen (8 elements, start and end).
    const XmlValueEntry withMissing[] = {{u"gpx", nullptr}, {u"wpt", u"lat"}, {u"trk", nullptr}};
    XmlValueSet missing(withMissing, 3, true);
    EXPECT_EQ(missing.Read(kWaypoint, 3, true), 1u);
    EXPECT_EQ(missing.LastReadElementEvents(), 16u);
}

TEST(XmlValueSet, AForeignRootOrMalformedTextGivesWhatWasFoundBeforeIt)
{
    XmlValueSet set(kGpx, kGpxCount, false);
    EXPECT_EQ(set.Read(R"(<kml version="2"><wpt lat="1"/></kml>)", 7, false), 0u);
    EXPECT_EQ(set.GetValue(0), QStringLiteral("kml"));
    EXPECT_EQ(set.LastReadElementEvents(), 1u);

    EXPECT_EQ(set.Read(R"(<gpx version="1.1"><wpt lat="45"></gpx>)", 7, false), 3u);
    EXPECT_EQ(set.GetValue(1), QStringLiteral("1.1"));
    EXPECT_EQ(set.GetValue(2), QStringLiteral("45"));
    EXPECT_TRUE(set.GetValue(4).isEmpty());

    // A read clears the values it asks for before it starts.
    EXPECT_EQ(set.Read("<gpx><wpt lat=\"9\"><", 3, false), 2u);
    EXPECT_TRUE(set.GetValue(1).isEmpty());
    EXPECT_EQ(set.GetValue(2), QStringLiteral("9"));
}

TEST(XmlValueSet, WritingIntoEmptyBytesGivesTheIndentedText)
{
    XmlValueSet set(kGpx, kGpxCount, false);
    ASSERT_TRUE(set.SetValue(4, QStringLiteral("100")));
    QByteArray bytes;
    uint32_t mask = 4;
    EXPECT_EQ(set.Write(bytes, mask, false, 0), 4u);
    EXPECT_EQ(mask, 4u);
    EXPECT_EQ(bytes, QByteArray("<gpx>\n"
                                "   <wpt>\n"
                                "      <ele>100</ele>\n"
                                "   </wpt>\n"
                                "</gpx>\n"));
    EXPECT_TRUE(WellFormed(bytes));

    // Writing the same value again gives the same text.
    QByteArray again = bytes;
    EXPECT_EQ(set.Write(again, mask, false, 0), 4u);
    EXPECT_EQ(again, bytes);

    QByteArray declared;
    mask = 7;
    set.SetValue(1, QStringLiteral("1.1"));
    set.SetValue(2, QStringLiteral("45"));
    EXPECT_EQ(set.Write(declared, mask, true, 1), 7u);
    EXPECT_EQ(declared, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<gpx version=\"1.1\">\n"
                                   "   <wpt lat=\"45\">\n"
                                   "      <ele>100</ele>\n"
                                   "   </wpt>\n"
                                   "</gpx>\n"));
    EXPECT_TRUE(WellFormed(declared));
}

TEST(XmlValueSet, WritingMergesIntoTheTextAndReplacesAnAttribute)
{
    XmlValueSet set(kGpx, kGpxCount, false);
    set.SetValue(2, QStringLiteral("46.5"));
    set.SetValue(4, QStringLiteral("A&B <\"x'>"));
    QByteArray bytes = kWaypoint;
    uint32_t mask = 6;
    EXPECT_EQ(set.Write(bytes, mask, true, 0), 6u);
    EXPECT_TRUE(WellFormed(bytes));
    EXPECT_TRUE(bytes.contains("<wpt lat=\"46.5\" lon=\"7\">")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<ele>A&amp;B &lt;&quot;x&apos;&gt;</ele>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<name>Summit</name>"));
    EXPECT_TRUE(bytes.contains("creator=\"x\""));
    EXPECT_EQ(bytes.count("lat=\"46.5\""), 1);

    XmlValueSet reader(kGpx, kGpxCount, false);
    EXPECT_EQ(reader.Read(bytes, 7, false), 7u);
    EXPECT_EQ(reader.GetValue(2), QStringLiteral("46.5"));
    EXPECT_EQ(reader.GetValue(4), QStringLiteral("A&B <\"x'>"));

    // A text of another root is left as it was.
    QByteArray foreign("<kml><wpt lat=\"1\"/></kml>");
    const QByteArray before = foreign;
    mask = 2;
    EXPECT_EQ(set.Write(foreign, mask, true, 0), 0u);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(foreign, before);
}

TEST(XmlValueSet, Utf16TextBeginsWithItsByteOrderMarkAndReadsBack)
{
    XmlValueSet set(kGpx, kGpxCount, false);
    set.SetValue(1, QStringLiteral("1.1"));
    set.SetValue(2, QStringLiteral("45"));
    set.SetValue(4, QString::fromUtf8("Höhe €"));
    QByteArray bytes;
    uint32_t mask = 7;
    ASSERT_EQ(set.Write(bytes, mask, true, 2), 7u);
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);
    EXPECT_EQ(bytes[2], '<');
    EXPECT_EQ(bytes[3], '\0');
    EXPECT_TRUE(WellFormed(bytes));

    XmlValueSet reader(kGpx, kGpxCount, true);
    EXPECT_EQ(reader.Read(bytes, 7, true), 7u);
    EXPECT_EQ(reader.GetValue(4), QString::fromUtf8("Höhe €"));

    // A document read from UTF-16 text is written back in UTF-16 when no encoding is asked.
    cvnXmlDocument* document = XmlParseDocument(bytes);
    ASSERT_NE(document, nullptr);
    QByteArray rewritten;
    XmlWriteDocument(rewritten, document, true, 0, 3);
    cvnXmlDocument_Free(document);
    EXPECT_EQ(rewritten, bytes);
}

TEST(XmlTextWriter, ElementsTextsAndIndentation)
{
    cvnXmlElement* root = cvnXmlElement_New(u"r");
    cvnXmlElement* a = cvnXmlElement_AddChild(root, u"a");
    cvnXmlElement_AddAttribute(a, u"k", u"v&");
    cvnXmlElement* b = cvnXmlElement_AddChild(root, u"b");
    cvnXmlElement_SetText(b, u"t");
    cvnXmlElement_AddChild(b, u"c");
    std::vector<QByteArray> written;
    struct Case {
        int indent;
        const char* text;
    } cases[] = {
        {-1, "<r><a k=\"v&amp;\"/><b><c/>t</b></r>"},
        {0, "<r>\n<a k=\"v&amp;\"/>\n<b>\n<c/>\nt</b>\n</r>\n"},
        {2, "<r>\n  <a k=\"v&amp;\"/>\n  <b>\n    <c/>\nt</b>\n</r>\n"},
    };
    for (const Case& c : cases) {
        QByteArray out;
        XmlWriteElement(out, root, false, 0, c.indent);
        EXPECT_EQ(out, QByteArray(c.text)) << c.indent;
        EXPECT_TRUE(WellFormed(out)) << c.indent;
    }
    // A top element without text or children still closes with its own tag.
    QByteArray single;
    cvnXmlElement* alone = cvnXmlElement_New(u"alone");
    XmlWriteElement(single, alone, true, 7, 3);
    EXPECT_EQ(single, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<alone></alone>\n"));
    EXPECT_TRUE(WellFormed(single));
    cvnXmlElement_Free(alone);
    cvnXmlElement_Free(root);

    QByteArray none("x");
    XmlWriteElement(none, nullptr, true, 0, 3);
    EXPECT_TRUE(none.isEmpty());
    XmlWriteDocument(none, nullptr, true, 0, 3);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(XmlParseDocument(QByteArray()), nullptr);
    EXPECT_EQ(XmlParseDocument("<a><b></a>"), nullptr);
}

TEST(XmlValueSet, TablesValuesAndMasks)
{
    XmlValueSet invalid(nullptr, 4, false);
    EXPECT_FALSE(invalid.IsValid());
    QByteArray bytes;
    uint32_t mask = 1;
    EXPECT_EQ(invalid.Write(bytes, mask, true, 0), 0u);
    EXPECT_EQ(invalid.Read(kWaypoint, 1, false), 0u);
    const XmlValueEntry noRoot[] = {{u"", nullptr}, {nullptr, u"version"}};
    EXPECT_FALSE(XmlValueSet(noRoot, 2, false).IsValid());
    EXPECT_FALSE(invalid.SetTable(noRoot, 2));
    EXPECT_TRUE(invalid.SetTable(kGpx, kGpxCount));
    EXPECT_TRUE(invalid.IsValid());

    XmlValueSet set(kGpx, kGpxCount, false);
    EXPECT_TRUE(set.SetValue(4, QStringLiteral("100")));
    EXPECT_TRUE(set.SetValue(6, QStringLiteral("45")));  // the lowest bit: value 2
    EXPECT_FALSE(set.SetValue(8, QStringLiteral("x")));
    EXPECT_EQ(set.GetValue(2), QStringLiteral("45"));
    EXPECT_TRUE(set.GetValue(8).isNull());
    EXPECT_EQ(set.GetPresentMask(), 6u);
    EXPECT_EQ(set.ClearValues(2), 4u);
    EXPECT_TRUE(set.GetValue(2).isEmpty());

    // A shorter table drops the bits of the values it no longer has.
    EXPECT_TRUE(set.SetTable(kGpx, 2));
    EXPECT_EQ(set.GetPresentMask(), 0u);
    EXPECT_TRUE(set.GetValue(4).isNull());
    // A count past 33 is clamped.
    std::vector<XmlValueEntry> many(40, XmlValueEntry{u"wpt", u"lat"});
    many[0] = {u"gpx", nullptr};
    XmlValueSet wide(many.data(), 40, false);
    EXPECT_EQ(wide.GetCount(), 33u);
    EXPECT_EQ(wide.Read(kWaypoint, 0xFFFFFFFF, false), 0xFFFFFFFFu);
    EXPECT_EQ(wide.GetValue(0x80000000u), QStringLiteral("45"));
}

}  // namespace
