// The hidden service menu's list and its auto-test sub-menu: plain lists whose rows call the
// owning flow's slots.
#pragma once

#include "TescaBaseScreen.h"

class HiddenMenuScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    HiddenMenuScreen(QObject* ownerFlow, QWidget* parent);
    ~HiddenMenuScreen() override;

    void OnLayoutLoaded() override;
};

class HiddenAutoTestScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    HiddenAutoTestScreen(QObject* ownerFlow, QWidget* parent);
    ~HiddenAutoTestScreen() override;

    void OnLayoutLoaded() override;
};

// A row of "listSettings" whose button calls the owner's slot (SLOT text); nothing without the list.
void AddHiddenMenuEntry(TescaBaseScreen* screen, const QString& text, const char* slot);
// SHOW_HIDDEN_ROUTE of the current settings; unset when never stored.
bool IsHiddenRouteShown();
