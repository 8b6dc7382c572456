# Sourced by the checks that make windows, for a private X display (Xvfb):
# never the desktop the script may be started from.
#   start_private_display FOLDER   starts one, its log in FOLDER; sets
#                                  private_display (":N")
#   stop_private_display           ends it (at the script's exit)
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
