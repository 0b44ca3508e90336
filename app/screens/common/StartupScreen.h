// The splash screen of the application's start: the stopwatch running, the product name and
// version, the legal notice, the owner's name and telephone number in a black block, and the
// status line the start-up flow updates. The flow may hand over its texts before or after the
// layout exists: the screen keeps them and applies them again after every layout load.
#pragma once

#include "AppScreen.h"

#include <QString>

class StartupScreen : public AppScreen {
    Q_OBJECT
public:
    explicit StartupScreen(QWidget* parent);
    ~StartupScreen() override;

    void SetVersion(const QString& version, const QString& productName);
    // Rich text, centred.
    void SetLegalNotice(const QString& html);
    // Shows the owner block, also with both texts empty.
    void SetOwnerInfo(const QString& name, const QString& phone);
    void SetStatus(const QString& status);

    void OnLayoutLoaded() override;

private:
    QString m_ownerName;
    QString m_ownerPhone;
    QString m_legalNotice;
    QString m_status;
    QString m_version;
    QString m_productName;
};
