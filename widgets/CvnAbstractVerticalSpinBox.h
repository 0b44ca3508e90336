// The spin boxes whose up arrow, background with the value and down arrow stand in a column,
// the box sized to hold them.
#pragma once

#include "CvnAbstractSpinBox.h"

class CvnAbstractVerticalSpinBox : public CvnAbstractSpinBox {
    Q_OBJECT

public:
    explicit CvnAbstractVerticalSpinBox(QWidget* parent = nullptr);
    ~CvnAbstractVerticalSpinBox() override;

    QSize sizeHint() const override;

protected:
    void layoutSpinBox() override;
};
