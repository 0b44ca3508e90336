// Small pieces the route screens of this folder share: lookups of a page's named children, the
// flow's route, the list's row machinery and the header's borrowed view of a route.
#pragma once

#include "CvnTextBox.h"
#include "IRouteHeaderInfo.h"
#include "RouteInterfaces.h"
#include "UiHelpers.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QLatin1String>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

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

// Shows or hides a named child; a missing one is ignored.
inline void SetShown(const QWidget* page, const char* name, bool on)
{
    if (auto* widget = Child<QWidget>(page, name))
        widget->setVisible(on);
}

inline void SetShown(const QWidget* page, const QString& name, bool on)
{
    if (auto* widget = page->findChild<QWidget*>(name))
        widget->setVisible(on);
}

// The flow's route through its QueryInterface; null when the flow gives none.
inline Routes::IRouteDataPtr QueryRoute(QObject* flow)
{
    Routes::IRouteDataPtr route;
    if (!InvokeBySignature(flow, "1QueryInterface(Routes::IRouteDataPtr*)", Q_ARG(Routes::IRouteDataPtr*, &route)))
        return {};
    return route;
}

// Tears down a list's row machinery: the controller (and the model it handed out), the row's
// keys, the painted row. The delegate paints through the screen, so this goes before the widgets.
template <typename Row>
void ReleaseRows(std::unique_ptr<cvnCListController>& controller, std::unique_ptr<cvnCItemCvnPushButtons>& buttons,
                 Row*& row)
{
    cvnCListModel* model = controller != nullptr ? controller->Model() : nullptr;
    controller.reset();
    delete model;
    if (buttons != nullptr)
        buttons->Clear();
    buttons.reset();
    delete row;
    row = nullptr;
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
