#!/usr/bin/env bash
# Sets up the machine, builds the shell and the navigation application, writes the demo device
# root below the build tree and starts the shell on it, which starts Kestra2WinCE: the splash
# first, then the application once its start-up is done. The simulated device's lines come on
# the console; scripts/device.sh changes the device (battery, cables, SD card, button, keys).
# Without a display the two programs share one X server (Xvfb, 240 x 320), served over VNC on
# localhost:5900; a server already there (an earlier run's x11vnc left running) stops the start
# with a message. Ctrl-C stops the shell with its normal shutdown, which closes the application.
# The application's power-off ends the shell once the application has closed ("power off
# (recorded)"); its restart request (factory defaults, clearing) closes it and starts it again.
# A PC connection (scripts/device.sh usb plug, then "Connect to PC") runs the track saver and
# hands the screen to the light shell until scripts/device.sh usb unplug ends it ("reset
# (recorded)"); scripts/device.sh alarm runs the alarm notifier.
#   scripts/run.sh --reset-demo   starts on a new demo device: the demo's waypoints, routes,
#                                 tracks, geocaches, settings and device state come back as written
# Without it the device root of the last run is kept: the user's data, settings and device state
# (DeviceState.txt: battery, cables, held keys) are the user's, as on a device.
# Japanese text entry: Tools > Settings > Language > 日本語 (Yes), then a text field (Tools > Owner
# Information > Full Name): the on-screen keys K A N N J I show かんじ selected, with 漢字 first in
# the bar (the desktop's letter keys type Latin letters: only the on-screen keys compose kana).
set -euo pipefail
cd "$(dirname "$0")/.."
reset_demo=0
for arg in "$@"; do
  case "$arg" in
    --reset-demo) reset_demo=1 ;;
    *) echo "usage: scripts/run.sh [--reset-demo]" >&2; exit 2 ;;
  esac
done
if [[ "$reset_demo" == 1 ]]; then
  echo "run: a new demo device (build/default/demo-root written again)"
  rm -rf build/default/demo-root
fi
scripts/setup.sh
# Configured once (and again after a change of the presets); the build runs CMake itself when a
# CMake file changed, so a start with nothing changed builds nothing.
if [[ ! -f build/default/build.ninja || CMakePresets.json -nt build/default/CMakeCache.txt ]]; then
  cmake --preset default
fi
cmake --build --preset default -j "$(nproc)" --target cvnShell Kestra2WinCE Vigilo FaultWatch cvnQtImages cvn_demo_root
export CVN_DEVICE_ROOT="$PWD/build/default/demo-root"
# Named objects of this device root stay apart from those of another run on the same machine.
export CVN_DEVICE_SCOPE="$(printf %s "$CVN_DEVICE_ROOT" | sha1sum | cut -c1-16)"
# A unit of the listed model 0151: the shell starts the applications of its start-up file.
export CVN_DEVICE_SERIAL="${CVN_DEVICE_SERIAL:-0151DEMO0001}"
# The SD card: the folder scripts/device.sh sd insert|remove makes and takes away, for every
# program of the device (the light shell writes the card's description files there).
export CVN_SD_CARD_FOLDER="${CVN_SD_CARD_FOLDER:-\\SDMMC}"
# The MIF image plug-in, in the build's plug-in folder (imageformats/cvnQtImages.so).
export QT_PLUGIN_PATH="$PWD/build/default/plugins${QT_PLUGIN_PATH:+:$QT_PLUGIN_PATH}"
# The device's font families (Arial, MS UI Gothic, ...) through the system's fonts.
export FONTCONFIG_FILE="$PWD/app/Kestra2WinCE/demo/fonts.conf"

helpers=()
stop_helpers() {
  for pid in "${helpers[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_helpers EXIT

if [[ -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # The viewers' port free on both loopback addresses first. A run killed outright (SIGKILL, no
  # exit trap) leaves its Xvfb and x11vnc running, in sessions of their own that a kill of its
  # process group misses; a new x11vnc then cannot listen, or listens on one address only,
  # without a word, and viewers reach the old server: the old screen, with that run's x11vnc
  # options and their waits.
  for address in 127.0.0.1 ::1; do
    if (exec 3<>"/dev/tcp/${address}/5900") 2>/dev/null; then
      echo "run: localhost:5900 is already served (${address}), by an earlier run's x11vnc? (pgrep -a x11vnc)" >&2
      exit 1
    fi
  done
  # The first free display number.
  display=1
  while [[ -e "/tmp/.X${display}-lock" || -e "/tmp/.X11-unix/X${display}" ]]; do
    display=$((display + 1))
  done
  # In sessions of their own, so that Ctrl-C reaches the shell, not the screen under it.
  setsid Xvfb ":${display}" -screen 0 240x320x24 -nolisten tcp >/dev/null 2>&1 &
  helpers+=($!)
  for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X${display}" ]] && break
    sleep 0.1
  done
  export DISPLAY=":${display}"
  # No window manager runs and the program paints whole images, never scrolls by copying: x11vnc's
  # window-move and scroll detection (-nowf, -noscr) would only hold the screen's updates back
  # after a press near the window's edges (the title bar, the bottom bar's corners), for up to 5 s.
  # A new viewer must get the screen as it is at once. A still screen (a menu, a list) with no
  # viewer for a minute puts x11vnc into its naps and its screen-blank throttle (-nonap, -sb 0);
  # the damage hints make it poll only the areas damaged since the viewer came, so a change made
  # while none was connected shows only at its next full check, seconds later (-noxdamage; the
  # screen is small); and the name lookups of each new viewer wait on a resolver that may never
  # answer (-nolookup).
  setsid x11vnc -display "$DISPLAY" -localhost -rfbport 5900 -forever -shared -nopw -quiet -nowf -noscr \
    -nonap -sb 0 -noxdamage -nolookup >/dev/null 2>&1 &
  helpers+=($!)
  export QT_QPA_PLATFORM=xcb
  echo "run: no display; connect a VNC viewer to localhost:5900 (X display ${DISPLAY})"
fi
# Nothing in the system starts the health monitor: the device's start-up does, before the shell.
# It writes \HDD\APP\System\VGLog.txt; the key chains of its Vigilo.ini answer scripts/device.sh
# key F3, F4, F3 (a report) and F4, F4, F4 (a screen shot), written below \HDD\DumpFiles\ (each
# start moves earlier ones into \HDD\DumpFiles.RoundRobin\). The application's watchdog left for
# 120 s (kill -STOP) ends it with a report. It ends with the run (SIGTERM, as a close of its
# window) and starts the fault watch as it goes.
"$CVN_DEVICE_ROOT/HDD/App/System/Vigilo" &
helpers+=($!)
# Outside the device root the shell counts as "\HDD\APP\cvnShell", so its base folder is "\HDD".
status=0
build/default/bin/cvnShell || status=$?
# After a hand-over to the PC the light shell owns the screen: the display stays until it ends
# (scripts/device.sh usb unplug, a reset).
while pgrep -f -- "$CVN_DEVICE_ROOT/cvnShellLite" >/dev/null; do
  sleep 0.5
done
exit "$status"
