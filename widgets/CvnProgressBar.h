// A progress bar in the library's look: it takes the library's progress-bar style sheet when
// it is built.
#pragma once

#include <QProgressBar>

class CvnProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit CvnProgressBar(QWidget* parent = nullptr);
};
