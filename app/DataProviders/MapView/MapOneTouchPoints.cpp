#include "MapOneTouchPoints.h"

#include "MapServiceLinks.h"
#include "SettingsItems.h"

#include <cmath>

namespace {

const char* const kStyleNames[OneTouchUserData::kPlaceCount] = {"ONETOUCH_HOME", "ONETOUCH_CAMP", "ONETOUCH_CAR"};

QList<cvnData*> OneTouchItems()
{
    QList<uint32_t> ids;
    for (int place = 0; place < OneTouchUserData::kPlaceCount; ++place)
        ids << OneTouchUserData::LongitudeId(place) << OneTouchUserData::LatitudeId(place);
    return MakeSettingItems(ids);
}

}  // namespace

OneTouchUserData::OneTouchUserData() : OneTouchUserData(GetUserDataStoreLink(), InstalledUserDataSkin()) {}

OneTouchUserData::OneTouchUserData(IUserDataStoreLink* symbols, const ISkinCache* skin)
    : CvnDataConsumer(OneTouchItems()), cvnMdPointUserData(MapDrawKindItem::kGeographic, 0)
{
    FindStyles(symbols, skin);
    // Values the store holds arrive inside this call.
    SubscribeAll();
}

OneTouchUserData::~OneTouchUserData()
{
    // The slot writes the places: no delivery may still run once they go.
    UnsubscribeAll();
}

void OneTouchUserData::FindStyles(IUserDataStoreLink* symbols, const ISkinCache* skin)
{
    for (int place = 0; place < kPlaceCount; ++place)
        m_places[static_cast<size_t>(place)].style =
            FindUserLayerStyle(symbols, skin, kPointSymbolTable, kPointSymbolCategory, kStyleNames[place]);
}

void OneTouchUserData::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    for (int place = 0; place < kPlaceCount; ++place) {
        const bool longitude = id == LongitudeId(place);
        if (!longitude && id != LatitudeId(place))
            continue;
        cvnCSettingValue value;
        if (!ReadSettingItem(FindData(id, index), value))
            return;
        // Integer and double settings give their number, any other kind 0.
        PlaceRecord& record = m_places[static_cast<size_t>(place)];
        (longitude ? record.longitude : record.latitude) = value.GetDouble();
        return;
    }
}

int32_t OneTouchUserData::Prepare(const double[4], int32_t, const int32_t[6])
{
    m_cursor = kPlaceCount;
    return 1;
}

int32_t OneTouchUserData::Next(OverlayPart* part)
{
    if (part == nullptr)
        return 0;
    while (--m_cursor >= 0) {
        const PlaceRecord& place = m_places[static_cast<size_t>(m_cursor)];
        if (place.latitude == 0.0 && place.longitude == 0.0)
            continue;
        // A value from a damaged settings file is no position either.
        if (!std::isfinite(place.latitude) || !std::isfinite(place.longitude))
            continue;
        auto& record = static_cast<OverlayPartA&>(*part);
        record.id = 0;
        record.label = nullptr;
        record.mapPoint[0] = record.mapPoint[1] = 0;
        record.point[0] = place.longitude;
        record.point[1] = place.latitude;
        record.styles = place.style != nullptr ? *place.style : SymbolVariants{};
        return 1;
    }
    m_cursor = -1;
    return 0;
}
