#include "CvnRadioButton.h"

CvnRadioButton::CvnRadioButton(QWidget* parent) : CvnAbstractUsualCheckButton(parent)
{
    setAutoExclusive(true);
}
