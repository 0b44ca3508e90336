#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cvnCIniFile.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using namespace std::string_literals;

struct Lookup {
    const char* section;
    const char* key;
    std::string value;
};

struct Case {
    const char* what;
    std::string text;
    int loaded;
    std::vector<Lookup> lookups;
};

class IniFile : public cvnHostTesting::DeviceRootTest {
protected:
    // Writes the text as \App\test.ini and returns a file object for it, not yet loaded.
    cvnCIniFile Make(const std::string& text)
    {
        WriteHost("App/test.ini", text);
        return cvnCIniFile(u"\\App\\test.ini");
    }
};

TEST_F(IniFile, SyntaxOfSectionsPairsAndComments)
{
    const std::string line255 = "k=" + std::string(253, 'v');
    const Case cases[] = {
        {"split at the last =", "[S]\na=b=c\n", 0, {{"S", "a=b", "c"}, {"S", "a", ""}}},
        {"blanks and tabs trimmed", "[S]\n  key \t=\t value  \n", 0, {{"S", "key", "value"}}},
        {"empty key and value", "[S]\n=v\nk=\n", 0, {{"S", "", "v"}, {"S", "k", ""}}},
        {"pair before any section", "a=b\n[S]\nc=d\n", -1, {{"S", "c", ""}}},
        {"a line of one blank", "[S]\nk=v\n \n", -1, {{"S", "k", "v"}}},
        {"comments in the first column", "# top\n;x\n[S]\n#a=1\n;b=2\nk=v\n\n", 0,
         {{"S", "#a", ""}, {"S", ";b", ""}, {"S", "k", "v"}}},
        {"a blank before # makes a pair line", "[S]\n # note\n", -1, {}},
        {"longer key first does not hide File", "[MAP]\nDefaultFile=a.img\nFile=b.img\n", 0,
         {{"MAP", "File", "b.img"}, {"MAP", "DefaultFile", "a.img"}}},
        {"longer key first does not hide HeapSize", "[HEAP]\nTrafficHeapSize=100\nHeapSize=200\n", 0,
         {{"HEAP", "HeapSize", "200"}, {"HEAP", "TrafficHeapSize", "100"}}},
        {"keys are case-sensitive", "[S]\nKey=1\n", 0, {{"S", "key", ""}, {"s", "Key", ""}}},
        {"pairs of a repeated section go to the first", "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\nx=9\n", 0,
         {{"A", "x", "1"}, {"A", "z", "3"}, {"B", "y", "2"}, {"B", "z", ""}}},
        {"last line without line end", "[S]\nk = v", 0, {{"S", "k", "v"}}},
        {"CR LF line ends and blank CR LF lines", "[S]\r\nk = v\r\n\r\nm=n\r\n", 0, {{"S", "k", "v"}, {"S", "m", "n"}}},
        {"name up to the last ], untrimmed", "[ a]b ] tail\nk=v\n", 0, {{" a]b ", "k", "v"}, {"a]b", "k", ""}}},
        {"section line without ]", "[S]\nk=v\n[T\nm=n\n", -1, {{"S", "k", "v"}, {"T", "m", ""}}},
        {"255 characters fit", "[S]\n" + line255 + "\n", 0, {{"S", "k", std::string(253, 'v')}}},
        {"255 characters and CR LF fit", "[S]\n" + line255 + "\r\n", 0, {{"S", "k", std::string(253, 'v')}}},
        {"256 characters fail", "[S]\na=1\n" + line255 + "v\nb=2\n", -1, {{"S", "a", "1"}, {"S", "b", ""}}},
        {"an over-long comment fails too", "[S]\n#" + std::string(300, 'c') + "\n", -1, {}},
        {"over-long last line without line end", "[S]\n" + line255 + "vv", -1, {{"S", "k", ""}}},
        {"a zero byte ends the line", "[S]\nk=v\0junk=x\n"s, 0, {{"S", "k", "v"}}},
        {"empty file", "", 0, {{"S", "k", ""}}},
    };
    for (const Case& c : cases) {
        cvnCIniFile ini = Make(c.text);
        EXPECT_EQ(ini.Load(), c.loaded) << c.what;
        for (const Lookup& l : c.lookups) {
            const char* value = ini.GetValue(l.section, l.key);
            ASSERT_NE(value, nullptr) << c.what;
            EXPECT_EQ(value, l.value) << c.what << ": [" << l.section << "] " << l.key;
        }
    }
}

TEST_F(IniFile, CountsSectionLinesAndThePairsOfTheFirstNamesake)
{
    cvnCIniFile ini = Make("[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n");
    ASSERT_EQ(ini.Load(), 0);
    EXPECT_EQ(ini.GetSectionCount(), 3);
    EXPECT_EQ(ini.GetKeyCount("A"), 2);
    EXPECT_EQ(ini.GetKeyCount("B"), 1);
    EXPECT_EQ(ini.GetKeyCount("C"), 0);
    EXPECT_STREQ(ini.GetValue(nullptr, "x"), "");
    EXPECT_STREQ(ini.GetValue("A", nullptr), "");
}

TEST_F(IniFile, PathsThatDoNotLoad)
{
    EXPECT_EQ(cvnCIniFile(u"\\App\\missing.ini").Load(), -1);
    EXPECT_EQ(cvnCIniFile(u"").Load(), -1);
    EXPECT_EQ(cvnCIniFile(nullptr).Load(), -1);
    const std::u16string tooLong = u"\\App\\" + std::u16string(cvnCIniFile::kMaxPathChars, u'a');
    EXPECT_EQ(cvnCIniFile(tooLong.c_str()).Load(), -1);
}

}  // namespace
