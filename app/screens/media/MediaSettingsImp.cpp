#include "MediaSettingsImp.h"

#include "ICommonSettings.h"
#include "SettingsAccessors.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

using Field = MediaSettingsImp::Field;

constexpr Field kPhotoSize{0, 3, 4, 2, false};
constexpr Field kPhotoQuality{3, 2, 3, 1, false};
constexpr Field kPhotoSortBy{5, 2, 3, 0, false};
constexpr Field kPhotoSaveTo{7, 1, 2, 0, true};
constexpr Field kVideoSize{9, 3, 3, 2, false};
constexpr Field kVideoDisplay{12, 2, 3, 0, false};
constexpr Field kVideoSortBy{14, 2, 3, 0, false};
constexpr Field kVideoSaveTo{16, 1, 2, 0, true};
constexpr Field kMemoTime{17, 3, 3, 2, false};
constexpr Field kMemoDisplay{20, 2, 3, 0, false};
constexpr Field kMemoSortBy{22, 2, 3, 0, false};
constexpr Field kMemoSaveTo{24, 1, 2, 0, true};

uint32_t MaskOf(const Field& field)
{
    return ((1u << field.bits) - 1u) << field.shift;
}

QStringList Translated(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QCoreApplication::translate("QObject", text));
    return list;
}

}  // namespace

MediaSettingsImp::MediaSettingsImp()
{
    GetSettingsRef();
    m_settings = GetCommonSettings();
    m_word = m_initialWord = ReadWord();
}

// The setters wrote every choice already; writing this view's copy again would undo what
// another view chose meanwhile.
MediaSettingsImp::~MediaSettingsImp()
{
    ReleaseSettingsRef();
}

uint32_t MediaSettingsImp::ReadWord()
{
    if (m_settings != nullptr)
        m_word = static_cast<uint32_t>(m_settings->GetMedia());
    return m_word;
}

int MediaSettingsImp::Get(const Field& field)
{
    const int value = static_cast<int>((ReadWord() & MaskOf(field)) >> field.shift);
    if (field.holdsIndex)
        return value < field.count ? value : field.defaultIndex;
    if (value == 0 || value > field.count)
        return field.defaultIndex;
    return value - 1;
}

void MediaSettingsImp::Set(const Field& field, int index)
{
    if (index < -1 || index >= field.count)
        return;
    const uint32_t value = index < 0 ? 0u : static_cast<uint32_t>(field.holdsIndex ? index : index + 1);
    const uint32_t word = (ReadWord() & ~MaskOf(field)) | (value << field.shift);
    m_word = word;
    if (m_settings != nullptr)
        m_settings->SetMedia(static_cast<int>(word));
}

int MediaSettingsImp::ChangedBits()
{
    return static_cast<int>(ReadWord() ^ m_initialWord);
}

int MediaSettingsImp::GetPhotoSize() { return Get(kPhotoSize); }
void MediaSettingsImp::SetPhotoSize(int index) { Set(kPhotoSize, index); }
int MediaSettingsImp::GetPhotoQuality() { return Get(kPhotoQuality); }
void MediaSettingsImp::SetPhotoQuality(int index) { Set(kPhotoQuality, index); }
int MediaSettingsImp::GetPhotoSortBy() { return Get(kPhotoSortBy); }
void MediaSettingsImp::SetPhotoSortBy(int index) { Set(kPhotoSortBy, index); }
int MediaSettingsImp::GetPhotoSaveTo() { return Get(kPhotoSaveTo); }
void MediaSettingsImp::SetPhotoSaveTo(int index) { Set(kPhotoSaveTo, index); }
int MediaSettingsImp::GetVideoSize() { return Get(kVideoSize); }
void MediaSettingsImp::SetVideoSize(int index) { Set(kVideoSize, index); }
int MediaSettingsImp::GetVideoDisplay() { return Get(kVideoDisplay); }
void MediaSettingsImp::SetVideoDisplay(int index) { Set(kVideoDisplay, index); }
int MediaSettingsImp::GetVideoSortBy() { return Get(kVideoSortBy); }
void MediaSettingsImp::SetVideoSortBy(int index) { Set(kVideoSortBy, index); }
int MediaSettingsImp::GetVideoSaveTo() { return Get(kVideoSaveTo); }
void MediaSettingsImp::SetVideoSaveTo(int index) { Set(kVideoSaveTo, index); }
int MediaSettingsImp::GetMemoTime() { return Get(kMemoTime); }
void MediaSettingsImp::SetMemoTime(int index) { Set(kMemoTime, index); }
int MediaSettingsImp::GetMemoDisplay() { return Get(kMemoDisplay); }
void MediaSettingsImp::SetMemoDisplay(int index) { Set(kMemoDisplay, index); }
int MediaSettingsImp::GetMemoSortBy() { return Get(kMemoSortBy); }
void MediaSettingsImp::SetMemoSortBy(int index) { Set(kMemoSortBy, index); }
int MediaSettingsImp::GetMemoSaveTo() { return Get(kMemoSaveTo); }
void MediaSettingsImp::SetMemoSaveTo(int index) { Set(kMemoSaveTo, index); }

QStringList MediaSettingsImp::PhotoSizeNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "640 x 480"), QT_TRANSLATE_NOOP("QObject", "1024 x 768"),
                       QT_TRANSLATE_NOOP("QObject", "1600 x 1200"), QT_TRANSLATE_NOOP("QObject", "2048 x 1536")});
}

QStringList MediaSettingsImp::PhotoQualityNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "Normal"), QT_TRANSLATE_NOOP("QObject", "Fine"),
                       QT_TRANSLATE_NOOP("QObject", "HD")});
}

QStringList MediaSettingsImp::SortByNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "Date"), QT_TRANSLATE_NOOP("QObject", "Distance"),
                       QT_TRANSLATE_NOOP("QObject", "Name")});
}

QStringList MediaSettingsImp::SaveToNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "Device Memory"), QT_TRANSLATE_NOOP("QObject", "SD Card")});
}

QStringList MediaSettingsImp::VideoSizeNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "128 x 96"), QT_TRANSLATE_NOOP("QObject", "176 x 144"),
                       QT_TRANSLATE_NOOP("QObject", "320 x 240")});
}

QStringList MediaSettingsImp::DisplayNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "Time Elapsed"), QT_TRANSLATE_NOOP("QObject", "Time Remained"),
                       QT_TRANSLATE_NOOP("QObject", "Percentage")});
}

QStringList MediaSettingsImp::MemoTimeNames()
{
    return Translated({QT_TRANSLATE_NOOP("QObject", "30 Seconds"), QT_TRANSLATE_NOOP("QObject", "60 Seconds"),
                       QT_TRANSLATE_NOOP("QObject", "Unlimited")});
}
