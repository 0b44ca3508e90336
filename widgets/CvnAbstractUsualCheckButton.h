// The usual look of the check buttons: the mark alone, sized by the marks and the children.
#pragma once

#include "CvnAbstractCheckButton.h"

class CvnAbstractUsualCheckButton : public CvnAbstractCheckButton {
    Q_OBJECT

public:
    explicit CvnAbstractUsualCheckButton(QWidget* parent = nullptr);
    ~CvnAbstractUsualCheckButton() override;
};
