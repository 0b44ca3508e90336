// The device's own position for interface objects: the latest detailed fix, the elevation to
// show for a point, distance and bearing to a point, ascent and descent along a line, the
// moving state and position averaging (a run waits for 16 consecutive stationary fixes,
// 60 s at most). Lives and runs in the interface thread; every owner has its own.
#pragma once

#include <QTimer>

#include <functional>
#include <memory>

#include "CvnDataConsumer.h"
#include "CElevationRetriever.h"
#include "cvnAltimeterData.h"
#include "cvnDetailedPVTData.h"

struct GeoPosition {
    double longitude = 0.0;  // degrees
    double latitude = 0.0;   // degrees
    double altitude = 0.0;   // metres
};

struct PointRelation {
    GeoPosition position;       // the from point
    double distance = 0.0;      // metres; kNoDistance when to has no coordinates
    double bearing = 0.0;       // degrees true; kNoBearing when to has no coordinates
    double declination = 0.0;   // degrees, at from
    bool magneticNorth = false;
    bool moving = false;
};

// Told of each fix while the device moves, the fixes at which it starts and stops moving
// included: the current position changed under the distances and bearings to points.
class IMovingStateListener {
public:
    virtual ~IMovingStateListener() = default;
    virtual void OnMovingChanged() = 0;
};

class CCurrentPositionProvider : public CvnDataConsumer {
    Q_OBJECT

public:
    static constexpr uint32_t kDetailedFixId = 0x02000004;
    static constexpr uint32_t kAltimeterId = 0x04000003;
    static constexpr double kNoDistance = -2e20;
    static constexpr double kNoBearing = 0.001;
    static constexpr double kNoElevation = CElevationRetriever::kNoElevation;
    static constexpr int kAveragingMs = 60000;
    static constexpr int kStationaryFixesNeeded = 16;
    enum AveragingStatus { kAveraged = 0, kCollecting = 1, kMoving = 2, kNotStationary = 3 };

    using RetrieverFactory = std::function<std::unique_ptr<CElevationRetriever>()>;

    // The factory makes the elevation retriever on first use (a retriever without map data
    // when none is given).
    explicit CCurrentPositionProvider(IMovingStateListener* listener = nullptr, RetrieverFactory factory = {});
    ~CCurrentPositionProvider() override;

    void StartAveraging();
    double GetElevation(bool bySource, const GeoPosition& point);
    PointRelation& GetPointRelation(PointRelation& relation, const GeoPosition& from, const GeoPosition& to);
    void GetElevationGainLoss(const GeoPosition& from, const GeoPosition& to, double& ascent, double& descent);
    CElevationRetriever* GetElevationRetriever();

    bool IsMoving() const { return m_moving; }
    bool IsAveraging() const { return m_averagingState != 0; }
    QTimer& AveragingTimer() { return m_averagingTimer; }

signals:
    void PointInfoChanged();
    void PositionAveraged(double latitude, double longitude, double elevation, float horizontalError, int status);

public slots:
    void OnTimer();
    void OnDataArrived(int dataId, int index);

private:
    void OnFix();

    RetrieverFactory m_factory;
    std::unique_ptr<CElevationRetriever> m_elevationRetriever;
    cvnDetailedPVTData_t m_lastFix;
    cvnAltimeterData_t m_altimeterRecord;
    GeoPosition m_averagedPosition;
    IMovingStateListener* m_listener = nullptr;
    int32_t m_altimeterSource = 0;
    QTimer m_averagingTimer;
    int32_t m_stationaryCount = 0;
    int16_t m_averagingState = 0;
    bool m_lastFixStationary = false;
    bool m_magneticNorth = false;
    bool m_moving = false;
};
