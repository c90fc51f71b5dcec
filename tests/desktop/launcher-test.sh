#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# launcher-test.sh PREFIX SOURCE: the launcher varnek-station of an installed Varnek, with the
# program itself replaced by a stand-in that records where it was started and what it found there.
set -u
prefix=$1 source=$2
. "$source/tests/desktop/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$prefix" "$work/prefix"
p=$work/prefix
cat >"$p/bin/varnek" <<'STUB'
#!/bin/sh
{
    echo "dir=$(pwd)"
    for k in Portnumber COM1; do
        printf '%s\n' "$(grep -i "^$k=" Varnek.ini 2>/dev/null | tr -d '\r')"
    done
    link=$(pwd)/ptc-simulator
    if [ -L "$link" ] && [ -c "$(readlink -f "$link")" ]; then echo "simulator=up"; fi
} >"$VARNEK_STUB_OUT"
STUB
chmod +x "$p/bin/varnek"
export VARNEK_STUB_OUT="$work/stub.out"
launcher_args="" # what the launcher itself is given, one word at most
launch() { # launch ENV-SETTINGS...: runs the launcher, its stderr in $work/err
    rm -f "$VARNEK_STUB_OUT"
    env "$@" "$p/bin/varnek-station" ${launcher_args:+"$launcher_args"} 2>"$work/err"
}
ran_in() { grep -qx "dir=$1" "$VARNEK_STUB_OUT" 2>/dev/null; }
said() { grep -q -- "$1" "$work/err"; }

# First start: the folder is made with every default.
xdg=$work/xdg
station=$xdg/varnek
launch XDG_DATA_HOME="$xdg" HOME="$work/home"
check "first start runs Varnek in \$XDG_DATA_HOME/varnek" ran_in "$station"
check "first start says it made the station folder" said "new station folder $station"
for f in "$p"/share/varnek/*; do
    check "first start copies $(basename "$f")" cmp -s "$f" "$station/$(basename "$f")"
done
check "the copied settings file belongs to the user and is writable" test -w "$station/Varnek.ini"
check "no half-made folder is left beside it" sh -c "! ls -A '$xdg' | grep -q '^\\.varnek-new'"

# Later starts leave the folder alone: a changed file stays changed, a removed one removed.
printf '; changed by the operator\r\n' >>"$station/Varnek.ini"
cp "$station/Varnek.ini" "$work/changed.ini"
launch XDG_DATA_HOME="$xdg" HOME="$work/home"
check "a later start runs Varnek in the same folder" ran_in "$station"
check "a later start keeps the operator's settings" cmp -s "$work/changed.ini" "$station/Varnek.ini"
check "a later start says nothing about a new folder" sh -c "! grep -q 'new station folder' '$work/err'"
rm "$station/Varnek.ini"
launch XDG_DATA_HOME="$xdg" HOME="$work/home"
check "a removed settings file is not made again" test ! -e "$station/Varnek.ini"
check "Varnek is still started, to say that the file is missing" ran_in "$station"
check "the launcher tells where the default settings are" said "copy $p/share/varnek/Varnek.ini there"

# Where the folder is when XDG_DATA_HOME is unset or not a full path.
launch -u XDG_DATA_HOME HOME="$work/home"
check "without XDG_DATA_HOME the folder is ~/.local/share/varnek" ran_in "$work/home/.local/share/varnek"
check "... made with the default settings" cmp -s "$p/share/varnek/Varnek.ini" "$work/home/.local/share/varnek/Varnek.ini"
(cd "$work" && launch XDG_DATA_HOME=relative HOME="$work/home2")
check "a relative XDG_DATA_HOME is ignored" ran_in "$work/home2/.local/share/varnek"
check "... and makes no folder under it" test ! -e "$work/relative"

# Started through a link elsewhere (a user's ~/bin), it still finds its installation.
mkdir "$work/bin"
ln -s "$p/bin/varnek-station" "$work/bin/varnek-station"
rm -f "$VARNEK_STUB_OUT"
XDG_DATA_HOME="$work/xdg3" HOME="$work/home" "$work/bin/varnek-station" 2>"$work/err"
check "a launcher started through a symbolic link finds Varnek" ran_in "$work/xdg3/varnek"

# An installation without its defaults makes no folder that would later pass for the user's own.
mv "$p/share/varnek" "$p/share/varnek.away"
launch XDG_DATA_HOME="$work/xdg4" HOME="$work/home"
status=$?
mv "$p/share/varnek.away" "$p/share/varnek"
check "without the defaults the launcher fails" test "$status" -ne 0
check "... says why" said "default settings are missing"
check "... and makes no station folder" test ! -e "$work/xdg4/varnek"
check "... and does not start Varnek" test ! -e "$VARNEK_STUB_OUT"

launcher_args=--bogus
launch XDG_DATA_HOME="$xdg" HOME="$work/home"
check "an unknown option is refused" test $? -ne 0

# On the simulator: its own folder, COM1 mapped to the simulator's terminal, the simulator stopped after.
launcher_args=--simulator
launch XDG_DATA_HOME="$xdg" HOME="$work/home"
launcher_args=""
sim=$xdg/varnek-simulator
check "--simulator runs Varnek in \$XDG_DATA_HOME/varnek-simulator" ran_in "$sim"
check "--simulator makes that folder with the defaults" test -f "$sim/Varnek.ini"
check "--simulator selects COM1" grep -qx 'Portnumber=COM1' "$VARNEK_STUB_OUT"
check "--simulator maps COM1 to the simulator's terminal" grep -qx "COM1=$sim/ptc-simulator" "$VARNEK_STUB_OUT"
check "the simulator runs while Varnek runs" grep -qx 'simulator=up' "$VARNEK_STUB_OUT"
check "the simulator is stopped when Varnek ends" wait_until 5 test ! -e "$sim/ptc-simulator"
check "the simulator keeps its trace in that folder" test -s "$sim/ptcsim.log"
check "the operator's own station folder is left without settings" test ! -e "$station/Varnek.ini"
finish
