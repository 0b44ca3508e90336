// How the track list is sorted, the favourites filter and the name search. The sort buttons act
// on the flow's sort-and-search provider at once and the provider keeps the choice; the filter,
// search and back buttons go to the flow.
#pragma once

#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"

class TrackSortScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    TrackSortScreen(QObject* owner, QWidget* parent);
    ~TrackSortScreen() override;

    void OnLayoutLoaded() override;

signals:
    void sigBackSignal();

public slots:
    void OnDataChanged(const Tracks::ITrackSSProvider* provider);
    void Finish();

private:
    Tracks::ITrackSSProvider_Ptr QueryState() const;
    void ShowFilter(Tracks::ITrackSSProvider* provider);
};
