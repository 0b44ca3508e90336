#include "cvnUnitIdFile.h"

#include "cvnKestraHW.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kNoKernelVersion[] = "00.00.00.0000";
constexpr int kCardFolderChars = 260;

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (n < 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

std::string Text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// One code point of UTF-8 at pos; a broken sequence gives U+FFFD and moves one byte on.
char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    pos += length;
    return value;
}

// The text as ISO-8859-1 character data. Control characters that XML 1.0 cannot carry at all
// become "?".
std::string Escaped(std::string_view text)
{
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        switch (c) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&apos;"; break;
        default:
            if (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r')
                out += '?';
            else if (c <= 0xFF)
                out += static_cast<char>(c);
            else
                out += Line("&#x%X;", static_cast<unsigned>(c));
        }
    }
    return out;
}

template <std::size_t N>
std::string Element(const char* name, const char (&field)[N])
{
    const std::string_view text = cvnUnitText(field);
    if (text.empty())
        return std::string("<") + name + "/>";
    return std::string("<") + name + ">" + Escaped(text) + "</" + name + ">";
}

std::string Number(const char* name, long long value)
{
    return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}

// Written as the device's text mode writes: every line feed as carriage return and line feed,
// the line ends a PC reading the card expects.
bool WriteWhole(std::u16string_view path, const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    FILE* stream = cvnHost::OpenStream(path, u"wt");
    if (!stream)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    const bool closed = std::fclose(stream) == 0;
    return written && closed;
}

std::u16string Widened(const char* text)
{
    std::u16string wide;
    for (; *text; ++text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

}  // namespace

std::string cvnUnitIdText(const cvnUnitInfo_t& info, const char* kernelVersion, const cvnFileVersion_t& shell,
                          const cvnFileVersion_t& navigator)
{
    std::string text;
    text += Line("Model name=%s\n", Text(info.ModelName, sizeof info.ModelName).c_str());
    text += Line("Model number=%s\n", Text(info.ModelNumber, sizeof info.ModelNumber).c_str());
    text += Line("ID=%04d\n", info.ID);
    text += Line("Serial number=%s\n", Text(info.SerialNumber, sizeof info.SerialNumber).c_str());
    text += Line("SD Serial Number=%s\n", Text(info.SDSerialNumber, sizeof info.SDSerialNumber).c_str());
    text += Line("Code Flash size(MB)=%i\n", static_cast<int>(info.CodeFlashSize));
    text += Line("Nand Flash size(MB)=%i\n", static_cast<int>(info.NandFlashSize));
    text += Line("Program RAM size(MB)=%i\n", static_cast<int>(info.ProgramRAMSize));
    text += Line("OS version=%s\n",
                 kernelVersion ? Text(kernelVersion, CVN_HW_KERNEL_VERSION_BYTES - 1).c_str() : kNoKernelVersion);
    text += Line("SH version=%02d.%02d.%02d.%04d \n", shell.Major, shell.Minor, shell.Internal, shell.Build);
    text += Line("Navigator version=%02d.%02d.%02d.%04d \n", navigator.Major, navigator.Minor, navigator.Internal,
                 navigator.Build);
    for (const char* empty : {"MP3 Player version=%s\n", "Picture Viewer version=%s\n", "BVCommander version=%s\n",
                              "Keyboard version=%s\n"})
        text += Line(empty, "");
    text += Line("Region=%s\n", "1");
    text += Line("Firmware version=%02d.%02d.%02d.%04d\n", info.Major, info.Minor, info.Internal, info.Build);
    text += Line("Hardware version=%d\n", static_cast<int>(info.HardwareVersion));
    return text;
}

std::string cvnUnitXmlText(const cvnUnitInfo_t& info)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";
    xml += "<CorvanaGPS>";
    xml += Element("ModelName", info.ModelName);
    xml += Element("ModelNumber", info.ModelNumber);
    xml += Line("<ID>%04d</ID>", info.ID);
    // No element at all for an empty serial number.
    if (!cvnUnitText(info.SerialNumber).empty())
        xml += Element("SerialNumber", info.SerialNumber);
    xml += Number("HardwareVersion", static_cast<int32_t>(info.HardwareVersion));
    xml += Number("USVersion", static_cast<int32_t>(info.USVersion));
    xml += Element("CoreVersion", info.CoreVersion);
    xml += Element("UpdateDate", info.UpdateDate);
    xml += "<Hardware>";
    xml += Number("CodeFlashSize", static_cast<int32_t>(info.CodeFlashSize));
    xml += Number("NandFlashSize", static_cast<int32_t>(info.NandFlashSize));
    xml += Number("ProgramRAMSize", static_cast<int32_t>(info.ProgramRAMSize));
    xml += Number("HDDSize", static_cast<int32_t>(info.HDDSize));
    xml += Element("SDSerialNumber", info.SDSerialNumber);
    xml += Number("SDCardSize", static_cast<int32_t>(info.SDCardSize));
    xml += Number("CFcardSize", static_cast<int32_t>(info.CFcardSize));
    xml += Element("PowerStatus", info.PowerStatus);
    xml += "</Hardware>";
    xml += "<FirmwarePackage><Version>";
    xml += Number("Major", info.Major);
    xml += Number("Minor", info.Minor);
    xml += Number("Internal", info.Internal);
    xml += Number("Build", info.Build);
    xml += "</Version>";
    xml += Element("Date", info.Date);
    xml += "</FirmwarePackage>";
    xml += "</CorvanaGPS>";
    return xml;
}

bool cvnWriteUnitXml(const cvnUnitInfo_t& info, std::u16string_view path)
{
    if (path.empty())
        return false;
    return WriteWhole(path, cvnUnitXmlText(info));
}

bool cvnWriteUnitIdFile(const cvnUnitInfo_t& info, std::u16string_view path, const char16_t* shellProgramFile)
{
    if (path.empty())
        return false;
    if (const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(path); stat && stat->readOnly)
        cvnHost::SetFileReadOnly(path, false);
    char kernel[CVN_HW_KERNEL_VERSION_BYTES] = {};
    const bool kernelRead = cvnHW_GetKernelVersion(kernel, sizeof kernel) != 0;
    cvnFileVersion_t shell;
    cvnFileVersion_t navigator;
    cvnGetFileVersion(shellProgramFile, &shell);
    cvnGetFileVersion(kCvnNavigatorProgramFile, &navigator);
    return WriteWhole(path, cvnUnitIdText(info, kernelRead ? kernel : nullptr, shell, navigator));
}

bool cvnWriteDeviceFiles(cvnUnitInfo_t& info)
{
    char folder[kCardFolderChars] = {};
    char serial[CVN_HW_SD_SERIAL_BYTES] = {};
    if (!cvnHW_GetSdCardFolder(folder, sizeof folder) || !cvnHW_GetSdSerialNumber(serial))
        return false;
    cvnSetUnitText(info.SDSerialNumber, std::string_view(serial, strnlen(serial, sizeof serial - 1)));
    std::u16string card = Widened(folder);
    while (!card.empty() && card.back() == u'\\')
        card.pop_back();
    cvnWriteUnitXml(info, card + u"\\Unit.xml");
    const std::u16string transfer = card + u"\\USBTrans";
    cvnHost::CreateDirectory(transfer);
    cvnWriteUnitIdFile(info, transfer + u"\\Unit_ID.dat", kCvnLightShellShellProgramFile);
    return true;
}
