// The main menu's trip state: trip recording started (the setting TRIP_RECORDING_STARTED) or
// a route active (the route manager). Owned by the main-menu flow. Interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "IMainMenuProvider.h"

#include <cstdint>

class CMainMenuProvider : public CvnDataConsumer, public IMainMenuProvider {
    Q_OBJECT

public:
    static constexpr uint32_t kTripRecordingStartedId = 0x1B001195;

    // Reads whether a route is active, follows the route manager and subscribes the setting.
    CMainMenuProvider();
    ~CMainMenuProvider() override;

    bool ConnectTripStateChanged(QObject* receiver, const char* slot) override;

    bool TripState() const { return m_tripRecording || m_routeActive; }

signals:
    void TripStateChanged(bool running);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnStartRoute();
    void OnStopRoute();

private slots:
    // The route manager tells started and stopped through one signal: the manager's own
    // answer after the change tells which.
    void OnRouteStatus(bool);

private:
    bool m_tripRecording = false;
    bool m_routeActive = false;
};
