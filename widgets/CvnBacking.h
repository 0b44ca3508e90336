// The translucent rounded panel screens put behind a group of controls.
#pragma once

#include <QWidget>

class CvnBacking : public QWidget {
    Q_OBJECT

public:
    static constexpr double kCornerRadius = 5.0;

    explicit CvnBacking(QWidget* parent = nullptr);
    ~CvnBacking() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
