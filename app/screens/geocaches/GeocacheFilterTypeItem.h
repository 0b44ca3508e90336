// One check row of the filter type screen: an icon, the value's name and the check box that
// stands for one bit of the kind's mask. Named "btn__<kind>__<value>" by the screen.
#pragma once

#include "AppScreen.h"

#include <QPixmap>
#include <QString>

class CvnPushCheckBox;
class QFocusEvent;

class GeocacheFilterTypeItem : public AppScreen {
    Q_OBJECT
public:
    GeocacheFilterTypeItem(int value, const QString& text, const QPixmap& icon, QWidget* parent);
    ~GeocacheFilterTypeItem() override;

    int GetValue() const { return m_value; }
    // The check box's state, set without a click.
    void SetChecked(bool checked);
    // False without the check box.
    bool IsChecked() const;
    // As a finger would: the box toggles and the row emits SetFilter.
    void Click();

signals:
    void SetFilter(int value);

public slots:
    void OnClicked();
    // The check box takes the taps; the list's call on a tap must not toggle a second time.
    void onListItemClicked();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CvnPushCheckBox* CheckBox() const;

    int m_value;
};
