// The media page of one track: the media browser over the track's attachments, under the same
// track header as the other track pages. The flow may call Init before the page's layout exists;
// the fill then follows when the layout loads.
#pragma once

#include "HeaderItems.h"
#include "MediaAttachmentBrowserBase.h"
#include "TrackInterfaces.h"

class TrackMediaScreen : public MediaAttachmentBrowserBase {
    Q_OBJECT
public:
    TrackMediaScreen(QObject* owner, QWidget* parent);
    ~TrackMediaScreen() override;

    // The flow calls it each time it shows the page.
    void Init(QObject* flow);

    TrackHeaderItemBase* Header() const { return m_header.Header(); }
    bool FillDeferred() const { return m_deferredFill; }

public slots:
    void OnUpdateData(const Tracks::ITrackInfo* info, uint flags);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void Fill(const Tracks::ITrack_Ptr& track);

    TrackHeaderProvider m_header;
    bool m_deferredFill = false;
};
