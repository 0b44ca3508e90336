// What the tide and the current station screens share: the header of the station (icon, name,
// distance, location, direction), the graph of the station's profile around the chosen moment
// (one column per 180 s, the moment mid-plot), the readouts that follow the graph's cursor, the
// pan by drag and the buttons that lead to the flow. Each screen adds its profile's own calls.
//
// The readouts and the header are held through QPointers and let go when the layout unloads
// (a change of screen size), so nothing reaches the widgets of a layout that is gone.
#pragma once

#include "TescaBaseScreen.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

class CvnStatusIndicator;
class CvnTextBox;
class IVerticalProfile;
class POIHeaderItem;
class StationGraphOverlay;
class cvnSimpleGraphView;

namespace ns_PlaceSearch {
class ISearchableMapObject;
}

class TideStationScreen : public TescaBaseScreen {
public:
    // Seconds between two columns of the graph.
    static constexpr int kSecondsPerColumn = 180;

    ~TideStationScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    cvnSimpleGraphView* Graph() const;
    StationGraphOverlay* Overlay() const { return m_overlay.get(); }

protected:
    TideStationScreen(QObject* ownerFlow, QWidget* parent, const char* valueName);

    // After the profile is asked for: without one the screen stays without graph data.
    void UseProfile(IVerticalProfile* model, std::unique_ptr<StationGraphOverlay> overlay);

    void UpdateDate();
    void UpdateItem();
    void Pan(int delta);
    void UpdateCursor(int index);

    // The profile's own calls.
    virtual QDateTime ProfileDateTime() = 0;
    virtual int NowIndex() = 0;
    virtual void CursorTexts(int index, QString* date, QString* time) = 0;
    virtual QString ValueText(int index) = 0;
    virtual int DirectionStatus(int index) = 0;
    // The graph just found, before the overlay goes on it.
    virtual void PrepareGraph(cvnSimpleGraphView*) {}
    // Runs the screen's own OnDateUpdated and OnItemUpdated slots.
    virtual void RunDateUpdated() = 0;
    virtual void RunItemUpdated() = 0;

    CvnStatusIndicator* DirectionIndicator() const;

private:
    void AfterRebuild();

    const ns_PlaceSearch::ISearchableMapObject* m_station = nullptr;
    IVerticalProfile* m_model = nullptr;
    std::unique_ptr<StationGraphOverlay> m_overlay;
    const char* m_valueName;

    QPointer<POIHeaderItem> m_header;
    QPointer<cvnSimpleGraphView> m_graph;
    QPointer<CvnTextBox> m_time;
    QPointer<CvnTextBox> m_date;
    QPointer<CvnTextBox> m_value;
    QPointer<CvnStatusIndicator> m_direction;
    QPointer<CvnTextBox> m_distance;
    QPointer<CvnTextBox> m_location;
    QPointer<CvnTextBox> m_directionText;
    QPointer<CvnStatusIndicator> m_directionIcon;
};
