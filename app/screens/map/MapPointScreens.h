// The map while it is panned by touch, and the map for picking one point or several. The map
// flow creates them as its children and shows one map screen at a time; while shown, each
// forwards the flow's map signals to the flow's own slots, and drops them again when hidden.
#pragma once

#include "MapBaseScreen.h"

#include <memory>

class IUiTimer;

// The panned map: back ends pan mode and returns to the regular map; the big Go button and the
// coordinates bar start hidden until the flow shows them for an object.
class MapPanScreen : public MapBaseScreen {
    Q_OBJECT
public:
    MapPanScreen(QObject* owner, QWidget* parent);
    void ApplyLayoutStyle() override;

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetShown(bool shown);
};

// Several points picked by touch: OK confirms them, back cancels.
class MapMultiPointsScreen : public MapBaseScreen {
    Q_OBJECT
public:
    MapMultiPointsScreen(QObject* owner, QWidget* parent);
    void ApplyLayoutStyle() override;

signals:
    void ContextMenu();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// One point, or several under keypad navigation, on the multi-point layout: Return confirms
// like OK, the arrows show the keypad cursor's coordinates, and the cursor at rest for
// kQuickInfoDelayMs after an arrow asks the flow for the quick information.
class MapPointScreen : public MapBaseScreen {
    Q_OBJECT
public:
    static constexpr int kQuickInfoDelayMs = 2000;

    MapPointScreen(QObject* owner, QWidget* parent);
    ~MapPointScreen() override;

signals:
    void ContextMenu();
    void showPin(QPoint point);
    void showPopupInfo();
    void hidePopupInfo();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<IUiTimer> m_quickInfoTimer;
    // Mirrors the base's key-press flag: Return (or Escape) went down on this screen.
    bool m_keyArmed = false;
};
