#include "CvnPushCheckBox.h"

CvnPushCheckBox::CvnPushCheckBox(QWidget* parent) : CvnAbstractPushCheckButton(parent)
{
    setAutoExclusive(false);
}
