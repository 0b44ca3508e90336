// One geocache: header, ratings, size, date, code, favourite points, and a column of panel
// buttons (distance and direction, description, recent logs, hint, status, location,
// attributes, pictures, history) with the options button below. The screen changes nothing:
// each button is a signal the owner flow turns into a sub-screen or an action. The flow
// rebuilds the screen whenever the user comes back from a sub-screen, so the scroll position
// lives in a process-wide pair and the keypad focus button is handed in by the flow.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

class QWidget;

class GeocacheDetailsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheDetailsScreen(Geocaches::IGeocachesDataManagerPtr dataManager, Geocaches::IGeocacheInfoPtr geocache,
                          QObject* owner, QWidget* parent);
    ~GeocacheDetailsScreen() override;

    // The panel button of the index (0 distance ... 8 history) gets the keypad focus; before the
    // layout exists the index waits for it.
    void SetFocusButton(int index);
    static const char* FocusButtonName(int index);

    // The scroll position of the details screen hidden last, with its geocache.
    static UserDataObjects::UdoID_t savedScrollId;
    static int savedScrollValue;

    // The date part of an object's time text ("<date>  <time>"); the whole text without the
    // separator.
    static QString DatePart(const QString& timeText);

    Q_INVOKABLE void Update();

signals:
    void DDEClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void DescriptionClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void HintClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void LocationClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void StatusClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OptionsClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void LogClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void MenuClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void HistoryClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void AttributesClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void MapClicked();
    void Back();

public slots:
    void OnDDEClicked();
    void OnDescriptionClicked();
    void OnHintClicked();
    void OnLocationClicked();
    void OnStatusClicked();
    void OnOptionsClicked();
    void OnLogClicked();
    void OnMenuClicked();
    void OnHistoryClicked();
    void OnAttributesClicked();
    void OnPositionInfoChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void UpdateRatings();
    void UpdateDetails();
    void UpdatePositionFields();
    void UpdateRecentLogs();
    void UpdateMediaCounters();
    QString LastLogDateText(Geocaches::GeocacheStatus status);
    void ConnectToFlow(bool on);

    Geocaches::IGeocachesDataManagerPtr m_dataManager;
    Geocaches::IGeocacheInfoPtr m_geocache;
    int m_pendingFocusButton = -1;
    bool m_horizontalFocusOnly = false;
};
