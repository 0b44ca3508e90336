// The owner's full name, address, phone and e-mail, each on a button that asks the tools flow to
// edit it. The values are kept while the layout is not built and shown once it is.
#pragma once

#include "TescaBaseScreen.h"

#include <QString>

class ICommonSettings;

class ToolsOwnerInfoScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ToolsOwnerInfoScreen(QObject* ownerFlow, QWidget* parent);
    ~ToolsOwnerInfoScreen() override;

    void SetFullName(const QString& text);
    void SetAddress(const QString& text);
    void SetPhone(const QString& text);
    void SetEmail(const QString& text);
    // The four values from the settings, each through its setter.
    void LoadFromSettings(ICommonSettings* settings);

    const QString& FullName() const { return m_fullName; }
    const QString& Address() const { return m_address; }
    const QString& Phone() const { return m_phone; }
    const QString& Email() const { return m_email; }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

private:
    void Show(const char* box, const QString& text);

    QString m_fullName;
    QString m_address;
    QString m_phone;
    QString m_email;
};
