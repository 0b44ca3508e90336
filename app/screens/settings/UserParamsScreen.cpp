#include "UserParamsScreen.h"

UserParamsScreen::UserParamsScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true) {}

UserParamsScreen::~UserParamsScreen() = default;

void UserParamsScreen::OnBackFromEditor() { setFocus(); }
