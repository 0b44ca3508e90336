#include "CvnAbstractUsualCheckButton.h"

CvnAbstractUsualCheckButton::CvnAbstractUsualCheckButton(QWidget* parent) : CvnAbstractCheckButton(parent) {}

CvnAbstractUsualCheckButton::~CvnAbstractUsualCheckButton() = default;
