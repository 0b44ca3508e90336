#include "SearchNearbyServices.h"

#include <mutex>

namespace SearchNearby {

namespace {

std::mutex& MakersLock()
{
    static std::mutex lock;
    return lock;
}

UserDataManagersMaker& ManagersMaker()
{
    static UserDataManagersMaker maker;
    return maker;
}

PlaceSearchMaker& PlacesMaker()
{
    static PlaceSearchMaker maker;
    return maker;
}

}  // namespace

void SetUserDataManagersMaker(UserDataManagersMaker maker)
{
    std::lock_guard lock(MakersLock());
    ManagersMaker() = std::move(maker);
}

std::shared_ptr<IUserDataManagers> MakeUserDataManagers()
{
    UserDataManagersMaker maker;
    {
        std::lock_guard lock(MakersLock());
        maker = ManagersMaker();
    }
    return maker ? maker() : nullptr;
}

void SetPlaceSearchMaker(PlaceSearchMaker maker)
{
    std::lock_guard lock(MakersLock());
    PlacesMaker() = std::move(maker);
}

std::unique_ptr<INearbyPlaceSearch> MakePlaceSearch(double longitude, double latitude)
{
    PlaceSearchMaker maker;
    {
        std::lock_guard lock(MakersLock());
        maker = PlacesMaker();
    }
    return maker ? maker(longitude, latitude) : nullptr;
}

}  // namespace SearchNearby
