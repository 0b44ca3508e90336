// What the profile pages share: the edited profile's settings as a page keeps them between
// calls, the pages' tables of combo boxes, each tied to a profile key, a list and a value, and
// the pages of one profile key group.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>
#include <QStringList>

#include <span>

class IProfileSettings;
class QObject;
class QWidget;

// The settings a page was given. A settings object that is a Qt object may be rebuilt (and the
// old one deleted) behind the page's back when the edited profile changes; it then reads null.
class ProfileSettingsGuard {
public:
    void Set(IProfileSettings* settings);
    // Asks the provider by signature for the edited profile's settings and keeps its answer.
    IProfileSettings* Query(QObject* provider);
    IProfileSettings* Get() const;
    // The setter with the index, while there are settings.
    void Write(void (IProfileSettings::*setter)(int), int index) const;

private:
    IProfileSettings* m_settings = nullptr;
    QPointer<QObject> m_object;
    bool m_guarded = false;
};

// One combo box of a page: its profile key, its name, its list and value, and its slot. Pages
// that fill all their boxes at once and connect them themselves leave the key and slot out.
constexpr int kNoProfileKey = -1;
struct ProfileComboRow {
    int key;
    const char* combo;
    QStringList (IProfileSettings::*names)();
    int (IProfileSettings::*value)();
    const char* slot;
};

// The profile's icon in the page's "iconProfile", where the page has one.
void ShowProfileIcon(QWidget* page, IProfileSettings* settings);
// Connects the rows whose combo boxes the page has, in the table's order.
void ConnectComboRows(QWidget* page, std::span<const ProfileComboRow> rows);
// The profile's icon and the combo boxes of every key of the profile key group.
void FillProfileRows(QWidget* page, IProfileSettings* settings, int keyGroup, std::span<const ProfileComboRow> rows);
// Fills every row's combo box the page has, in the table's order.
void FillAllComboRows(QWidget* page, IProfileSettings* settings, std::span<const ProfileComboRow> rows);
// Refills the combo box of one profile key; keys without a row and missing boxes are ignored.
void FillComboRow(QWidget* page, IProfileSettings* settings, std::span<const ProfileComboRow> rows, int key);

// A page of one profile key group, asking its owner flow for the settings. It declares no
// signals, slots or invokables of its own, so that each page's meta methods keep their places.
class ProfileKeyGroupPage : public TescaBaseScreen {
    Q_OBJECT
public:
    // Asks the provider for the edited profile's settings and shows them; whether it gave any.
    bool Refresh(QObject* provider);
    // Refills the combo box of one profile key; keys without a row here are ignored.
    void UpdateCombo(int key);

    void OnLayoutUnloading() override {}

protected:
    ProfileKeyGroupPage(QObject* ownerFlow, QWidget* parent, int keyGroup, std::span<const ProfileComboRow> rows);

    // Null once a settings object that was handed in has gone.
    IProfileSettings* Settings() const { return m_settings.Get(); }
    void Choose(void (IProfileSettings::*setter)(int), int index) { m_settings.Write(setter, index); }
    // The scroll buttons, the back button to the owner's slot and the rows' boxes.
    void ConnectBackAndRows(const char* backSlot);
    // The menu button, the reset to the owner, and the settings shown.
    void ConnectMenuAndShow();
    // The icon and the group's boxes, following the profile's changes; whether there were settings.
    virtual bool UpdateAll();

    ProfileSettingsGuard m_settings;

private:
    const int m_keyGroup;
    const std::span<const ProfileComboRow> m_rows;
};
