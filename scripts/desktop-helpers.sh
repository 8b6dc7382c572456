# Sourced by the checks that make windows: a private X display (Xvfb),
# never the desktop the script may be started from, and a Wine prefix.
#   start_private_display FOLDER   starts one, its log in FOLDER; sets
#                                  private_display (":N")
#   stop_private_display           ends it (at the script's exit)
#   use_wine [OVERRIDES]           Wine quiet, without Mono or Gecko (the
#                                  programs need neither, and their
#                                  installers would stop to ask), and the
#                                  DLL overrides given
#   make_wine_prefix               makes the prefix WINEPREFIX names
start_private_display() {
  local folder=$1
  rm -f "$folder/xvfb-display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$folder/xvfb-display" 2> "$folder/xvfb.log" &
  private_display_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/xvfb-display" ] && break
    sleep 0.1
  done
  if [ ! -s "$folder/xvfb-display" ]; then
    cat "$folder/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    return 1
  fi
  private_display=":$(cat "$folder/xvfb-display")"
}

stop_private_display() {
  if [ -n "${private_display_pid:-}" ]; then kill "$private_display_pid" 2> /dev/null || true; fi
}

use_wine() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=${1:+;$1}"
}

make_wine_prefix() {
  mkdir -p "$WINEPREFIX"
  wineboot -i
  wineserver -w
}
