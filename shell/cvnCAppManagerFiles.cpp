// The application manager's files and unit information: the device-information file, the
// start-up file, the unit file, the configuration file's overrides, the model table and the
// values measured on the device.
#include "cvnCAppManager.h"

#include "cvnCDeviceInfoReader.h"
#include "cvnCShellIniFile.h"
#include "cvnKestraHW.h"

#include "cvnHostFile.h"
#include "cvnHostReplace.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QMutexLocker>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Larger device files are refused rather than read into memory.
constexpr qsizetype kMaxDeviceFileBytes = 1 << 20;
constexpr int kSdFolderChars = 260;
constexpr qsizetype kModelCodeChars = 4;

struct ModelRow {
    const char* code;
    const char* name;  // UTF-8
};
constexpr ModelRow kModels[] = {
    {"0148", "Ventrix\u00AE A2"},   {"0149", "Ventrix\u00AE A3"},   {"0150", "Ventrix\u00AE A4"},
    {"0151", "Ventrix\u00AE A1"},   {"0153", "Ventrix\u00AE A1 C"}, {"0154", "Ventrix\u00AE A2 C"},
    {"0155", "Ventrix\u00AE A3 C"},
};

std::u16string_view Wide(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

std::optional<QByteArray> ReadDeviceFile(const QString& path)
{
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Wide(path), cvnHost::kAccessRead,
                                                         cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const std::optional<uint32_t> count = file->Read(buffer, sizeof buffer);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            return bytes;
        if (bytes.size() + static_cast<qsizetype>(*count) > kMaxDeviceFileBytes)
            return std::nullopt;
        bytes.append(buffer, static_cast<qsizetype>(*count));
    }
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// A field's text for the document: characters that XML 1.0 cannot hold are left out.
template <std::size_t N>
QString XmlText(const char (&field)[N])
{
    const std::string_view text = cvnUnitText(field);
    QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    out.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return out;
}

QString Number(uint32_t value)
{
    return QString::number(value);
}

QString Number(int32_t value)
{
    return QString::number(value);
}

QByteArray BuildDocument(const cvnUnitInfo_t& unit)
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();  // version 1.0, UTF-8
    xml.writeStartElement(QLatin1StringView("CorvanaGPS"));
    xml.writeTextElement(QLatin1StringView("ModelName"), XmlText(unit.ModelName));
    xml.writeTextElement(QLatin1StringView("ModelNumber"), XmlText(unit.ModelNumber));
    char id[16];
    std::snprintf(id, sizeof id, "%04d", static_cast<int>(unit.ID));
    xml.writeTextElement(QLatin1StringView("ID"), QString::fromLatin1(id));
    xml.writeTextElement(QLatin1StringView("SerialNumber"), XmlText(unit.SerialNumber));
    xml.writeTextElement(QLatin1StringView("HardwareVersion"), Number(unit.HardwareVersion));
    xml.writeTextElement(QLatin1StringView("USVersion"), Number(unit.USVersion));
    xml.writeTextElement(QLatin1StringView("CoreVersion"), XmlText(unit.CoreVersion));
    xml.writeTextElement(QLatin1StringView("UpdateDate"), XmlText(unit.UpdateDate));
    xml.writeStartElement(QLatin1StringView("Hardware"));
    xml.writeTextElement(QLatin1StringView("CodeFlashSize"), Number(unit.CodeFlashSize));
    xml.writeTextElement(QLatin1StringView("NandFlashSize"), Number(unit.NandFlashSize));
    xml.writeTextElement(QLatin1StringView("ProgramRAMSize"), Number(unit.ProgramRAMSize));
    xml.writeTextElement(QLatin1StringView("HDDSize"), Number(unit.HDDSize));
    xml.writeTextElement(QLatin1StringView("SDSerialNumber"), XmlText(unit.SDSerialNumber));
    xml.writeTextElement(QLatin1StringView("SDCardSize"), Number(unit.SDCardSize));
    xml.writeTextElement(QLatin1StringView("CFcardSize"), Number(unit.CFcardSize));
    xml.writeTextElement(QLatin1StringView("PowerStatus"), XmlText(unit.PowerStatus));
    xml.writeEndElement();
    xml.writeStartElement(QLatin1StringView("FirmwarePackage"));
    xml.writeStartElement(QLatin1StringView("Version"));
    xml.writeTextElement(QLatin1StringView("Major"), Number(unit.Major));
    xml.writeTextElement(QLatin1StringView("Minor"), Number(unit.Minor));
    xml.writeTextElement(QLatin1StringView("Internal"), Number(unit.Internal));
    xml.writeTextElement(QLatin1StringView("Build"), Number(unit.Build));
    xml.writeEndElement();
    xml.writeTextElement(QLatin1StringView("Date"), XmlText(unit.Date));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}

// The start-up file's element states.
enum StartUpState {
    kOtherElement = 1,
    kApplicationElement = 2,
    kCommandLineElement = 3,
    kArgElement = 4,
    kInsideArg = 5,  // anything inside an arg: pushed so that its end tag pops only itself
};

}  // namespace

// ---- Device-information file -----------------------------------------------------------------

bool cvnCAppManager::LoadDeviceInfo(const QString& path)
{
    {
        std::lock_guard lock(m_lock);
        m_applications.clear();
        m_unitInfo = {};
    }
    // The file's permissions stay as they are: it names the programs the shell starts.
    const std::optional<QByteArray> bytes = ReadDeviceFile(path);
    if (!bytes)
        return false;
    cvnCDeviceInfoReader reader;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            reader.OnStartElement(xml.name(), xml.attributes());
            break;
        case QXmlStreamReader::EndElement:
            reader.OnEndElement(xml.name());
            break;
        case QXmlStreamReader::Characters:
            reader.OnCharacters(xml.text());
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return false;
    {
        std::lock_guard lock(m_lock);
        m_unitInfo = reader.UnitInfo();
        m_applications = reader.TakeApplications();
    }
    RefreshUnitInfo();
    return true;
}

// ---- Start-up file ---------------------------------------------------------------------------

bool cvnCAppManager::LoadStartUp(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadDeviceFile(path);
    if (!bytes)
        return false;
    std::lock_guard lock(m_lock);
    std::vector<int> stack;
    QString text;
    ApplicationPtr current;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            const int top = stack.empty() ? kOtherElement : stack.back();
            int pushed = kOtherElement;
            if (top == kOtherElement && name == u"Application") {
                pushed = kApplicationElement;
                current.reset();
                const QXmlStreamAttributes attributes = xml.attributes();
                if (attributes.hasAttribute(QLatin1StringView("ID"))) {
                    bool ok = false;
                    const int id = attributes.value(QLatin1StringView("ID")).toInt(&ok, 10);
                    current = FindApplication(ok ? id : 0);
                    if (current)
                        current->SetAutoStart();
                }
            } else if (top == kApplicationElement && name == u"CommandLine") {
                pushed = kCommandLineElement;
            } else if (top == kCommandLineElement && name == u"arg") {
                pushed = kArgElement;
            } else if (top == kArgElement || top == kInsideArg) {
                pushed = kInsideArg;
            }
            stack.push_back(pushed);
            text.clear();  // an empty arg adds nothing, not the blanks before it
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty()) {
                const int popped = stack.back();
                stack.pop_back();
                if (popped == kApplicationElement)
                    current.reset();
                else if (popped == kArgElement && !text.isEmpty() && current)
                    current->AddArgument(text);  // untrimmed
            }
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}

// ---- Unit information ------------------------------------------------------------------------

bool cvnCAppManager::LookupModelName(const QString& serial, QString& out) const
{
    if (serial.size() < kModelCodeChars)
        return false;
    std::string text;
    if (m_iniFile && m_iniFile->GetText(cvnCShellIniFile::kModelName, text)) {
        out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return true;
    }
    for (const ModelRow& row : kModels) {
        if (serial.startsWith(QLatin1StringView(row.code))) {
            out = QString::fromUtf8(row.name);
            return true;
        }
    }
    return false;
}

bool cvnCAppManager::LookupModelNumber(const QString& serial, QString& out) const
{
    if (serial.size() < kModelCodeChars)
        return false;
    std::string text;
    if (m_iniFile && m_iniFile->GetText(cvnCShellIniFile::kModelNumber, text)) {
        out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return true;
    }
    for (const ModelRow& row : kModels) {
        if (serial.startsWith(QLatin1StringView(row.code))) {
            out = QString::fromLatin1(row.code);
            return true;
        }
    }
    return false;
}

bool cvnCAppManager::ApplyIniNumber(int index, int32_t& value) const
{
    int32_t number = 0;
    if (m_iniFile == nullptr || !m_iniFile->GetNumber(index, number) || number == value)
        return false;
    value = number;
    return true;
}

bool cvnCAppManager::RefreshUnitInfo()
{
    QString productName;
    int32_t major = 0;
    int32_t minor = 0;
    {
        std::lock_guard lock(m_lock);
        cvnUnitInfo_t& unit = m_unitInfo;
        bool changed = false;
        char serial[CVN_HW_SERIAL_NUMBER_BYTES] = {};
        if (cvnHW_GetSerialNumber(serial)) {
            const std::string_view serialText(serial, strnlen(serial, sizeof serial));
            changed |= cvnSetUnitText(unit.SerialNumber, serialText);
            const QString serialNumber =
                QString::fromLatin1(serialText.data(), static_cast<qsizetype>(serialText.size()));
            QString name;
            if (LookupModelName(serialNumber, name))
                changed |= cvnSetUnitText(unit.ModelName, View(name.toUtf8()));
            QString number;
            if (LookupModelNumber(serialNumber, number))
                changed |= cvnSetUnitText(unit.ModelNumber, View(number.toUtf8()));
            changed |= ApplyIniNumber(cvnCShellIniFile::kFirmwareMajor, unit.Major);
            changed |= ApplyIniNumber(cvnCShellIniFile::kFirmwareMinor, unit.Minor);
            changed |= ApplyIniNumber(cvnCShellIniFile::kFirmwareInternal, unit.Internal);
            changed |= ApplyIniNumber(cvnCShellIniFile::kFirmwareBuild, unit.Build);
            std::string date;
            if (m_iniFile && m_iniFile->GetText(cvnCShellIniFile::kFirmwareDate, date))
                changed |= cvnSetUnitText(unit.Date, date);
        } else {
            changed |= cvnSetUnitText(unit.SerialNumber, {});
        }

        char folder[kSdFolderChars + 1] = {};
        uint32_t totalMb = 0;
        uint32_t freeMb = 0;
        uint32_t cardMb = 0;
        char cardSerial[CVN_HW_SD_SERIAL_BYTES] = {};
        bool haveSerial = false;
        if (cvnHW_GetSdCardFolder(folder, sizeof folder) && cvnHW_GetDiskSpace(folder, &totalMb, &freeMb)) {
            cardMb = totalMb;
            haveSerial = cvnHW_GetSdSerialNumber(cardSerial) != 0;
        }
        if (haveSerial) {
            const std::size_t length = strnlen(cardSerial, sizeof cardSerial);
            changed |= cvnSetUnitText(unit.SDSerialNumber, std::string_view(cardSerial, length));
        } else {
            changed |= cvnSetUnitText(unit.SDSerialNumber, {});
            cardMb = 0;
        }
        if (unit.SDCardSize != cardMb) {
            unit.SDCardSize = cardMb;
            changed = true;
        }
        m_changed |= changed;

        const std::string_view name = cvnUnitText(unit.ModelName);
        productName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        major = unit.Major;
        minor = unit.Minor;
    }
    // Outside the lock: the controller's side may take its own.
    std::function<void(const QString&)> announceName;
    std::function<void(const QString&)> announceVersion;
    {
        std::lock_guard lock(m_lock);
        announceName = m_announceProductName;
        announceVersion = m_announceVersion;
    }
    if (announceName)
        announceName(productName);
    if (announceVersion)
        announceVersion(
            QStringLiteral("ver %1.%2").arg(major, 2, 10, QLatin1Char('0')).arg(minor, 2, 10, QLatin1Char('0')));
    return true;
}

bool cvnCAppManager::SetPowerStatus(const QString& text)
{
    std::lock_guard lock(m_lock);
    cvnSetUnitText(m_unitInfo.PowerStatus, View(text.toUtf8()));
    return true;
}

bool cvnCAppManager::SetSDCardSize(int mb)
{
    std::lock_guard lock(m_lock);
    const uint32_t value = static_cast<uint32_t>(mb);
    if (m_unitInfo.SDCardSize != value) {
        m_unitInfo.SDCardSize = value;
        m_changed = true;
    }
    return true;
}

bool cvnCAppManager::SetProgramRAMSize(int mb)
{
    std::lock_guard lock(m_lock);
    const uint32_t value = static_cast<uint32_t>(mb);
    if (m_unitInfo.ProgramRAMSize != value) {
        m_unitInfo.ProgramRAMSize = value;
        m_changed = true;
    }
    return true;
}

bool cvnCAppManager::SetNandFlashSize(int mb)
{
    std::lock_guard lock(m_lock);
    const uint32_t value = static_cast<uint32_t>(mb);
    if (m_unitInfo.NandFlashSize != value) {
        m_unitInfo.NandFlashSize = value;
        m_changed = true;
    }
    return true;
}

bool cvnCAppManager::SetSDSerialNumber(const char* text)
{
    std::lock_guard lock(m_lock);
    const std::size_t length = text ? strnlen(text, sizeof m_unitInfo.SDSerialNumber) : 0;
    cvnSetUnitText(m_unitInfo.SDSerialNumber, std::string_view(text ? text : "", length));
    m_changed = true;
    return true;
}

// ---- Unit file -------------------------------------------------------------------------------

bool cvnCAppManager::WriteDeviceXml(const QString& path)
{
    const QByteArray document = BuildDocument(UnitInfo());
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Wide(path), cvnHost::kAccessWrite,
                                                         cvnHost::Disposition::CreateAlways,
                                                         cvnHost::Sharing::ReadWrite);
    if (!file)
        return false;
    const std::optional<uint32_t> written = file->Write(document.constData(), static_cast<uint32_t>(document.size()));
    if (!written || *written != static_cast<uint32_t>(document.size()))
        return false;
    return file->Flush();
}

bool cvnCAppManager::SaveDeviceXml(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString temporary = path;
    temporary.replace(QLatin1StringView(".xml"), QLatin1StringView(".tmp"), Qt::CaseInsensitive);
    QString backup = path;
    backup.replace(QLatin1StringView(".xml"), QLatin1StringView(".bkf"), Qt::CaseInsensitive);
    if (temporary == path)
        return false;  // without ".xml" the temporary file would be the file itself
    // Held throughout, so that no change slips between the document and the cleared mark.
    std::lock_guard lock(m_lock);
    if (!WriteDeviceXml(temporary) || !cvnHost::ReplaceFile(Wide(temporary), Wide(path))) {
        // The previous file is untouched, the mark stays set for the next save.
        if (cvnHost::StatPath(Wide(temporary)))
            cvnHost::DeleteFile(Wide(temporary));
        return false;
    }
    m_changed = false;
    if (!cvnHost::CopyFile(Wide(path), Wide(backup), false) && cvnHost::StatPath(Wide(backup)))
        cvnHost::DeleteFile(Wide(backup));
    return true;
}
