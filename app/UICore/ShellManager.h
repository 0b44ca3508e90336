// The shell manager's singleton: the object through which the application talks to the shell
// program. What it does comes with the settings and providers; here it is the process-wide
// object that main destroys at shutdown and that refuses to come back afterwards.
#pragma once

#include "AppEnvironment.h"

#include <QObject>

class ShellManager : public QObject {
    Q_OBJECT
public:
    using singleton_t = DeadReferenceSingleton<ShellManager>;
};
