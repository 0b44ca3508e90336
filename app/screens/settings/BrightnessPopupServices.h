// The brightness pop-ups as the program's provider services offer them to the shell manager,
// which cannot reach the screens itself. Interface thread only.
#pragma once

namespace BrightnessPopups {

// A full or lite pop-up is open (and not closing).
bool IsOpen();
bool IsLiteOpen();
// Close the open pop-up; nothing when there is none.
void Close();
void CloseLite();
// Opens the full pop-up over the layout host, with the system settings and the alarm clock's
// alarms, which it keeps for its whole life; nothing when one is open already.
void Open();
// Opens the lite pop-up at the level the shell manager last sent from it; nothing when one
// is open already.
void OpenLite(int level);

}  // namespace BrightnessPopups
