// The part of a geocache that the geocache header and the dashboard read. The geocache objects
// of the user data derive their cache view (Geocaches::IGeocacheInfo) from it; it stays here
// because the header code sits below the user-data objects.
#pragma once

#include <QPixmap>
#include <QString>

namespace Geocaches {

// 1 found, 2 not found, 4 not attempted, 8 needs maintenance.
enum GeocacheStatus { Found = 1, NotFound = 2, NotAttempted = 4, NeedsMaintenance = 8 };

class IGeocacheHeaderInfo {
public:
    virtual ~IGeocacheHeaderInfo() = default;
    virtual QString GetName() = 0;
    virtual QString GetOwner() = 0;
    virtual GeocacheStatus GetStatus() = 0;
    // The cache's symbol drawn at the size.
    virtual QPixmap GetIcon(int width, int height) = 0;
    virtual bool HasTrackables() = 0;
    virtual bool HasMedia() = 0;
};

}  // namespace Geocaches
