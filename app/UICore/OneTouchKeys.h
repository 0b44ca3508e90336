// The hardware home and camera keys' way to the one-touch flow (type "OneTouchFlow", instance
// "MainOneTouchFlow"), which the key handling here calls. Find, then DoHomeButton /
// DoCameraButton: the flow when the call was made, else null. No factory makes the flow's type in
// this program, so on the device the keys find nothing. Interface thread only.
#pragma once

class UIFlowMngr;

UIFlowMngr* OneTouchDoHomeButton();
UIFlowMngr* OneTouchDoCameraButton();
