// The settings' "Product Information" page: the unit's serial number above the versions of the
// software parts, the licence agreement and the copyright notice, each opened in the HTML
// viewer. Leaving the viewer comes back here; leaving this page sends the flow's back event.
#pragma once

#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

class SettingsProductInfoScreen;

class SettingsProductInfoFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit SettingsProductInfoFlowMngr(QWidget* parent = nullptr);
    ~SettingsProductInfoFlowMngr() override;

    void Start() override;
    SettingsProductInfoScreen* Screen() const { return m_screen; }

    // The versions page's text: one "label value<br>" line per part.
    static QString VersionsText();

public slots:
    void OnSettingsProductInfoBackClicked();
    void OnVersionsClicked();
    void OnEULAClicked();
    void OnCopyrightClicked();

private:
    // The viewer's back closes it and shows this flow again.
    void FollowViewer(UIFlowMngr* viewer);

    QPointer<SettingsProductInfoScreen> m_screen;
};

UIFlowMngr* CreateSettingsProductInfoFlow();
void RegisterSettingsProductInfoFlow();
