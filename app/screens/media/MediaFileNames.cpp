#include "MediaFileNames.h"

#include "CoordinateConversions.h"
#include "FileUtils.h"
#include "IUnitFormatter.h"
#include "MediaKinds.h"
#include "UgdsApi.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UnitFormatter.h"
#include "cvnGpsTime.h"
#include "cvnHostFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <optional>
#include <string>

namespace {

constexpr uint64_t kKiloByte = 1024;
constexpr uint64_t kMegaByte = 1048576;
constexpr int kFirstMediaPointYear = 1981;
constexpr int kLastMediaPointYear = 2999;
constexpr qsizetype kExtensionChars = 4;

// Where the file name starts: after the last "\", else after the last "/", else at 0.
qsizetype NameStart(const QString& path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        slash = path.lastIndexOf(QLatin1Char('/'));
    return slash + 1;
}

// The file name with its bracketed media point names blanked, so that the tags are looked for
// in the name only and never in a media point's time.
QString TagText(const QString& path)
{
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]?"));
    QString name = path.mid(NameStart(path));
    return name.replace(bracketed, QStringLiteral("[]"));
}

int FirstNumber(const QRegularExpression& tag, const QString& path)
{
    if (path.isEmpty())
        return -1;
    const QRegularExpressionMatch match = tag.match(TagText(path));
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? number : -1;
}

QString Translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

std::optional<UgdsMediaTag> MediaPointOf(const QString& path)
{
    UgdsMediaTag tag;
    const UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    const std::u16string text = path.toStdU16String();
    const int found = manager != nullptr ? manager->GetMediaPointInfo(path, tag)
                                         : UgdsApi::MP_GetInfoByPath(text.c_str(), tag);
    if (found == 0)
        return std::nullopt;
    return tag;
}

// The position in one system as its four lines: system, datum and the two coordinate texts.
void FillPosition(QStringList& texts, int first, double latitude, double longitude, bool primary)
{
    IUnitFormatter* formatter = GetUnitFormatter();
    if (formatter == nullptr)
        return;
    QString system;
    QString datum;
    QString northing;
    QString easting;
    QString zone;
    if (auto* full = dynamic_cast<UnitFormatter*>(formatter)) {
        int zoneIndex = 0;
        full->FormatCoordinates(latitude, longitude, system, datum, northing, easting, zone, zoneIndex, primary);
    } else {
        formatter->FormatCoordinatesParts(latitude, longitude, northing, easting, zone, primary);
    }
    texts[first] = Translated(primary ? QT_TRANSLATE_NOOP("QObject", "Primary: ")
                                      : QT_TRANSLATE_NOOP("QObject", "Secondary: ")) + system;
    texts[first + 1] = Translated(QT_TRANSLATE_NOOP("QObject", "Datum: ")) + datum;
    if (zone.isEmpty()) {
        texts[first + 2] = northing;
        texts[first + 3] = easting;
    } else {
        texts[first + 2] = QStringLiteral("%1 %2").arg(zone, easting);
        texts[first + 3] = northing;
    }
}

QString DurationText(int seconds)
{
    const int minutes = (seconds / 60) % 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString PrependChar(QChar character, const QString& text)
{
    return character + text;
}

QString EnsureLeadingBackslash(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('\\')))
        return path;
    return PrependChar(QLatin1Char('\\'), path);
}

int ParseOrientationTag(const QString& path)
{
    static const QRegularExpression tag(QStringLiteral("_*O(\\d)"));
    return FirstNumber(tag, path);
}

int ParseDurationTag(const QString& path)
{
    static const QRegularExpression tag(QStringLiteral("_*T(\\d+)"));
    return FirstNumber(tag, path);
}

QString InsertDurationTag(const QString& path, int seconds)
{
    if (path.isEmpty())
        return {};
    if (seconds < 0)
        return path;
    if (seconds == 0)
        seconds = 1;
    const qsizetype start = NameStart(path);
    QString name = path.mid(start);
    qsizetype at = name.lastIndexOf(QLatin1Char('['));
    if (at < 1)
        at = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore >= 2) {
        name.remove(underscore, 1);
        at = underscore;
    }
    if (at < 0)
        at = name.size();
    name.insert(at, QStringLiteral("_T%1").arg(seconds));
    return path.left(start) + name;
}

QString MediaTitleOfPath(const QString& path)
{
    const QString name = path.mid(NameStart(path));
    qsizetype end = name.lastIndexOf(QLatin1Char('_'));
    if (end < 0)
        end = name.lastIndexOf(QLatin1Char('['));
    if (end < 0)
        end = name.lastIndexOf(QLatin1Char('.'));
    if (end < 0)
        return {};
    return name.left(end);
}

QString MediaNameOfPath(const QString& path)
{
    const QString name = path.mid(NameStart(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return MediaTitleOfPath(path) + (dot < 0 ? QString() : name.mid(dot));
}

int ReadOrientationSensor()
{
    return -1;
}

bool DateTimeFromText(const QDateTime& dateTime, cvnHost::SystemTime* out)
{
    if (!dateTime.isValid() || out == nullptr)
        return false;
    const QStringList parts = dateTime.toString(QStringLiteral("yyyy,M,d,h,m,s,z")).split(QLatin1Char(','));
    if (parts.size() != 7)
        return false;
    uint16_t* const fields[] = {&out->year, &out->month, &out->day, &out->hour, &out->minute, &out->second,
                                &out->milliseconds};
    out->dayOfWeek = 0;
    bool ok = false;
    for (int i = 0; i < 7; ++i)
        *fields[i] = parts.at(i).toUShort(&ok);
    return ok;
}

QDateTime MediaPointTime(uint32_t gpsSeconds)
{
    if (gpsSeconds == 0)
        return QDateTime();
    const cvnTime_t seconds = kGpsEpochUnixSeconds + static_cast<cvnTime_t>(gpsSeconds);
    const cvnTm_t* broken = cvnGmTime(&seconds);
    if (broken == nullptr)
        return QDateTime();
    const int year = broken->tm_year + 1900;
    if (year < kFirstMediaPointYear || year > kLastMediaPointYear)
        return QDateTime();
    return QDateTime(QDate(year, broken->tm_mon + 1, broken->tm_mday),
                     QTime(broken->tm_hour, broken->tm_min, broken->tm_sec), Qt::UTC);
}

QString MediaSizeText(uint64_t bytes)
{
    if (bytes < kKiloByte)
        return QStringLiteral("%1Bytes").arg(bytes);
    if (bytes < kMegaByte)
        return QStringLiteral("%1KB").arg(bytes / kKiloByte);
    return QStringLiteral("%1MB").arg(bytes / kMegaByte);
}

QStringList MediaFileDetails(const QString& given)
{
    QStringList texts;
    for (int i = 0; i < kMediaDetailCount; ++i)
        texts.append(QString());
    const QString path = EnsureLeadingBackslash(given);
    if (!FileExists(path))
        return texts;
    const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(ToDeviceSeparators(path).toStdU16String());
    if (!stat || stat->directory)
        return texts;

    texts[kDetailTitle] = MediaTitleOfPath(path);
    if (GetMediaTypeOfFile(path) != kMediaPicture) {
        const int duration = ParseDurationTag(path);
        if (duration >= 0)
            texts[kDetailDuration] = DurationText(duration);
    }
    texts[kDetailSize] = MediaSizeText(stat->size);
    const qsizetype start = NameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= start + 1)
        texts[kDetailExtension] = path.mid(dot, kExtensionChars);

    QDateTime taken;
    if (const std::optional<UgdsMediaTag> point = MediaPointOf(path)) {
        const UgdsStorePoint_t raw{point->lon, point->lat};
        const double latitude = RawLatitudeToDegrees(raw);
        const double longitude = RawLongitudeToDegrees(raw);
        FillPosition(texts, kDetailPrimarySystem, latitude, longitude, true);
        FillPosition(texts, kDetailSecondarySystem, latitude, longitude, false);
        taken = MediaPointTime(point->time);
    }
    if (!taken.isValid())
        taken = QDateTime::fromSecsSinceEpoch(stat->creationTime, Qt::UTC);

    cvnHost::SystemTime utc;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (formatter != nullptr && DateTimeFromText(taken, &utc)) {
        cvnHost::SystemTime local;
        formatter->UtcToLocal(local, utc);
        formatter->FormatDateTime(texts[kDetailDate], texts[kDetailTime], local);
    }
    return texts;
}
