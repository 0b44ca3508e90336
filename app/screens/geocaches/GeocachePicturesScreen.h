// The media attached to one geocache in the media browser, under the geocache header; the flow
// gives the browser the geocache's media (SetAttachments) and receives the buttons.
#pragma once

#include "GeocacheInterfaces.h"
#include "MediaAttachmentBrowserBase.h"

class GeocachePicturesScreen : public MediaAttachmentBrowserBase {
    Q_OBJECT
public:
    GeocachePicturesScreen(Geocaches::IGeocacheInfoPtr geocache, QWidget* parent, QObject* owner);
    ~GeocachePicturesScreen() override;

    const Geocaches::IGeocacheInfoPtr& Geocache() const { return m_geocache; }

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    Geocaches::IGeocacheInfoPtr m_geocache;
};
