// What the tide and current station screens draw on their graph, over the curve: the chosen
// moment's cursor line and its label in the band below the plot, the edge times and values in
// the plot's corners and, for currents, a middle line and the icons at each turn of the current.
#pragma once

#include "IUserDrawingObject.h"

#include <QFont>
#include <QList>
#include <QPen>
#include <QPixmap>
#include <QString>

class INavCurrentProfile;
class INavTideProfile;

class StationGraphOverlay : public IUserDrawingObject {
public:
    StationGraphOverlay();
    ~StationGraphOverlay() override;

    void Attach(int id, ISimpleGraphData* graph) override;
    void Draw(QPainter* painter, int id, const QRect& rect, ISimpleGraphData* graph) override;

    // Also makes the point the profile's last read one. Below 0: no marker.
    void SetMarkerIndex(int index);
    int MarkerIndex() const { return m_markerIndex; }
    const QFont& LabelFont() const { return m_labelFont; }

protected:
    virtual void ReadCursorTexts(int index) = 0;
    virtual QString LabelText() = 0;
    virtual void EdgeTexts(QString* leftTime, QString* rightTime, QString* leftValue, QString* rightValue) = 0;
    // Steps only currents take.
    virtual void DrawMiddleLine(QPainter*, const QRect&) {}
    virtual void DrawEventIcons(QPainter*, ISimpleGraphData*) {}
    virtual void DrawCornerTexts(QPainter* painter, ISimpleGraphData* graph, const QRect (&boxes)[4],
                                 const QString (&texts)[4]) = 0;

    QPen m_whitePen;

private:
    void DrawMarker(QPainter* painter, ISimpleGraphData* graph, int x);
    void DrawMarkerLabel(QPainter* painter, ISimpleGraphData* graph, int x);

    int m_markerIndex = -1;
    QPixmap m_cursorLine;
    QFont m_labelFont;
};

class CurrentGraphOverlay : public StationGraphOverlay {
public:
    explicit CurrentGraphOverlay(INavCurrentProfile* profile);

    // The pictures of the direction indicator, one per icon index.
    void SetEventIcons(const QList<QPixmap>& icons) { m_icons = icons; }

protected:
    void ReadCursorTexts(int index) override;
    QString LabelText() override;
    void EdgeTexts(QString* leftTime, QString* rightTime, QString* leftValue, QString* rightValue) override;
    void DrawMiddleLine(QPainter* painter, const QRect& area) override;
    void DrawEventIcons(QPainter* painter, ISimpleGraphData* graph) override;
    void DrawCornerTexts(QPainter* painter, ISimpleGraphData* graph, const QRect (&boxes)[4],
                         const QString (&texts)[4]) override;

private:
    INavCurrentProfile* m_profile;
    QList<QPixmap> m_icons;
};

class TideGraphOverlay : public StationGraphOverlay {
public:
    explicit TideGraphOverlay(INavTideProfile* profile);

protected:
    void ReadCursorTexts(int index) override;
    QString LabelText() override;
    void EdgeTexts(QString* leftTime, QString* rightTime, QString* leftValue, QString* rightValue) override;
    void DrawCornerTexts(QPainter* painter, ISimpleGraphData* graph, const QRect (&boxes)[4],
                         const QString (&texts)[4]) override;

private:
    INavTideProfile* m_profile;
};
