#include "DirectionSector.h"

#include <QCoreApplication>

namespace {

const char* const kCompassPoints[] = {
    QT_TRANSLATE_NOOP("QObject", "N"),  QT_TRANSLATE_NOOP("QObject", "NE"), QT_TRANSLATE_NOOP("QObject", "E"),
    QT_TRANSLATE_NOOP("QObject", "SE"), QT_TRANSLATE_NOOP("QObject", "S"),  QT_TRANSLATE_NOOP("QObject", "SW"),
    QT_TRANSLATE_NOOP("QObject", "W"),  QT_TRANSLATE_NOOP("QObject", "NW"),
};
constexpr int kSectors = 8;

}  // namespace

int DirectionSector(double bearing)
{
    if (bearing < 0.0)
        bearing += 360.0;
    // Sector k (1..7) spans 45 degrees from 22.5 + 45 (k - 1).
    for (int sector = 1; sector < kSectors; ++sector) {
        const double from = 22.5 + 45.0 * (sector - 1);
        if (bearing >= from && bearing < from + 45.0)
            return sector;
    }
    return 0;
}

QString TranslatedText(int sector)
{
    if (sector < 0 || sector >= kSectors)
        return {};
    return QCoreApplication::translate("QObject", kCompassPoints[sector]);
}
