#include "CvnDataFieldUtility.h"

#include "ProductConfig.h"

#include <QCoreApplication>
#include <iterator>

namespace {

const char* const kNames[] = {
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Heading"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Current Speed"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Elevation"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Depth"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Pri. Coordinates"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Sec. Coordinates"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Accuracy"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Bearing"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Course"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Destination"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Distance to Next"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Time to Next"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Distance to End"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Time to End"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Next Waypoint"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "ETA"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "VMG"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "DMG"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "XTE"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Odometer"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Trip Odometer"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Max Speed"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Avg Speed"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Time Travelled"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Moving Avg"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Moving Time"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Stopped Time"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Ascent Avg."),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Descent Avg."),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Ascent Max."),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Descent Max."),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Area Calc."),
    // Spelled so in the translations.
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Perimiter Calc."),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Current Time"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Date"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Sunrise"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Sunset"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Timer"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Satellite"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Battery"),
    QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Avg. Time to Find"),
};
static_assert(std::size(kNames) == CvnDataFieldUtility::kLastType + 1);

const char* const kCoordinates = QT_TRANSLATE_NOOP("CvnDataFieldUtility", "Coordinates");

// The list rank of each type: Depth after both coordinates, the averages (the time to find
// too) ahead of the times of travel.
constexpr int kRanks[] = {0,  1,  2,  5,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                          21, 22, 25, 23, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 24};
static_assert(std::size(kRanks) == CvnDataFieldUtility::kLastType + 1);

}  // namespace

QString CvnDataFieldUtility::Translate(const char* text)
{
    return QCoreApplication::translate("CvnDataFieldUtility", text);
}

QString CvnDataFieldUtility::GetName(int type)
{
    if (type < 0 || type > kLastType)
        return QStringLiteral(" ");
    const char* source = kNames[type];
    if (type == PriCoordinates) {
        const int kind = ProductConfig::GetModelKind();
        if (kind == 2 || kind == 3)
            source = kCoordinates;
    }
    return Translate(source);
}

void CvnDataFieldUtility::FillSortOrder(QMap<int, int>& order)
{
    for (int type = 0; type <= kLastType; ++type)
        order.insert(type, kRanks[type]);
}

void CvnDataFieldUtility::RegisterMetaType()
{
    qRegisterMetaType<CvnDataFieldUtility::TDataType>("CvnDataFieldUtility::TDataType");
}
