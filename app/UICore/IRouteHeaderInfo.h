// The read-only view of one route that the route header shows. The user-data objects
// implement it.
#pragma once

#include <QPixmap>
#include <QString>

namespace Routes {

class IRouteDataInfo {
public:
    virtual ~IRouteDataInfo() = default;
    virtual QString GetName() const = 0;
    virtual QString GetDateText() const = 0;
    virtual bool IsFavorite() const = 0;
    virtual bool HasMedia() const = 0;
    // The route's icon drawn at the size.
    virtual QPixmap GetIcon(int width, int height) const = 0;
};

}  // namespace Routes
