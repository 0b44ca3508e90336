// The base of every full screen that shows the moving map. The layout's "cvnMapControl" paints
// what the map view provider renders; this base wires the providers the owner flow hands out
// (QueryInterface) to the zoom buttons, the north-up indicator, the scale text and the compass
// overlay, fills the coordinates bar, chooses the map cursor images under keypad navigation and
// keeps pending message boxes and pop-ups above the map when the screen takes the focus.
//
// The providers belong to the flow's world; the screen never deletes them. A flow that answers
// no sun-and-moon or no compass data provider leaves the screen without providers: it shows its
// layout only. Each subclass calls QueryProviders once its layout is loaded.
#pragma once

#include "CConsumedDataNotifier.h"
#include "ICompassDataProvider.h"
#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class IMapExtraProvider;
class IMapViewProvider;
class INavFieldsProvider;
class ISunMoonProvider;
class ResourceManager;

class MapBaseScreen : public TescaBaseScreen, public CConsumedDataNotifier::IConsumedDataHandler {
    Q_OBJECT
public:
    // CURRENT_LOCATION_ICON, followed only with keypad navigation.
    static constexpr uint32_t kLocationIconId = 0x1B001120;

    MapBaseScreen(QObject* owner, QWidget* parent);
    ~MapBaseScreen() override;

    // Asks the flow for the four providers and hands them to SetProviders; stops without the
    // sun-and-moon or the compass data provider.
    void QueryProviders(QObject* flow);
    virtual void SetProviders(IMapViewProvider* view, IMapExtraProvider* extras, ISunMoonProvider* sunMoon,
                              ICompassDataProvider* compass);
    // The rectangle inside which the keypad cursor moves before the map scrolls.
    virtual void UpdateCursorBounds();
    virtual QPoint GetCursorPoint();

    void ConnectProviders(bool withCompass);
    void DisconnectProviders();
    void ShowCompass(bool show);
    void ShowScale(bool show);
    void SetLatLongAndGoVisible(bool latLong, bool bigGo);
    void SetLatLonText(const QString& text);
    // The keypad cursor's position in the coordinates bar; empty without a cursor.
    void ShowCursorCoordinates();
    void SetScaleFonts();
    // Restyling: the compass builds its cardinal signs again.
    virtual void ApplyLayoutStyle();

    IMapViewProvider* GetMapViewProvider() const { return m_view; }
    IMapExtraProvider* GetMapExtraProvider() const { return m_extras; }
    bool IsConnected() const { return m_connected; }
    const QPixmap& CursorImage() const { return m_cursorImage; }
    const QPixmap& PanCursorImage() const { return m_panCursorImage; }
    // The resource paths of the two images; empty until CURRENT_LOCATION_ICON arrived.
    const QString& CursorImageFile() const { return m_cursorImageFile; }
    const QString& PanCursorImageFile() const { return m_panCursorImageFile; }
    // The cursor image's resource path for a CURRENT_LOCATION_ICON value.
    static QString CursorImagePath(int locationIcon);

public slots:
    void OnScaleChanged(QString text);
    void OnNorthUpChanged(int angle, int heading, int fromGps);
    void OnNorthReferenceChanged(bool magnetic);
    void InitCompass();
    void UpdateLatLon();
    void onBearingData(double bearing);
    void onHeadingData(double heading);
    void onMapClick();
    void onSunMoonPos(cvnSunMoonAzEl_t position);

protected:
    void OnConsumedData(int dataId, int index) override;
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The map control keeps the releases it hands to the view provider; the screen's key
    // handling sees them too.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The large Go button, shown raised or hidden; a screen whose Go button has another name
    // or rule takes its own.
    virtual void ShowGoButton(bool show);
    // The map control gets the keyboard focus and becomes the focus widget.
    void FocusMapControl();
    // The top of the free map area: below the title bar, and below the coordinates bar while
    // it shows.
    int FreeAreaTop() const;
    // The resource manager of the running program; null in a program without one.
    static ResourceManager* Resources();
    static bool IsArrowKey(int key)
    {
        return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    }

    IMapViewProvider* m_view = nullptr;
    IMapExtraProvider* m_extras = nullptr;
    INavFieldsProvider* m_navFields = nullptr;
    ISunMoonProvider* m_sunMoon = nullptr;
    ICompassDataProvider* m_compassData = nullptr;
    QPixmap m_panCursorImage;
    QPixmap m_cursorImage;
    QString m_panCursorImageFile;
    QString m_cursorImageFile;
    QSize m_compassSize;
    bool m_connected = false;
    double m_heading = 0.0;
    double m_bearing = 0.0;
    bool m_coordinatesDirty = false;
    QPoint m_stripCompassPosition;
    QPoint m_stripCompassShiftedPosition;
    bool m_keepFocus = false;

private:
    std::unique_ptr<CConsumedDataNotifier> m_notifier;
};
