// The push-look check box: checked on its own.
#pragma once

#include "CvnAbstractPushCheckButton.h"

class CvnPushCheckBox : public CvnAbstractPushCheckButton {
    Q_OBJECT

public:
    explicit CvnPushCheckBox(QWidget* parent = nullptr);
};
