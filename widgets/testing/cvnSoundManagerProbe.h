// A sound manager for the widget tests: installed while it lives, it records the name of
// every sound a widget asks for.
#pragma once

#include <QObject>
#include <QStringList>

#include "CorvanaControls.h"

namespace cvnWidgetTesting {

class SoundManagerProbe : public QObject {
    Q_OBJECT

public:
    SoundManagerProbe() { CorvanaControls::SetSoundManager(this); }
    ~SoundManagerProbe() override { CorvanaControls::SetSoundManager(nullptr); }

    QStringList played;

public slots:
    void onPlayWidgetSound(const QString& name) { played << name; }
};

}  // namespace cvnWidgetTesting
