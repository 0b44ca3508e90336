#include "CvnStringVerticalSpinBox.h"

CvnStringVerticalSpinBox::CvnStringVerticalSpinBox(QWidget* parent) : CvnAbstractVerticalSpinBox(parent)
{
    setBounds(0, 0);
    showValue();
}

void CvnStringVerticalSpinBox::setValues(const QStringList& values)
{
    m_values = values;
    setBounds(0, static_cast<int>(values.size()) - 1);
    showValue();
}

QString CvnStringVerticalSpinBox::valueToBePrinted() const
{
    const int value = initValue();
    return value >= 0 && value < m_values.size() ? m_values.at(value) : QString();
}
