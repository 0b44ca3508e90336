#include "MediaKinds.h"

#include <QStringList>

#include <array>
#include <bit>

namespace {

const QString kPictures = QStringLiteral("JPEG|JPG|GIF|PNG|BMP|WBMP");
const QString kVideos = QStringLiteral("MP4|M4V|264|3GP|WMV|ASF|AVI");
const QString kSounds = QStringLiteral("MP3|MID|AAC|AMR|WAV|PCM|ADPCM|WMA|M4A");

const std::array<QString, 4> kKindNames = {QStringLiteral("Unknown"), QStringLiteral("Picture"),
                                           QStringLiteral("Sound"), QStringLiteral("Video")};

// Whole entries only: "M" is not in "MP4|M4V".
bool ListHas(const QString& list, const QString& extension)
{
    return list.split(QLatin1Char('|')).contains(extension, Qt::CaseInsensitive);
}

}  // namespace

int GetMediaTypeOfFile(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return kMediaUnknown;
    const QString extension = fileName.mid(dot + 1);
    if (extension.isEmpty())
        return kMediaUnknown;
    if (ListHas(kPictures, extension))
        return kMediaPicture;
    if (ListHas(kVideos, extension))
        return kMediaVideo;
    if (ListHas(kSounds, extension))
        return kMediaSound;
    return kMediaUnknown;
}

int ParseMediaKind(const QString& name)
{
    if (name.isEmpty())
        return kMediaUnknown;
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (name.compare(kKindNames[i], Qt::CaseInsensitive) == 0)
            return i == 0 ? kMediaUnknown : 1 << (i - 1);
    }
    return kMediaUnknown;
}

QString MediaKindName(int kind)
{
    if (kind == 0)
        return kKindNames[0];
    const size_t position = static_cast<size_t>(std::countr_zero(static_cast<unsigned>(kind))) + 1;
    return position < kKindNames.size() ? kKindNames[position] : kKindNames[0];
}
