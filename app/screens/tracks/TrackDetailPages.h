// The pages of one track that the track details flow shows: the hub page with the track's
// figures and a button per sub-page, and the description, options and area sub-pages.
#pragma once

#include "HeaderItems.h"
#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"
#include "TrackPageBase.h"

#include <QPointer>

class CvnCheckBox;
class UIFlowMngr;

// Length, elevation change, area, duration, media counters and the buttons to the sub-pages.
// Holds its track from Init until the flow's sigReleaseData() or the next Init.
class TrackDetailsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    TrackDetailsScreen(QObject* owner, QWidget* parent);
    ~TrackDetailsScreen() override;

    virtual void Init(QObject* flow);

    TrackHeaderItemBase* Header() const { return m_header.Header(); }

signals:
    void sigTrackNameClicked();

public slots:
    void OnTrackNameClicked();
    void OnUpdateData(const Tracks::ITrackInfo* info, uint flags);
    void OnReleaseData();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void showEvent(QShowEvent* event) override;

private:
    void ReleaseTrack();
    void UpdateMediaCounters();

    Tracks::ITrack_Ptr m_track;
    TrackHeaderProvider m_header;
};

class TrackDescriptionScreen : public CTrackPageBaseScreen {
    Q_OBJECT
public:
    TrackDescriptionScreen(QObject* owner, QWidget* parent);
    ~TrackDescriptionScreen() override;

    void Init(QObject* flow) override;
    bool ConnectBack(QObject* receiver, const char* slot) override;
    void OnUpdate(const Tracks::ITrackInfo* info, uint flags) override;

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void ShowDescription(Tracks::ITrackInfo* info);
};

// Show on map and reverse: the check boxes act on the track itself, whose notices set them again.
class TrackOptionsScreen : public CTrackPageBaseScreen {
    Q_OBJECT
public:
    TrackOptionsScreen(QObject* owner, QWidget* parent);
    ~TrackOptionsScreen() override;

    void Init(QObject* flow) override;
    bool ConnectBack(QObject* receiver, const char* slot) override;
    void OnUpdate(const Tracks::ITrackInfo* info, uint flags) override;

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    QPointer<CvnCheckBox> m_showOnMap;
    QPointer<CvnCheckBox> m_reverse;
};

// The area enclosed by the track, its perimeter and costs; the map flow draws the track into
// "MapWidget" and, for the active or a new track, fits it again as the track grows.
class TrackAreaScreen : public CTrackPageBaseScreen {
    Q_OBJECT
public:
    TrackAreaScreen(QObject* owner, QWidget* parent);
    ~TrackAreaScreen() override;

    void Init(QObject* flow) override;
    bool ConnectBack(QObject* receiver, const char* slot) override;
    void OnUpdate(const Tracks::ITrackInfo* info, uint flags) override;

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void ShowFigures(Tracks::ITrackInfo* info);
};

namespace TrackPages {
// The map flow "MainMapFlow" of type "MapFlow", not started; null when it cannot be had.
UIFlowMngr* MapFlow();
}  // namespace TrackPages
