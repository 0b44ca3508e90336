#!/usr/bin/env bash
# Sets up the machine, builds the navigation application, writes the demo device root below the
# build tree and starts Kestra2WinCE on it. Without a display the program serves its screen over
# VNC (localhost:5900). Ctrl-C stops it with its normal shutdown.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target Kestra2WinCE cvnQtImages cvn_demo_root
export CVN_DEVICE_ROOT="$PWD/build/default/demo-root"
# The MIF image plug-in, in the build's plug-in folder (imageformats/cvnQtImages.so).
export QT_PLUGIN_PATH="$PWD/build/default/plugins${QT_PLUGIN_PATH:+:$QT_PLUGIN_PATH}"
# The device's font families (Arial, MS UI Gothic, ...) through the system's fonts.
export FONTCONFIG_FILE="$PWD/app/Kestra2WinCE/demo/fonts.conf"
if [[ -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  export QT_QPA_PLATFORM="vnc:size=240x320:port=5900"
  echo "run: no display; connect a VNC viewer to localhost:5900"
fi
exec build/default/bin/Kestra2WinCE
