// Tide and current profiles for the station screens' tests and benchmark: a curve of one column
// per step over three graph widths (left neighbours, the visible part, right neighbours), as the
// profile model holds it, with the calls the screens make recorded. Times are UTC seconds.
#pragma once

#include "INavStationProfile.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <cmath>
#include <utility>
#include <vector>

namespace cvnStationTesting {

// The model's operations the screens do not use answer nothing.
class VerticalProfileStub : public virtual IVerticalProfile {
public:
    void ConnectCursorPosChanged(QObject*, const char*) override {}
    void DisconnectCursorPosChanged(QObject*, const char*) override {}
    void ConnectMarkRangeChanged(QObject*, const char*) override {}
    void DisconnectMarkRangeChanged(QObject*, const char*) override {}
    void ConnectVisibleAreaChanged(QObject*, const char*) override {}
    void DisconnectVisibleAreaChanged(QObject*, const char*) override {}
    void ConnectViewModeChanged(QObject*, const char*) override {}
    void DisconnectViewModeChanged(QObject*, const char*) override {}
    void ConnectZoomedIn(QObject*, const char*) override {}
    void DisconnectZoomedIn(QObject*, const char*) override {}
    void ConnectZoomedOut(QObject*, const char*) override {}
    void DisconnectZoomedOut(QObject*, const char*) override {}
    void ConnectZoomIn(QObject*, const char*) override {}
    void DisconnectZoomIn(QObject*, const char*) override {}
    void ConnectZoomOut(QObject*, const char*) override {}
    void DisconnectZoomOut(QObject*, const char*) override {}
    IGraphViewData* GetGraphTexts() override { return nullptr; }
    void AttachGraph(cvnSimpleGraphView*) override {}
    void ShowAll() override {}
    void SetMarkStart(int) override {}
    void SetMarkEnd(int) override {}
    int GetMarkStart() override { return -1; }
    int GetMarkEnd() override { return -1; }
    void ZoomIn() override {}
    void ZoomOut() override {}
    void OnZoomIn() override {}
    void OnZoomOut() override {}
    void SetCursorPos(int) override {}
    int GetCursorPos() override { return 0; }
    void SetViewMode(VerticalProfiles::EViewMode) override {}
    VerticalProfiles::EViewMode GetViewMode() override { return VerticalProfiles::evmNormal; }
    bool GetPoint(int, QPointF*) override { return false; }
    bool IsOutsidePoint(int) override { return false; }
};

// The curve and the calls of both kinds of station.
class StationCurve : public QObject, public VerticalProfileStub {
    Q_OBJECT
public:
    QDateTime chosen = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    // Degrees of every column's current.
    double direction = 0.0;
    // (column, sector) pairs of the current's turns.
    QVector<QPoint> turns;
    // What the screens asked.
    std::vector<std::pair<double, double>> shows;  // start, step
    std::vector<int> pans;
    std::vector<int> readColumns;
    bool fillOutside = false;
    QSize graphSize;
    // Columns of the curve; 0: three graph widths.
    int pointCount = 0;

    // The next period in place of the present one, as a calendar pick makes it.
    void Choose(const QDateTime& moment)
    {
        chosen = moment;
        emit sigTimePeriodChanged();
    }

    void ShowFrom(double startX, double xPerPixel) override
    {
        shows.emplace_back(startX, xPerPixel);
        m_step = xPerPixel;
        Anchor(startX);
    }
    void PanTo(int column) override
    {
        pans.push_back(column);
        Anchor(ColumnTime(column));
    }
    void SetGraphSize(QSize size) override { graphSize = size; }
    QVector<cvnPointData> GetPolylines() override { return {m_points}; }
    int GetVisibleStart() override { return Width(); }
    bool IsEmpty() override { return m_points.isEmpty(); }
    void SetFillOutside(bool fill) override { fillOutside = fill; }
    int GetPointCount() override { return static_cast<int>(m_points.size()); }

    double ColumnTime(int column) const { return m_arrayStart + column * m_step; }
    bool IsColumn(int column) const { return column >= 0 && column < m_points.size(); }
    int NowColumn() const
    {
        if (m_points.isEmpty() || m_step <= 0)
            return -1;
        const int column = static_cast<int>(std::lround((chosen.toSecsSinceEpoch() - m_arrayStart) / m_step));
        return IsColumn(column) ? column : -1;
    }
    bool Texts(int column, QString* date, QString* time)
    {
        readColumns.push_back(column);
        if (!IsColumn(column)) {
            *date = *time = QStringLiteral("N/A");
            return true;
        }
        const QDateTime at = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(ColumnTime(column)), Qt::UTC);
        *date = at.toString(QStringLiteral("dd-MMM-yy"));
        *time = at.toString(QStringLiteral("HH:mm"));
        return true;
    }
    // Knots or metres: a half-day wave.
    double Value(int column) const { return 2.0 * std::sin(ColumnTime(column) * 2.0 * M_PI / (12.42 * 3600.0)); }
    QString ValueText(int column) const
    {
        return IsColumn(column) ? QString::number(Value(column), 'f', 1) : QStringLiteral("N/A");
    }
    // As the current profile answers: whole degrees, then sixteenths.
    int Sector() const
    {
        int degrees = static_cast<int>(std::trunc(direction)) % 360;
        if (degrees < 0)
            degrees += 360;
        return static_cast<int>(degrees * (16.0 / 360.0));
    }

signals:
    void sigTimePeriodChanged();

protected:
    void Connect(QObject* receiver, const char* slot)
    {
        disconnect(this, SIGNAL(sigTimePeriodChanged()), receiver, slot);
        connect(this, SIGNAL(sigTimePeriodChanged()), receiver, slot);
    }

private:
    int Width() const { return graphSize.isValid() ? graphSize.width() : 0; }
    // The visible part from x on, a graph width of neighbours either side.
    void Anchor(double visibleStart)
    {
        const int w = Width();
        m_arrayStart = visibleStart - w * m_step;
        m_points.clear();
        const int h = graphSize.isValid() ? graphSize.height() : 100;
        const int columns = pointCount > 0 ? pointCount : 3 * w;
        for (int column = 0; column < columns; ++column)
            m_points.append(QPoint(column, static_cast<int>(h / 2 - Value(column) * h / 5)));
    }

    double m_step = 180.0;
    double m_arrayStart = 0.0;
    cvnPointData m_points;
};

class CurrentProfileDouble : public StationCurve, public INavCurrentProfile {
    Q_OBJECT
public:
    void SetDate(QDateTime requested) override { Choose(requested); }
    void GoToNow() override {}
    QDateTime GetDateTime() override { return chosen; }
    cvnHost::SystemTime GetCursorTime() override { return {}; }
    int Reserved() override { return 0; }
    INavCurrentProfile* GetNavProfile() override { return this; }
    bool GetColumnDateTimeTexts(int column, QString* date, QString* time) override { return Texts(column, date, time); }
    bool GetColumnTime(int, cvnHost::SystemTime*) override { return false; }
    void GetColumnValueText(QString* out, int column) override { *out = ValueText(column) + QStringLiteral(" kt"); }
    int GetDirectionSector(int) override { return Sector(); }
    float GetColumnDirection(int) override { return static_cast<float>(direction); }
    int GetNowColumn() override { return NowColumn(); }
    QString GetSelectedTimeText() override { return chosen.toString(QStringLiteral("HH:mm")); }
    void GetEdgeTimeTexts(QString* left, QString* right) override
    {
        *left = QStringLiteral("06:59");
        *right = QStringLiteral("17:00");
    }
    void GetEdgeValueTexts(QString* left, QString* right) override
    {
        *left = QStringLiteral("1.2 kt");
        *right = QStringLiteral("0.4 kt");
    }
    QVector<QPoint>* GetExtrema() override { return &turns; }
    void ConnectTimePeriodChanged(QObject* receiver, const char* slot) override { Connect(receiver, slot); }
};

class TideProfileDouble : public StationCurve, public INavTideProfile {
    Q_OBJECT
public:
    void SetDate(QDateTime requested) override { Choose(requested); }
    void GoToNow() override {}
    QDateTime GetDateTime() override { return chosen; }
    cvnHost::SystemTime GetCursorTime() override { return {}; }
    int Reserved() override { return 0; }
    INavTideProfile* GetNavProfile() override { return this; }
    bool GetColumnDateTimeTexts(int column, QString* date, QString* time) override { return Texts(column, date, time); }
    bool GetColumnTime(int, cvnHost::SystemTime*) override { return false; }
    void GetColumnValueText(QString* out, int column) override { *out = ValueText(column) + QStringLiteral(" m"); }
    // As the tide profile answers: falling at the first column, outside the data and where
    // the height does not rise.
    bool IsFalling(int column) override { return column <= 0 || !IsColumn(column) || Value(column) <= Value(column - 1); }
    int GetNowColumn() override { return NowColumn(); }
    QString GetSelectedTimeText() override { return chosen.toString(QStringLiteral("HH:mm")); }
    void GetEdgeTimeTexts(QString* left, QString* right) override
    {
        *left = QStringLiteral("06:59");
        *right = QStringLiteral("17:00");
    }
    void GetEdgeValueTexts(QString* left, QString* right) override
    {
        *left = QStringLiteral("1.9 m");
        *right = QStringLiteral("0.3 m");
    }
    void ConnectTimePeriodChanged(QObject* receiver, const char* slot) override { Connect(receiver, slot); }
};

}  // namespace cvnStationTesting
