#!/usr/bin/env bash
# mpremark-gui started as a user starts it: --help and --version print their
# text and exit 0 with or without a display; without a display the window
# is not tried, and the program says so and exits 1, as it does when the
# display it was given does not answer (instead of Qt's abort); on the
# offscreen platform, which needs none, the window comes up.
#
#   program-options.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# An X display number no server answers on here.
free=4711
while [ -e "/tmp/.X11-unix/X$free" ]; do
  free=$((free + 1))
done

usage='Usage: mpremark-gui [--help | --version]'
no_display='mpremark-gui: no display: the window needs a desktop session'

# name # environment (after env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM) # arguments #
# status # first line of standard output # last line of standard error
cases=(
  "--version, no display##--version#0#mpremark-gui $version#"
  "--help, no display##--help#0#$usage#"
  "-h after an option of Qt's, no display##-platform xcb -h#0#$usage#"
  "--version on the offscreen platform#QT_QPA_PLATFORM=offscreen#--version#0#mpremark-gui $version#"
  "no display###1##$no_display (DISPLAY and WAYLAND_DISPLAY are unset)"
  "X11 asked for, no DISPLAY#QT_QPA_PLATFORM=xcb##1##$no_display (the platform xcb needs DISPLAY, which is unset)"
  "a list of platforms, none with its display#QT_QPA_PLATFORM=wayland;xcb##1##$no_display (the platform wayland needs WAYLAND_DISPLAY, which is unset; the platform xcb needs DISPLAY, which is unset)"
  "-platform over DISPLAY, no WAYLAND_DISPLAY#DISPLAY=:$free#-platform wayland#1##$no_display (the platform wayland needs WAYLAND_DISPLAY, which is unset)"
  "a display that does not answer#DISPLAY=:$free QT_QPA_PLATFORM=xcb##1##$no_display (the platform plugin of Qt could not start)"
)

for case in "${cases[@]}"; do
  IFS='#' read -r name environment arguments status out err <<< "$case"
  # shellcheck disable=SC2086  # the environment and the arguments are words
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $environment "$program" $arguments \
    > "$folder/out" 2> "$folder/err" < /dev/null
  got=$?
  problems=""
  [ "$got" = "$status" ] || problems+=" status $got, not $status;"
  if [ -n "$out" ]; then
    [ "$(head -n 1 "$folder/out")" = "$out" ] || problems+=" standard output begins: $(head -n 1 "$folder/out");"
  else
    [ ! -s "$folder/out" ] || problems+=" standard output: $(cat "$folder/out");"
  fi
  if [ -n "$err" ]; then
    [ "$(tail -n 1 "$folder/err")" = "$err" ] || problems+=" standard error ends: $(tail -n 1 "$folder/err");"
  else
    [ ! -s "$folder/err" ] || problems+=" standard error: $(cat "$folder/err");"
  fi
  if [ -n "$problems" ]; then
    echo "FAILED: $name:$problems"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done

# The whole help: its options, and no line wider than a terminal.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help > "$folder/help"
for option in '-h, --help' '--version'; do
  grep -qF -- "$option" "$folder/help" || { echo "FAILED: --help does not tell of $option"; failures=$((failures + 1)); }
done
if awk 'length > 79 { found = 1 } END { exit !found }' "$folder/help"; then
  echo "FAILED: --help has lines wider than 79 columns"
  failures=$((failures + 1))
fi

# On the offscreen platform, with no display either, the window comes up: it
# paints its form from the event loop (Qt's log of the painting says so)
# and ends at the session's end signal.
mkdir -m 700 "$folder/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$folder/runtime" \
  XDG_CONFIG_HOME="$folder/config" QT_LOGGING_RULES=qt.widgets.painting=true \
  "$program" > "$folder/window" 2>&1 < /dev/null &
window=$!
painted='^qt.widgets.painting: Flushing .* of TForm1(.*name="Form1")'
for _ in $(seq 600); do
  grep -q "$painted" "$folder/window" && break
  kill -0 "$window" 2> /dev/null || break
  sleep 0.1
done
if grep -q "$painted" "$folder/window"; then
  kill -TERM "$window"
  status=0
  wait "$window" || status=$?
  if [ "$status" = 143 ]; then
    echo "ok: the window on the offscreen platform, no display"
  else
    echo "FAILED: the window on the offscreen platform ended with status $status after SIGTERM, not 143"
    failures=$((failures + 1))
  fi
else
  kill "$window" 2> /dev/null
  wait "$window"
  echo "FAILED: the window on the offscreen platform was not painted: $(tail -n 5 "$folder/window")"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ]
