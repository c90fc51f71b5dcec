#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# window-test.sh PREFIX SCREENCHECK ARTEFACTS NAME SCALE SCREEN SOURCE
#
# Varnek as an operator meets it: an X server (Xvfb), the installed launcher on the PTC simulator,
# real key events (xdotool, through the XTEST extension) for a call from the "Connect To:" dialog,
# typed characters, a stored text and a changeover, the bytes that reached the simulator read from
# its trace, a screenshot of the screen that must show the main parts of the window, and the close
# through Alt+X and the confirmation. The screenshot, the trace and the program's output are kept in
# ARTEFACTS as NAME.png (the screen), NAME-window.png (the window alone), NAME-ptcsim.log and
# NAME-output.txt.
set -u
prefix=$1 screencheck=$2 artefacts=$3 name=$4 scale=$5 screen=$6 source=$7
. "$source/tests/desktop/lib.sh"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || {
        echo "FAIL $tool is not installed (scripts/install-deps.sh installs it)"
        exit 1
    }
done

work=$(mktemp -d)
xpid="" vpid=""
cleanup() {
    [ -n "$vpid" ] && kill "$vpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$artefacts"
rm -f "$artefacts/$name.png" "$artefacts/$name-window.png" "$artefacts/$name-ptcsim.log" "$artefacts/$name-output.txt"

# An X server of its own: -displayfd picks a free display number, so tests run side by side.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xpid=$!
if ! wait_until 20 test -s "$work/display"; then
    cat "$work/xvfb.err"
    echo "FAIL the X server did not start"
    exit 1
fi
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
ok "X server on $DISPLAY, screen $screen"

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
station=$XDG_DATA_HOME/varnek-simulator
trace=$station/ptcsim.log

# The launcher's status lands in $work/status when it ends; $vpid is the launcher itself.
(
    QT_SCALE_FACTOR=$scale "$prefix/bin/varnek-station" --simulator >"$work/output.txt" 2>&1 &
    echo $! >"$work/pid"
    wait $!
    echo $? >"$work/status"
) &
wait_until 5 test -s "$work/pid"
vpid=$(cat "$work/pid")

keep_artefacts() {
    cp "$work/output.txt" "$artefacts/$name-output.txt" 2>/dev/null
    cp "$trace" "$artefacts/$name-ptcsim.log" 2>/dev/null
}
give_up() {
    fail "$1"
    keep_artefacts
    echo "--- Varnek's output:"
    cat "$work/output.txt"
    finish
}

# Everything the computer sent to the simulator, in one line (the trace writes a line per run).
sent() { sed -n 's/^[0-9:.]* PC  -> PTC //p' "$trace" 2>/dev/null | tr -d '\n'; }
received() { sed -n 's/^[0-9:.]* PTC -> PC  //p' "$trace" 2>/dev/null | tr -d '\n'; }
has_sent() { sent | grep -qF -- "$1"; }
has_received() { received | grep -qF -- "$1"; }
# The first visible window whose name matches, waited for.
find_window() { # find_window SECONDS REGEX
    wait_until "$1" sh -c "xdotool search --onlyvisible --name '$2' >'$work/found' 2>/dev/null"
    found=$(head -n 1 "$work/found")
    [ -n "$found" ]
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# A new station has no own call: before the port opens Varnek asks for it, over the splash (both are
# called "Varnek"; the splash is the one of 293 x 119 pixels at scale 1).
asked_call=
splash_size="$((293 * scale))x$((119 * scale))"
tries=0
while [ -z "$asked_call" ] && [ "$tries" -lt 300 ]; do
    tries=$((tries + 1))
    for w in $(xdotool search --onlyvisible --name '^Varnek$' 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/^ *Geometry: //p')
        [ -n "$size" ] && [ "$size" != "$splash_size" ] && asked_call=$w
    done
    [ -n "$asked_call" ] || sleep 0.1
done
if [ -n "$asked_call" ]; then
    ok "a station without a call is asked for it at start"
    # In the middle of the screen, where the splash stood: the splash is hidden meanwhile.
    eval "$(xdotool getwindowgeometry --shell "$asked_call")"
    screen_w=${screen%x*} screen_h=${screen#*x}
    dx=$((X + WIDTH / 2 - screen_w / 2)) dy=$((Y + HEIGHT / 2 - screen_h / 2))
    check "the question for the call is centred on the screen ($X,$Y ${WIDTH}x$HEIGHT)" \
        test "${dx#-}" -le $((40 * scale)) -a "${dy#-}" -le $((40 * scale))
    check "the splash is hidden while the question is open" \
        test "$(xdotool search --onlyvisible --name '^Varnek$' 2>/dev/null | wc -l)" -eq 1
    focus "$asked_call"
    xdotool type --delay 40 'pa0win'
    xdotool key Return
else
    fail "a station without a call is asked for it at start"
fi

# The main window's caption ends with the version; the splash and the dialogs are called "Varnek".
find_window 60 'Varnek.*Version' || give_up "the main window appears"
main=$found
ok "the main window appears"
check "the station folder is made with the default settings" test -f "$station/Varnek.ini"
check "the PTC start-up reached the simulator" wait_until 10 has_sent "Term 4<CR>"
check "the start-up's MYC line carries the call given" has_sent "MYC PA0WIN<CR>"

# Stored text 1 of this station, so that its bytes are known (it is read when it is sent).
rm -f "$station"/[Vv][Aa][Rr][Nn][Ee][Kk].[Tt][Xx]1
printf 'Stored text one from the window test\r\n' >"$station/Varnek.tx1"

# F5: the "Connect To:" dialog; a call typed in lower case, Enter.
focus "$main"
xdotool key F5
if find_window 10 '^Varnek$'; then
    dialog=$found
    ok "F5 opens the \"Connect To:\" dialog"
    focus "$dialog"
    xdotool type --delay 40 'dk5xy'
    xdotool key Return
    check "the connect command reached the simulator, the call in capitals" wait_until 10 has_sent "<ESC>C DK5XY<CR>"
else
    fail "F5 opens the \"Connect To:\" dialog"
fi
if wait_until 30 has_received "CONNECTED TO DK5XY"; then
    ok "the simulated station connects"
else
    fail "the simulated station connects"
fi

# Typed characters go out as they are typed.
focus "$main"
xdotool type --delay 60 'Hallo OM, tnx for the call.'
xdotool key Return
check "typed characters reached the simulator as they were typed" wait_until 10 has_sent "Hallo OM, tnx for the call.<CR>"

# Alt+1: stored text 1, during the contact.
xdotool key alt+1
check "Alt+1 sends stored text 1" wait_until 10 has_sent "Stored text one from the window test<CR>"

# End: changeover; the simulated station answers in its turn.
before=$(received | wc -c)
xdotool key End
answered() { [ "$(received | wc -c)" -gt $((before + 40)) ]; }
check "End hands over and the other station answers" wait_until 30 answered
# The answer comes at the simulated speed of the air: the picture is taken once the line has been
# quiet for two seconds (or after 40 s at most).
quiet=0 last=-1 n=0
while [ "$quiet" -lt 4 ] && [ "$n" -lt 80 ]; do
    now=$(received | wc -c)
    if [ "$now" -eq "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now n=$((n + 1))
    sleep 0.5
done

# The screenshot: grabbed from the X server, checked for the window's parts.
if env -u QT_SCALE_FACTOR "$screencheck" grab "$artefacts/$name.png" >"$work/grab.out" 2>&1; then
    ok "screenshot $artefacts/$name.png"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    if "$screencheck" check "$artefacts/$name.png" "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/check.out" 2>&1; then
        ok "the screenshot shows the window's parts"
    else
        fail "the screenshot shows the window's parts"
    fi
    "$screencheck" crop "$artefacts/$name.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$artefacts/$name-window.png" &&
        ok "the window alone: $artefacts/$name-window.png"
    sed 's/^/     /' "$work/check.out"
    [ "$scale" = 2 ] && check "at scale 2 the window is twice its size" test "$WIDTH" -ge 1600 -a "$HEIGHT" -ge 1200
else
    cat "$work/grab.out"
    fail "screenshot"
fi

# Alt+X and OK in the confirmation: Varnek closes, the PTC gets its closing commands.
focus "$main"
xdotool key alt+x
if find_window 10 '^Confirm$'; then
    ok "Alt+X asks for a confirmation"
    focus "$found"
    xdotool key Return
else
    fail "Alt+X asks for a confirmation"
fi
if wait_until 30 test -s "$work/status"; then
    vpid=""
    check "Varnek ends, with status 0" test "$(cat "$work/status")" -eq 0
else
    fail "Varnek ends"
fi
check "the close sequence resets the PTC" has_sent "Pac Mon 0<CR><ESC>Q<CR>Reset<CR>"
check "the settings are written back" test -s "$station/Varnek.ini"
keep_artefacts
finish
