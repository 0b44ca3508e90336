// The map screens' settings of what is drawn over the map, from the current settings: the
// number of navigation data fields and their types, the compass, the view mode and the
// orientation. Profile keys are written into the active profile and the current settings;
// the compass, a device-wide key, into the current settings only. NavFieldsCountChanged
// announces counts that change outside the provider (another screen, a profile switch).
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

#include "CvnDataConsumer.h"
#include "IMapExtraProvider.h"

class MapExtraProvider : public CvnDataConsumer, public IMapExtraProvider {
    Q_OBJECT
    Q_INTERFACES(IMapExtraProvider)

public:
    explicit MapExtraProvider(QObject* parent = nullptr);
    ~MapExtraProvider() override;

    int GetNavFieldsCount() override;
    void SetNavFieldsCount(int count) override;
    int GetNavFieldType(int slot) override;
    void SetNavFieldType(int slot, int type) override;
    bool IsCompassShown() override;
    void SetCompassShown(bool shown) override;
    void ConnectNavFieldsCountChanged(const QObject* receiver, const char* member) override;
    bool IsViewModeOn() override;
    void ViewModeOn() override;
    void ViewModeOff() override;
    int GetMapOrientation() override;

    // The map flow's context-menu entry that shows or hides the compass.
    QString GetCompassMenuText() const;
    QPixmap GetCompassMenuIcon() const;

signals:
    void NavFieldsCountChanged(int count);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    static constexpr int kFieldSlots = 4;

    // Into the active profile's section, then the current settings, then one save.
    void WriteProfileKey(int key, int32_t value);

    int32_t m_fieldCount = -1;
    int32_t m_activeProfile = 0;
    int32_t m_fieldTypes[kFieldSlots] = {-1, -1, -1, -1};
    int32_t m_orientation = 0;
    bool m_viewModeOn = false;
    bool m_compassShown = false;
};
