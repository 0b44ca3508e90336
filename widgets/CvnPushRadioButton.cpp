#include "CvnPushRadioButton.h"

CvnPushRadioButton::CvnPushRadioButton(QWidget* parent) : CvnAbstractPushCheckButton(parent)
{
    setAutoExclusive(true);
}
