// The coordinate settings flow ("CoordSettingsFlow"): the navigation settings page and, from
// it, the primary and secondary user grid and user datum pages; each page is made on first use
// and afterwards only shown and hidden. The navigation page's back ends the flow with
// backFromNavSettings().
#pragma once

#include "UIFlowMngr.h"

#include <QPointer>

#include <functional>

class ICommonSettings;
class IUserDatumSettings;
class IUserGridSettings;

// The pages of the coordinate settings flow come with the settings screens, which install
// their makers at start-up. Each maker builds its page with (parent, owner flow); the page
// wires its own buttons and signals to the flow's slots. The setups hand a page its settings.
struct CoordSettingsPageMakers {
    std::function<QWidget*(QWidget* parent, QObject* owner)> navigation;
    std::function<void(QWidget* page, ICommonSettings* settings)> setupNavigation;
    std::function<QWidget*(QWidget* parent, QObject* owner)> userGrid;
    std::function<void(QWidget* page, IUserGridSettings* settings)> setupUserGrid;
    std::function<QWidget*(QWidget* parent, QObject* owner)> userDatum;
    std::function<void(QWidget* page, IUserDatumSettings* settings)> setupUserDatum;
};
// Empty makers remove the ones there are.
void SetCoordSettingsPageMakers(CoordSettingsPageMakers makers);

class CoordSettingsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit CoordSettingsFlowMngr(QWidget* parent = nullptr);
    ~CoordSettingsFlowMngr() override;

    // Shows the navigation page.
    void Start() override;
    bool IsPersistent() override { return false; }

    QWidget* NavigationPage() const { return m_navigation; }
    QWidget* UserGridPage() const { return m_userGrid; }
    QWidget* UserDatumPage() const { return m_userDatum; }

    // The navigation page, opened at its altimeter source choice.
    Q_INVOKABLE void showSettingsNavigationScreen();

signals:
    void backFromNavSettings();

public slots:
    void OnNavigationClicked();
    void OnNavigationBackClicked();
    void OnUserGridClicked(bool primary);
    void OnUserGridBackClicked();
    void OnUserDatumClicked(bool primary);
    void OnUserDatumBackClicked();

private:
    QPointer<QWidget> m_navigation;
    QPointer<QWidget> m_userGrid;
    QPointer<QWidget> m_userDatum;
};

UIFlowMngr* CreateCoordSettingsFlow();
// "CoordSettingsFlow".
void RegisterCoordSettingsFlow();
