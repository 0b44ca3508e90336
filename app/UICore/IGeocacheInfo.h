// The read-only view of one geocache that the geocache header shows. The user-data objects
// implement it.
#pragma once

#include <QPixmap>
#include <QString>

namespace Geocaches {

// 1 found, 2 not found, 4 not attempted, 8 needs maintenance.
enum GeocacheStatus { Found = 1, NotFound = 2, NotAttempted = 4, NeedsMaintenance = 8 };

class IGeocacheInfo {
public:
    virtual ~IGeocacheInfo() = default;
    virtual QString GetName() const = 0;
    virtual QString GetAuthor() const = 0;
    virtual int GetStatus() const = 0;
    // The cache-type icon drawn at the size.
    virtual QPixmap GetTypeIcon(int width, int height) const = 0;
    virtual bool HasBug() const = 0;
    virtual bool HasPictures() const = 0;
};

}  // namespace Geocaches
