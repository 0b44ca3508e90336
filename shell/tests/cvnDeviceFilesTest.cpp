// The application manager's files: the device-information file read against xmllint's verdict,
// the unit file's form and its safe save, the start-up file, the model table, the configuration
// file's overrides and the refresh of the unit information from the device.
#include "cvnCAppManager.h"
#include "cvnCShellIniFile.h"
#include "cvnKestraHW.h"

#include "cvnHostDevice.h"
#include "cvnHostFileHook.h"
#include "cvnHostProgram.h"
#include "testing/cvnCTestShellClock.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnTRefPtr.h"

#include <gtest/gtest.h>

#include <QString>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString kInfo = QStringLiteral("\\HDD\\App\\Info.xml");
const QString kUnit = QStringLiteral("\\HDD\\App\\Unit.xml");
const QString kStartUp = QStringLiteral("\\HDD\\App\\cvnShell\\StartUp.xml");

std::string Text(QString text)
{
    return text.toStdString();
}

std::string Repeat(const char* text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Restores an environment setting when the test ends.
class EnvSetting {
public:
    explicit EnvSetting(const char* name) : m_name(name)
    {
        if (const char* value = std::getenv(name))
            m_saved = value;
    }
    ~EnvSetting()
    {
        if (m_saved)
            ::setenv(m_name, m_saved->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    void Set(const char* value) const
    {
        if (value)
            ::setenv(m_name, value, 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

class DeviceFilesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        m_sdFolder.Set(nullptr);
        cvnHost::SetSdCardFolder(u"");
        m_serial.Set("0152TEST");
    }
    void TearDown() override
    {
        cvnHost::SetFileHook(nullptr);
        cvnHost::SetSdCardFolder(u"");
        m_manager.Reset();
        DeviceRootTest::TearDown();
    }

    bool Load(const std::string& document)
    {
        WriteHost("HDD/App/Info.xml", document);
        return m_manager->LoadDeviceInfo(kInfo);
    }
    static bool Xmllint(const std::string& hostPath)
    {
        const std::string command = "xmllint --noout '" + hostPath + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    EnvSetting m_serial{cvnHost::kDeviceSerialVariable};
    EnvSetting m_sdFolder{cvnHost::kSdCardFolderVariable};
    cvnCTestShellClock m_clock;
    cvnTRefPtr<cvnCAppManager> m_manager{new cvnCAppManager(nullptr, m_clock)};
};

const char kFullDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<CorvanaGPS>
    <ModelName>Ventrix® A1 &lt;&amp;&gt;</ModelName>
    <ModelNumber>0151</ModelNumber>
    <ID>151</ID>
    <SerialNumber>ignored, the device's serial wins</SerialNumber>
    <HardwareVersion>3</HardwareVersion>
    <USVersion>4</USVersion>
    <CoreVersion>CE 5.0</CoreVersion>
    <UpdateDate>2026-12-01</UpdateDate>
    <Hardware>
        <CodeFlashSize>64</CodeFlashSize>
        <NandFlashSize>1</NandFlashSize>
        <ProgramRAMSize>2</ProgramRAMSize>
        <HDDSize>4000</HDDSize>
        <SDSerialNumber>ignored</SDSerialNumber>
        <SDCardSize>5</SDCardSize>
        <CFcardSize>6</CFcardSize>
        <PowerStatus>DC</PowerStatus>
    </Hardware>
    <FirmwarePackage>
        <Version>
            <Major>1</Major>
            <Minor>5</Minor>
            <Internal>7</Internal>
            <Build>1234</Build>
        </Version>
        <Date>2026-12-19</Date>
    </FirmwarePackage>
    <Application ID="20">
        <FileName>Kestra2WinCE.exe</FileName>
        <Path>\HDD\APP</Path>
        <Bitmap>\HDD\APP\nav.mif</Bitmap>
        <Version><Major>2</Major><Minor>1</Minor><Internal>0</Internal><Build>77</Build></Version>
    </Application>
</CorvanaGPS>
)";

TEST_F(DeviceFilesTest, DeviceDocumentsAreReadExactlyWhereXmllintAcceptsThem)
{
    using Check = std::function<void(cvnCAppManager&)>;
    const auto noApplications = [](cvnCAppManager& manager) { EXPECT_EQ(manager.ApplicationCount(), 0); };
    const struct {
        const char* name;
        std::string document;
        bool wellFormed;
        Check check;
    } cases[] = {
        {"every field", kFullDocument, true,
         [](cvnCAppManager& manager) {
             const cvnUnitInfo_t unit = manager.UnitInfo();
             EXPECT_EQ(cvnUnitText(unit.ModelName), "Ventrix\u00AE A1 <&>");
             EXPECT_EQ(cvnUnitText(unit.ModelNumber), "0151");
             EXPECT_EQ(unit.ID, 151);
             EXPECT_EQ(cvnUnitText(unit.SerialNumber), "0152TEST");
             EXPECT_EQ(unit.HardwareVersion, 3u);
             EXPECT_EQ(unit.USVersion, 4u);
             EXPECT_EQ(cvnUnitText(unit.CoreVersion), "CE 5.0");
             EXPECT_EQ(cvnUnitText(unit.UpdateDate), "2026-12-01");
             EXPECT_EQ(unit.CodeFlashSize, 64u);
             EXPECT_EQ(unit.NandFlashSize, 1u);
             EXPECT_EQ(unit.ProgramRAMSize, 2u);
             EXPECT_EQ(unit.HDDSize, 4000u);
             EXPECT_EQ(cvnUnitText(unit.SDSerialNumber), "");  // no card in the device
             EXPECT_EQ(unit.SDCardSize, 0u);
             EXPECT_EQ(unit.CFcardSize, 6u);
             EXPECT_EQ(cvnUnitText(unit.PowerStatus), "DC");
             EXPECT_EQ(unit.Major, 1);
             EXPECT_EQ(unit.Minor, 5);
             EXPECT_EQ(unit.Internal, 7);
             EXPECT_EQ(unit.Build, 1234);
             EXPECT_EQ(cvnUnitText(unit.Date), "2026-12-19");
             ASSERT_EQ(manager.ApplicationCount(), 1);
             const auto app = manager.FindApplication(20);
             ASSERT_NE(app, nullptr);
             EXPECT_EQ(Text(app->GetFileName()), "Kestra2WinCE.exe");
             EXPECT_EQ(Text(app->GetPath()), "\\HDD\\APP");
             EXPECT_EQ(Text(app->GetBitmap()), "\\HDD\\APP\\nav.mif");
             EXPECT_EQ(app->GetVersion(), (cvnFileVersion_t{2, 1, 0, 77}));
             EXPECT_FALSE(app->IsAutoStart());
         }},
        {"another root name", "<Unit><ModelName>Other</ModelName><HDDSize>9</HDDSize></Unit>", true,
         [](cvnCAppManager& manager) {
             EXPECT_EQ(cvnUnitText(manager.UnitInfo().ModelName), "Other");
             EXPECT_EQ(manager.UnitInfo().HDDSize, 0u);  // not inside Hardware: unknown there
         }},
        {"unknown nesting",
         "<CorvanaGPS><Extra><Deeper><ModelName>Deep</ModelName><Hardware><HDDSize>9</HDDSize></Hardware>"
         "<Application ID='4'><FileName>d.exe</FileName></Application></Deeper></Extra></CorvanaGPS>",
         true,
         [](cvnCAppManager& manager) {
             EXPECT_EQ(cvnUnitText(manager.UnitInfo().ModelName), "Deep");
             EXPECT_EQ(manager.UnitInfo().HDDSize, 9u);
             ASSERT_NE(manager.FindApplication(4), nullptr);
             EXPECT_EQ(Text(manager.FindApplication(4)->GetFileName()), "d.exe");
         }},
        {"repeated ID: the later wins",
         "<R><Application ID='5'><FileName>a.exe</FileName></Application>"
         "<Application ID='5'><FileName>b.exe</FileName></Application></R>",
         true,
         [](cvnCAppManager& manager) {
             ASSERT_EQ(manager.ApplicationCount(), 1);
             EXPECT_EQ(Text(manager.FindApplication(5)->GetFileName()), "b.exe");
         }},
        {"no ID: ignored",
         "<R><Application ID='1'><FileName>one.exe</FileName></Application>"
         "<Application Kind='x'><FileName>x.exe</FileName><Version><Major>9</Major></Version></Application></R>",
         true,
         [](cvnCAppManager& manager) {
             ASSERT_EQ(manager.ApplicationCount(), 1);
             EXPECT_EQ(Text(manager.FindApplication(1)->GetFileName()), "one.exe");
             EXPECT_EQ(manager.FindApplication(1)->GetVersion(), cvnFileVersion_t{});
         }},
        {"ID that is no number", "<R><Application ID='x'><FileName>z.exe</FileName></Application></R>", true,
         [](cvnCAppManager& manager) { ASSERT_NE(manager.FindApplication(0), nullptr); }},
        {"paths get a leading backslash",
         "<R><Application ID='1'><Path>App</Path></Application><Application ID='2'><Path>/HDD/x</Path>"
         "</Application><Application ID='3'><Path>\\SDMMC</Path></Application></R>",
         true,
         [](cvnCAppManager& manager) {
             EXPECT_EQ(Text(manager.FindApplication(1)->GetPath()), "\\App");
             EXPECT_EQ(Text(manager.FindApplication(2)->GetPath()), "/HDD/x");
             EXPECT_EQ(Text(manager.FindApplication(3)->GetPath()), "\\SDMMC");
         }},
        {"empty elements keep the fields",
         "<R>\n  <Hardware>\n    <HDDSize></HDDSize>\n    <CFcardSize/>\n    <CodeFlashSize>\n    </CodeFlashSize>\n"
         "  </Hardware>\n  <CoreVersion></CoreVersion>\n</R>",
         true,
         [](cvnCAppManager& manager) {
             const cvnUnitInfo_t unit = manager.UnitInfo();
             EXPECT_EQ(unit.HDDSize, 0u);
             EXPECT_EQ(unit.CFcardSize, 0u);
             EXPECT_EQ(unit.CodeFlashSize, 0u);  // blanks are no number
             EXPECT_EQ(cvnUnitText(unit.CoreVersion), "");
         }},
        {"long texts cut at a character", "<R><CoreVersion>" + Repeat("\u00E4", 70) + "</CoreVersion></R>", true,
         [](cvnCAppManager& manager) {
             EXPECT_EQ(cvnUnitText(manager.UnitInfo().CoreVersion), Repeat("\u00E4", 63));  // 126 of 127 bytes
         }},
        {"mismatched tag", "<CorvanaGPS><ModelName>A</ModelNumber></CorvanaGPS>", false, noApplications},
        {"undeclared entity", "<CorvanaGPS><ModelName>&bad;</ModelName></CorvanaGPS>", false, noApplications},
        {"truncated", std::string(kFullDocument).substr(0, 700), false, noApplications},
        {"two roots", "<CorvanaGPS/><CorvanaGPS/>", false, noApplications},
        {"empty file", "", false, noApplications},
        {"bad character reference", "<R><ModelName>&#1;</ModelName></R>", false, noApplications},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each document after a good one: a broken one must leave nothing of the good one.
        ASSERT_TRUE(Load(kFullDocument));
        const bool loaded = Load(c.document);
        EXPECT_EQ(Xmllint(Host("HDD/App/Info.xml")), c.wellFormed);
        EXPECT_EQ(loaded, c.wellFormed);
        if (!loaded) {
            const cvnUnitInfo_t zero{};
            const cvnUnitInfo_t unit = m_manager->UnitInfo();
            EXPECT_EQ(std::memcmp(&unit, &zero, sizeof unit), 0);
        }
        c.check(*m_manager);
    }
    WriteHost("HDD/App/Info.xml", kFullDocument);
    std::filesystem::remove(Host("HDD/App/Info.xml"));
    EXPECT_FALSE(m_manager->LoadDeviceInfo(kInfo));
}

TEST_F(DeviceFilesTest, UnitFileIsOneElementALineAndReadsBack)
{
    ASSERT_TRUE(Load(kFullDocument));
    m_manager->SetPowerStatus(QStringLiteral("AC"));
    ASSERT_TRUE(m_manager->WriteDeviceXml(kUnit));
    EXPECT_EQ(ReadHost("HDD/App/Unit.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<CorvanaGPS>
    <ModelName>Ventrix® A1 &lt;&amp;&gt;</ModelName>
    <ModelNumber>0151</ModelNumber>
    <ID>0151</ID>
    <SerialNumber>0152TEST</SerialNumber>
    <HardwareVersion>3</HardwareVersion>
    <USVersion>4</USVersion>
    <CoreVersion>CE 5.0</CoreVersion>
    <UpdateDate>2026-12-01</UpdateDate>
    <Hardware>
        <CodeFlashSize>64</CodeFlashSize>
        <NandFlashSize>1</NandFlashSize>
        <ProgramRAMSize>2</ProgramRAMSize>
        <HDDSize>4000</HDDSize>
        <SDSerialNumber></SDSerialNumber>
        <SDCardSize>0</SDCardSize>
        <CFcardSize>6</CFcardSize>
        <PowerStatus>AC</PowerStatus>
    </Hardware>
    <FirmwarePackage>
        <Version>
            <Major>1</Major>
            <Minor>5</Minor>
            <Internal>7</Internal>
            <Build>1234</Build>
        </Version>
        <Date>2026-12-19</Date>
    </FirmwarePackage>
</CorvanaGPS>
)");
    EXPECT_TRUE(Xmllint(Host("HDD/App/Unit.xml")));

    // The unit file reads back into the same unit information.
    const cvnUnitInfo_t written = m_manager->UnitInfo();
    ASSERT_TRUE(m_manager->LoadDeviceInfo(kUnit));
    const cvnUnitInfo_t read = m_manager->UnitInfo();
    EXPECT_EQ(std::memcmp(&written, &read, sizeof read), 0);

    // The ID as at least four digits.
    const struct {
        const char* id;
        const char* written;
    } ids[] = {{"151", "<ID>0151</ID>"}, {"7", "<ID>0007</ID>"}, {"12345", "<ID>12345</ID>"}, {"-7", "<ID>-007</ID>"}};
    for (const auto& c : ids) {
        ASSERT_TRUE(Load(std::string("<CorvanaGPS><ID>") + c.id + "</ID></CorvanaGPS>"));
        ASSERT_TRUE(m_manager->WriteDeviceXml(kUnit));
        EXPECT_NE(ReadHost("HDD/App/Unit.xml").find(c.written), std::string::npos) << c.id;
    }

    // Texts the device gives that XML cannot hold are left out, so the file stays readable.
    m_manager->SetPowerStatus(QString::fromUtf8("A\x01" "C"));
    ASSERT_TRUE(m_manager->WriteDeviceXml(kUnit));
    EXPECT_NE(ReadHost("HDD/App/Unit.xml").find("<PowerStatus>AC</PowerStatus>"), std::string::npos);
    EXPECT_TRUE(Xmllint(Host("HDD/App/Unit.xml")));
}

TEST_F(DeviceFilesTest, FailedSaveKeepsTheFileItsBackupAndTheChangedMark)
{
    ASSERT_TRUE(Load(kFullDocument));
    ASSERT_TRUE(m_manager->SaveDeviceXml(kUnit));
    const std::string saved = ReadHost("HDD/App/Unit.xml");
    EXPECT_EQ(ReadHost("HDD/App/Unit.bkf"), saved);
    EXPECT_FALSE(ExistsHost("HDD/App/Unit.tmp"));
    EXPECT_FALSE(m_manager->NeedsUnitInfoUpdate());

    ASSERT_TRUE(m_manager->SetSDCardSize(64));
    EXPECT_TRUE(m_manager->NeedsUnitInfoUpdate());
    const auto onTemporary = [](cvnHost::FileOperation::Kind kind) {
        return [kind](const cvnHost::FileOperation& operation) -> std::optional<cvnHost::FileFault> {
            if (operation.kind == kind && operation.hostPath.ends_with("Unit.tmp"))
                return cvnHost::FileFault{10, 112};
            return std::nullopt;
        };
    };
    const struct {
        const char* name;
        cvnHost::FileHook hook;
        bool unitIsFolder;
    } failures[] = {
        {"disk full while writing", onTemporary(cvnHost::FileOperation::Kind::Write), false},
        {"sync fails", onTemporary(cvnHost::FileOperation::Kind::Sync), false},
        {"the file cannot be replaced", nullptr, true},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        if (failure.unitIsFolder) {
            std::filesystem::rename(Host("HDD/App/Unit.xml"), Host("HDD/App/Unit.keep"));
            std::filesystem::create_directory(Host("HDD/App/Unit.xml"));
        }
        cvnHost::SetFileHook(failure.hook);
        EXPECT_FALSE(m_manager->SaveDeviceXml(kUnit));
        cvnHost::SetFileHook(nullptr);
        if (failure.unitIsFolder) {
            std::filesystem::remove(Host("HDD/App/Unit.xml"));
            std::filesystem::rename(Host("HDD/App/Unit.keep"), Host("HDD/App/Unit.xml"));
        }
        EXPECT_EQ(ReadHost("HDD/App/Unit.xml"), saved);
        EXPECT_EQ(ReadHost("HDD/App/Unit.bkf"), saved);
        EXPECT_FALSE(ExistsHost("HDD/App/Unit.tmp"));
        EXPECT_TRUE(m_manager->NeedsUnitInfoUpdate());
    }

    ASSERT_TRUE(m_manager->SaveDeviceXml(QStringLiteral("\\HDD\\App\\Unit.XML")));
    const std::string updated = ReadHost("HDD/App/Unit.xml");
    EXPECT_NE(updated.find("<SDCardSize>64</SDCardSize>"), std::string::npos);
    EXPECT_EQ(ReadHost("HDD/App/Unit.bkf"), updated);
    EXPECT_FALSE(m_manager->NeedsUnitInfoUpdate());
    // Without ".xml" the temporary file would be the file itself.
    EXPECT_FALSE(m_manager->SaveDeviceXml(QStringLiteral("\\HDD\\App\\Unit")));
    EXPECT_FALSE(m_manager->SaveDeviceXml(QString()));
}

TEST_F(DeviceFilesTest, LoadingLeavesTheDeviceFilesModeAlone)
{
    WriteHost("HDD/App/Info.xml", kFullDocument);
    for (mode_t mode : {0640, 0444}) {
        ASSERT_EQ(::chmod(Host("HDD/App/Info.xml").c_str(), mode), 0);
        ASSERT_TRUE(m_manager->LoadDeviceInfo(kInfo));
        struct stat st {};
        ASSERT_EQ(::stat(Host("HDD/App/Info.xml").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

TEST_F(DeviceFilesTest, StartUpFileMarksApplicationsAndCollectsTheirArguments)
{
    const std::string info = "<R><Application ID='0'/><Application ID='3'/><Application ID='5'/>"
                             "<Application ID='12'/></R>";
    using Expected = std::map<int, std::vector<std::string>>;  // marked applications and their arguments
    const struct {
        const char* name;
        std::string document;
        bool result;
        Expected marked;
    } cases[] = {
        {"decimal ID with zeros",
         "<S><Application ID='0012'><CommandLine><arg>-a</arg></CommandLine></Application></S>", true,
         {{12, {"-a"}}}},
        {"ID that is no number", "<S><Application ID='x'/></S>", true, {{0, {}}}},
        {"repeated ID merges in file order",
         "<S><Application ID='3'><CommandLine><arg>a</arg></CommandLine></Application>"
         "<Application ID='3'><CommandLine><arg>b</arg><arg> c d </arg></CommandLine>"
         "<CommandLine><arg>e</arg></CommandLine></Application></S>",
         true, {{3, {"a", "b", " c d ", "e"}}}},
        {"any root, any nesting",
         "<Anything><Group><Application ID='5'><CommandLine><arg>x</arg></CommandLine></Application></Group>"
         "</Anything>",
         true, {{5, {"x"}}}},
        {"empty args add nothing",
         "<S>\n  <Application ID='3'>\n    <CommandLine>\n      <arg></arg>\n      <arg/>\n      <arg>y</arg>\n"
         "    </CommandLine>\n  </Application>\n</S>",
         true, {{3, {"y"}}}},
        {"without ID or unknown ID nothing",
         "<S><Application><CommandLine><arg>z</arg></CommandLine></Application><Application ID='99'>"
         "<CommandLine><arg>z</arg></CommandLine></Application></S>",
         true, {}},
        {"args only inside a command line",
         "<S><Application ID='5'><arg>no</arg><Other><CommandLine><arg>no</arg></CommandLine></Other>"
         "</Application></S>",
         true, {{5, {}}}},
        {"marks before an error stay",
         "<S><Application ID='12'><CommandLine><arg>p</arg></CommandLine></Application><Application ID='3'></S>",
         false, {{12, {"p"}}, {3, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(info));
        WriteHost("HDD/App/cvnShell/StartUp.xml", c.document);
        EXPECT_EQ(m_manager->LoadStartUp(kStartUp), c.result);
        for (int id : {0, 3, 5, 12}) {
            const auto app = m_manager->FindApplication(id);
            const auto expected = c.marked.find(id);
            EXPECT_EQ(app->IsAutoStart(), expected != c.marked.end()) << id;
            std::vector<std::string> arguments;
            for (const QString& argument : app->GetArguments())
                arguments.push_back(Text(argument));
            EXPECT_EQ(arguments, expected != c.marked.end() ? expected->second : std::vector<std::string>{}) << id;
        }
    }
    std::filesystem::remove(Host("HDD/App/cvnShell/StartUp.xml"));
    EXPECT_FALSE(m_manager->LoadStartUp(kStartUp));
}

TEST_F(DeviceFilesTest, ModelComesFromTheConfigurationElseTheTable)
{
    const char* none = nullptr;
    const struct {
        const char* name;
        const char* serial;
        const char* ini;  // null: no configuration file
        bool loads;
        const char* modelName;  // null: no name
        const char* modelNumber;
    } cases[] = {
        {"0148", "01480001", none, false, "Ventrix\u00AE A2", "0148"},
        {"0151", "0151ABCD", none, false, "Ventrix\u00AE A1", "0151"},
        {"0155", "0155", none, false, "Ventrix\u00AE A3 C", "0155"},
        {"three characters", "015", none, false, none, none},
        {"no row for 0152", "01520001", none, false, none, none},
        {"section without ModelName", "0151ABCD", "[0151]\nModelNumber=X1\n", true, "", "X1"},
        {"empty section falls back", "0151ABCD", "[0151]\n[DEFAULT]\nModelName=Def\nModelNumber=D\n", true, "Def",
         "D"},
        {"other model falls back", "0148ABCD", "[0151]\nModelName=One\n[DEFAULT]\nModelName=Def\n", true, "Def", ""},
        {"CRLF lines", "0151ABCD", "; shell\r\n[0151]\r\nModelName=Crlf\r\n\r\nModelNumber = C \r\n", true, "Crlf",
         "C"},
        {"exact keys", "0151ABCD", "[0151]\nModelNameX=No\nModelName=Yes\n", true, "Yes", ""},
        {"a bad line voids the file", "0151ABCD", "[0151]\nModelName=Bad\njunk\n", false, "Ventrix\u00AE A1", "0151"},
        {"a key before a section voids the file", "0148ABCD", "ModelName=Bad\n[0148]\n", false, "Ventrix\u00AE A2",
         "0148"},
        {"three characters with a file", "015", "[DEFAULT]\nModelName=Def\n", true, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_serial.Set(c.serial);
        std::filesystem::remove(Host("HDD/APP/cvnShell/cvnShell.ini"));
        if (c.ini)
            WriteHost("HDD/APP/cvnShell/cvnShell.ini", c.ini);
        cvnCShellIniFile ini;
        EXPECT_EQ(ini.Load(), c.loads);
        m_manager->SetIniFile(&ini);
        QString name = QStringLiteral("unchanged");
        QString number = QStringLiteral("unchanged");
        EXPECT_EQ(m_manager->LookupModelName(QString::fromLatin1(c.serial), name), c.modelName != nullptr);
        EXPECT_EQ(m_manager->LookupModelNumber(QString::fromLatin1(c.serial), number), c.modelNumber != nullptr);
        EXPECT_EQ(Text(name), c.modelName ? c.modelName : "unchanged");
        EXPECT_EQ(Text(number), c.modelNumber ? c.modelNumber : "unchanged");
        m_manager->SetIniFile(nullptr);
    }
}

TEST_F(DeviceFilesTest, IniNumbersAreReadAsAtoiReadsThem)
{
    m_serial.Set("0151ABCD");
    WriteHost("HDD/APP/cvnShell/cvnShell.ini",
              "[0151]\nFirmwareMajorX=9\nFirmwareMajor=12abc\nFirmwareMinor=x\nFirmwareInternal=\n"
              "FirmwareBuild=-3\nFirmwareDate=2026-12-31\n");
    cvnCShellIniFile ini;
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetSectionName(), "0151");
    const struct {
        int index;
        std::optional<int32_t> number;
    } cases[] = {
        {cvnCShellIniFile::kFirmwareMajor, 12},   // its own key, not the one that merely contains it
        {cvnCShellIniFile::kFirmwareMinor, 0},    // no number: atoi's 0
        {cvnCShellIniFile::kFirmwareInternal, std::nullopt},  // empty
        {cvnCShellIniFile::kFirmwareBuild, -3},
        {cvnCShellIniFile::kModelName, std::nullopt},  // absent
        {7, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        int32_t number = 77;
        EXPECT_EQ(ini.GetNumber(c.index, number), c.number.has_value()) << c.index;
        EXPECT_EQ(number, c.number.value_or(77)) << c.index;
    }
    std::string date;
    EXPECT_TRUE(ini.GetText(cvnCShellIniFile::kFirmwareDate, date));
    EXPECT_EQ(date, "2026-12-31");
    EXPECT_FALSE(ini.GetText(7, date));

    m_serial.Set(nullptr);
    EXPECT_EQ(ini.GetSectionName(), "DEFAULT");
    cvnCShellIniFile missing(u"/HDD/APP/cvnShell/none.ini");
    EXPECT_FALSE(missing.Load());
    EXPECT_FALSE(missing.GetText(cvnCShellIniFile::kFirmwareDate, date));
}

TEST_F(DeviceFilesTest, RefreshTakesSerialModelFirmwareAndCard)
{
    m_serial.Set("0151000123");
    WriteHost("HDD/APP/cvnShell/cvnShell.ini",
              "[0151]\nModelName=Ventrix Custom\nFirmwareMajor=1\nFirmwareMinor=5\nFirmwareDate=2026-12-31\n");
    cvnCShellIniFile ini;
    ASSERT_TRUE(ini.Load());
    m_manager->SetIniFile(&ini);
    std::vector<std::string> names;
    std::vector<std::string> versions;
    m_manager->SetAnnouncements([&](const QString& name) { names.push_back(Text(name)); },
                                [&](const QString& version) { versions.push_back(Text(version)); });
    std::filesystem::create_directories(Host("SDMMC"));
    cvnHost::SetSdCardFolder(u"\\SDMMC");

    ASSERT_TRUE(Load("<CorvanaGPS><ModelNumber>old</ModelNumber><FirmwarePackage><Version><Major>3</Major>"
                     "<Minor>4</Minor><Internal>6</Internal></Version><Date>old</Date></FirmwarePackage>"
                     "</CorvanaGPS>"));
    cvnUnitInfo_t unit = m_manager->UnitInfo();
    EXPECT_EQ(cvnUnitText(unit.SerialNumber), "0151000123");
    EXPECT_EQ(cvnUnitText(unit.ModelName), "Ventrix Custom");
    EXPECT_EQ(cvnUnitText(unit.ModelNumber), "");  // the section has none: empty, not the table's
    EXPECT_EQ(unit.Major, 1);
    EXPECT_EQ(unit.Minor, 5);
    EXPECT_EQ(unit.Internal, 6);  // not in the file: as the device file gave it
    EXPECT_EQ(cvnUnitText(unit.Date), "2026-12-31");
    uint32_t total = 0;
    uint32_t free = 0;
    ASSERT_TRUE(cvnHW_GetDiskSpace("\\SDMMC", &total, &free));
    EXPECT_EQ(unit.SDCardSize, total);
    char cardSerial[CVN_HW_SD_SERIAL_BYTES] = {};
    ASSERT_TRUE(cvnHW_GetSdSerialNumber(cardSerial));
    EXPECT_EQ(cvnUnitText(unit.SDSerialNumber), cardSerial);
    EXPECT_EQ(names, std::vector<std::string>{"Ventrix Custom"});
    EXPECT_EQ(versions, std::vector<std::string>{"ver 01.05"});
    EXPECT_TRUE(m_manager->NeedsUnitInfoUpdate());
    ASSERT_TRUE(m_manager->SaveDeviceXml(kUnit));

    // The card taken out and no serial any more: both cleared, the model kept.
    std::filesystem::remove(Host("SDMMC"));
    m_serial.Set(nullptr);
    EXPECT_TRUE(m_manager->RefreshUnitInfo());
    unit = m_manager->UnitInfo();
    EXPECT_EQ(unit.SDCardSize, 0u);
    EXPECT_EQ(cvnUnitText(unit.SDSerialNumber), "");
    EXPECT_EQ(cvnUnitText(unit.SerialNumber), "");
    EXPECT_EQ(cvnUnitText(unit.ModelName), "Ventrix Custom");
    EXPECT_TRUE(m_manager->NeedsUnitInfoUpdate());
    ASSERT_TRUE(m_manager->SaveDeviceXml(kUnit));

    // The setters: sizes mark a change only when they differ; the SD serial always.
    EXPECT_TRUE(m_manager->SetNandFlashSize(0));
    EXPECT_TRUE(m_manager->SetProgramRAMSize(0));
    EXPECT_TRUE(m_manager->SetPowerStatus(QStringLiteral("Unknown")));
    EXPECT_FALSE(m_manager->NeedsUnitInfoUpdate());
    EXPECT_TRUE(m_manager->SetSDSerialNumber("0123456789ABCDEF0123456789ABCDEF0123"));
    EXPECT_EQ(cvnUnitText(m_manager->UnitInfo().SDSerialNumber), "0123456789ABCDEF0123456789ABCDE");
    EXPECT_TRUE(m_manager->NeedsUnitInfoUpdate());
    ASSERT_TRUE(m_manager->SaveDeviceXml(kUnit));
    EXPECT_TRUE(m_manager->SetSDSerialNumber(nullptr));
    EXPECT_EQ(cvnUnitText(m_manager->UnitInfo().SDSerialNumber), "");
    EXPECT_TRUE(m_manager->NeedsUnitInfoUpdate());
    EXPECT_EQ(cvnUnitText(m_manager->UnitInfo().PowerStatus), "Unknown");
}

TEST(UnitText, CutsAtACharacterBoundary)
{
    const struct {
        std::string text;
        std::size_t max;
        std::size_t cut;
    } cases[] = {
        {"abc", 5, 3},
        {"abcdef", 4, 4},
        {"a\u00E4", 2, 1},          // the two-byte letter does not fit
        {"a\u00E4", 3, 3},
        {"ab\u20AC", 4, 2},         // a three-byte sign
        {"\U0001F600x", 3, 0},      // a four-byte one
        {"a\x80\x80\x80\x80", 3, 3},  // stray continuation bytes count one by one
    };
    for (const auto& c : cases)
        EXPECT_EQ(cvnUtf8Prefix(c.text, c.max), c.cut) << c.text << " " << c.max;
}

}  // namespace
