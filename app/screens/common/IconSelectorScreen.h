// The pop-up in which the user picks the symbol of a track, a waypoint or a geocache: a grid of
// icon buttons, three per row, filled in batches of 12 from a zero timer after the pop-up first
// paints, so that it shows at once. A tap on an icon reports its id and closes the pop-up.
// Award icons the user has not earned are left out without leaving a gap.
//
// The three owner kinds bind it to their flow (the parent): the flow answers QueryInterface with
// its provider, whose symbol list the pop-up shows, and receives the chosen id. An owner that
// cannot supply a provider gets a pop-up that never shows and goes at the next turn of the event
// loop, so the pointer its maker holds stays good until then.
//
// It takes every key of the application while it exists and acts on the releases: the arrows
// move along a row or a column and wrap, "+" and "-" jump to the first and the last icon.
#pragma once

#include "CvnPopupHandler.h"
#include "UdoFramework.h"
#include "UiClock.h"

#include <QPointer>

#include <memory>

class CvnPushButton;
class ISystemSettings;
class QSignalMapper;

class IconSelectorScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    static constexpr int kBatch = 12;

    explicit IconSelectorScreen(QWidget* parent);
    ~IconSelectorScreen() override;

    virtual void SetSettings(ISystemSettings* settings);
    virtual ISystemSettings* GetSettings();

    // Places one icon button; false when the icon was left out (an award not earned).
    bool AddIcon(const QString& name, const QPixmap& image, int id);
    // The button "ImgBtn<id>", or null.
    CvnPushButton* ButtonById(int id) const;

    void SetIconList(const UserDataObjects::ISymbolListPtr& icons) { m_icons = icons; }
    int SelectedId() const { return m_selectedId; }
    int Offered() const { return m_offered; }
    int Placed() const { return m_placed; }
    QSize IconSize() const { return {m_iconWidth, m_iconHeight}; }

public slots:
    void setVisible(bool visible) override;

signals:
    void IconClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The owner had nothing to show: the pop-up stays hidden and closes at the next turn.
    void CloseForLackOfProvider();

    UserDataObjects::ISymbolListPtr m_icons;
    int m_iconWidth = 38;
    int m_iconHeight = 38;
    int m_selectedId = -1;

private:
    bool HasMore() const;
    void FillBatch();
    // An arrow's move among the icon buttons; true when the key was one of them.
    void MoveFocus(int key);
    void JumpTo(bool first);

    QPointer<CvnPushButton> m_firstButton;
    QPointer<CvnPushButton> m_lastButton;
    QSignalMapper* m_mapper = nullptr;
    int m_offered = 0;
    int m_placed = 0;
    std::unique_ptr<IUiTimer> m_fillTimer;
    bool m_closePending = false;
};

// Track details: the track's symbol list at 64 x 64, its current symbol focused; the id goes to
// the owner's OnSymbolSelected(int).
class TrackIconSelectorScreen : public IconSelectorScreen {
    Q_OBJECT
public:
    explicit TrackIconSelectorScreen(QWidget* ownerFlow);
};

// Geocache screens: the geocache symbols; the id goes to OnIconForGeocacheSelected(int).
class GeocacheIconSelectorScreen : public IconSelectorScreen {
    Q_OBJECT
public:
    explicit GeocacheIconSelectorScreen(QWidget* ownerFlow);
};

// Waypoint creation and details: the waypoint symbols; the id goes to
// OnIconForWaypointSelected(int). The flows hand it the system settings before showing it.
class WaypointIconSelectorScreen : public IconSelectorScreen {
    Q_OBJECT
public:
    explicit WaypointIconSelectorScreen(QWidget* ownerFlow);

    void SetSettings(ISystemSettings* settings) override { m_settings = settings; }
    ISystemSettings* GetSettings() override { return m_settings; }

private:
    ISystemSettings* m_settings = nullptr;
};
