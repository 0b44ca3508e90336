// The main menu: round buttons that open the application's areas. The screen has no navigation
// of its own: every button goes to a slot of the owner flow, which opens the area. It shows
// Start or Save as the flow's provider reports a trip running, the dashboard button with the
// picture of the dashboard page last used, caption fonts that suit the language, and on keypad
// models only the buttons a keypad can reach (on model kind 3 in a fixed two-column grid).
#pragma once

#include "TescaBaseScreen.h"

class MainMenuScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    MainMenuScreen(QObject* owner, QWidget* parent);
    ~MainMenuScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    // After the base has set the layout's texts again (a language change): the captions take
    // the language's font.
    void RetranslateLayout() override;

public slots:
    // Save while a trip runs, Start otherwise; they share one place.
    void OnTripStateChanged(bool started);

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ConnectButtons(bool keypad);
    void ApplyCaptionFonts();
    void ApplyKeypadCaptionFonts();
    void UpdateDashboardIcon();
    // Model kind 3's grid; false for a key the grid does not take.
    bool MoveInGrid(int key);
};
