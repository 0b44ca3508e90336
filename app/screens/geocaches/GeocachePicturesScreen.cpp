#include "GeocachePicturesScreen.h"

#include "HeaderItems.h"

#include <QAbstractButton>

GeocachePicturesScreen::GeocachePicturesScreen(Geocaches::IGeocacheInfoPtr geocache, QWidget* parent, QObject* owner)
    : MediaAttachmentBrowserBase(owner, parent, true), m_geocache(std::move(geocache))
{
}

GeocachePicturesScreen::~GeocachePicturesScreen() = default;

void GeocachePicturesScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    SetupControls();
    QObject* flow = Owner();
    auto connectChild = [this](const char* child, const QObject* receiver, const char* member) {
        if (auto* button = findChild<QAbstractButton*>(QLatin1String(child)); button != nullptr && receiver != nullptr)
            connect(button, SIGNAL(clicked()), receiver, member);
    };
    connectChild("btnBack", flow, SIGNAL(BackFromSubScreen()));
    // The flow's menu first, then the browser grabs its outputs.
    connectChild("btnContextMenu", flow, SLOT(OnPicturesContextMenu()));
    connectChild("btnGo", flow, SLOT(OnGoClicked()));
    // The counters' panel is the visible way back: the bar with Back lies under the header.
    connectChild("btnMediaAttachment", flow, SIGNAL(BackFromSubScreen()));
    connectChild("btnContextMenu", this, SLOT(OnMenuPopup()));
}

void GeocachePicturesScreen::OnLayoutUnloading()
{
    MediaAttachmentBrowserBase::OnLayoutUnloading();
}
