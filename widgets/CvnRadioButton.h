// The usual-look radio button: one checked among its siblings.
#pragma once

#include "CvnAbstractUsualCheckButton.h"

class CvnRadioButton : public CvnAbstractUsualCheckButton {
    Q_OBJECT

public:
    explicit CvnRadioButton(QWidget* parent = nullptr);
};
