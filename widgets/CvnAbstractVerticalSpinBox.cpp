#include "CvnAbstractVerticalSpinBox.h"

#include <algorithm>

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

CvnAbstractVerticalSpinBox::CvnAbstractVerticalSpinBox(QWidget* parent) : CvnAbstractSpinBox(parent) {}

CvnAbstractVerticalSpinBox::~CvnAbstractVerticalSpinBox() = default;

QSize CvnAbstractVerticalSpinBox::sizeHint() const
{
    return CvnAbstractSpinBox::sizeHint();
}

void CvnAbstractVerticalSpinBox::layoutSpinBox()
{
    CvnPushButton* up = upArrow();
    CvnIcon* back = backgroundIcon();
    if (isLaidOut() || !up || !back)
        return;
    // Both arrows are taken to be as large as the up arrow.
    const int a = up->height();
    const int b = up->width();
    const int c = back->height();
    const int d = back->width();
    const int m = contentMargin();
    resize(std::max(b, d), c + 2 * a + 2 * m);
    const bool narrowBackground = d < b;
    const int arrowX = narrowBackground ? 0 : d / 2 - b / 2;
    up->move(arrowX, 0);
    back->move(narrowBackground ? b / 2 - d / 2 : 0, a + m);
    downArrow()->move(arrowX, a + 2 * m + c);
    valueText()->move(0, 0);
    CvnAbstractSpinBox::layoutSpinBox();
}
