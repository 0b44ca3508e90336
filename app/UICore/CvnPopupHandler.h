// The base of every pop-up: it lives and dies with the widget that opened it, keeps the open
// pop-ups on one process-wide stack (the focus goes back to the one below when the top one
// goes, with none below to the widget that had it before), closes on a tap outside its frame
// unless a subclass says otherwise, and handles the keypad alike everywhere: Escape closes,
// Return clicks the focused button, the arrows move the focus between the pop-up's buttons and
// sliders.
#pragma once

#include "AppScreen.h"

#include <QPointer>
#include <QRect>

class CvnPopup;

class CvnPopupHandler : public AppScreen {
    Q_OBJECT
public:
    explicit CvnPopupHandler(QWidget* parent);
    ~CvnPopupHandler() override;

    // A tap that ends outside the frame; the base closes the pop-up.
    virtual void OnTapOutside();

    // The layout host's picture becomes the frame's background; a pop-up opened below
    // another widget moves into the host, on top, and shows.
    void UseScreenshotBackground();

    // The pop-ups open now, the top one last.
    static QList<CvnPopupHandler*> OpenPopups();

    // An Escape release closes a pop-up without "btnClose" while this is set.
    bool m_bCloseOnEscape = true;

public slots:
    void onParentDestroyed();

protected:
    // The frame child (the first CvnPopup, whatever its name), or null.
    CvnPopup* Popup();
    // The button or slider the key leads to from current (null: the one nearest the top-left).
    QWidget* FindNextFocus(QWidget* current, int key);
    static QRect SearchArea(const QRect& popupRect, const QRect& currentRect, int key, bool wrap);
    static QRect GlobalRect(const QWidget* widget);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Qt's buttons move the focus along the tab chain on an arrow's press, before the release
    // moves it by the search: inside a pop-up only the search moves it.
    bool focusNextPrevChild(bool next) override;

    QPointer<QWidget> m_pParent;
    QPointer<QWidget> m_pScreenshotSource;
    bool m_bScreenshotBkgd = false;
    QPointer<CvnPopup> m_pPopup;

private:
    void ThawParent();
    // The widget that has the focus now, when it is not one of this pop-up's.
    void NoteFocusBefore();
    // A pop-up that goes while it holds the focus gives it back to the widget that had it
    // before, where that still shows: else the keys the program sends to the focus widget
    // (the menu key, Escape) reach nothing until a tap.
    void HandFocusBack();

    // The parent's updates are off while the still picture shows.
    bool m_parentFrozen = false;
    QPointer<QWidget> m_focusBefore;
};
