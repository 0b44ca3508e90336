// The media area's entry screen: eight buttons, each handed to a slot of the media flow, which
// opens the camera, the recorder, a browser or the settings, or goes back.
#pragma once

#include "TescaBaseScreen.h"

class MediaScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The owner is the media flow; the title bar is shown.
    MediaScreen(QObject* ownerFlow, QWidget* parent);
    ~MediaScreen() override;

    void OnLayoutLoaded() override;
};
