// Escaping for XML content and speed-trap comma files, the latter also under a comma locale.
#include "UgdsCommaFile.h"
#include "UgdsCommaLocale.h"
#include "UgdsNumber.h"
#include "XmlTestSupport.h"
#include "XmlText.h"

#include "cvnHost.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace XmlTesting;

namespace {

class TextTest : public ReaderTest {};

// The text an XML parser gives back for the escaped text as element content.
std::u16string ReadBack(UGDS* engine, const std::u16string& escaped)
{
    const std::string document = "<a>" + cvnHost::ToUtf8(escaped) + "</a>";
    RecordingReader reader(engine);
    reader.text_ = reinterpret_cast<const uint8_t*>(document.data());
    reader.textLength_ = document.size();
    EXPECT_EQ(reader.Run(XmlMode::kPointText), 0) << document;
    return reader.text;
}

TEST_F(TextTest, EscapedTextsReadBackUnchanged)
{
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    const Case cases[] = {
        {u"a < b & \"c\"", u"a &lt; b &amp; &quot;c&quot;"},
        {u"@amp; stays", u"@amp; stays"},
        {u"&amp;", u"&amp;amp;"},
        {u"it's > 2", u"it&apos;s &gt; 2"},
        {u"line\r\nend\tx", u"line&#13;\nend\tx"},
        {u"Zürich 日本 \U0001F600", u"Zürich 日本 \U0001F600"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string text = c.in;
        XML_EscapeText(engine_.get(), text);
        EXPECT_EQ(text, c.out) << Narrow(c.in);
        EXPECT_EQ(ReadBack(engine_.get(), text), c.in) << Narrow(c.in);
    }
    // Characters XML cannot hold become U+FFFD; the rest still reads back.
    const char16_t bad[] = {u'a', 0x01, u'b', 0xD800, u'c', 0xFFFE, 0xDC00, 0};
    std::u16string text = bad;
    XML_EscapeText(engine_.get(), text);
    EXPECT_EQ(text, u"a\uFFFDb\uFFFDc\uFFFD\uFFFD");
    EXPECT_EQ(ReadBack(engine_.get(), text), text);
}

class CommaTest : public ReaderTest {
protected:
    std::vector<UgdsCommaRecord> Read(const std::string& content, UgdsCommaFileInfo& info)
    {
        WriteHost("HDD/st.txt", content);
        info.path = u"\\HDD\\st.txt";
        std::vector<UgdsCommaRecord> records;
        EXPECT_TRUE(CSV_ReadFile(engine_.get(), 5, info, records));
        return records;
    }
};

const std::string kHeader = "X,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME";
const std::string kLines[] = {
    "11.5,48.25,fixed,50,1,90,Main&comma; North,2024-05-01T10:00:00Z",
    "8.5,47.5,mobile,300,9,360,Zürich,",
    "9.0,,fixed,30,0,0,no latitude,",
    "7.25,46.5,fixed,80,1,0,no direction,",
    "",
    "6,45,,,,,empty fields,",
};
const std::string kFile = "\xEF\xBB\xBF" + kHeader + "\r\n" + kLines[0] + "\r\n" + kLines[1] + "\n" + kLines[2] + "\r\n" +
                          kLines[3] + "\r\n" + kLines[4] + "\r\n" + kLines[5];

uint32_t Lon(double degrees)
{
    UgdsStorePoint_t point;
    return UgdsApi::LonToStoreUnits(point, degrees);
}
uint32_t Lat(double degrees)
{
    UgdsStorePoint_t point;
    return UgdsApi::LatToStoreUnits(point, degrees);
}

// The records of kFile, whatever the locale.
void ExpectFileRecords(const std::vector<UgdsCommaRecord>& records, const UgdsCommaFileInfo& info)
{
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(info.liveEntries, 4u);
    EXPECT_EQ(info.headLength, kHeader.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.head), info.headLength), kHeader);

    const UgdsCommaRecord& a = records[0];
    EXPECT_EQ(a.lon, Lon(11.5));
    EXPECT_EQ(a.lat, Lat(48.25));
    EXPECT_EQ(std::u16string(a.name), u"Main, North");
    EXPECT_EQ(std::u16string(a.type), u"fixed");
    EXPECT_EQ(UgdsSpeedTrap::Speed(a.flags), 50u);
    EXPECT_EQ(UgdsSpeedTrap::DirectionType(a.flags), 1u);
    EXPECT_EQ(UgdsSpeedTrap::Direction(a.flags), 90u);
    EXPECT_EQ(a.flags & 0xFFFF, 0u);
    EXPECT_EQ(a.time, 1714557600u - 315964800u);
    EXPECT_EQ(a.id, 3u);
    EXPECT_EQ(a.textOffset, 3 + kHeader.size() + 2);
    EXPECT_EQ(a.location, (5u << 20) + kLines[0].size());

    const UgdsCommaRecord& b = records[1];  // clamped speed, direction type and direction
    EXPECT_EQ(std::u16string(b.name), u"Zürich");
    EXPECT_EQ(b.lon, Lon(8.5));
    EXPECT_EQ(b.lat, Lat(47.5));
    EXPECT_EQ(UgdsSpeedTrap::Speed(b.flags), 295u);
    EXPECT_EQ(UgdsSpeedTrap::DirectionType(b.flags), 2u);
    EXPECT_EQ(UgdsSpeedTrap::Direction(b.flags), 359u);
    EXPECT_EQ(b.time, 0u);
    EXPECT_EQ(b.textOffset, a.textOffset + kLines[0].size() + 2);

    const UgdsCommaRecord& c = records[2];  // direction 0: no direction type, the direction stays 0
    EXPECT_EQ(std::u16string(c.name), u"no direction");
    EXPECT_EQ(UgdsSpeedTrap::DirectionType(c.flags), 0u);
    EXPECT_EQ(UgdsSpeedTrap::Direction(c.flags), 0u);
    EXPECT_EQ(UgdsSpeedTrap::Speed(c.flags), 80u);

    const UgdsCommaRecord& d = records[3];  // empty fields keep their columns
    EXPECT_EQ(std::u16string(d.name), u"empty fields");
    EXPECT_EQ(std::u16string(d.type), u"");
    EXPECT_EQ(d.flags, 0u);
    EXPECT_EQ(d.lon, Lon(6));
}

TEST_F(CommaTest, ReadsTheFileLineByLine)
{
    UgdsCommaFileInfo info;
    ExpectFileRecords(Read(kFile, info), info);
}

TEST_F(CommaTest, ColumnsByTheHeader)
{
    struct Case {
        std::string header;
        std::string line;
        bool valid;
        double x, y;
        std::u16string name;
        uint32_t speed, type, direction;
        int32_t index;
    };
    const Case cases[] = {
        {"X,Y,NAME", "1.5,2.5,Two&comma;words", true, 1.5, 2.5, u"Two,words", 0, 0, 0, 0},
        {"IDX,X,COLOR,Y,NAME", "7,1,red,2,n", true, 1, 2, u"n", 0, 0, 0, 7},  // unknown column
        {"X,Y,NAME", "1,,n", false, 0, 0, u"", 0, 0, 0, 0},                    // no Y
        {"X,NAME", "1,n", false, 0, 0, u"", 0, 0, 0, 0},
        {"X,Y,SPEED,DIRECTION", "1,2,40,90", true, 1, 2, u"", 40, 0, 90, 0},     // no DIRTYPE column
        {"X,Y,SPEED,DIRTYPE", "1,2,40,1", true, 1, 2, u"", 40, 0, 0, 0},        // no DIRECTION column
        {"X,Y,DIRECTION,DIRTYPE", "1,2,360,1", true, 1, 2, u"", 0, 1, 359, 0},  // setters in column order
        {"X,Y,SPEED", "1,2,-5", true, 1, 2, u"", 295, 0, 0, 0},                 // as an unsigned 16-bit value
        {"x,y", "1,2", false, 0, 0, u"", 0, 0, 0, 0},                           // names compare exactly
        {"X,Y", "abc,2", false, 0, 0, u"", 0, 0, 0, 0},                         // X must be a number
        {"X,Y,NAME", "1,2,\xC3", true, 1, 2, u"????", 0, 0, 0, 0},              // not UTF-8
        {"Y,X,A,B,C,D,E,F,G,NAME", "2,1,,,,,,,,late", true, 1, 2, u"", 0, 0, 0, 0},  // tenth column ignored
    };
    for (const Case& c : cases) {
        UgdsCommaRecord record;
        const std::string entry = c.header + "\r\n" + c.line;
        EXPECT_EQ(CSV_ParseEntry(engine_.get(), entry.data(), entry.size(), record), c.valid) << entry;
        if (!c.valid)
            continue;
        EXPECT_EQ(record.lon, Lon(c.x)) << entry;
        EXPECT_EQ(record.lat, Lat(c.y)) << entry;
        EXPECT_EQ(std::u16string(record.name), c.name) << entry;
        EXPECT_EQ(UgdsSpeedTrap::Speed(record.flags), c.speed) << entry;
        EXPECT_EQ(UgdsSpeedTrap::DirectionType(record.flags), c.type) << entry;
        EXPECT_EQ(UgdsSpeedTrap::Direction(record.flags), c.direction) << entry;
        EXPECT_EQ(record.index, c.index) << entry;
        EXPECT_EQ(record.id & 0xF, 3u);
        EXPECT_EQ(record.textOffset, c.header.size() + 2);
        EXPECT_EQ(record.location & 0xFFFFF, c.line.size());
    }
    // The entry keeps the counter bits of the identifier and the file number of its location.
    UgdsCommaRecord record;
    record.id = 0x120;
    record.location = (9u << 20) | 77;
    const std::string entry = "X,Y\r\n1,2";
    ASSERT_TRUE(CSV_ParseEntry(engine_.get(), entry.data(), entry.size(), record));
    EXPECT_EQ(record.id, 0x123u);
    EXPECT_EQ(record.location, (9u << 20) | 3);
    EXPECT_FALSE(CSV_ParseEntry(engine_.get(), "X,Y\n1,2", 7, record));
    EXPECT_FALSE(CSV_ParseEntry(engine_.get(), nullptr, 0, record));
}

TEST_F(CommaTest, TypesGoThroughTheSymbolLookup)
{
    struct Seen {
        uint32_t kind = 0;
        std::u16string name;
    };
    static Seen seen;
    UgdsInitParams_t params;
    params.symbolLookup = [](void* user, uint32_t kind, const char16_t* name, uint16_t* symbol) -> uint16_t {
        seen.kind = kind;
        seen.name = name;
        *symbol = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(user));
        return *symbol;
    };
    params.user = reinterpret_cast<void*>(uintptr_t{42});
    // The engine takes the block at Init; a store on this root is enough for the callback.
    params.binFile = u"\\HDD\\UGDS.BIN";
    UgdsApi api;
    ASSERT_EQ(api.Create(), 1);
    ASSERT_EQ(api.Init(params), 1);
    UgdsCommaRecord record;
    const std::string entry = "X,Y,TYPE\r\n1,2," + std::string(200, 't');
    ASSERT_TRUE(CSV_ParseEntry(api.Engine(), entry.data(), entry.size(), record));
    EXPECT_EQ(record.symbol, 42);
    EXPECT_EQ(seen.kind, 8u);
    EXPECT_EQ(seen.name, std::u16string(119, u't'));
    api.DeInit();
}

TEST_F(CommaTest, FilesThatGiveNothing)
{
    UgdsCommaFileInfo missing;
    missing.path = u"\\HDD\\none.txt";
    std::vector<UgdsCommaRecord> records;
    EXPECT_FALSE(CSV_ReadFile(engine_.get(), 1, missing, records));

    UgdsCommaFileInfo info;
    EXPECT_TRUE(Read("X,Y,NAME\r\n1,,a\r\n,2,b\r\n", info).empty());
    EXPECT_EQ(info.liveEntries, 0u);
    EXPECT_EQ(info.headLength, 8u);

    // A header the head copy cannot hold whole is refused, not cut.
    UgdsCommaFileInfo wide;
    EXPECT_TRUE(Read("X,Y," + std::string(500, 'Z') + "\r\n1,2\r\n", wide).empty());
    EXPECT_EQ(wide.headLength, 0u);

    // A line longer than 511 bytes is dropped whole; its rest never becomes a line of its own.
    UgdsCommaFileInfo longLine;
    const auto read = Read("X,Y,NAME\r\n1,2," + std::string(600, 'n') + ",3,4\r\n5,6,ok\r\n", longLine);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(std::u16string(read[0].name), u"ok");
}

// A comma locale, made by the test: the C library's number functions read "8.5" as 8 there.
class CommaLocaleTest : public CommaTest {
protected:
    void SetUp() override
    {
        CommaTest::SetUp();
        locale_.emplace(Host("locales"));
        ASSERT_TRUE(locale_->Ok());
    }
    void TearDown() override
    {
        locale_.reset();
        CommaTest::TearDown();
    }
    std::optional<UgdsTesting::CommaLocale> locale_;
};

TEST_F(CommaLocaleTest, NumbersReadTheSameUnderACommaLocale)
{
    ASSERT_EQ(std::strtod("8.5", nullptr), 8.0);  // the locale is in force
    UgdsCommaFileInfo info;
    ExpectFileRecords(Read(kFile, info), info);
    EXPECT_EQ(UgdsNumber::ReadDecimal(std::string_view("8.5")), 8.5);
    EXPECT_EQ(UgdsNumber::WriteFixed(8.5, 1), "8.5");
}

}  // namespace
