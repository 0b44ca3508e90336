// The two screens of the search for objects near a position: the kinds searched (six check
// buttons that follow the provider) and the merged result list, each row drawn with its kind's
// row widget, with the count, the page counter, the animation while the search runs and the
// empty notice after a search found nothing. Both belong to the search-nearby flow, which
// answers their QueryInterface(ISearchNearby**) with its provider and receives their buttons.
//
// The provider hands out identifiers; the stored objects behind them come from the row objects
// (the data managers unless a caller gives others).
#pragma once

#include "CvnVirtualList.h"
#include "GeocacheInterfaces.h"
#include "ISearchNearby.h"
#include "RouteInterfaces.h"
#include "TescaBaseScreen.h"
#include "TrackListItem.h"
#include "WaypointInterfaces.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPixmap>
#include <QPointer>

#include <memory>

class CCurrentPositionProvider;
class CvnAnimationCtrl;
class QAbstractButton;
class SearchNearbyListScreen;

// The stored objects behind the provider's identifiers; null (false) when one is gone.
class ISearchNearbyRowObjects {
public:
    virtual ~ISearchNearbyRowObjects() = default;
    virtual Waypoints::IWaypointPtr Waypoint(UgdsManager::UgdsID_t id) = 0;
    virtual Geocaches::IGeocacheInfoPtr Geocache(UgdsManager::UgdsID_t id) = 0;
    virtual Routes::IRouteDataInfoPtr Route(UgdsManager::UgdsID_t id) = 0;
    virtual bool Track(UgdsManager::UgdsID_t id, TrackListItemData& row) = 0;
};

// Over the waypoints, geocaches and routes data managers and the tracks data provider.
std::shared_ptr<ISearchNearbyRowObjects> CreateStoredRowObjects();

class NearByTypeScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    NearByTypeScreen(QObject* owner, QWidget* parent, int flags);
    ~NearByTypeScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    ISearchNearby* Search() const { return m_search; }

public slots:
    void UpdateState();

private:
    QAbstractButton* KindButton(int kind) const;

    ISearchNearby* m_search = nullptr;
};

class SearchNearbyListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // rows: null for the stored objects.
    SearchNearbyListScreen(QObject* owner, QWidget* parent,
                           std::shared_ptr<ISearchNearbyRowObjects> rows = nullptr);
    ~SearchNearbyListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // The rows read again (the flow shows the list again).
    void RefreshList();
    // Fills the row widget of the row's kind and shows it alone; false for an empty row.
    bool PaintRow(const QModelIndex& index, const QStyleOptionViewItem& option, int flags);

    ISearchNearby* Search() const { return m_search; }
    CvnVirtualList* List() const { return m_list; }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    // The row widget shown for the last row painted; null for an empty row.
    QWidget* PaintedRow() const;
    // What the rows follow of the user's position; made with the layout.
    CCurrentPositionProvider* PositionProvider() const { return m_position.get(); }

signals:
    void ItemSelected(int row);

public slots:
    void OnItemSelected(const QModelIndex& index);
    void OnListScrolled(int value);
    void Reset();
    void SearchStatus(bool searching);
    // The rows in view painted again: their distances and bearings follow the position.
    void OnPositionChanged();

private:
    class RowCounter : public cvnCListModelDataProvider {
    public:
        explicit RowCounter(SearchNearbyListScreen* screen) : m_screen(screen) {}
        int GetRowCount(const QModelIndex& parent) const override;

    private:
        SearchNearbyListScreen* m_screen;
    };
    class RowPainter : public cvnCItemCtrlProvider {
    public:
        explicit RowPainter(SearchNearbyListScreen* screen) : m_screen(screen) {}
        QWidget* TemplateWidget() const override;
        void FillWidget(const QModelIndex& index, QWidget* widget, const QStyleOptionViewItem& option,
                        int flags) override;

    private:
        SearchNearbyListScreen* m_screen;
    };

    int ResultCount() const;
    void UpdatePageText();
    void HideRows();
    void FillPlace(int position, const QStyleOptionViewItem& option, int flags);
    void DropRows();

    std::shared_ptr<ISearchNearbyRowObjects> m_rows;
    // The user's position: the place rows are measured from it, and its moves repaint the rows.
    std::unique_ptr<CCurrentPositionProvider> m_position;
    ISearchNearby* m_search = nullptr;
    RowCounter m_counter{this};
    RowPainter m_painter{this};
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    QPointer<CvnVirtualList> m_list;
    QPointer<QWidget> m_count;
    QPointer<QWidget> m_page;
    QPointer<CvnAnimationCtrl> m_animation;
    QPointer<QWidget> m_backing;
    QWidget* m_container = nullptr;
    QWidget* m_placeRow = nullptr;
    QWidget* m_geocacheRow = nullptr;
    QWidget* m_routeRow = nullptr;
    QWidget* m_trackRow = nullptr;
    QWidget* m_waypointRow = nullptr;
};

// The search-nearby flow's links over these screens and the stored objects; the program installs
// them at start-up.
void InstallSearchNearbyLinks();
