// The main map screen: the moving map with the data-field bar at the bottom (0 to 4 fields, one
// or two rows), the compass overlay, zoom, scale and north-up, the coordinates bar while the
// map is panned and, on the vehicle-navigation models, the current street and the next
// maneuver. The map flow shows it as its default screen; while shown, the screen forwards the
// flow's map and pan signals to the flow's own slots and tells the flow about keys: Return held
// 1000 ms, a shorter Return, the arrows, the menu keys, and the keypad cursor at rest 2000 ms
// after an arrow.
//
// Unlike the other map screens it stays connected to the map view provider while hidden.
#pragma once

#include "CvnDashboardDataFieldsBar.h"
#include "CvnDataFieldUtility.h"
#include "CvnVerticalSpinBox.h"
#include "IVehicleInfo.h"
#include "MapBaseScreen.h"

#include <QPointer>

#include <memory>

class IUiTimer;

class MapRegularScreen : public MapBaseScreen {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 1000;
    static constexpr int kQuickInfoDelayMs = 2000;

    MapRegularScreen(QObject* owner, QWidget* parent);
    ~MapRegularScreen() override;

    void SetProviders(IMapViewProvider* view, IMapExtraProvider* extras, ISunMoonProvider* sunMoon,
                      ICompassDataProvider* compass) override;
    void UpdateCursorBounds() override;
    QPoint GetCursorPoint() override;
    void LoadLayout() override;
    void UnloadLayout() override;
    void ApplyLayoutStyle() override;

    // The selected field takes the type, also in the map extras.
    void SetSelectedFieldType(CvnDataFieldUtility::TDataType type);
    void ClearFieldSelection();
    void LeaveFieldEditing();

    CvnDashboardDataFieldsBar* FieldsBar() const { return m_bar; }
    bool IsEditingFields() const { return m_keepFocus; }

signals:
    void OnPressBack();
    void OnPressMenu();
    void OnPressAction();
    void OnPressArrowKey();
    void KeyLongPress();
    void ShowQuickInfo(QPoint point);
    void HideQuickInfo();
    void languageChanged();

public slots:
    void OnChangeNumberOfDataFields(int count);
    void CurrentStreetName(QString name);
    void CurrentVNMode(IVehicleInfo::VNmode_e mode);
    void CurrentManeuver(IVehicleInfo::Maneuver maneuver);
    void OnShowLatLong();
    void OnHideLatLong();
    void OnEditNavFields();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetFieldsCountFrom(IMapExtraProvider* extras);
    void ApplyFieldTypes();
    // Rows of fields for the stored count: 0, 1 or 2.
    int FieldRows() const;
    int BarTop(int rows) const { return m_barBaseY + (2 - rows) * m_rowHeight; }
    void ConnectVehicleTexts();
    void ConnectShown(bool connect);
    void OnLongPressTimeout();
    void OnQuickInfoTimeout();

    int m_vnMode = IVehicleInfo::kOffRoad;
    QPointer<CvnDashboardDataFieldsBar> m_bar;
    QPointer<CvnVerticalSpinBox> m_editor;
    IVehicleInfo* m_vehicle = nullptr;
    int m_rowHeight = 0;
    int m_barBaseY = 0;
    int m_upperSpace = 0;
    bool m_shown = false;
    bool m_keyPressed = false;
    std::unique_ptr<IUiTimer> m_longPressTimer;
    std::unique_ptr<IUiTimer> m_quickInfoTimer;
};
