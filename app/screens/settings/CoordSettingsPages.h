// The pages of the coordinate settings flow: the navigation settings page and the user grid and
// user datum editors. The program's start-up installs them; shutdown removes them.
#pragma once

void InstallCoordSettingsPages();
void RemoveCoordSettingsPages();
