// The geocaches' sort-and-search provider: the list's sort key and filters as the store's
// query text ("SEARCH(GEOCACHES),SORT_BY(...)" and its filters), and such a text read back.
#pragma once

#include "GeocacheInterfaces.h"

namespace Geocaches {

class CGeocachesSSProviderImpl : public IGeocachesSSManager {
public:
    void Reset() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override;

    bool GetSort(int& out) override { return Get(out, m_sort); }
    bool SetSort(const int& key) override { return Set(m_sort, key); }
    bool GetFavoritesOnly(bool& out) override;
    bool SetFavoritesOnly(const bool& on) override;
    bool GetTypeFilter(uint16_t& out) override { return Get(out, m_types); }
    bool SetTypeFilter(const uint16_t& mask) override { return Set(m_types, mask); }
    bool GetSizeFilter(uint8_t& out) override { return Get(out, m_sizes); }
    bool SetSizeFilter(const uint8_t& mask) override { return Set(m_sizes, mask); }
    bool GetStatusFilter(uint8_t& out) override { return Get(out, m_statuses); }
    bool SetStatusFilter(const uint8_t& mask) override { return Set(m_statuses, mask); }
    bool GetDifficultyFilter(uint16_t& out) override { return Get(out, m_difficulty); }
    bool SetDifficultyFilter(const uint16_t& mask) override { return Set(m_difficulty, mask); }
    bool GetTerrainFilter(uint16_t& out) override { return Get(out, m_terrain); }
    bool SetTerrainFilter(const uint16_t& mask) override { return Set(m_terrain, mask); }
    bool GetName(QString& out) override { return Get(out, m_name); }
    bool SetName(const QString& name) override { return Set(m_name, name); }
    QString GetChildWaypointsQuery(const QString& code) override;

    bool Parse(const QString& text) override;
    // BuildQuery's text with every "&" stored as "&amp;".
    bool SaveToSetting(int settingId) override;
    bool BuildQuery(QString& out) override;
    QString BuildQueryWithPosition() override;

private:
    template <class T>
    static bool Get(T& out, const T& value)
    {
        out = value;
        return true;
    }
    template <class T>
    static bool Set(T& field, const T& value)
    {
        field = value;
        return true;
    }

    uint8_t m_flags = 0;
    int m_sort = SortNearest;
    uint16_t m_types = kAllTypes;
    uint8_t m_statuses = kAllStatuses;
    uint8_t m_sizes = kAllSizes;
    uint16_t m_difficulty = kAllRatings;
    uint16_t m_terrain = kAllRatings;
    QString m_name;
};

}  // namespace Geocaches
