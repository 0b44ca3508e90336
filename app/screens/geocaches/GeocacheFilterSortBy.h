// The sort screen of the geocache list: six radio buttons, one per sort key, each written into
// the flow's sort-and-search object the moment it is pressed; and the texts other screens show
// for the current sort key and for the show choice.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

#include <QString>

class GeocacheFilterSortBy : public TescaBaseScreen {
    Q_OBJECT
public:
    // The object may be null: then no radio button is checked or connected.
    GeocacheFilterSortBy(Geocaches::IGeocachesSSProviderPtr provider, QObject* owner, QWidget* parent);
    ~GeocacheFilterSortBy() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // The name of the object's sort key; null without an object or for a key outside 1 to 6.
    static QString GetSortByText(Geocaches::IGeocachesSSProviderPtr provider);

signals:
    void FilterSelected();

public slots:
    void SortByName();
    void SortByID();
    void SortByDate();
    void SortByType();
    void SortByNearest();
    void SortByFavorites();

private:
    void SortBy(int key);

    Geocaches::IGeocachesSSProviderPtr m_provider;
};

// The show choice has no screen of its own: its text is always "All".
class GeocacheFilterShowScreen {
public:
    // "All" with an object, null without one.
    static QString GetShowText(Geocaches::IGeocachesSSProviderPtr provider);
};
