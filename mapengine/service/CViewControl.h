// The renderer's handle for moving a map view: centre, scale, rotation, zooming, panning, the
// map data's scale limits and the local projection's thresholds. It keeps nothing but the
// session and forwards every call; a session that is not open ignores them.
#pragma once

#include "MapBox.h"
#include "MapPoint.h"
#include "ScreenPoint.h"

#include <cstdint>

class CMapSession;

class CViewControl {
public:
    explicit CViewControl(CMapSession* session) : m_session(session) {}
    virtual ~CViewControl() = default;
    CViewControl(const CViewControl&) = delete;
    CViewControl& operator=(const CViewControl&) = delete;

    // Level 0 keeps the current scale; any other level takes the default zoom table's scale.
    void SetCenter(double longitude, double latitude, int zoomLevel, double rotationDegrees);
    // A scale of 0.0 keeps the current one.
    void SetCenterAndRotation(double longitude, double latitude, double scale, double rotationDegrees);
    void PanBy(ScreenPoint* applied, int32_t dx, int32_t dy, bool* changed);
    void PanToPoint(ScreenPoint* applied, double longitude, double latitude, bool* changed);
    void Zoom(double factor);
    void ZoomAt(double factor, int32_t x, int32_t y);
    void StepLevelDown(double longitude, double latitude);
    void StepLevelUp(double longitude, double latitude);
    void GetViewBox(MapBox* out) const;
    // The middle of the view's geographic box; (0, 0) while the session is not open.
    MapPoint GetCenter() const;
    void FitToBox(double west, double east, double south, double north);
    void EnableLocalProjection(int allowed);
    int IsLocalProjectionEnabled() const;
    void SetLocalProjectionScale(double scale);
    double GetLocalProjectionScale() const;
    void SetRecenterDistance(double distance);
    double GetRecenterDistance() const;
    // The map data's limits: every session on the same map zooms within them.
    void SetMinScale(double scale);
    void SetMaxScale(double scale);
    // The layer state's elevation request.
    void SetDetail(int value);
    // The projection's alternate (fixed-point) screen-point transform, kept on the local
    // projection too; 0 while the session is not open.
    void SetTransformMode(int mode);
    int GetTransformMode() const;

private:
    CMapSession* m_session;
};
