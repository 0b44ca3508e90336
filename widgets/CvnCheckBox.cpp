#include "CvnCheckBox.h"

CvnCheckBox::CvnCheckBox(QWidget* parent) : CvnAbstractUsualCheckButton(parent)
{
    setAutoExclusive(false);
    connect(this, qOverload<bool>(&QAbstractButton::clicked), this, &CvnCheckBox::onClicked);
}

CvnCheckBox::~CvnCheckBox() = default;

void CvnCheckBox::onClicked()
{
    m_bGrayed = false;
}

void CvnCheckBox::paintEvent(QPaintEvent*)
{
    if (m_bGrayed)
        paintMark(m_checkedGrayedImg.isNull() ? getUncheckedImg() : m_checkedGrayedImg);
    else
        paintMark(markFor(isChecked()));
}
