#include "MediaScreen.h"

namespace {

// Button and the flow slot it leads to, in the order they are connected.
struct ButtonSlot {
    const char* button;
    const char* slot;
};

const ButtonSlot kButtons[] = {
    {"btnSettings", SLOT(OnMediaMenuSettings())},
    {"btnBack", SLOT(OnMediaBackClicked())},
    {"btnVideo", SLOT(OnCameraRecordVideo())},
    {"btnCamera", SLOT(OnCameraTakePhoto())},
    {"btnVoiceMemo", SLOT(OnMediaVoiceMemoRecClicked())},
    {"btnMyvideos", SLOT(OnMediaVideoThumbClicked())},
    {"btnMyphotos", SLOT(OnMediaPhotoViewClicked())},
    {"btnMymemos", SLOT(OnMediaVoiceMemoListClicked())},
};

}  // namespace

MediaScreen::MediaScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true)
{
    setObjectName(QStringLiteral("MediaScreen"));
}

MediaScreen::~MediaScreen() = default;

void MediaScreen::OnLayoutLoaded()
{
    if (Owner() == nullptr)
        return;
    for (const ButtonSlot& entry : kButtons)
        ConnectClicked(this, QString::fromLatin1(entry.button), Owner(), entry.slot);
}
