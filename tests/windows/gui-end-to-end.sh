#!/usr/bin/env bash
# The real mpremark-gui.exe under Wine on an X display, driven as a user
# would with xdotool: the system's own file dialog and message box.
#
#   gui-end-to-end.sh PROGRAM.exe
#
# 1. Type a fragment as soon as the window has the keyboard (it goes into
#    the fragment's box), click POLYLINE's square (where POI's box reaches
#    too), press the first button, type the map's path into the dialog: the
#    output has the lines of both kinds commented out, and the program ends
#    with status 0.
# 2. Press the second button and name a missing file: the error box comes,
#    the window stays; pressing the button again offers the same name, and
#    Enter gives the box again; Alt+F4 then ends the program.
# 3. Type the fragment in small letters and press the first button: no
#    line moves, the warning box comes, the output is written and the
#    window stays; the same again gives the box again; the fragment typed
#    anew in its case, the pass moves the lines and the program ends with
#    status 0.
# 4. Enter in the fragment's box does nothing; the keypad's Enter on the
#    second button (Tab, Tab) opens its dialog, Escape closes it; Enter on
#    the first (Shift+Tab) runs its pass.
#
# It moves the pointer and types, so it runs only on a display of its own:
# the one scripts/check-windows starts (Xvfb) and names in
# MPREMARK_PRIVATE_DISPLAY, never on a desktop someone works at. Needs
# xdotool, and Wine's prefix in WINEPREFIX with unmanaged windows
# (scripts/check-windows makes one). Exits 77 (a skip) otherwise.
set -euo pipefail

program=$1
if [ -z "${DISPLAY:-}" ] || [ "${MPREMARK_PRIVATE_DISPLAY:-}" != "$DISPLAY" ]; then
  echo "skipped: drives the pointer and the keyboard, so it runs only on the private display of scripts/check-windows"
  exit 77
fi
if ! command -v xdotool > /dev/null; then
  echo "skipped: needs xdotool"
  exit 77
fi
wine=${MPREMARK_WINE:-wine}
export WINEDEBUG=-all LC_ALL=${MPREMARK_GUI_LOCALE:-C.UTF-8}

folder=$(mktemp -d)
started=""
cleanup() {
  if [ -n "$started" ] && kill -0 "$started" 2> /dev/null; then
    kill "$started" 2> /dev/null || true
  fi
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The window id of a visible window whose title matches, waiting up to 60 s.
window_named() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to 60 s for no visible window's title to match.
closed() {
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 60 s for the program to end; its status in $status.
wait_for_end() {
  for _ in $(seq 600); do
    if ! kill -0 "$started" 2> /dev/null; then
      status=0
      wait "$started" || status=$?
      started=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The window id of a visible window whose title matches, once it has the
# keyboard.
focused_window() {
  local id
  id=$(window_named "$1") || return 1
  for _ in $(seq 600); do
    [ "$(xdotool getwindowfocus 2> /dev/null)" = "$id" ] && break
    xdotool windowfocus "$id" 2> /dev/null || true
    sleep 0.1
  done
  echo "$id"
}

# Clicks at a point of the main window's client area, given at 96 dpi. With
# unmanaged windows the X window is the whole frame: borders alike on the
# left, right and bottom, the caption above.
click_in() {
  local window=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local border=$(((WIDTH - 290) / 2))
  local top=$((HEIGHT - border - 137))
  xdotool mousemove --sync $((X + border + x)) $((Y + top + y)) click 1
}

dialog_title='^(Open|Открыть)$'
# A path as the Windows program sees it: Z: is this machine's root.
windows_path() {
  echo "Z:$1" | tr / '\\'
}

printf '[IMG ID]\r\nName=Test\r\n[END-IMG ID]\r\n[POI]\r\nType=0x2f00\r\nNas=11\r\nLabel=Cafe\r\n[END]\r\n[POLYLINE]\r\nType=0x1\r\nNas=21\r\n[END]\r\n' > "$folder/map.mp"
expected=$(printf '[IMG ID]\r\nName=Test\r\n[END-IMG ID]\r\n; Nas=11\r\n[POI]\r\nType=0x2f00\r\nLabel=Cafe\r\n[END]\r\n; Nas=21\r\n[POLYLINE]\r\nType=0x1\r\n[END]\r\n' | od -An -tx1)
# With the boxes as at start: point objects only.
expected_poi=$(printf '[IMG ID]\r\nName=Test\r\n[END-IMG ID]\r\n; Nas=11\r\n[POI]\r\nType=0x2f00\r\nLabel=Cafe\r\n[END]\r\n[POLYLINE]\r\nType=0x1\r\nNas=21\r\n[END]\r\n' | od -An -tx1)
cd "$folder"

echo "== a fragment typed at once, POLYLINE's square, the first button, the map's path in the dialog"
"$wine" "$program" & started=$!
main=$(focused_window '^Ремарщик :\)$') || fail "the main window did not appear"
xdotool type --delay 40 'Nas='
# POLYLINE's square (the group box at 8,88, the box at 80,16 in it), which
# POI's box (16,16, 97 wide) reaches over: POLYLINE is scanned too.
click_in "$main" 94 112
click_in "$main" 140 44  # Button1
focused_window "$dialog_title" > /dev/null || fail "the file dialog did not appear"
xdotool type --delay 20 "$(windows_path "$folder/map.mp")"
xdotool key Return
wait_for_end || fail "the program did not end after the pass"
[ "$status" = 0 ] || fail "the program ended with status $status"
[ -f map.mp_out.mp ] || fail "no output: $(ls)"
[ "$(od -An -tx1 < map.mp_out.mp)" = "$expected" ] || fail "the output differs: $(od -c map.mp_out.mp)"
echo "ok: the fragment typed at once and POLYLINE ticked off; map.mp_out.mp written, the program ended with status 0"

echo "== the second button with a missing file"
rm map.mp_out.mp
"$wine" "$program" & started=$!
main=$(window_named '^Ремарщик :\)$') || fail "the main window did not appear"
click_in "$main" 140 70  # Button2
focused_window "$dialog_title" > /dev/null || fail "the file dialog did not appear"
xdotool type --delay 20 "$(windows_path "$folder/missing.mp")"
xdotool key Return
focused_window '^mpremark-gui$' > /dev/null || fail "no error box captioned mpremark-gui"
kill -0 "$started" 2> /dev/null || fail "the program ended after the error"
xdotool key Return
closed '^mpremark-gui$' || fail "the error box did not close"
xdotool search --onlyvisible --name '^Ремарщик :\)$' > /dev/null || fail "the main window closed after the error"

# The dialog offers the last name again: Enter alone gives the same error.
click_in "$main" 140 70
focused_window "$dialog_title" > /dev/null || fail "the file dialog did not appear again"
xdotool key Return
focused_window '^mpremark-gui$' > /dev/null || fail "the last name was not offered again"
xdotool key Return
closed '^mpremark-gui$' || fail "the error box did not close"
[ "$(ls -A)" = map.mp ] || fail "files were made: $(ls -A)"

focused_window '^Ремарщик :\)$' > /dev/null || fail "the main window is gone"
xdotool key alt+F4
wait_for_end || fail "Alt+F4 did not end the program"
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "ok: the error box came twice, the window stayed, nothing was made"

echo "== a fragment in small letters: no line moves"
rm -f map.mp_out.mp
"$wine" "$program" & started=$!
main=$(focused_window '^Ремарщик :\)$') || fail "the main window did not appear"
xdotool type --delay 40 'nas='
click_in "$main" 140 44  # Button1
focused_window "$dialog_title" > /dev/null || fail "the file dialog did not appear"
xdotool type --delay 20 "$(windows_path "$folder/map.mp")"
xdotool key Return
focused_window '^mpremark-gui$' > /dev/null || fail "no warning box captioned mpremark-gui"
kill -0 "$started" 2> /dev/null || fail "the program ended after a pass that moved no line"
[ -f map.mp_out.mp ] || fail "no output beside the warning: $(ls -A)"
cmp -s map.mp map.mp_out.mp || fail "the output of no line moved differs from the map: $(od -c map.mp_out.mp)"
xdotool key Return
closed '^mpremark-gui$' || fail "the warning box did not close"
xdotool search --onlyvisible --name '^Ремарщик :\)$' > /dev/null || fail "the main window closed after the warning"

# As it was: the same fragment and the name offered again give the box again.
click_in "$main" 140 44
focused_window "$dialog_title" > /dev/null || fail "the file dialog did not appear again"
xdotool key Return
focused_window '^mpremark-gui$' > /dev/null || fail "no warning box the second time"
xdotool key Return
closed '^mpremark-gui$' || fail "the warning box did not close"

# The fragment typed anew in its case: the lines move and the program ends.
focused_window '^Ремарщик :\)$' > /dev/null || fail "the main window is gone"
click_in "$main" 140 18  # ComboBox1's field
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 'Nas='
click_in "$main" 140 44
focused_window "$dialog_title" > /dev/null || fail "the file dialog did not appear for the corrected pass"
xdotool key Return
wait_for_end || fail "the program did not end after the corrected pass"
[ "$status" = 0 ] || fail "the program ended with status $status"
[ "$(od -An -tx1 < map.mp_out.mp)" = "$expected_poi" ] || fail "the corrected output differs: $(od -c map.mp_out.mp)"
echo "ok: the warning came twice with the output written and the window open; the corrected pass moved the lines"

echo "== Enter on a focused button; in the fragment's box it does nothing"
rm -f map.mp_out.mp
"$wine" "$program" & started=$!
main=$(focused_window '^Ремарщик :\)$') || fail "the main window did not appear"
xdotool type --delay 40 'Nas='
xdotool key Return
sleep 1
focused_window '^Ремарщик :\)$' > /dev/null || fail "Enter in the fragment's box did more than nothing"
! xdotool search --onlyvisible --name "$dialog_title" > /dev/null 2>&1 || fail "Enter in the fragment's box opened the dialog"
# Tab twice: the second button; the keypad's Enter opens its dialog.
xdotool key Tab Tab KP_Enter
focused_window "$dialog_title" > /dev/null || fail "the keypad's Enter on the second button opened no dialog"
xdotool key Escape
closed "$dialog_title" || fail "the dialog did not close"
# Shift+Tab: the first button; Enter runs its pass.
focused_window '^Ремарщик :\)$' > /dev/null || fail "the main window is gone after the cancelled dialog"
xdotool key shift+Tab Return
focused_window "$dialog_title" > /dev/null || fail "Enter on the first button opened no dialog"
xdotool type --delay 20 "$(windows_path "$folder/map.mp")"
xdotool key Return
wait_for_end || fail "the program did not end after the pass started with Enter"
[ "$status" = 0 ] || fail "the program ended with status $status"
[ "$(od -An -tx1 < map.mp_out.mp)" = "$expected_poi" ] || fail "the output differs: $(od -c map.mp_out.mp)"
echo "ok: Enter in the box did nothing; the keypad's Enter and Enter pressed the focused buttons"
