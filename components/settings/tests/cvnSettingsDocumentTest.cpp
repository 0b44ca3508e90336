#include "cvnSettingsDocument.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cvnSettingsTestSupport.h"

using namespace settingstest;

namespace {

constexpr const char* kPath = "\\App\\settings.xml";
constexpr const char* kHost = "App/settings.xml";

class SettingsDocument : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("App"));
    }
    void TearDown() override
    {
        cvnSettingsDocument_SetNameResolver(nullptr);
        DeviceRootTest::TearDown();
    }

    static std::string NameOf(const cvnXmlElement* element)
    {
        const char16_t* name = cvnXmlAttribute_GetValue(cvnXmlElement_FindAttribute(element, u"name"));
        return name != nullptr ? cvnHost::ToUtf8(name) : "";
    }
    // "group/setting" of the element that stores the identifier, "" when none does.
    static std::string StoredAs(const cvnSettingsDocument& document, uint32_t id)
    {
        const cvnXmlElement* setting = cvnSettingsDocument_FindSetting(&document, id);
        return setting != nullptr ? NameOf(setting->parent) + "/" + NameOf(setting) : "";
    }
    // The name the file gives a built-in setting.
    static std::string SettingNameOf(uint32_t id)
    {
        cvnSettingsDocument scratch;
        cvnSettingsDocument_Load(&scratch, "\\App\\scratch.xml", 1);
        cvnSettingsDocument_SetValue(&scratch, id, Int(0));
        scratch.changed = 0;
        return NameOf(cvnSettingsDocument_FindSetting(&scratch, id));
    }
};

void UiNames(int group, int index, const char** groupName, const char** settingName)
{
    static const std::string groups[] = {"UI_GROUP_9", "UI_GROUP_10"};
    static const std::string settings[] = {"UI_SETTING_0", "UI_SETTING_1"};
    if (group >= 9 && group <= 10 && index <= 1) {
        *groupName = groups[group - 9].c_str();
        *settingName = settings[index].c_str();
    } else if (index == 2) {
        *groupName = "UI_GROUP_ANY";  // and no setting name
    }
}

TEST_F(SettingsDocument, IdentifiersNameGroupAndSetting)
{
    const struct {
        uint32_t id;
        bool withResolver;
        std::string stored;  // "" when the identifier names nothing
    } cases[] = {
        {0x1B000003, false, "SM_GROUP_COMMON/SM_SETTING_WORLD_REGION"},
        {0x1B000525, false, "SM_GROUP_ALARMS/SM_SETTING_ALARMS_GPS_FIX_ACQUIRED_ALARM_ENABLED"},
        {0x1B000641, false, "SM_GROUP_ACTIVE_TRACK/SM_SETTING_ACTTRK_COLLECT_MODE"},
        {0x1B000746, false, "SM_GROUP_NMEA_OUTPUT/SM_SETTING_NMEA_PROTOCOL"},
        {0x1B000047, false, ""},  // index 71
        {0x1B000800, false, ""},  // group 8
        {0x1B000901, false, ""},  // no resolver
        {0x1C000003, false, ""},  // another component
        {0x1B010003, false, ""},  // not of the settings form
        {0x1B000901, true, "UI_GROUP_9/UI_SETTING_1"},
        {0x1B000A00, true, "UI_GROUP_10/UI_SETTING_0"},
        {0x1B000800, true, ""},  // group 8 stays unnamed
        {0x1B000902, true, ""},  // the resolver gives no setting name
        {0x1B000003, true, "SM_GROUP_COMMON/SM_SETTING_WORLD_REGION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << (c.withResolver ? " resolver" : ""));
        cvnSettingsDocument_SetNameResolver(c.withResolver ? &UiNames : nullptr);
        cvnSettingsDocument document;
        ASSERT_EQ(cvnSettingsDocument_Load(&document, kPath, 1), 0);
        EXPECT_EQ(cvnSettingsDocument_SetValue(&document, c.id, Int(1)), c.stored.empty() ? -1 : 0);
        EXPECT_EQ(StoredAs(document, c.id), c.stored);
        EXPECT_EQ(cvnSettingsDocument_GetValue(&document, c.id).GetKind(),
                  c.stored.empty() ? cvnCSettingValue::kEmpty : cvnCSettingValue::kInt);
        document.changed = 0;  // nothing of this belongs in the file
    }
}

TEST_F(SettingsDocument, ValuesOfEveryKindReadBackUnchanged)
{
    const Entries entries = {
        {0x1B000000, Text(u"caf\u00E9 & <b> \"q\" 'a' t\tl\nc\r x\U0001F600")},
        {0x1B000101, Int(-5)},
        {0x1B000002, Real(2.5)},
        {0x1B000003, Bytes("abc")},
        {0x1B000004, cvnCSettingValue()},
        {0x1B000005, Text(u"")},
        {0x1B000006, Bytes("")},
    };
    {
        cvnSettingsDocument document;
        ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 1), 0);
        for (const auto& [id, value] : entries) {
            ASSERT_EQ(cvnSettingsDocument_SetValue(&document, id, value), 0);
        }
        ASSERT_EQ(cvnSettingsDocument_SetVersion(&document, 3), 0);
        ASSERT_EQ(cvnSettingsDocument_Write(&document), 0);
        EXPECT_EQ(document.changed, 0);
    }
    const std::string text = DecodeUtf16File(ReadHost(kHost));
    for (const char* fragment : {"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>",
                              "<cvnSettings version=\"3\">", "<Group name=\"SM_GROUP_COMMON\">",
                              "type=\"double\">2.500000</Setting>", "type=\"bin\">YWJj</Setting>",
                              "type=\"unknown\"/>", "caf\u00E9 &amp; &lt;b&gt;"}) {
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
    }
    // Groups in the order they were first stored, each once.
    EXPECT_LT(text.find("SM_GROUP_COMMON"), text.find("SM_GROUP_GUIDANCE"));
    EXPECT_EQ(text.find("SM_GROUP_COMMON"), text.rfind("SM_GROUP_COMMON"));

    cvnSettingsDocument document;
    ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 0), 0);
    for (const auto& [id, value] : entries) {
        EXPECT_EQ(Describe(cvnSettingsDocument_GetValue(&document, id)), Describe(value)) << std::hex << id;
    }

    // Storing again changes the element in place.
    cvnXmlElement* before = cvnSettingsDocument_FindSetting(&document, 0x1B000002);
    ASSERT_EQ(cvnSettingsDocument_SetValue(&document, 0x1B000002, Text(u"now text")), 0);
    EXPECT_EQ(document.changed, 1);
    EXPECT_EQ(cvnSettingsDocument_FindSetting(&document, 0x1B000002), before);
    EXPECT_EQ(before->parent->childCount, 6);
    EXPECT_EQ(Describe(cvnSettingsDocument_GetValue(&document, 0x1B000002)), Describe(Text(u"now text")));
}

TEST_F(SettingsDocument, XmllintAcceptsTheSettingsFile)
{
    if (!HaveXmllint()) {
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    }
    WriteSettings(kPath, {{0x1B000000, Text(u"a&b <c> \"d\" 'e' ]]> tab\t lf\n cr\r \u00E9\U0001F600")},
                          {0x1B000001, Int(7)},
                          {0x1B000102, Real(-0.5)},
                          {0x1B000203, Bytes("\x01\x02")},
                          {0x1B000004, cvnCSettingValue()}});
    const auto [status, output] = Xmllint(Host(kHost));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "");
}

TEST_F(SettingsDocument, TextsTheFileCannotHoldAreRefused)
{
    const struct {
        const char* what;
        const char16_t* text;
        bool stored;
    } cases[] = {
        {"control character", u"a\x01z", false},
        {"U+FFFE", u"a\xFFFEz", false},
        {"U+FFFF", u"a\xFFFFz", false},
        {"lone high surrogate", u"a\xD800z", false},
        {"lone low surrogate", u"a\xDC00z", false},
        {"tab, line feed, carriage return", u"z\tz\r\nz", true},
        {"surrogate pair", u"\U0001F600", true},
    };
    cvnSettingsDocument document;
    ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 1), 0);
    Entries accepted;
    uint32_t id = 0x1B000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cvnCSettingValue value = Text(c.text);
        EXPECT_EQ(cvnSettingsDocument_CanStore(value), c.stored);
        EXPECT_EQ(cvnSettingsDocument_SetValue(&document, ++id, value), c.stored ? 0 : -1);
        EXPECT_EQ(cvnSettingsDocument_FindSetting(&document, id) != nullptr, c.stored);
        if (c.stored) {
            accepted.emplace_back(id, value);
        }
    }
    // What was accepted is written and reads back; nothing refused blocks the file.
    ASSERT_EQ(cvnSettingsDocument_Write(&document), 0);
    for (const auto& [stored, value] : accepted) {
        EXPECT_EQ(Describe(ReadSetting(kPath, stored).value()), Describe(value));
    }
}

TEST_F(SettingsDocument, StoredTextsReadByTheirType)
{
    const struct {
        const char* setting;  // the element as the file has it
        cvnCSettingValue expected;
    } cases[] = {
        {"type=\"int\">12<", Int(12)},
        {"type=\"int\">  7\n <", Int(7)},
        {"type=\"int\">+3<", Int(3)},
        {"type=\"int\">-2147483648<", Int(INT32_MIN)},
        {"type=\"int\">2147483648<", {}},
        {"type=\"int\">12abc<", {}},
        {"type=\"int\"><", {}},
        {"type=\"double\">2.500000<", Real(2.5)},
        {"type=\"double\">-1e3<", Real(-1000.0)},
        {"type=\"double\">2,5<", {}},
        {"type=\"bin\">YWJj<", Bytes("abc")},
        {"type=\"bin\">YWJ<", {}},
        {"type=\"bin\"><", Bytes("")},
        {"type=\"string\">  a b  <", Text(u"a b")},
        {"type=\"string\">   <", Text(u"")},
        {"type=\"string\"><", Text(u"")},
        {"type=\"unknown\">x<", {}},
        {"type=\"float\">1<", {}},
        {">1<", {}},
    };
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cvnSettings><Group name=\"SM_GROUP_COMMON\">";
    uint32_t id = 0x1B000000;
    for (const auto& c : cases) {
        file += "<Setting name=\"" + SettingNameOf(id++) + "\" " + c.setting + "/Setting>";
    }
    file += "</Group></cvnSettings>";
    WriteHost(kHost, file);

    cvnSettingsDocument document;
    ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 0), 0);
    id = 0x1B000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(Describe(cvnSettingsDocument_GetValue(&document, id++)), Describe(c.expected));
    }
}

TEST_F(SettingsDocument, FilesThatDoNotLoad)
{
    const std::string empty =
        "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n\n<cvnSettings>\n</cvnSettings>\n";
    const struct {
        const char* what;
        const char* content;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "settings"},
        {"cut short", "<cvnSettings><Group name=\"SM_GROUP_COMMON\">"},
        {"another root", "<cvnSetting/>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host(kHost));
        if (c.content != nullptr) {
            WriteHost(kHost, c.content);
        }
        cvnSettingsDocument document;
        EXPECT_EQ(cvnSettingsDocument_Open(&document, kPath, 0), -1);
        EXPECT_EQ(document.root, nullptr);
        EXPECT_EQ(cvnSettingsDocument_SetValue(&document, 0x1B000003, Int(1)), -1);
        EXPECT_EQ(cvnSettingsDocument_GetValue(&document, 0x1B000003).GetKind(), cvnCSettingValue::kEmpty);
        EXPECT_EQ(cvnSettingsDocument_Write(&document), 0);
        EXPECT_EQ(ExistsHost(kHost), c.content != nullptr);

        ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 1), 0);
        EXPECT_EQ(document.changed, 0);
        EXPECT_EQ(DecodeUtf16File(ReadHost(kHost)), empty);
    }
    cvnSettingsDocument document;
    EXPECT_EQ(cvnSettingsDocument_Open(&document, nullptr, 1), -1);
    EXPECT_EQ(cvnSettingsDocument_SetVersion(&document, 1), -1);
}

TEST_F(SettingsDocument, AFailedWriteIsRepeatedByTheNextOne)
{
    WriteSettings(kPath, {{0x1B000003, Int(1)}});
    const std::string old = ReadHost(kHost);
    cvnSettingsDocument document;
    ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 0), 0);
    ASSERT_EQ(cvnSettingsDocument_SetValue(&document, 0x1B000003, Int(2)), 0);

    // A folder where the temporary file must go: the write cannot happen.
    std::filesystem::create_directories(Host("App/settings.xml.tmp"));
    EXPECT_EQ(cvnSettingsDocument_Write(&document), -1);
    EXPECT_EQ(document.changed, 1);
    EXPECT_EQ(ReadHost(kHost), old);
    // Opening another file must not drop the change either.
    EXPECT_EQ(cvnSettingsDocument_Open(&document, "\\App\\other.xml", 1), -1);
    EXPECT_EQ(document.path, kPath);

    std::filesystem::remove(Host("App/settings.xml.tmp"));
    EXPECT_EQ(cvnSettingsDocument_Write(&document), 0);
    EXPECT_EQ(ReadSetting(kPath, 0x1B000003)->GetInt(), 2);
}

TEST_F(SettingsDocument, ChangesAreWrittenBeforeTheDocumentGoes)
{
    WriteSettings(kPath, {{0x1B000003, Int(1)}});
    WriteSettings("\\App\\second.xml", {});
    {
        cvnSettingsDocument document;
        ASSERT_EQ(cvnSettingsDocument_Open(&document, kPath, 0), 0);
        ASSERT_EQ(cvnSettingsDocument_SetValue(&document, 0x1B000003, Int(2)), 0);
        ASSERT_EQ(cvnSettingsDocument_Open(&document, "\\App\\second.xml", 0), 0);
        EXPECT_EQ(ReadSetting(kPath, 0x1B000003)->GetInt(), 2);
        ASSERT_EQ(cvnSettingsDocument_SetValue(&document, 0x1B000003, Int(3)), 0);
    }
    EXPECT_EQ(ReadSetting("\\App\\second.xml", 0x1B000003)->GetInt(), 3);
}

// A writer killed at any moment leaves the old file or the new one, whole.
TEST_F(SettingsDocument, AKilledWriterLeavesOneWholeFile)
{
    const std::u16string first(100000, u'a');
    const std::u16string second(100000, u'b');
    WriteSettings(kPath, {{0x1B000000, Text(first.c_str())}});
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            cvnSettingsDocument document;
            if (cvnSettingsDocument_Open(&document, kPath, 0) != 0) {
                ::_exit(1);
            }
            for (int i = 0;; ++i) {
                const cvnCSettingValue value = Text(i % 2 ? first.c_str() : second.c_str());
                if (cvnSettingsDocument_SetValue(&document, 0x1B000000, value) != 0 ||
                    cvnSettingsDocument_Write(&document) != 0) {
                    ::_exit(1);
                }
                const char done = 1;
                if (::write(pipeEnds[1], &done, 1) != 1) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipeEnds[1]);
        char done = 0;
        ASSERT_EQ(::read(pipeEnds[0], &done, 1), 1);
        ::usleep(700 * round);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        ::close(pipeEnds[0]);

        const std::optional<cvnCSettingValue> stored = ReadSetting(kPath, 0x1B000000);
        ASSERT_TRUE(stored.has_value());
        const std::u16string text = stored->GetText() != nullptr ? stored->GetText() : u"";
        EXPECT_TRUE(text == first || text == second) << "length " << text.size();
    }
}

}  // namespace
