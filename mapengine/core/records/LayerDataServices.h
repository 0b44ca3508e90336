// The map database's operations on layer data that a map context uses: opening a view on the
// layer data for another context and closing a view. The map database installs them with
// EngSetLayerDataServices; tests install doubles. Without services no view can be opened.
#pragma once

struct CLayerData;

// Layer modes of OpenView.
constexpr int kLayerDataModeShared = 1;
constexpr int kLayerDataModeLayers = 2;

class ILayerDataServices {
public:
    virtual ~ILayerDataServices() = default;
    // A new view on layerData for another context (taken under engine lock 0), reading through
    // workBuffer; null when it cannot be opened.
    virtual CLayerData* Open(CLayerData* layerData, int mode, void* workBuffer) = 0;
    // Releases the view's files and the view; the layer data made first also takes its layer
    // cache along. 1.
    virtual int Close(CLayerData* layerData) = 0;
};

// Null clears; the services must outlive every context that uses them.
void EngSetLayerDataServices(ILayerDataServices* services);
ILayerDataServices* EngGetLayerDataServices();

// The services' Open; null without services.
CLayerData* EngLayerDataOpen(CLayerData* layerData, int mode, void* workBuffer);
// The services' Close; 0 without services.
int EngLayerDataClose(CLayerData* layerData);
