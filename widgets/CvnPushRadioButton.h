// The push-look radio button: one checked among its siblings.
#pragma once

#include "CvnAbstractPushCheckButton.h"

class CvnPushRadioButton : public CvnAbstractPushCheckButton {
    Q_OBJECT

public:
    explicit CvnPushRadioButton(QWidget* parent = nullptr);
};
