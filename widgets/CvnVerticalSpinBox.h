// A vertical spin box over the numbers from minValue to maxValue, shown in decimal.
#pragma once

#include "CvnAbstractVerticalSpinBox.h"

class CvnVerticalSpinBox : public CvnAbstractVerticalSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)

public:
    explicit CvnVerticalSpinBox(QWidget* parent = nullptr);

    int minValue() const { return minimum(); }
    // The bound setters only store; the shown value stays.
    void setMinValue(int value) { setBounds(value, maximum()); }
    int maxValue() const { return maximum(); }
    void setMaxValue(int value) { setBounds(minimum(), value); }

protected:
    QString valueToBePrinted() const override;
};
