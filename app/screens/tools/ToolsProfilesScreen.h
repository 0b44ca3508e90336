// The profiles list: the eight profiles with the active one's radio button on. A tap on a row's
// left side (its radio button) activates that profile, a tap elsewhere opens it for editing;
// the context menu resets every profile. The dashboard area switches the screen into a mode in
// which its back button only leaves the screen and a tool-bar button leads to the dashboards.
#pragma once

#include "TescaBaseScreen.h"

#include <QPersistentModelIndex>
#include <QString>
#include <QVector>

class CvnList;
class ICommonSettings;
class QListWidgetItem;

class ToolsProfilesScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ToolsProfilesScreen(QObject* owner, QWidget* parent);
    ~ToolsProfilesScreen() override;

    // The tools flow's maker for this screen.
    static void InstallMaker();

    // The rows anew from the settings; profile 0 becomes the edited one.
    Q_INVOKABLE void Fill(ICommonSettings* settings);
    // The row's name, after the flow stored a new one; nothing without that row.
    Q_INVOKABLE void SetRowName(int row, const QString& name);
    // Once set, stays for the screen's life; the end of the screen then closes the owner.
    Q_INVOKABLE void EnableDashboardMode();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    CvnList* List() const;
    bool IsDashboardMode() const { return m_dashboardMode; }

signals:
    void ProfileItemSelected(int nProfile);
    void ProfileItemActivated(int nProfile);
    void ResetDefaults(QVector<int> vSettings, int nProfileID);
    void ShowDashboardCarousel();
    void dashboardMenu();

public slots:
    void OnItemClicked(QListWidgetItem* pItem);
    void OnContextMenu();
    void OnResetAllClicked();
    void OnShowDashboardCarousel();
    void OnViewDetails();
    void OnScrollValueChanged(int nPos);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdatePageCounter();
    void ApplyDashboardWidgets();

    QPersistentModelIndex m_activeRow;
    QObject* m_owner;
    int m_profileCount = 0;
    bool m_dashboardMode = false;
};

// Installs the makers of the profiles list and the profile page into the tools flow.
void InstallProfileScreenMakers();
