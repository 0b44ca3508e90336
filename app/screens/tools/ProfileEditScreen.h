// The page of one profile, the one the common settings mark as edited: its icon and name (a tap
// on the name renames the two user profiles) and four rows that open the units, map options,
// track logging and alarms pages through the owner flow. The context menu activates the
// profile or resets all of its settings.
#pragma once

#include "TescaBaseScreen.h"

#include <QModelIndex>
#include <QString>
#include <QVector>

class IProfileSettings;

class ProfileEditScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    explicit ProfileEditScreen(QObject* owner);
    ~ProfileEditScreen() override;

    // The tools flow's maker for this page.
    static void InstallMaker();

    // The icon shown when the layout is next loaded.
    void SetIconPath(const QString& path) { m_iconPath = path; }
    const QString& IconPath() const { return m_iconPath; }
    // What the tools flow calls before it shows the page.
    Q_INVOKABLE void SetTitleIcon(const QString& path) { SetIconPath(path); }
    // "lblProfileName", after the flow stored a new name.
    Q_INVOKABLE void SetProfileName(const QString& name);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void Back();
    void ResetDefaults(QVector<int> vSettings, int nProfileID);
    void OnProfileActivated(int nProfile);

public slots:
    void OnContextMenu();
    void OnActivateClicked();
    void OnResetAllClicked();
    void OnItemClicked(const QModelIndex& index);

private:
    void FillEntries(IProfileSettings* profile, bool nameEditable);
    void AddEntry(const QString& text, const QString& iconPath, const char* ownerSlot);

    QString m_iconPath;
};
