#!/usr/bin/env bash
# Changes the simulated device the shell runs on: battery <percent>, ac on|off, usb plug|unplug,
# sd insert|remove, button [long], key F3|F4|APP4, key F3 hold|release, tap <x> <y>, alarm (the
# alarm clock's alarm falls due: the alarm notifier runs), status. The device root
# is CVN_DEVICE_ROOT, else the demo root of the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
export CVN_DEVICE_ROOT="${CVN_DEVICE_ROOT:-$PWD/build/default/demo-root}"
# Named objects of this device root stay apart from those of another run on the same machine.
export CVN_DEVICE_SCOPE="$(printf %s "$CVN_DEVICE_ROOT" | sha1sum | cut -c1-16)"
if [[ ! -x build/default/bin/cvnDevice ]]; then
  cmake --build --preset default --target cvnDevice
fi
exec build/default/bin/cvnDevice "$@"
