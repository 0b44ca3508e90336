#include "cvnXml.h"

#include "cvnXmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace cvnXmlTesting;

namespace {

std::string Nested(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<e>";
        close += "</e>";
    }
    return open + close;
}

TEST(XmlParse, BuildsTheTree)
{
    const struct {
        const char* what;
        std::string xml;
        int32_t trim;
        std::string picture;
    } cases[] = {
        {"white space around a child", "<a>\n   <b>  x  </b>\n</a>", 1, "a(b'x')"},
        {"trim off", "<a>  x  </a>", 0, "a'  x  '"},
        {"trim on", "<a> \t x y \r\n</a>", 1, "a'x y'"},
        {"spaces only, trim off", "<a>  \n  </a>", 0, "a"},
        {"spaces only, trim on", "<a>  \n  </a>", 1, "a"},
        {"text around children joins", "<a>one<b/>two<c>in</c>three</a>", 1, "a'onetwothree'(b c'in')"},
        {"attributes in order", "<a z='1' b=\"2\" m='3'/>", 1, "a[z=1 b=2 m=3]"},
        {"predefined entities", "<a v='&lt;&amp;&gt;&quot;&apos;'>&lt;&amp;&gt;&quot;&apos;</a>", 1,
         "a[v=<&>\"']'<&>\"''"},
        {"character references", "<a v='&#9;&#10;&#13;'>&#x41;&#66;&#x1F600;</a>", 1,
         "a[v=\t\n\r]'AB\xF0\x9F\x98\x80'"},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e 'entity &amp; more'>]><a v='&e;'>&e;</a>", 1,
         "a[v=entity & more]'entity & more'"},
        {"literal tabs and line ends in an attribute become spaces", "<a v='1\t2\n3\r\n4'/>", 1, "a[v=1 2 3 4]"},
        {"line ends in text become line feeds", "<a>1\r\n2\r3</a>", 1, "a'1\n2\n3'"},
        {"CDATA", "<a><![CDATA[<x> & ]]></a>", 1, "a'<x> &'"},
        {"comments and instructions", "<?xml version='1.0'?><!--c--><a><?pi x?>t<!--c--></a>", 1, "a't'"},
        {"UTF-8 text", "<\xC3\xA9 \xE4\xB8\xAD='\xF0\x9F\x98\x80'>\xC3\xA9</\xC3\xA9>", 1,
         "\xC3\xA9[\xE4\xB8\xAD=\xF0\x9F\x98\x80]'\xC3\xA9'"},
        {"as deep as allowed", Nested(kCvnXmlMaxDepth), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = ParseBytes(c.xml, c.trim);
        ASSERT_EQ(parsed.result, 1);
        ASSERT_NE(parsed.document, nullptr);
        if (!c.picture.empty()) {
            EXPECT_EQ(Picture(parsed.document->root), c.picture);
        }
    }
}

TEST(XmlParse, KeepsTheDeclaration)
{
    const Parsed parsed = ParseBytes("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>");
    ASSERT_EQ(parsed.result, 1);
    EXPECT_EQ(Utf8(parsed.document->version), "1.0");
    EXPECT_EQ(Utf8(parsed.document->encoding), "UTF-8");
    const Parsed bare = ParseBytes("<a/>");
    EXPECT_EQ(bare.document->version, nullptr);
    EXPECT_EQ(bare.document->encoding, nullptr);
}

TEST(XmlParse, ReadsUtf16)
{
    const std::u16string xml = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a v=\"\u00E9\U0001F600\">\u4E2D</a>";
    std::string bigEndian = "\xFE\xFF";
    for (char16_t c : xml) {
        bigEndian += static_cast<char>(c >> 8);
        bigEndian += static_cast<char>(c & 0xFF);
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"little-endian with byte-order mark", "\xFF\xFE" + ToUtf16Le(xml)},
        {"little-endian without byte-order mark", ToUtf16Le(xml)},
        {"big-endian with byte-order mark", bigEndian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = ParseBytes(c.bytes);
        ASSERT_EQ(parsed.result, 1);
        EXPECT_EQ(Picture(parsed.document->root), "a[v=\xC3\xA9\xF0\x9F\x98\x80]'\xE4\xB8\xAD'");
        EXPECT_EQ(Utf8(parsed.document->encoding), "UTF-16");
    }
}

// Malformed or oversized input fails without a crash; the partial tree can still be freed.
TEST(XmlParse, RefusesMalformedInput)
{
    // Ten to the ninth copies of a ten-character text.
    std::string laughs = "<!DOCTYPE a [<!ENTITY l0 '0123456789'>";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]><a>&l9;</a>";
    std::string crowded = "<a>";  // each element is charged beside its name
    for (size_t i = 0; i < kCvnXmlMaxStoredUnits / 32; ++i)
        crowded += "<b/>";
    crowded += "</a>";
    std::string oversized = "<a>" + std::string(kCvnXmlMaxInputBytes, ' ') + "</a>";
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"text only", "text"},
        {"unclosed", "<a><b>"},
        {"mismatched", "<a></b>"},
        {"duplicate attribute", "<a x='1' x='2'/>"},
        {"reference to a control character", "<a>&#1;</a>"},
        {"undefined entity", "<a>&undefined;</a>"},
        {"two roots", "<a/><b/>"},
        {"cut short", "<a x='1"},
        {"UTF-16 declared in UTF-8", "<?xml version='1.0' encoding='UTF-16'?><a/>"},
        {"too deep", Nested(kCvnXmlMaxDepth + 1)},
        {"entity expansion", laughs},
        {"more elements than a tree may hold", crowded},
        {"more bytes than a parser takes", oversized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = ParseBytes(c.xml);
        EXPECT_EQ(parsed.result, 0);
    }
}

// Files are read in blocks: a text across block ends, a character split by one, and a file of
// whole blocks whose end comes with an empty read.
TEST(XmlParse, ReadsAStreamInBlocks)
{
    const std::string head = "<a>";
    const std::string tail = "\xE4\xB8\xAD</a>";
    for (size_t total : {size_t{10000}, size_t{10001}, size_t{12345}}) {
        SCOPED_TRACE(total);
        const std::string body(total - head.size() - tail.size(), 'x');
        FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        std::fputs((head + body + tail).c_str(), stream);
        std::rewind(stream);
        cvnXmlParser* parser = cvnXmlParser_New();
        EXPECT_EQ(cvnXmlParser_ParseStream(parser, stream), 1);
        Document document(cvnXmlParser_GetDocument(parser));
        cvnXmlParser_Free(parser);
        std::fclose(stream);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(Utf8(document->root->text), body + "\xE4\xB8\xAD");
    }
}

// The writer's layout: one line for a leaf with text, own lines for start and end tags of an
// element with children, children on the start tag's line when an element also has text.
TEST(XmlWrite, LaysOutTheTree)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"cvnSettings");
    cvnXmlElement_AddAttribute(root, u"version", u"3");
    cvnXmlElement* group = cvnXmlElement_AddChild(root, u"Group");
    cvnXmlElement_AddAttribute(group, u"name", u"SM_GROUP_COMMON");
    cvnXmlElement* setting = cvnXmlElement_AddChild(group, u"Setting");
    cvnXmlElement_AddAttribute(setting, u"name", u"SM_SETTING_LANGUAGE");
    cvnXmlElement_AddAttribute(setting, u"type", u"int");
    cvnXmlElement_SetText(setting, u"7");
    cvnXmlElement_AddChild(group, u"Empty");
    cvnXmlElement* mixed = cvnXmlElement_AddChild(root, u"Mixed");
    cvnXmlElement_SetText(cvnXmlElement_AddChild(mixed, u"Inner"), u"x");
    cvnXmlElement_SetText(mixed, u"after");

    int32_t result = 0;
    EXPECT_EQ(FromUtf16Le(WriteBytes(document.get(), &result)),
              u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n\n"
              u"<cvnSettings version=\"3\">\n"
              u"   <Group name=\"SM_GROUP_COMMON\">\n"
              u"      <Setting name=\"SM_SETTING_LANGUAGE\" type=\"int\">7</Setting>\n"
              u"      <Empty/>\n"
              u"   </Group>\n"
              u"   <Mixed>      <Inner>x</Inner>\n"
              u"after</Mixed>\n"
              u"</cvnSettings>\n");
    EXPECT_EQ(result, 1);

    Document empty(cvnXmlDocument_New());
    cvnXmlDocument_CreateRoot(empty.get(), u"r");
    EXPECT_EQ(FromUtf16Le(WriteBytes(empty.get())),
              u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n\n<r>\n</r>\n");

    Document rootless(cvnXmlDocument_New());
    EXPECT_EQ(WriteBytes(rootless.get(), &result), "");
    EXPECT_EQ(result, 0);
}

// The bytes follow the declared encoding, so a document read from a UTF-8 file is written
// back readable; an encoding the writer does not produce is declared as what it writes.
TEST(XmlWrite, WritesTheDeclaredEncoding)
{
    const struct {
        const char16_t* encoding;
        bool utf8;
        const char* declared;
    } cases[] = {
        {nullptr, false, "UTF-16"},
        {u"UTF-16", false, "UTF-16"},
        {u"utf-16", false, "utf-16"},
        {u"UTF-8", true, "UTF-8"},
        {u"utf-8", true, "utf-8"},
        {u"ISO-8859-1", false, "UTF-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        Document document(cvnXmlDocument_New());
        cvnXmlDocument_SetEncoding(document.get(), c.encoding);
        cvnXmlElement_SetText(cvnXmlDocument_CreateRoot(document.get(), u"r"), u"\u00E9");
        const std::string bytes = WriteBytes(document.get());
        const std::string text = c.utf8 ? bytes : cvnHost::ToUtf8(FromUtf16Le(bytes));
        EXPECT_EQ(text, std::string("<?xml version=\"1.0\" encoding=\"") + c.declared +
                            "\" standalone=\"no\"?>\n\n<r>\xC3\xA9</r>\n");
        const Parsed parsed = ParseBytes(bytes);
        ASSERT_EQ(parsed.result, 1);
        EXPECT_EQ(Picture(parsed.document->root), "r'\xC3\xA9'");
    }
}

// Every value that XML can carry reads back exactly as stored: escapes for markup, references
// for tabs and line ends (a reader would turn them into spaces or line feeds otherwise).
TEST(XmlWrite, ValuesSurviveARoundTrip)
{
    const std::u16string values[] = {
        u"a&b",
        u"<tag attr=\"v\">",
        u"x > y ]]> z",
        u"\"double\" and 'single'",
        u"&amp; written once",
        u"tab\there",
        u"line\nfeed",
        u"carriage\rreturn and\r\nboth",
        u"\u00E9\u4E2D\U0001F600\u007F\u0085",
    };
    const char16_t* encodings[] = {nullptr, u"UTF-8"};
    for (const char16_t* encoding : encodings) {
        for (const std::u16string& value : values) {
            SCOPED_TRACE(Utf8(value.c_str()));
            Document document(cvnXmlDocument_New());
            cvnXmlDocument_SetEncoding(document.get(), encoding);
            cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"r");
            cvnXmlElement* child = cvnXmlElement_AddChild(root, u"c");
            cvnXmlElement_SetText(child, value.c_str());
            const std::u16string padded = u" \t" + value + u"\n ";  // attributes are not trimmed
            cvnXmlElement_AddAttribute(child, u"v", padded.c_str());
            int32_t result = 0;
            const Parsed parsed = ParseBytes(WriteBytes(document.get(), &result));
            ASSERT_EQ(result, 1);
            ASSERT_EQ(parsed.result, 1);
            const cvnXmlElement* read = cvnXmlElement_FindChild(parsed.document->root, u"c");
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(std::u16string(read->text), value);
            EXPECT_EQ(std::u16string(cvnXmlAttribute_GetValue(cvnXmlElement_FindAttribute(read, u"v"))), padded);
        }
    }
}

// XML 1.0 has no form for these characters, not even a reference: the writer refuses the
// document rather than write a file that no reader accepts.
TEST(XmlWrite, RefusesCharactersXmlCannotCarry)
{
    const std::u16string bad[] = {
        u"\x01", u"a\x08z", u"\x0B", u"\x1F", std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDC00)),
        u"\uFFFE", u"\uFFFF",
    };
    enum Place { kText, kAttribute, kName };
    for (const std::u16string& value : bad) {
        for (Place place : {kText, kAttribute, kName}) {
            SCOPED_TRACE(testing::Message() << "unit " << int(value.back()) << " place " << place);
            Document document(cvnXmlDocument_New());
            cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"r");
            if (place == kText)
                cvnXmlElement_SetText(root, value.c_str());
            else if (place == kAttribute)
                cvnXmlElement_AddAttribute(root, u"v", value.c_str());
            else
                cvnXmlElement_AddChild(root, (u"n" + value).c_str());
            int32_t result = 1;
            EXPECT_EQ(WriteBytes(document.get(), &result), "");
            EXPECT_EQ(result, 0);
        }
    }
}

}  // namespace
