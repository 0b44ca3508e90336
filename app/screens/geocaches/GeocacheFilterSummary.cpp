#include "GeocacheFilterSummary.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// The value that means "no rating" in the two rating masks: never a row, never summarised.
constexpr uint32_t kNoRatingBit = 0x001;

bool IsRating(int kind)
{
    return kind == GcFilterDifficulty || kind == GcFilterTerrain;
}

}  // namespace

uint32_t GeocacheFilterAllValue(int kind)
{
    switch (kind) {
    case GcFilterStatus:
        return Geocaches::kAllStatuses;
    case GcFilterSize:
        return Geocaches::kAllSizes;
    case GcFilterType:
        return Geocaches::kAllTypes;
    case GcFilterDifficulty:
    case GcFilterTerrain:
        return Geocaches::kAllRatings;
    default:
        return 0;
    }
}

uint32_t GeocacheFilterMask(Geocaches::IGeocachesSSProvider* provider, int kind)
{
    if (provider == nullptr)
        return 0;
    uint8_t narrow = 0;
    uint16_t wide = 0;
    switch (kind) {
    case GcFilterStatus:
        return provider->GetStatusFilter(narrow) ? narrow : 0;
    case GcFilterSize:
        return provider->GetSizeFilter(narrow) ? narrow : 0;
    case GcFilterType:
        return provider->GetTypeFilter(wide) ? wide : 0;
    case GcFilterDifficulty:
        return provider->GetDifficultyFilter(wide) ? wide : 0;
    case GcFilterTerrain:
        return provider->GetTerrainFilter(wide) ? wide : 0;
    default:
        return 0;
    }
}

bool SetGeocacheFilterMask(Geocaches::IGeocachesSSProvider* provider, int kind, uint32_t mask)
{
    if (provider == nullptr)
        return false;
    const auto narrow = static_cast<uint8_t>(mask & 0xFF);
    const auto wide = static_cast<uint16_t>(mask & 0xFFFF);
    switch (kind) {
    case GcFilterStatus:
        return provider->SetStatusFilter(narrow);
    case GcFilterSize:
        return provider->SetSizeFilter(narrow);
    case GcFilterType:
        return provider->SetTypeFilter(wide);
    case GcFilterDifficulty:
        return provider->SetDifficultyFilter(wide);
    case GcFilterTerrain:
        return provider->SetTerrainFilter(wide);
    default:
        return false;
    }
}

QString GeocacheFilterValueText(int kind, uint32_t valueBit)
{
    switch (kind) {
    case GcFilterStatus:
        return Geocaches::GetStatusText(valueBit, true);
    case GcFilterSize:
        return Geocaches::GetSizeText(valueBit, true);
    case GcFilterType:
        return Geocaches::GetTypeText(valueBit, true);
    case GcFilterDifficulty:
    case GcFilterTerrain:
        return Geocaches::GetRatingText(valueBit, true);
    default:
        return QString();
    }
}

QString GeocacheFilterSummaryText(uint32_t mask, uint32_t allValue, int kind)
{
    qDebug() << "type:" << kind << "filter:" << mask;
    // The whole mask: a rating mask without its "no rating" bit is not "All".
    if (mask == allValue)
        return QCoreApplication::translate("QObject", "All");
    if (IsRating(kind))
        mask &= ~kNoRatingBit;
    if (mask == 0)
        return QCoreApplication::translate("QObject", "None");
    if ((mask & (mask - 1)) == 0)
        return GeocacheFilterValueText(kind, mask);
    switch (kind) {
    case GcFilterStatus:
        return QCoreApplication::translate("QObject", "Selected Statuses");
    case GcFilterSize:
        return QCoreApplication::translate("QObject", "Selected Sizes");
    case GcFilterType:
        return QCoreApplication::translate("QObject", "Selected Types");
    case GcFilterDifficulty:
    case GcFilterTerrain:
        return QCoreApplication::translate("QObject", "Selected Ratings");
    default:
        return QString();
    }
}
