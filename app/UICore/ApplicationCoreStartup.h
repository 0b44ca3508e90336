// What the application core sets up before anything else: main calls it first, then makes
// the application object. The product configuration comes first (with its memory set-up and
// the widget library's keypad flag), then the table of registered window messages, which
// depends on the model kind. Calling it again does nothing.
#pragma once

void StartApplicationCore();
