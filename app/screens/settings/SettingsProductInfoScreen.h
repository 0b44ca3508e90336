// The product information page: the unit's serial number, handed over by the flow when it makes
// the screen, above the rows "Versions", "EULA" and "Copyright Info". Each row's button calls
// its slot of the owner flow directly; the flow opens the pages and handles back.
#pragma once

#include "TescaBaseScreen.h"

#include <QString>

class CvnList;

class SettingsProductInfoScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // What SetInfoText puts where.
    static constexpr int kSerialNumber = 0;

    SettingsProductInfoScreen(QObject* ownerFlow, QWidget* parent, const QString& serialNumber);
    ~SettingsProductInfoScreen() override;

    // The serial number (kind 0) into its box; other kinds are ignored.
    void SetInfoText(int kind, const QString& text);
    const QString& SerialNumber() const { return m_serialNumber; }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void RetranslateLayout() override;

    CvnList* List() const;

public slots:
    void OnScrollValueChanged(int value);

private:
    void FillList();
    void UpdatePageLabel();

    QString m_serialNumber;
};
