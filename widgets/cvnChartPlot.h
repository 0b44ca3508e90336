// The profile chart: consecutive series of samples side by side as filled profiles, 10 pixels
// apart, with a zoom window that pans, a cursor, a marked area between two markers, start and
// end flags and value labels. It plots x/y points, distance or time against elevation, and time
// against pressure.
//
// All chart arithmetic is in double: x of the time charts is seconds since 1970, and a float
// there resolves only 128 s, which would fold a chart of a few minutes into one column.
//
// Three layers: painter paths built from the sample positions, a cached base picture (areas,
// lines, marked area, gap strips) made once per layout, and a display picture made from it on
// each refresh with the grid, markers, flags, cursor and labels over it.
#pragma once

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

struct VertProfileData {
    QString time;  // ISO 8601
    qreal distance;
    qreal elevation;
};

struct BaromData {
    QString time;  // ISO 8601
    qreal pressure;
};

class cvnChartPlot : public QWidget {
    Q_OBJECT

public:
    enum CHART_TYPE { X_Y = 0, DIST_ELEV = 1, TIME_ELEV = 2, TIME_PRESSURE = 3 };
    Q_ENUM(CHART_TYPE)

private:
    Q_PROPERTY(CHART_TYPE chartType READ chartType WRITE setChartType DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap startFlag READ startFlag WRITE setStartFlag DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap endFlag READ endFlag WRITE setEndFlag DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush background READ background WRITE setBackground DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush foreground READ foreground WRITE setForeground DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush startFlagBrush READ startFlagBrush WRITE setStartFlagBrush DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QBrush endFlagBrush READ endFlagBrush WRITE setEndFlagBrush DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int lowerRange READ lowerRange WRITE setLowerRange DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int upperRange READ upperRange WRITE setUpperRange DESIGNABLE true SCRIPTABLE true STORED true)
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

public:
    // One stored sample; position is its pixel on the chart picture, set by the layout.
    struct ChartPoint {
        QPointF position;
        QDateTime time;  // null for x/y data
        qreal first = 0;
        qreal second = 0;
    };

    explicit cvnChartPlot(QWidget* parent = nullptr);
    ~cvnChartPlot() override;

    // seriesStarts: the first index of the second and later series; an empty list gives one
    // series. Starts that are not increasing or lie outside 1..n-1 are dropped, so that every
    // series holds a sample. An empty sample vector changes nothing.
    void setData(const QVector<QPointF>& points, const QVector<int>& seriesStarts);
    void setData(const QVector<VertProfileData>& samples, const QVector<int>& seriesStarts, CHART_TYPE type);
    void setData(const QVector<BaromData>& samples, const QVector<int>& seriesStarts);

    CHART_TYPE chartType() const { return m_chartType; }
    // Another type lays the chart out anew; the same type changes nothing.
    void setChartType(CHART_TYPE type);

    // Per-series fill brushes, line and outline colours; a list shorter than the series lends
    // its last entry to the rest, an empty one leaves the properties in force.
    void setColors(const QVector<QBrush>& fills, const QVector<QColor>& lines, const QVector<QColor>& outlines);

    bool hasMarkedArea() const { return m_marking || m_marked; }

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
    int lowerRange() const { return m_lowerRange; }
    // Clamped to 0..100; the samples move at the next layout that places them.
    void setLowerRange(int percent);
    int upperRange() const { return m_upperRange; }
    void setUpperRange(int percent);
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

public slots:
    void zoomIn();
    void zoomOut();
    void removeMarkedArea();

signals:
    // The chart type and the plotted y of the sample under the cursor or a marker.
    void cursorPosChanged(cvnChartPlot::CHART_TYPE type, qreal value);
    void markStartChanged(cvnChartPlot::CHART_TYPE type, qreal value);
    void markEndChanged(cvnChartPlot::CHART_TYPE type, qreal value);

protected:
    // Layout.
    void calculateRanges();
    void updateRanges(qreal from, qreal to);
    void updatePos();
    void updateZoomedPos();
    // Drawing.
    void rebuildChart();
    void rebuildMarkedArea();
    QPixmap GetBackgroundChart();
    void refreshPlot();
    void drawMarkedArea(QPainter* painter);
    void drawGaps(QPainter* painter);
    void drawTexts(QPainter* painter);
    // Interaction.
    void zooooooom();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The sample a position (percent of the index range) selects.
    int sampleIndex(qreal percent) const;
    // x and y of a sample as its chart type plots them.
    qreal plottedX(const ChartPoint& point) const;
    qreal plottedY(const ChartPoint& point) const;

    struct SeriesRange {
        int length = 0;
        qreal yMin = 0, yMax = 0, yRange = 1;
        qreal xMin = 0, xMax = 0, xRange = 1;
    };

    CHART_TYPE m_chartType = DIST_ELEV;
    QVector<ChartPoint> m_points;
    QVector<int> m_seriesStarts{0};
    std::vector<SeriesRange> m_ranges;
    qreal m_totalXRange = 0;
    // New samples or a new type since the last layout placed the samples.
    bool m_layoutStale = false;

    qreal m_windowStart = 0;
    qreal m_windowEnd = 100;
    qreal m_windowCentre = 50;
    qreal m_windowWidth = 100;
    quint16 m_zoomLevel = 1;
    quint16 m_zoomFactor = 2;
    qreal m_cursor = 60;
    qreal m_markStart = 0;
    qreal m_markEnd = 0;
    qreal m_cursorView = 60;
    qreal m_markStartView = 0;
    qreal m_markEndView = 0;
    bool m_marking = false;
    bool m_marked = false;
    qreal m_unitsPerPixel = 1;
    int m_chartWidth = 0;
    int m_layoutOffset = 0;
    int m_scrollOffset = 0;
    int m_dragMode = 0;
    qreal m_dragStart = 0;
    QPoint m_pressPosition;

    std::unique_ptr<QPainterPath> m_outlinePath;
    std::unique_ptr<QPainterPath> m_markedPath;
    std::unique_ptr<QPainterPath> m_gapPath;
    std::vector<std::unique_ptr<QPainterPath>> m_areaPaths;
    QVector<QPolygonF> m_polylines;
    QPixmap m_basePicture;
    QRect m_baseRect;
    QPixmap m_displayPicture;
    bool m_markedAreaPainted = false;
    bool m_gapsPainted = false;
    bool m_markedAreaDirty = false;

private:
    void storeStarts(const QVector<int>& seriesStarts);
    bool marksApart() const;
    bool markedAreaDrawable() const;
    bool gapsDrawable() const;
    void layOutAnew();
    const QBrush& fillFor(int series) const;
    QColor lineFor(int series) const;
    QColor outlineFor(int series) const;
    QString valueText(qreal value) const;

    QPixmap m_startFlag;
    QPixmap m_endFlag;
    QBrush m_background;
    QBrush m_foreground;
    QBrush m_startFlagBrush;
    QBrush m_endFlagBrush;
    int m_lowerRange = 0;
    int m_upperRange = 100;
    QColor m_lineColor{255, 96, 0};
    int m_lineWidth = 2;
    QColor m_outlineColor{Qt::black};
    int m_outlineWidth = 1;
    QColor m_cursorColor{126, 192, 0};
    int m_cursorWidth = 2;
    QColor m_markerFillColor{174, 158, 20};
    QColor m_markerLineColor{0, 132, 225};
    QColor m_markerOutlineColor{Qt::white};
    QColor m_gapColor{118, 116, 108, 128};
    int m_markerWidth = 2;
    QVector<QBrush> m_fills;
    QVector<QColor> m_lines;
    QVector<QColor> m_outlines;
};
