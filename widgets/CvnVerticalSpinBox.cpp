#include "CvnVerticalSpinBox.h"

CvnVerticalSpinBox::CvnVerticalSpinBox(QWidget* parent) : CvnAbstractVerticalSpinBox(parent)
{
    showValue();
}

QString CvnVerticalSpinBox::valueToBePrinted() const
{
    return QString::number(initValue());
}
