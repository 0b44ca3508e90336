#include "MediaRegistryValues.h"

#include "BusSettings.h"
#include "MediaFolders.h"
#include "MediaSettingsImp.h"
#include "ResourceManager.h"
#include "UIResourceManager.h"
#include "cvnHostRegistry.h"


#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnHost::RegistryRoot;
using cvnHost::RegistryValue;

constexpr char16_t kCameraKey[] = u"Software\\Media\\Camera";
constexpr char16_t kStillKey[] = u"Software\\Media\\Camera\\Still";
constexpr char16_t kVideoKey[] = u"Software\\Media\\Camera\\Video";
constexpr char16_t kPictureKey[] = u"Software\\Media\\Picture";

// The programs read texts of at most 260 units.
constexpr qsizetype kMaxTextUnits = 260;
constexpr uint32_t kVideoFormat = 2;
constexpr uint32_t kPictureSupportTypes = 0x180A;

RegistryValue Text(const char16_t* name, const QString& text)
{
    return {name, text.left(kMaxTextUnits).toStdU16String()};
}

RegistryValue Number(const char16_t* name, uint32_t number)
{
    return {name, number};
}

bool Write(const char16_t* key, const std::vector<RegistryValue>& values)
{
    return cvnHost::RegistrySetValues(RegistryRoot::CurrentUser, key, values);
}

// The number the text starts with, up to its first blank; -1 when there is none.
int LeadingNumber(const QString& text)
{
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const int number = first.toInt(&ok);
    return ok ? number : -1;
}

int CodeOf(const QString& text, std::initializer_list<std::pair<int, int>> table)
{
    const int number = LeadingNumber(text);
    for (const auto& [width, code] : table) {
        if (number == width)
            return code;
    }
    return -1;
}

QString Chosen(const QStringList& names, int index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

}  // namespace

int StillSizeCode(const QString& sizeText)
{
    return CodeOf(sizeText, {{2048, 0}, {1600, 1}, {1024, 2}, {640, 3}});
}

int VideoSizeCode(const QString& sizeText)
{
    return CodeOf(sizeText, {{320, 0}, {176, 1}, {128, 2}});
}

bool WriteCameraFolders()
{
    const QString device = DeviceMediaFolder();
    const QString card = CardMediaFolder();
    return Write(kCameraKey, {Text(u"ImgDevice", device + QLatin1String("Images")),
                              Text(u"ImgSD", card + QLatin1String("Images")),
                              Text(u"VideoDevice", device + QLatin1String("Video")),
                              Text(u"VideoSD", card + QLatin1String("Video"))});
}

bool WriteStillCameraValues()
{
    MediaSettingsImp settings;
    std::vector<RegistryValue> values;
    const int code = StillSizeCode(Chosen(MediaSettingsImp::PhotoSizeNames(), settings.GetPhotoSize()));
    if (code >= 0)
        values.push_back(Number(u"WidthxHeight", static_cast<uint32_t>(code)));
    values.push_back(Number(u"SavingPath", static_cast<uint32_t>(settings.GetPhotoSaveTo())));
    values.push_back(Number(u"Quality", static_cast<uint32_t>(settings.GetPhotoQuality())));
    return Write(kStillKey, values);
}

bool WriteVideoCameraValues()
{
    MediaSettingsImp settings;
    std::vector<RegistryValue> values;
    const int code = VideoSizeCode(Chosen(MediaSettingsImp::VideoSizeNames(), settings.GetVideoSize()));
    if (code >= 0)
        values.push_back(Number(u"WidthxHeight", static_cast<uint32_t>(code)));
    values.push_back(Number(u"SavingPath", static_cast<uint32_t>(settings.GetVideoSaveTo())));
    values.push_back(Number(u"Format", kVideoFormat));
    return Write(kVideoKey, values);
}

bool WritePictureValues(const QString& backgroundPath, bool night)
{
    return Write(kPictureKey, {Text(u"BkgdPath", QString(backgroundPath).replace(QLatin1Char('/'), QLatin1Char('\\'))),
                               Number(u"DayNight", night ? 1u : 0u),
                               Number(u"SurpportType", kPictureSupportTypes)});
}

bool WritePictureValues()
{
    const UIResourceManager* resources = UIResourceManager::Instance();
    const bool night = resources != nullptr && !resources->IsDay();
    return WritePictureValues(MediaBackgroundPath(), night);
}

QString MediaBackgroundPath()
{
    QString name;
    if (const std::optional<cvnCSettingValue> value = ReadBusSetting(ResourceManager::kBackground)) {
        if (value->GetText() != nullptr)
            name = QString::fromUtf16(value->GetText());
    }
    const UIResourceManager* resources = UIResourceManager::Instance();
    const QString folder = resources != nullptr ? resources->BackgroundsFolder() : QString();
    return QString(folder + name).replace(QLatin1Char('/'), QLatin1Char('\\'));
}
