// One row of the profiles list: the profile's icon and name and, on the row's left side where
// the list takes a tap as "activate", a radio button that is on for the active profile.
#pragma once

#include "AppScreen.h"

#include <QString>

class QMouseEvent;

class ProfileListItem : public AppScreen {
public:
    ProfileListItem(QWidget* parent, const QString& name, const QString& iconPath, bool active);
    ~ProfileListItem() override;

    // "textName".
    void SetName(const QString& name);
    // "ItemIcon"; an empty path clears it.
    void SetIcon(const QString& path);
    // "ActiveIcon": the radio button on or off.
    void SetActive(bool active);

protected:
    // Left to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;
};
