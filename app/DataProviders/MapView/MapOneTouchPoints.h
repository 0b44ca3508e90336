// The three personal places of the one-touch list (home, camp, car) as symbols on the map.
// Their positions follow the location settings of the first three one-touch entries; a place
// at exactly 0, 0 has none and is not drawn.
//
// UI thread: the settings arrive through the consumer base, the renderer pulls the points.
#pragma once

#include "CvnDataConsumer.h"
#include "MapUserLayerItems.h"
#include "SettingsSchema.h"

#include <array>
#include <cstdint>

class ISkinCache;
class IUserDataStoreLink;

class OneTouchUserData : public CvnDataConsumer, public cvnMdPointUserData {
    Q_OBJECT

public:
    // Places in the order of their one-touch entries.
    enum Place : int { kHome = 0, kCamp = 1, kCar = 2 };
    static constexpr int kPlaceCount = 3;
    static constexpr int kLongitudeKey = 3;  // OT_LOCATION_LON
    static constexpr int kLatitudeKey = 4;   // OT_LOCATION_LAT
    static constexpr uint32_t LongitudeId(int place)
    {
        return SettingsSchema::SettingId(SettingsSchema::kFirstOneTouchEntry + place, kLongitudeKey);
    }
    static constexpr uint32_t LatitudeId(int place)
    {
        return SettingsSchema::SettingId(SettingsSchema::kFirstOneTouchEntry + place, kLatitudeKey);
    }

    // Styles from the installed user symbol tables and the resource manager's user-data skin.
    OneTouchUserData();
    // Styles from these (either may be null: no styles).
    OneTouchUserData(IUserDataStoreLink* symbols, const ISkinCache* skin);
    ~OneTouchUserData() override;

    // One pass: car, camp, home, each that has a position.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override {}

    double Longitude(int place) const { return InRange(place) ? m_places[place].longitude : 0.0; }
    double Latitude(int place) const { return InRange(place) ? m_places[place].latitude : 0.0; }
    const SymbolVariants* Style(int place) const { return InRange(place) ? m_places[place].style : nullptr; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    struct PlaceRecord {
        double longitude = 0.0;
        double latitude = 0.0;
        const SymbolVariants* style = nullptr;
    };
    static bool InRange(int place) { return place >= 0 && place < kPlaceCount; }
    void FindStyles(IUserDataStoreLink* symbols, const ISkinCache* skin);

    std::array<PlaceRecord, kPlaceCount> m_places{};
    int32_t m_cursor = 0;
};
