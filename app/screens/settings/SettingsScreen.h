// The root of the device settings: one row per settings area this model has, in a fixed order,
// each invoking a slot of the settings flow that owns the screen; a page counter and a back
// button. The screen opens nothing itself. The rows are rebuilt whenever the layout's texts are
// applied again (a language change), never added twice.
#pragma once

#include "TescaBaseScreen.h"

#include <QModelIndex>

class CvnList;

class SettingsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void RetranslateLayout() override;

    CvnList* List() const;

public slots:
    void OnScrollValueChanged(int value);
    void OnItemClicked(const QModelIndex& index);

private:
    void FillList();
    void AddEntry(CvnList* list, const QString& caption, const char* icon, const char* slot);
    void UpdatePageLabel();
};
