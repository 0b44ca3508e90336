// One row of the track list: icon, name, length, start time, elevation change, favourite and
// media marks and the Go button. The list paints every row with one such widget, filled per row;
// the nearby list builds its track rows from it too.
#pragma once

#include "AppScreen.h"

#include <QPixmap>
#include <QStyle>
#include <QString>

class CvnIcon;
class CvnPushButton;
class CvnTextBox;
class QMouseEvent;

struct TrackListItemData {
    QString name;
    QString distance;
    QString startTime;
    QString elevationChange;
    bool favorite = false;
    bool media = false;
    QPixmap icon;
};

class TrackListItem : public AppScreen {
    Q_OBJECT
public:
    explicit TrackListItem(QWidget* parent = nullptr);
    ~TrackListItem() override;

    void SetData(const TrackListItemData& data);
    void SetState(QStyle::State state);

protected:
    // Drags go to the kinetic list under the row.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CvnPushButton* m_ctrl = nullptr;
    CvnTextBox* m_name = nullptr;
    CvnTextBox* m_distance = nullptr;
    CvnTextBox* m_startTime = nullptr;
    CvnTextBox* m_elevation = nullptr;
    CvnIcon* m_favorite = nullptr;
    CvnIcon* m_icon = nullptr;
    CvnIcon* m_media = nullptr;
};
