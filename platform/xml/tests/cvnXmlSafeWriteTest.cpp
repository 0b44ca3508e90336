#include "cvnXml.h"

#include "cvnXmlTestSupport.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cvnXmlTesting;

namespace {

constexpr const char* kPath = "\\App\\settings.xml";
constexpr const char16_t* kWidePath = u"\\App\\settings.xml";
constexpr const char* kHost = "App/settings.xml";
constexpr const char* kHostTemporary = "App/settings.xml.tmp";

// A settings-like document whose one text is the given one, repeated.
Document MakeDocument(const std::u16string& text, size_t repeat = 1)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement* setting = cvnXmlElement_AddChild(cvnXmlDocument_CreateRoot(document.get(), u"cvnSettings"), u"Setting");
    cvnXmlElement_AddAttribute(setting, u"name", u"SM_SETTING_LANGUAGE");
    std::u16string value;
    for (size_t i = 0; i < repeat; ++i)
        value += text;
    cvnXmlElement_SetText(setting, value.c_str());
    return document;
}

class XmlSafeWrite : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost(kHost, "old settings");
    }

    // The child's exit status, or -1 when it did not exit normally.
    static int Wait(pid_t child)
    {
        int status = 0;
        if (::waitpid(child, &status, 0) != child)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(XmlSafeWrite, SaveReplacesTheFileAndReadsBack)
{
    WriteHost(kHostTemporary, "left by a crash");
    Document document = MakeDocument(u"caf\u00E9 & <more>");
    ASSERT_EQ(cvnXmlDocument_Save(document.get(), kPath), 1);

    const std::string bytes = ReadHost(kHost);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE<\0?\0", 6));
    EXPECT_EQ(bytes.substr(2), WriteBytes(document.get()));
    EXPECT_FALSE(ExistsHost(kHostTemporary));

    for (int wide = 0; wide < 2; ++wide) {
        cvnXmlParser* parser = cvnXmlParser_New();
        EXPECT_EQ(wide ? cvnXmlParser_ParseFile(parser, kWidePath) : cvnXmlParser_ParseFile(parser, kPath), 1);
        Document read(cvnXmlParser_GetDocument(parser));
        cvnXmlParser_Free(parser);
        EXPECT_EQ(Picture(read.get() ? read->root : nullptr), Picture(document->root));
    }
}

TEST_F(XmlSafeWrite, AFailedSaveLeavesTheOldFile)
{
    WriteHost("App/folder/inside", "");
    const struct {
        const char* what;
        const char16_t* path;
        std::u16string text;
    } cases[] = {
        {"missing folder", u"\\Missing\\settings.xml", u"new"},
        {"a folder in the way", u"\\App\\folder", u"new"},
        {"a character XML cannot carry", kWidePath, u"new\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document document = MakeDocument(c.text);
        EXPECT_EQ(cvnXmlDocument_Save(document.get(), c.path), 0);
        EXPECT_EQ(ReadHost(kHost), "old settings");
        EXPECT_TRUE(ExistsHost("App/folder/inside"));
        EXPECT_FALSE(ExistsHost("Missing"));
        EXPECT_FALSE(ExistsHost("App/folder.tmp"));
        EXPECT_FALSE(ExistsHost(kHostTemporary));
    }
}

// The storage fills up in the middle of the write (a file-size limit in a child process).
TEST_F(XmlSafeWrite, AWriteThatFailsMidwayLeavesTheOldFile)
{
    Document document = MakeDocument(u"0123456789", 100000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(cvnXmlDocument_Save(document.get(), kPath) == 0 ? 0 : 1);
    }
    EXPECT_EQ(Wait(child), 0);
    EXPECT_EQ(ReadHost(kHost), "old settings");
    EXPECT_FALSE(ExistsHost(kHostTemporary));
}

// A writer killed at any moment leaves one whole file, the old or the new one.
TEST_F(XmlSafeWrite, AKilledWriterLeavesOneWholeFile)
{
    Document first = MakeDocument(u"first ", 100000);
    Document second = MakeDocument(u"second ", 100000);
    ASSERT_EQ(cvnXmlDocument_Save(first.get(), "\\App\\first.xml"), 1);
    ASSERT_EQ(cvnXmlDocument_Save(second.get(), "\\App\\second.xml"), 1);
    ASSERT_EQ(cvnXmlDocument_Save(first.get(), kPath), 1);
    const std::string whole[] = {ReadHost("App/first.xml"), ReadHost("App/second.xml")};

    // The kill lands at a different point of a save in each round.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            for (int i = 0;; ++i) {
                if (cvnXmlDocument_Save(i % 2 ? first.get() : second.get(), kPath) != 1)
                    ::_exit(1);
                const char done = 1;
                if (::write(pipeEnds[1], &done, 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        char done = 0;
        ASSERT_EQ(::read(pipeEnds[0], &done, 1), 1);
        ::usleep(500 * round);
        ::kill(child, SIGKILL);
        EXPECT_EQ(Wait(child), -1);
        ::close(pipeEnds[0]);
        const std::string bytes = ReadHost(kHost);
        EXPECT_TRUE(bytes == whole[0] || bytes == whole[1]) << "size " << bytes.size();
    }
    // The next save after a crash still works and tidies up.
    ASSERT_EQ(cvnXmlDocument_Save(second.get(), kPath), 1);
    EXPECT_EQ(ReadHost(kHost), whole[1]);
    EXPECT_FALSE(ExistsHost(kHostTemporary));
}

TEST_F(XmlSafeWrite, ParseFileFailsOnAMissingFile)
{
    cvnXmlParser* parser = cvnXmlParser_New();
    EXPECT_EQ(cvnXmlParser_ParseFile(parser, "\\App\\missing.xml"), 0);
    EXPECT_EQ(cvnXmlParser_ParseFile(parser, static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(cvnXmlParser_GetDocument(parser), nullptr);
    cvnXmlParser_Free(parser);
}

// What the writer produces is XML that an independent reader accepts, escapes and all.
TEST_F(XmlSafeWrite, XmllintAcceptsTheWrittenFile)
{
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    for (const char16_t* encoding : {static_cast<const char16_t*>(nullptr), u"UTF-8"}) {
        SCOPED_TRACE(Utf8(encoding));
        Document document = MakeDocument(u"a&b <c> \"d\" 'e' ]]> tab\t lf\n cr\r \u00E9\U0001F600");
        cvnXmlDocument_SetEncoding(document.get(), encoding);
        cvnXmlElement_AddAttribute(document->root, u"version", u"\"1\" & <2>\t\r\n");
        cvnXmlElement_AddChild(document->root, u"Empty");
        ASSERT_EQ(cvnXmlDocument_Save(document.get(), kPath), 1);
        const std::string command = "xmllint --noout '" + Host(kHost) + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            output += static_cast<char>(c);
        EXPECT_EQ(::pclose(pipe), 0) << output;
        EXPECT_EQ(output, "");
    }
}

}  // namespace
