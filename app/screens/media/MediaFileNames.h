// What media file names carry, and the details of one file for the details screens.
//
// The camera names its files with an orientation tag ("_O1": any underscores, "O", one digit)
// and, in square brackets, the media point name of the place; videos and voice memos also get
// a duration tag ("_T42": seconds). Tags are read and written in the file name only, never in
// the folders above it ("\SD_CARD\..." is not a tag), and outside the bracketed media point
// name, whose hexadecimal time may hold a "T" and digits.
#pragma once

#include "cvnHostDevice.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

// character + text.
QString PrependChar(QChar character, const QString& text);
// Unchanged when empty or already starting with "\", else "\" + path.
QString EnsureLeadingBackslash(const QString& path);

// The digit of the first orientation tag; -1 when there is none.
int ParseOrientationTag(const QString& path);
// The seconds of the first duration tag; -1 when there is none (or it does not fit an int).
int ParseDurationTag(const QString& path);
// "_T<seconds>" put into the file name: before its "[" (when that is not its first character),
// else before its last "." (else at its end); a last "_" from the name's third character on is
// replaced by the tag. Empty for an empty path, the path itself for negative seconds; 0 seconds
// count as 1.
QString InsertDurationTag(const QString& path, int seconds);

// The file name up to its last "_", else its last "[", else its last "."; empty without any.
QString MediaTitleOfPath(const QString& path);
// The title followed by the extension (from the name's last "." on).
QString MediaNameOfPath(const QString& path);

// No orientation reading is available: always -1, and callers then use orientation 1.
int ReadOrientationSensor();

// Year, month, day, hour, minute, second and milliseconds of the date-time (day of week 0);
// false for an invalid date-time or a null output.
bool DateTimeFromText(const QDateTime& dateTime, cvnHost::SystemTime* out);

// A media point's time stamp (GPS seconds) as UTC; invalid for none (0) and for a year outside
// 1981 ... 2999, where the file's creation time stands in.
QDateTime MediaPointTime(uint32_t gpsSeconds);

// The size text of the details: "512Bytes", "1KB" from 1024 bytes, "1MB" from 1,048,576 bytes
// (whole units, no blank).
QString MediaSizeText(uint64_t bytes);

// The texts of the details screens.
enum MediaDetail : int {
    kDetailTitle = 0,
    kDetailDate,
    kDetailTime,
    kDetailExtension,
    kDetailDuration,
    kDetailSize,
    kDetailPrimarySystem,
    kDetailPrimaryDatum,
    kDetailPrimaryFirst,
    kDetailPrimarySecond,
    kDetailSecondarySystem,
    kDetailSecondaryDatum,
    kDetailSecondaryFirst,
    kDetailSecondarySecond,
    kMediaDetailCount
};

// kMediaDetailCount texts, all empty for a missing file. Position and time come from the
// file's media point; without one the coordinate lines stay empty and the file's creation time
// stands in. Times are shown in local time through the application's unit formatter.
QStringList MediaFileDetails(const QString& path);
