// The profile graph model as screens and the controller hold it: signals to connect, the view
// rebuilds (show all, zoom, pan), marks, cursor and mode. Column indices count from the first
// column in use. qt_metacast of a model answers "IVerticalProfile" with this part.
#pragma once

#include "VerticalProfileTypes.h"

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QVector>

#include <memory>

#include "ISimpleGraphData.h"

class IGraphViewData;
class cvnSimpleGraphView;

class IVerticalProfile {
public:
    virtual ~IVerticalProfile() = default;

    // Each Connect disconnects first, so a receiver is never connected twice.
    virtual void ConnectCursorPosChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectCursorPosChanged(QObject* receiver, const char* slot) = 0;
    virtual void ConnectMarkRangeChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectMarkRangeChanged(QObject* receiver, const char* slot) = 0;
    virtual void ConnectVisibleAreaChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectVisibleAreaChanged(QObject* receiver, const char* slot) = 0;
    virtual void ConnectViewModeChanged(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectViewModeChanged(QObject* receiver, const char* slot) = 0;
    virtual void ConnectZoomedIn(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectZoomedIn(QObject* receiver, const char* slot) = 0;
    virtual void ConnectZoomedOut(QObject* receiver, const char* slot) = 0;
    virtual void DisconnectZoomedOut(QObject* receiver, const char* slot) = 0;
    // A sender's signal (a button's "2clicked()") to OnZoomIn() / OnZoomOut().
    virtual void ConnectZoomIn(QObject* sender, const char* signal) = 0;
    virtual void DisconnectZoomIn(QObject* sender, const char* signal) = 0;
    virtual void ConnectZoomOut(QObject* sender, const char* signal) = 0;
    virtual void DisconnectZoomOut(QObject* sender, const char* signal) = 0;

    // Created on the first call (may be null) and kept by the model.
    virtual IGraphViewData* GetGraphTexts() = 0;
    virtual void AttachGraph(cvnSimpleGraphView* view) = 0;
    virtual void ShowFrom(double startX, double xPerPixel) = 0;
    virtual void ShowAll() = 0;
    virtual void PanTo(int column) = 0;
    virtual void SetGraphSize(QSize size) = 0;
    virtual QVector<cvnPointData> GetPolylines() = 0;
    virtual int GetVisibleStart() = 0;
    virtual void SetMarkStart(int column) = 0;
    virtual void SetMarkEnd(int column) = 0;
    virtual int GetMarkStart() = 0;
    virtual int GetMarkEnd() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void OnZoomIn() = 0;
    virtual void OnZoomOut() = 0;
    virtual void SetCursorPos(int column) = 0;
    virtual int GetCursorPos() = 0;
    virtual bool IsEmpty() = 0;
    // Emits ViewModeChanged also when the mode does not change.
    virtual void SetViewMode(VerticalProfiles::EViewMode mode) = 0;
    virtual VerticalProfiles::EViewMode GetViewMode() = 0;
    virtual void SetFillOutside(bool fill) = 0;
    // False outside the columns in use.
    virtual bool GetPoint(int column, QPointF* out) = 0;
    virtual int GetPointCount() = 0;
    // Outside the columns in use, or a filler.
    virtual bool IsOutsidePoint(int column) = 0;
};

#define IVerticalProfile_iid "IVerticalProfile"
Q_DECLARE_INTERFACE(IVerticalProfile, IVerticalProfile_iid)

using IVerticalProfile_Ptr = std::shared_ptr<IVerticalProfile>;
