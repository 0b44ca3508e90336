#include "cvnCDeviceInfoReader.h"

#include <QByteArray>
#include <QLatin1StringView>

#include <iterator>

enum class cvnCDeviceInfoReader::Field {
    None,
    // Children of the root (or of an element of unknown name).
    ModelName,
    ModelNumber,
    ID,
    SerialNumber,
    UpdateDate,
    HardwareVersion,
    CoreVersion,
    USVersion,
    // Children of "Hardware".
    CodeFlashSize,
    NandFlashSize,
    ProgramRAMSize,
    HDDSize,
    SDSerialNumber,
    SDCardSize,
    CFcardSize,
    PowerStatus,
    // Of "FirmwarePackage" and its "Version".
    Date,
    FirmwareMajor,
    FirmwareMinor,
    FirmwareInternal,
    FirmwareBuild,
    // Of an "Application" and its "Version".
    FileName,
    Path,
    Bitmap,
    AppMajor,
    AppMinor,
    AppInternal,
    AppBuild,
};

namespace {

using Field = cvnCDeviceInfoReader::Field;

struct Name {
    const char* name;
    Field field;
};

constexpr Name kTopFields[] = {
    {"ModelName", Field::ModelName},     {"ModelNumber", Field::ModelNumber},
    {"ID", Field::ID},                   {"SerialNumber", Field::SerialNumber},
    {"UpdateDate", Field::UpdateDate},   {"HardwareVersion", Field::HardwareVersion},
    {"CoreVersion", Field::CoreVersion}, {"USVersion", Field::USVersion},
};
constexpr Name kHardwareFields[] = {
    {"CodeFlashSize", Field::CodeFlashSize},   {"NandFlashSize", Field::NandFlashSize},
    {"ProgramRAMSize", Field::ProgramRAMSize}, {"HDDSize", Field::HDDSize},
    {"SDSerialNumber", Field::SDSerialNumber}, {"SDCardSize", Field::SDCardSize},
    {"CFcardSize", Field::CFcardSize},         {"PowerStatus", Field::PowerStatus},
};
constexpr Name kApplicationFields[] = {
    {"FileName", Field::FileName},
    {"Path", Field::Path},
    {"Bitmap", Field::Bitmap},
};
constexpr Name kFirmwareVersionFields[] = {
    {"Major", Field::FirmwareMajor},
    {"Minor", Field::FirmwareMinor},
    {"Internal", Field::FirmwareInternal},
    {"Build", Field::FirmwareBuild},
};
constexpr Name kApplicationVersionFields[] = {
    {"Major", Field::AppMajor},
    {"Minor", Field::AppMinor},
    {"Internal", Field::AppInternal},
    {"Build", Field::AppBuild},
};

template <std::size_t N>
Field Find(const Name (&names)[N], QStringView name)
{
    for (const Name& entry : names)
        if (name == QLatin1StringView(entry.name))
            return entry.field;
    return Field::None;
}

int ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

uint32_t ToUnsigned(const QString& text)
{
    bool ok = false;
    const uint32_t value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

template <std::size_t N>
void SetText(char (&field)[N], const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    cvnSetUnitText(field, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace

bool cvnCDeviceInfoReader::OnStartElement(QStringView name, const QXmlStreamAttributes& attributes)
{
    if (name.isEmpty())
        return false;
    m_text.clear();  // an element without content reads as empty, not as the blanks before it
    const State top = m_stack.empty() ? State::Other : m_stack.back().state;
    Entry entry;
    switch (top) {
    case State::Value:
        return true;  // nothing is pushed: the child's end tag ends the value element
    case State::Other:
        if (name == u"Application") {
            entry.state = State::Application;
            // A new record replaces one not yet finished; without an ID there is none, so the
            // element's children change nothing.
            m_application.reset();
            if (!attributes.isEmpty() && attributes.hasAttribute(QLatin1StringView("ID"))) {
                m_application = std::make_shared<cvnCApplication>();
                m_application->SetID(ToInt(attributes.value(QLatin1StringView("ID")).toString()));
            }
            m_version = {};
        } else if (name == u"Hardware") {
            entry.state = State::Hardware;
        } else if (name == u"FirmwarePackage") {
            entry.state = State::FirmwarePackage;
        } else if ((entry.field = Find(kTopFields, name)) != Field::None) {
            entry.state = State::Value;
        }
        break;
    case State::Application:
        if (name == u"Version") {
            entry.state = State::ApplicationVersion;
            m_version = {};
        } else if ((entry.field = Find(kApplicationFields, name)) != Field::None) {
            entry.state = State::Value;
        }
        break;
    case State::ApplicationVersion:
        if ((entry.field = Find(kApplicationVersionFields, name)) != Field::None)
            entry.state = State::Value;
        break;
    case State::Hardware:
        if ((entry.field = Find(kHardwareFields, name)) != Field::None)
            entry.state = State::Value;
        break;
    case State::FirmwarePackage:
        if (name == u"Version")
            entry.state = State::FirmwareVersion;
        else if (name == u"Date")
            entry = {State::Value, Field::Date};
        break;
    case State::FirmwareVersion:
        if ((entry.field = Find(kFirmwareVersionFields, name)) != Field::None)
            entry.state = State::Value;
        break;
    }
    m_stack.push_back(std::move(entry));
    return true;
}

bool cvnCDeviceInfoReader::OnEndElement(QStringView name)
{
    Entry entry;
    if (!m_stack.empty()) {
        entry = std::move(m_stack.back());
        m_stack.pop_back();
    }
    switch (entry.state) {
    case State::Application:
        if (name == u"Application" && m_application) {
            const int id = m_application->GetID();
            m_applications[id] = std::move(m_application);
        }
        m_application.reset();
        break;
    case State::ApplicationVersion:
        if (m_application)
            m_application->SetVersion(m_version);
        break;
    case State::Value:
        if (!m_text.isEmpty())
            StoreValue(entry.field);
        break;
    case State::Other:
    case State::Hardware:
    case State::FirmwarePackage:
    case State::FirmwareVersion:
        break;
    }
    m_text.clear();
    return true;
}

void cvnCDeviceInfoReader::OnCharacters(QStringView text)
{
    m_text += text;
}

void cvnCDeviceInfoReader::StoreValue(Field field)
{
    const QString& text = m_text;
    switch (field) {
    case Field::None:
        break;
    case Field::ModelName:
        SetText(m_unit.ModelName, text);
        break;
    case Field::ModelNumber:
        SetText(m_unit.ModelNumber, text);
        break;
    case Field::ID:
        m_unit.ID = ToInt(text);
        break;
    case Field::SerialNumber:
        SetText(m_unit.SerialNumber, text);
        break;
    case Field::UpdateDate:
        SetText(m_unit.UpdateDate, text);
        break;
    case Field::HardwareVersion:
        m_unit.HardwareVersion = ToUnsigned(text);
        break;
    case Field::CoreVersion:
        SetText(m_unit.CoreVersion, text);
        break;
    case Field::USVersion:
        m_unit.USVersion = ToUnsigned(text);
        break;
    case Field::CodeFlashSize:
        m_unit.CodeFlashSize = ToUnsigned(text);
        break;
    case Field::NandFlashSize:
        m_unit.NandFlashSize = ToUnsigned(text);
        break;
    case Field::ProgramRAMSize:
        m_unit.ProgramRAMSize = ToUnsigned(text);
        break;
    case Field::HDDSize:
        m_unit.HDDSize = ToUnsigned(text);
        break;
    case Field::SDSerialNumber:
        SetText(m_unit.SDSerialNumber, text);
        break;
    case Field::SDCardSize:
        m_unit.SDCardSize = ToUnsigned(text);
        break;
    case Field::CFcardSize:
        m_unit.CFcardSize = ToUnsigned(text);
        break;
    case Field::PowerStatus:
        SetText(m_unit.PowerStatus, text);
        break;
    case Field::Date:
        SetText(m_unit.Date, text);
        break;
    case Field::FirmwareMajor:
        m_unit.Major = ToInt(text);
        break;
    case Field::FirmwareMinor:
        m_unit.Minor = ToInt(text);
        break;
    case Field::FirmwareInternal:
        m_unit.Internal = ToInt(text);
        break;
    case Field::FirmwareBuild:
        m_unit.Build = ToInt(text);
        break;
    case Field::FileName:
        if (m_application)
            m_application->SetFileName(text);
        break;
    case Field::Path:
        if (m_application)
            m_application->SetPath(text.startsWith(u'\\') || text.startsWith(u'/') ? text : u'\\' + text);
        break;
    case Field::Bitmap:
        if (m_application)
            m_application->SetBitmap(text);
        break;
    case Field::AppMajor:
        m_version.Major = ToInt(text);
        break;
    case Field::AppMinor:
        m_version.Minor = ToInt(text);
        break;
    case Field::AppInternal:
        m_version.Internal = ToInt(text);
        break;
    case Field::AppBuild:
        m_version.Build = ToInt(text);
        break;
    }
}
