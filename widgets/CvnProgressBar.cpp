#include "CvnProgressBar.h"

#include "CorvanaControls.h"

CvnProgressBar::CvnProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setStyleSheet(CorvanaControls::GetProgressBarStyleSheet());
}
