// The simple graph: series of points the caller has placed in pixels, filled under their line
// with gap strips between them, drawn once into a chart picture that pans under the finger. A
// cursor follows drags and the arrow slots; a start and an end marker mark a stretch. Over the
// chart: grid lines and the provider's edge texts (a layer rebuilt only when marked dirty, never
// while a finger moves), the screen's drawing objects, the markers, the end flags, the cursor
// and its value box.
//
// Three frames: chart coordinates (the points as given), drawing-area coordinates (chart x plus
// the pan) and control coordinates (plus the drawing area's top-left corner). The pan is 0 at
// the chart's left end and drawing area width - chart width at its right end.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFlags>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "IGraphViewData.h"
#include "ISimpleGraphData.h"
#include "IUserDrawingObject.h"

class cvnSimpleGraphView : public QWidget, public ISimpleGraphData {
    Q_OBJECT

public:
    enum EAlignCursorType { eAlignRight = 0, eAlignLeft = 1, eAlignMiddle = 2, eAlignRelease = 3 };
    Q_ENUM(EAlignCursorType)
    // Passed with a drawing object; objects are drawn in the order they were added.
    enum EUserDOOrder { eUserDOBelow = 0, eUserDOAbove = 1 };
    Q_ENUM(EUserDOOrder)
    enum EDrawCursorFlags { edcDrawCircle = 1, edcDrawLine = 2 };
    Q_DECLARE_FLAGS(QDrawCursorFlags, EDrawCursorFlags)
    Q_FLAG(QDrawCursorFlags)

private:
    Q_PROPERTY(QRect drawingArea READ drawingArea WRITE setDrawingArea DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap startFlag READ startFlag WRITE setStartFlag DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap endFlag READ endFlag WRITE setEndFlag DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush background READ background WRITE setBackground DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush foreground READ foreground WRITE setForeground DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush startFlagBrush READ startFlagBrush WRITE setStartFlagBrush DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush endFlagBrush READ endFlagBrush WRITE setEndFlagBrush DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int outlineWidth READ outlineWidth WRITE setOutlineWidth DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor cursorColor READ cursorColor WRITE setCursorColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor markerFillColor READ markerFillColor WRITE setMarkerFillColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor markerLineColor READ markerLineColor WRITE setMarkerLineColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor markerOutlineColor READ markerOutlineColor WRITE setMarkerOutlineColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor gapColor READ gapColor WRITE setGapColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int markerWidth READ markerWidth WRITE setMarkerWidth DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap cursorLinePixmap READ cursorLinePixmap WRITE setCursorLinePixmap DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap cursorCirclePixmap READ cursorCirclePixmap WRITE setCursorCirclePixmap DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QDrawCursorFlags drawCursorFlags READ drawCursorFlags WRITE setDrawCursorFlags DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool drawGrids READ drawGrids WRITE setDrawGrids DESIGNABLE true SCRIPTABLE true STORED true)

public:
    explicit cvnSimpleGraphView(QWidget* parent = nullptr);
    ~cvnSimpleGraphView() override;

    QRect drawingArea() const { return m_drawingArea; }
    void setDrawingArea(const QRect& area);
    QPixmap startFlag() const { return m_startFlag; }
    void setStartFlag(const QPixmap& p) { m_startFlag = p; }
    QPixmap endFlag() const { return m_endFlag; }
    void setEndFlag(const QPixmap& p) { m_endFlag = p; }
    QBrush background() const { return m_background; }
    void setBackground(const QBrush& b) { m_background = b; }
    QBrush foreground() const { return m_foreground; }
    void setForeground(const QBrush& b) { m_foreground = b; }
    QBrush startFlagBrush() const { return m_startFlagBrush; }
    void setStartFlagBrush(const QBrush& b) { m_startFlagBrush = b; }
    QBrush endFlagBrush() const { return m_endFlagBrush; }
    void setEndFlagBrush(const QBrush& b) { m_endFlagBrush = b; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& c) { m_lineColor = c; }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int w) { m_lineWidth = w; }
    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor& c) { m_outlineColor = c; }
    int outlineWidth() const { return m_outlineWidth; }
    void setOutlineWidth(int w) { m_outlineWidth = w; }
    QColor cursorColor() const { return m_cursorColor; }
    void setCursorColor(const QColor& c) { m_cursorColor = c; }
    int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int w) { m_cursorWidth = w; }
    QColor markerFillColor() const { return m_markerFillColor; }
    void setMarkerFillColor(const QColor& c) { m_markerFillColor = c; }
    QColor markerLineColor() const { return m_markerLineColor; }
    void setMarkerLineColor(const QColor& c) { m_markerLineColor = c; }
    QColor markerOutlineColor() const { return m_markerOutlineColor; }
    void setMarkerOutlineColor(const QColor& c) { m_markerOutlineColor = c; }
    QColor gapColor() const { return m_gapColor; }
    void setGapColor(const QColor& c) { m_gapColor = c; }
    int markerWidth() const { return m_markerWidth; }
    void setMarkerWidth(int w) { m_markerWidth = w; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(QColor& c) { m_textColor = c; }
    QPixmap cursorLinePixmap() const { return m_cursorLinePixmap; }
    // A line set here is the view's own and survives drawing area changes.
    void setCursorLinePixmap(const QPixmap& p);
    QPixmap cursorCirclePixmap() const { return m_cursorCirclePixmap; }
    void setCursorCirclePixmap(const QPixmap& p) { m_cursorCirclePixmap = p; }
    QDrawCursorFlags drawCursorFlags() const { return m_drawCursorFlags; }
    void setDrawCursorFlags(QDrawCursorFlags flags) { m_drawCursorFlags = flags; }
    bool drawGrids() const { return m_drawGrids; }
    void setDrawGrids(bool on) { m_drawGrids = on; }

    // Per series; a series past the end of a list takes the list's last entry. Used from the
    // next chart build.
    void setColors(const QVector<QBrush>& fills, const QVector<QColor>& lines, const QVector<QColor>& outlines);
    // Not owned; first asked at the next text-layer build.
    void SetDispValuesProvider(IGraphViewData& provider) { m_displayProvider = &provider; }
    // A null object is ignored; the order is not kept (objects draw in the order added).
    void AddStaticUserDrawingObject(IUserDrawingObject* object, QRect rect, EUserDOOrder order, int id);
    void ShowCursor(bool show);
    void SetWaitingForClickMode(bool waiting);
    void EnablePanning(bool on) { m_panningEnabled = on; }
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool touchEnabled() const { return m_touchEnabled; }
    int cursorPos() const { return m_cursorPos; }
    bool hasMarkedArea() const { return m_startOnly || m_areaComplete; }
    bool IsEmpty() const { return m_points.isEmpty(); }
    int firstVisiblePointIndex() const;
    int lastVisiblePointIndex() const;
    void moveMarkStart(int index, bool commit);
    void moveMarkEnd(int index, bool commit);
    void ShowMarkers(bool reset);
    void HideMarkers();

    // The index of the point at chart x, or of its neighbour below; -1 before the first point
    // or without points, the last index after the last point.
    int mapXToIndex(int x) const;

    cvnSimpleGraphView* GetControl() override { return this; }
    bool IndexToDrawAreaCoord(int index, QPoint& out) const override;
    bool IndexToControlCoord(int index, QPoint& out) const override;
    bool IsPointVisible(int index) const override;
    QPixmap CreateCursorLinePixmap() override;
    void DrawOutlineText(QPainter* painter, const QRect& rect, int flags, const QString& text) override;

signals:
    void cursorPosChanged(int index);
    void markStartChanged(int index);
    void markEndChanged(int index);
    // The first visible index after a pan.
    void Panning(int index);
    void clicked(const QString& name);
    // A press in waiting-for-click mode.
    void activated();
    void drawingAreaChanged(QRect area);
    void TestSignal(int);

public slots:
    void removeMarkedArea();
    void setCursorPos(int index);
    void AlignCursorPos(EAlignCursorType type);
    void setMarkStart(int index);
    void setMarkEnd(int index);
    int getMarkStart() { return m_markStart; }
    int getMarkEnd() { return m_markEnd; }
    // -1 and -2 stand for the view's edges and its thirds.
    void moveMarkers(int start, int end);
    void setPanningStart(int index);
    void moveCursorRight();
    void moveCursorLeft();
    void lockCursorAt(EAlignCursorType type);
    void RefreshAll();
    void LockDataRefresh();
    void UnlockDataRefresh();
    void TestSlot();
    void setData(QVector<cvnPointData> series);
    void setZoomInData(QVector<cvnPointData> series, int index);
    void setZoomOutData(QVector<cvnPointData> series, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void setMarkerPos(int, bool) {}
    // A hook for subclasses; the view draws its texts itself.
    virtual void DrawTextLayer(QPainter&) {}

private:
    bool isIndex(int index) const { return index >= 0 && index < m_points.size(); }
    bool markerPlaced() const { return m_startOnly || m_areaComplete; }
    int areaWidth() const { return m_drawingArea.width(); }
    int clampIndex(int index) const;
    // The index of a point lying exactly at the view x, or -1.
    int exactIndexAtViewX(int x) const;
    void setPanOffset(int offset);
    void rebuildChart();
    void rebuildMarkedArea();
    void buildChartPicture();
    void refreshPlot();
    void setVisibleCursorPos(int x);
    void followLockedCursor();
    void dropMarkedArea();
    void swapMarkersIfReversed();

    void buildTextLayer();
    void drawEdgeTexts(QPainter& painter);
    void buildMarkerPixmaps();
    void drawMarkers(QPainter& painter);
    void drawFlags(QPainter& painter);
    void drawCursor(QPainter& painter);
    void drawValueBox(QPainter& painter);

    struct UserObject {
        QRect rect;
        int id;
        IUserDrawingObject* object;
    };

    QVector<cvnPointData> m_series;
    QVector<QPoint> m_points;

    bool m_lockRefresh = false, m_refreshPending = false;
    bool m_textLayerDirty = true, m_waitingForClick = false, m_showCursor = true, m_panningEnabled = true;
    bool m_customCursorLine = false;
    QPixmap m_plot, m_startFlag, m_endFlag, m_chartCache, m_cursorLinePixmap, m_cursorCirclePixmap;
    QPixmap m_markerLinePixmap, m_markerKnobPixmap, m_textLayer;
    QRect m_chartRect, m_drawingArea;
    QBrush m_background, m_foreground, m_startFlagBrush, m_endFlagBrush;
    QColor m_lineColor{255, 96, 0}, m_outlineColor{Qt::black}, m_cursorColor{126, 192, 0};
    QColor m_markerFillColor{174, 158, 20}, m_markerLineColor{0, 132, 225}, m_markerOutlineColor{Qt::white};
    QColor m_gapColor{118, 116, 108, 128}, m_textColor{Qt::white};
    QVector<QBrush> m_fillBrushes;
    QVector<QColor> m_lineColors, m_outlineColors;
    int m_lineWidth = 2, m_outlineWidth = 1, m_cursorWidth = 2, m_markerWidth = 2;
    QPainterPath m_gapPath;
    QVector<QPainterPath> m_fillPaths;
    QPainterPath m_markedAreaPath;
    int m_cursorPos = 0, m_markStart = 0, m_markEnd = 0, m_dragOrigin = 0;
    bool m_startOnly = false, m_areaComplete = false, m_dragRebuild = false;
    bool m_cursorLocked = false;
    int m_lockedX = 0;
    bool m_touchEnabled = true, m_drawGrids = true;
    int m_chartWidth = 0, m_committedPan = 0, m_livePan = 0;
    int m_firstVisible = 0, m_lastVisible = 0;
    QPoint m_pressPos;
    int m_dragMode = 0;
    QDrawCursorFlags m_drawCursorFlags{edcDrawCircle | edcDrawLine};
    IGraphViewData* m_displayProvider = nullptr;
    QVector<UserObject> m_userObjects;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(cvnSimpleGraphView::QDrawCursorFlags)
