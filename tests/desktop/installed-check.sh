#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# installed-check.sh DEB BUILD: the package as a new user meets it. Run as root on a machine where
# Varnek is not installed; it changes the system for the time it runs:
#   1. apt-get install ./DEB (its declared dependencies come with it);
#   2. adds a throw-away user and, as that user, under an X server of its own, starts the command of
#      the menu entry varnek.desktop: the window must come up in ~/.local/share/varnek, made with the
#      defaults; then the simulator entry's command through window-test.sh (a contact, keys, close);
#   3. removes the package and the user again.
# BUILD is the build directory, for the screenshot checker. Artefacts go to BUILD/tests/desktop/artefacts.
set -u
deb=$(readlink -f "$1") build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
. "$here/lib.sh"

[ "$(id -u)" -eq 0 ] || {
    echo "installed-check.sh: run as root (it installs a package and adds a user)" >&2
    exit 2
}
dpkg-query -W -f='${Status}' varnek 2>/dev/null | grep -q 'install ok installed' && {
    echo "installed-check.sh: varnek is installed already; remove it first" >&2
    exit 2
}
user=vkcheck$$
work=$(mktemp -d)
chmod 755 "$work"
artefacts=$build/tests/desktop/artefacts
mkdir -p "$artefacts"
cleanup() {
    userdel -r -f "$user" 2>/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq varnek >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

if DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1; then
    ok "apt-get install $deb"
else
    cat "$work/apt.log"
    fail "apt-get install $deb"
    finish
fi
useradd -m -s /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
# Everything the user runs is copied where the user may read it.
mkdir -p "$work/tests/desktop"
cp "$build/tests/desktop/screencheck" "$work/"
cp "$here"/*.sh "$work/tests/desktop/"
chmod -R a+rX "$work"
mkdir "$work/artefacts" "$work/entry"
chown "$user" "$work/artefacts" "$work/entry"

entry=/usr/share/applications/varnek.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
check "the menu entry's command is varnek-station" test "$exec_line" = varnek-station
command -v "$exec_line" >/dev/null
check "... and is on the PATH" test $? -eq 0

# The menu entry's own command, as the user: the window comes up on the station folder.
cat >"$work/entry.sh" <<EOF
#!/bin/sh
cd "\$HOME"
$exec_line >"$work/entry/entry.out" 2>&1 &
pid=\$!
n=0
until xdotool search --onlyvisible --name 'Varnek.*Version' >"$work/entry/entry.win" 2>/dev/null; do
    # A new station has no own call: Varnek asks for it (the window beside the 293 x 119 splash).
    for w in \$(xdotool search --onlyvisible --name '^Varnek\$' 2>/dev/null); do
        size=\$(xdotool getwindowgeometry "\$w" 2>/dev/null | sed -n 's/^ *Geometry: //p')
        if [ -n "\$size" ] && [ "\$size" != 293x119 ]; then
            xdotool windowfocus "\$w" 2>/dev/null
            xdotool type --delay 40 pa0ent
            xdotool key Return
        fi
    done
    n=\$((n + 1)); [ \$n -gt 300 ] && break; sleep 0.1
done
sleep 2
"$work/screencheck" grab "$work/entry/entry.png" >/dev/null
xdotool search --onlyvisible --name 'Varnek.*Version' getwindowname %@ >"$work/entry/entry.name" 2>/dev/null
kill \$pid
EOF
chmod 755 "$work/entry.sh"
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$work/entry.sh"
check "the menu entry opens the main window" test -s "$work/entry/entry.win"
check "... whose caption names the station folder" grep -q "$home/.local/share/varnek/" "$work/entry/entry.name"
check "the first start made ~/.local/share/varnek with the defaults" \
    cmp -s /usr/share/varnek/Varnek.ini "$home/.local/share/varnek/Varnek.ini"
check "the station folder belongs to the user" test "$(stat -c %U "$home/.local/share/varnek")" = "$user"
cp "$work/entry/entry.png" "$artefacts/installed-entry.png" 2>/dev/null && ok "screenshot $artefacts/installed-entry.png"

# The simulator entry as the same user, through the real-window test against the installed /usr.
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    sh "$work/tests/desktop/window-test.sh" /usr "$work/screencheck" "$work/artefacts" installed-simulator 1 1024x768 "$work" \
    >"$work/window.out" 2>&1
status=$?
sed 's/^/     /' "$work/window.out"
cp "$work/artefacts"/* "$artefacts/" 2>/dev/null
check "the simulator entry holds a contact (window-test.sh as the user)" test "$status" -eq 0

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq varnek >/dev/null 2>&1
check "the package is removed again" sh -c "! dpkg-query -W -f='\${Status}' varnek 2>/dev/null | grep -q 'install ok installed'"
check "its programs are gone" test ! -e /usr/bin/varnek -a ! -e /usr/bin/varnek-station -a ! -e /usr/bin/varnek-ptcsim
finish
