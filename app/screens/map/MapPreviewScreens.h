// The map screens the flow shows for one purpose each: the preview of a route or an area before
// it starts, the active track's area, an object viewed on the map, and the map under its
// control bars. Each loads the layout of its class name; while shown, each forwards the flow's
// map signals to the flow's own slots, and drops them again when hidden.
#pragma once

#include "MapBaseScreen.h"

#include <QPixmap>
#include <QString>

#include <memory>

class IRoutePreviewInfo;
class IUiTimer;

// A route's destination (icon, name, description, distance, extra information) or an area's
// size, with Go, the route options and back.
class MapPreviewScreen : public MapBaseScreen {
    Q_OBJECT
public:
    MapPreviewScreen(QObject* owner, QWidget* parent);

    // Back to a route's preview: no area texts, the Go button shown.
    void ResetPreview();
    // An area's preview when at least one text is not empty; two empty texts change nothing.
    void ShowArea(const QString& area, const QString& perimeter);
    void ApplyLayoutStyle() override;

    bool MapDisplayState() const { return m_mapDisplayState; }
    const QPixmap& DefaultDestIcon() const { return m_defaultDestIcon; }

public slots:
    void OnDistance(QString text);
    void OnAddInfo(QString text);
    void OnDescription(QString text);
    void OnName(QString text);
    void OnDesticon(QPixmap icon);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    // The preview's Go button is "btnGo"; keypad models confirm with Return and never show it.
    void ShowGoButton(bool show) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdateRouteOptions();

    QPixmap m_defaultDestIcon;
    bool m_mapDisplayState = false;
    IRoutePreviewInfo* m_preview = nullptr;
    QString m_area;
    QString m_perimeter;
    bool m_keyArmed = false;
};

// The map with the live area and perimeter of the active track.
class MapAreaScreen : public MapBaseScreen {
    Q_OBJECT
public:
    MapAreaScreen(QObject* owner, QWidget* parent);
    void ApplyLayoutStyle() override;

public slots:
    void OnAreaPerimeterChanged(QString area, QString perimeter);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetShown(bool shown);
};

// An object shown on the map: the keypad cursor at rest for kQuickInfoDelayMs after an arrow
// asks for the quick information of what lies under it; Return over a pop-up asks for details.
class MapViewScreen : public MapBaseScreen {
    Q_OBJECT
public:
    static constexpr int kQuickInfoDelayMs = 2000;

    MapViewScreen(QObject* owner, QWidget* parent);
    ~MapViewScreen() override;
    void ApplyLayoutStyle() override;

signals:
    void ShowQuickInfo(QPoint point);
    void HideQuickInfo();
    void ShowDetail();

public slots:
    void OnQuickInfoTimer();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void SetShown(bool shown);

    std::unique_ptr<IUiTimer> m_quickInfoTimer;
    bool m_keyArmed = false;
};

// The map covered by its control bars; a tap anywhere else returns to the regular map.
class MapControlsScreen : public MapBaseScreen {
    Q_OBJECT
public:
    MapControlsScreen(QObject* owner, QWidget* parent);
    void ApplyLayoutStyle() override;

    // The dashboard button's normal and pressed pictures for a DASH_ICON_POS value; null for
    // a value without its own.
    static const char* DashboardPicture(int position, bool pressed);

signals:
    void clicked();
    void ContextMenu();
    void Dashboard();
    void OneTouch();
    void MainMenu();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
