// The barometer screen's data: turns the day of quarter-hour pressure samples the
// navigation-information component publishes (item 0x04000004) into the points of the graph
// view, the edge, span and cursor texts, the current pressure and the change between the cursor
// and now, and keeps the zoom (1x to 8x) and the pan of the graph.
//
// The graph is drawn in pixels: the whole day spans width x zoom pixels, one point per pixel
// column, the pressure above 96000 scaled so that the day's highest value reaches four fifths
// of the height. Anything lower lies on the bottom line.
//
// Owned by the barometer screen; interface thread only. The screen subscribes it (SubscribeAll)
// once laid out; DataUpdated(-1) asks it to rebuild the graph, a positive value to move its view
// to the provider's pan and cursor, and every emission to refresh the current pressure.
#pragma once

#include "BarometerHistory.h"
#include "CvnDataConsumer.h"
#include "IGraphViewData.h"
#include "cvnHostDevice.h"

#include <QPoint>
#include <QString>
#include <QVector>

#include <cfloat>
#include <climits>
#include <cstdint>

class QObject;

class CBarometerDataProvider : public CvnDataConsumer, public IGraphViewData {
    Q_OBJECT

public:
    static constexpr uint32_t kHistoryId = 0x04000004;
    static constexpr uint32_t kCurrentId = 0x04000003;
    // Pressure units (the samples', pascals) below the graph's bottom line.
    static constexpr int kPressureOffset = 96000;
    static constexpr int kMinutesPerDay = 1440;
    static constexpr int kMinutesPerSlot = 15;
    static constexpr int kMaxZoom = 8;
    // The cursor has no value.
    static constexpr int kNoCursorValue = INT_MAX;
    // The current pressure is not known.
    static constexpr double kNoPressure = DBL_MAX;

    // The graph's size in pixels (the screen passes 239 x 240).
    CBarometerDataProvider(int width, int height);
    ~CBarometerDataProvider() override;

    // IGraphViewData. The edge and span texts follow the pan the screen set, not the index the
    // view passes; the cursor's index is its x in the whole day, one point per pixel.
    QString GetStartText(int index) override;
    QString GetEndText(int index) override;
    QString GetRangeText(int first, int last) override;
    // first: the time under the cursor; second: the pressure at the cursor's height.
    void GetCursorTexts(int index, int y, QString& first, QString& second) override;

    // DataUpdated(int) to the receiver's member (a SLOT text); false when Qt refuses.
    bool ConnectDataUpdated(const QObject* receiver, const char* member);
    bool DisconnectDataUpdated(const QObject* receiver, const char* member);

    // Stores both and emits DataUpdated with the cursor position.
    void SetPanning(int panStart, int cursorPosition);
    QString GetCurrentPressureText();
    // The current pressure less the pressure under the cursor; the no-value text without either.
    QString GetPressureChangeText();
    // The new cursor position; -1, nothing changed, beyond 8x or below 1x.
    int ZoomIn(int cursorPosition);
    int ZoomOut(int cursorPosition);
    // One point per pixel column of the whole day; sets the vertical scale.
    void BuildGraph(QVector<QPoint>& points);

    int Zoom() const { return m_zoom; }
    int Span() const { return m_span; }
    int PanStart() const { return m_panStart; }
    int CursorPosition() const { return m_cursorPosition; }
    double YScale() const { return m_yScale; }
    int CursorValue() const { return m_cursorValue; }

signals:
    void DataUpdated(int what);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    // Pressure above the offset of slot k, 0 the oldest and 95 the current one; 0 for an empty
    // slot, and for every slot while the history names no current slot.
    int SlotValue(int k) const;
    // The local time m minutes into the day that ends at the history's arrival, as
    // "time date".
    QString TimeText(int minutes);

    BarometerHistoryRecord m_history;
    double m_current[2] = {kNoPressure, kNoPressure};
    int m_height;
    double m_yScale = 1.0;
    int m_cursorValue = kNoCursorValue;
    cvnHost::SystemTime m_historyTime;
    int m_width;
    int m_cursorPosition;
    int m_span;
    int m_zoom = 1;
    int m_panStart = 0;
};
