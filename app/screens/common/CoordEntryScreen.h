// The screen on which the user types a position in the primary or the secondary coordinate
// system of the settings, on the coordinate keyboard. Its owner flow hands it the position
// (Setup), connects CoordEntryResults to its saveLocation slot and provides OnCoordEntryBack(),
// through which the screen is left. A field is edited in detail through the coordinate editor
// flow; the settings button opens the coordinate settings flow and comes back to the fields in
// the settings then in force.
#pragma once

#include "TescaBaseScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QChar>
#include <QString>

#include <memory>

class ICommonSettings;
namespace UserDataObjects {
class CPositionInfo;
}

class CoordEntryScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    using PositionRef = std::shared_ptr<UserDataObjects::CPositionInfo>;

    CoordEntryScreen(QObject* ownerFlow, QWidget* parent);
    ~CoordEntryScreen() override;

    void Setup(const PositionRef& position, ICommonSettings* settings, bool usePrimary);
    // Replaces the position without refreshing the fields.
    void SetPosition(const PositionRef& position) { m_positionRef = position; }
    virtual void Apply(const PositionRef& position);
    // The typed position in degrees; ok and the result tell whether it converts.
    bool ReadEnteredPosition(double& latitude, double& longitude, bool& ok);

    bool IsModified() const { return m_isModified; }
    bool UsesPrimary() const { return m_usePrimary; }

signals:
    void CoordEntryResults(double latitude, double longitude, double altitude, bool stay);
    void editCoord(int coordSystem, CoordData data, QString superScript);
    void editCancel();
    void AcceptChanges();

public slots:
    void OnEditingCoord(CoordData data, QString superScript);
    void SaveChanges();
    void on_btnSettings_clicked();
    void backFromSettings();
    void translateControlKeys(int key);
    void setKeyboard(QChar character);
    void onEdited(InputType type, QString text);
    void onCoordClicked();
    void WrongCoordsProcess(int result);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int CoordSystem() const;
    QString ZoneSetting() const;
    int Accuracy() const;
    cvnInputWidget* FocusedField() const;
    void FocusLabel();

    ICommonSettings* m_commonSettings = nullptr;
    bool m_usePrimary = true;
    PositionRef m_positionRef;
    bool m_isModified = false;
};
