// What the route header shows of one route. The stored route objects (Routes::IRouteDataInfo
// of the user-data objects) are shown through an adapter over this view, since the core cannot
// see them.
#pragma once

#include <QPixmap>
#include <QString>

namespace Routes {

class IRouteHeaderInfo {
public:
    virtual ~IRouteHeaderInfo() = default;
    virtual QString GetName() const = 0;
    virtual QString GetDateText() const = 0;
    virtual bool IsFavorite() const = 0;
    virtual bool HasMedia() const = 0;
    // The route's icon drawn at the size.
    virtual QPixmap GetIcon(int width, int height) const = 0;
};

}  // namespace Routes
