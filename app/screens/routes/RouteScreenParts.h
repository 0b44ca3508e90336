// Small pieces the route screens of this folder share: lookups of a page's named children and
// the header's borrowed view of a route.
#pragma once

#include "CvnTextBox.h"
#include "IRouteHeaderInfo.h"
#include "RouteInterfaces.h"

#include <QLatin1String>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace RouteScreen {

template <typename T>
T* Child(const QWidget* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

// Sets a named text box's content; a missing box is ignored.
inline void SetText(const QWidget* page, const char* name, const QString& text)
{
    if (auto* box = Child<CvnTextBox>(page, name))
        box->setContent(text);
}

// The header reads a route through its own view; this one borrows the route for one call.
class BorrowedRouteView final : public Routes::IRouteHeaderInfo {
public:
    explicit BorrowedRouteView(const Routes::IRouteDataInfo* route)
        : m_route(const_cast<Routes::IRouteDataInfo*>(route))
    {
    }
    QString GetName() const override { return m_route->GetName(); }
    QString GetDateText() const override { return m_route->GetTimeText(); }
    bool IsFavorite() const override { return m_route->IsFavorite(); }
    bool HasMedia() const override { return m_route->HasMedia(); }
    QPixmap GetIcon(int width, int height) const override { return m_route->GetIcon(width, height); }

private:
    Routes::IRouteDataInfo* m_route;
};

}  // namespace RouteScreen
