// The record every query of one search shares: around which position it runs, how many
// results it may return, which special entries the category lists offer and which regions and
// categories they cover. Copied whole when a query needs a variant.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

struct SearchContext {
    static constexpr int32_t kDefaultResultLimit = 50;
    // "Search by Name" and "All subcategories", not the affiliate entries.
    static constexpr int32_t kDefaultFlags = 0x00FFFFFF;
    static constexpr int32_t kSearchByName = 0x1;
    static constexpr int32_t kAllSubcategories = 0x2;
    static constexpr int32_t kAAA = 0x1000000;
    static constexpr int32_t kTravelAgent = 0x2000000;
    static constexpr int32_t kCode4000000 = 0x4000000;

    // Centred on the position: the search front fixes the search location there.
    SearchContext(double longitude, double latitude);
    // Following the current position, at zero coordinates until the search front fills them.
    SearchContext();

    // The region text of a special code: AAA, travel agent, 0x4000000, else the general one.
    const QString& RegionTextFor(int32_t code) const;

    int32_t firstValue = 0;
    double referenceLongitude = 0.0;
    double referenceLatitude = 0.0;
    double thirdValue = -1.0;
    uint8_t followsCurrentPosition = 0;
    int32_t resultLimit = kDefaultResultLimit;
    int32_t flags = kDefaultFlags;
    uint8_t nearby = 0;
    QStringList defaultRegions;
    QStringList excludedRegions;
    uint8_t firstByte = 0;
    QString generalRegionText;
    QString aaaRegionText;
    QString travelAgentRegionText;
    QStringList categoryIdentifiers;
    QString code4000000RegionText;
    QString furtherRegionText;
    QStringList carriedList;
    QList<int32_t> aaaCategories;
    QList<int32_t> travelAgentCategories;
    uint8_t secondByte = 0;
    uint8_t codedIdentifiers = 0;
};
using SearchContext_Ptr = QSharedPointer<SearchContext>;
