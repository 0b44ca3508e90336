// The description files of the card: "Unit.xml" byte for byte from a table of blocks, its
// escaping checked by xmllint, and the light shell's step that writes both files on the card.
#include "cvnKestraHW.h"
#include "cvnUnitIdFile.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><CorvanaGPS>";

cvnUnitInfo_t FullBlock()
{
    cvnUnitInfo_t info;
    cvnSetUnitText(info.ModelName, "Ventrix A1");
    cvnSetUnitText(info.ModelNumber, "010-00001");
    info.ID = 151;
    cvnSetUnitText(info.SerialNumber, "015112345678");
    info.HardwareVersion = 2;
    info.USVersion = 3;
    cvnSetUnitText(info.CoreVersion, "1.2");
    cvnSetUnitText(info.UpdateDate, "2026-12-01");
    info.CodeFlashSize = 32;
    info.NandFlashSize = 1900;
    info.ProgramRAMSize = 64;
    info.HDDSize = 1800;
    info.SDCardSize = 3900;
    info.CFcardSize = 0;
    cvnSetUnitText(info.PowerStatus, "AC");
    cvnSetUnitText(info.SDSerialNumber, "0123456789ABCDEF01234567");
    info.Major = 1;
    info.Minor = 5;
    info.Internal = 3;
    info.Build = 42;
    cvnSetUnitText(info.Date, "2026-11-30");
    return info;
}

int Xmllint(const std::string& file)
{
    return std::system(("xmllint --noout '" + file + "' 2>/dev/null").c_str());
}

class UnitFilesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        cvnHost::ResetSimulatedDevice();
        std::filesystem::create_directories(Host("SDMMC"));
        cvnHost::SetSdCardFolder(u"\\SDMMC");
        cvnHost::SetSdCardIdentity(kCard);
    }
    void TearDown() override
    {
        cvnHost::SetSdCardFolder(u"");
        cvnHost::ResetSimulatedDevice();
        DeviceRootTest::TearDown();
    }
    // Bytes 12 down to 1 of the register.
    static constexpr cvnHost::SdCardIdentity kCard = {0x03, 0x53, 0x44, 0x53, 0x55, 0x30, 0x38, 0x47,
                                                      0x80, 0x12, 0x34, 0x56, 0x78, 0x00, 0x9A, 0x01};
    static constexpr char kCardText[] = "785634128047383055534453";
};

TEST_F(UnitFilesTest, UnitXmlOfBlocks)
{
    const cvnUnitInfo_t full = FullBlock();
    cvnUnitInfo_t empty;
    empty.ID = 7;
    cvnUnitInfo_t marked = full;
    cvnSetUnitText(marked.ModelName, "Tom & Jerry <A1>");
    cvnSetUnitText(marked.SerialNumber, "\"01\" 'x'");
    cvnSetUnitText(marked.Date, "caf\xC3\xA9 \xE2\x82\xAC");  // café €
    cvnUnitInfo_t unterminated = full;
    std::memset(unterminated.SDSerialNumber, 'Z', sizeof unterminated.SDSerialNumber);

    const std::string fullTail =
        "<ModelNumber>010-00001</ModelNumber><ID>0151</ID><SerialNumber>015112345678</SerialNumber>"
        "<HardwareVersion>2</HardwareVersion><USVersion>3</USVersion><CoreVersion>1.2</CoreVersion>"
        "<UpdateDate>2026-12-01</UpdateDate><Hardware><CodeFlashSize>32</CodeFlashSize>"
        "<NandFlashSize>1900</NandFlashSize><ProgramRAMSize>64</ProgramRAMSize><HDDSize>1800</HDDSize>"
        "<SDSerialNumber>0123456789ABCDEF01234567</SDSerialNumber><SDCardSize>3900</SDCardSize>"
        "<CFcardSize>0</CFcardSize><PowerStatus>AC</PowerStatus></Hardware><FirmwarePackage><Version>"
        "<Major>1</Major><Minor>5</Minor><Internal>3</Internal><Build>42</Build></Version>";
    const struct {
        const char* name;
        cvnUnitInfo_t info;
        std::string xml;
    } cases[] = {
        {"full", full, std::string(kHead) + "<ModelName>Ventrix A1</ModelName>" + fullTail +
                           "<Date>2026-11-30</Date></FirmwarePackage></CorvanaGPS>"},
        {"empty fields, ID 7", empty,
         std::string(kHead) + "<ModelName/><ModelNumber/><ID>0007</ID><HardwareVersion>0</HardwareVersion>"
                              "<USVersion>0</USVersion><CoreVersion/><UpdateDate/><Hardware><CodeFlashSize>0"
                              "</CodeFlashSize><NandFlashSize>0</NandFlashSize><ProgramRAMSize>0</ProgramRAMSize>"
                              "<HDDSize>0</HDDSize><SDSerialNumber/><SDCardSize>0</SDCardSize><CFcardSize>0"
                              "</CFcardSize><PowerStatus/></Hardware><FirmwarePackage><Version><Major>0</Major>"
                              "<Minor>0</Minor><Internal>0</Internal><Build>0</Build></Version><Date/>"
                              "</FirmwarePackage></CorvanaGPS>"},
        {"markup and non-ASCII texts", marked, ""},
        {"a field without its zero is read within its size", unterminated, ""},
    };
    for (const auto& c : cases) {
        const std::string text = cvnUnitXmlText(c.info);
        if (!c.xml.empty()) {
            EXPECT_EQ(text, c.xml) << c.name;
        }
        ASSERT_TRUE(cvnWriteUnitXml(c.info, u"\\SDMMC\\Unit.xml")) << c.name;
        EXPECT_EQ(ReadHost("SDMMC/Unit.xml"), text) << c.name;
        EXPECT_EQ(Xmllint(Host("SDMMC/Unit.xml")), 0) << c.name << ": " << text;
    }
    const std::string marks = cvnUnitXmlText(marked);
    EXPECT_NE(marks.find("<ModelName>Tom &amp; Jerry &lt;A1&gt;</ModelName>"), std::string::npos) << marks;
    EXPECT_NE(marks.find("<SerialNumber>&quot;01&quot; &apos;x&apos;</SerialNumber>"), std::string::npos) << marks;
    EXPECT_NE(marks.find("<Date>caf\xE9 &#x20AC;</Date>"), std::string::npos) << marks;
    EXPECT_NE(cvnUnitXmlText(unterminated).find("<SDSerialNumber>" + std::string(32, 'Z') + "</SDSerialNumber>"),
              std::string::npos);
    EXPECT_FALSE(cvnWriteUnitXml(full, u"\\NoSuchFolder\\Unit.xml"));
}

TEST_F(UnitFilesTest, DeviceFilesOnTheCard)
{
    // The light shell's copy takes the shell's version from "cvnShell.exe", not the shell's
    // other name.
    WriteHost("HDD/App/cvnShell.version", "2.10.0.7\n");
    WriteHost("HDD/App/KestraShell.version", "9.9.9.9\n");
    WriteHost("HDD/App/Kestra2WinCE.version", "1.08.0.0\n");
    char kernel[CVN_HW_KERNEL_VERSION_BYTES] = {};
    ASSERT_TRUE(cvnHW_GetKernelVersion(kernel, sizeof kernel));

    struct Case {
        const char* name;
        const char* heldSerial;
        bool readOnlyOldFile;
    };
    for (const Case& c : {Case{"a new card", "0123456789ABCDEF01234567", false}, Case{"the same card", kCardText, false},
                          Case{"no serial held, a read-only old file", "", true}}) {
        std::filesystem::remove_all(Host("SDMMC"));
        std::filesystem::create_directories(Host("SDMMC"));
        if (c.readOnlyOldFile) {
            WriteHost("SDMMC/USBTrans/Unit_ID.dat", "old");
            ::chmod(Host("SDMMC/USBTrans/Unit_ID.dat").c_str(), 0444);
        }
        cvnUnitInfo_t info = FullBlock();
        cvnSetUnitText(info.SDSerialNumber, c.heldSerial);
        ASSERT_TRUE(cvnWriteDeviceFiles(info)) << c.name;
        EXPECT_EQ(cvnUnitText(info.SDSerialNumber), kCardText) << c.name;
        EXPECT_EQ(ReadHost("SDMMC/Unit.xml"), cvnUnitXmlText(info)) << c.name;
        // Lines end in CR LF, as the device's text mode writes them.
        const std::string expected =
            std::string("Model name=Ventrix A1\r\nModel number=010-00001\r\nID=0151\r\n") +
            "Serial number=015112345678\r\nSD Serial Number=" + kCardText + "\r\n" +
            "Code Flash size(MB)=32\r\nNand Flash size(MB)=1900\r\nProgram RAM size(MB)=64\r\n" + "OS version=" +
            kernel + "\r\nSH version=02.10.00.0007 \r\n" + "Navigator version=01.00.00.0000 \r\nMP3 Player version=\r\n" +
            "Picture Viewer version=\r\nBVCommander version=\r\nKeyboard version=\r\nRegion=1\r\n" +
            "Firmware version=01.05.03.0042\r\nHardware version=2\r\n";
        EXPECT_EQ(ReadHost("SDMMC/USBTrans/Unit_ID.dat"), expected) << c.name;
    }

    // No card identification (the register reads as no card), or no card at all: nothing is
    // written and the block keeps its serial.
    for (const bool folder : {true, false}) {
        std::filesystem::remove_all(Host("SDMMC"));
        if (folder) {
            std::filesystem::create_directories(Host("SDMMC"));
            cvnHost::SetSdCardIdentity({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01});
        }
        cvnUnitInfo_t info = FullBlock();
        EXPECT_FALSE(cvnWriteDeviceFiles(info)) << folder;
        EXPECT_EQ(cvnUnitText(info.SDSerialNumber), "0123456789ABCDEF01234567");
        EXPECT_FALSE(ExistsHost("SDMMC/Unit.xml"));
    }
}

}  // namespace
