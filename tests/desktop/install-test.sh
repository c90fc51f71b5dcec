#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# install-test.sh BUILD PREFIX SOURCE: installs the build into PREFIX (emptied first) and checks the
# installed layout. The other desktop tests run what this leaves in PREFIX.
set -u
build=$1 prefix=$2 source=$3
. "$source/tests/desktop/lib.sh"

rm -rf "$prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    echo "FAIL cmake --install"
    exit 1
fi
ok "cmake --install into $prefix"

for p in varnek varnek-ptcsim varnek-station; do
    check "bin/$p is installed and executable" test -x "$prefix/bin/$p"
done
check "the simulator has a name of its own in bin (not ptcsim)" test ! -e "$prefix/bin/ptcsim"
for f in "$source"/data/*; do
    [ -f "$f" ] || continue
    n=$(basename "$f")
    check "share/varnek/$n is the shipped default" cmp -s "$f" "$prefix/share/varnek/$n"
done
check "varnek --version prints the version" sh -c "'$prefix/bin/varnek' --version | grep -qx 'Varnek 1.0'"
check "varnek-station --version prints it too" \
    sh -c "'$prefix/bin/varnek-station' --version | grep -qx 'varnek-station 1.0'"
check "varnek-station --help names its options" \
    sh -c "'$prefix/bin/varnek-station' --help | grep -q -- '--simulator'"
app=$prefix/share/applications
check "the desktop entry starts the launcher" grep -qx 'Exec=varnek-station' "$app/varnek.desktop"
check "the desktop entry names its icon" grep -qx 'Icon=varnek' "$app/varnek.desktop"
check "the simulator entry starts the launcher on the simulator" \
    grep -qx 'Exec=varnek-station --simulator' "$app/varnek-simulator.desktop"
if command -v desktop-file-validate >/dev/null; then
    check "the desktop entries are valid" desktop-file-validate "$app/varnek.desktop" "$app/varnek-simulator.desktop"
fi
icons=$prefix/share/icons/hicolor
check "the scalable icon is an SVG" grep -q '<svg' "$icons/scalable/apps/varnek.svg"
for size in 48 128; do
    check "the ${size} px icon is a ${size} x ${size} PNG" \
        sh -c "file '$icons/${size}x${size}/apps/varnek.png' | grep -q 'PNG image data, $size x $size'"
done
man=$prefix/share/man/man1
check "varnek(1) is installed compressed" sh -c "gzip -dc '$man/varnek.1.gz' | grep -q '^\\.TH VARNEK 1'"
for topic in 'XDG_DATA_HOME' '\[Devices\]' 'COM1=/dev/ttyUSB0' 'Varnek\.ini' 'VkLbook\.log' 'F5' 'Alt+F5' \
    'Alt+X' 'Ctrl+PgUp' 'Shift+Ins' 'dialout'; do
    check "varnek(1) tells of $topic" sh -c "gzip -dc '$man/varnek.1.gz' | grep -q -- '$topic'"
done
check "varnek-station(1) is the same page, a link to it" test "$(readlink "$man/varnek-station.1.gz")" = varnek.1.gz
for p in "$prefix"/bin/*; do
    check "$(basename "$p") has a manual page" test -f "$man/$(basename "$p").1.gz"
done
check "varnek-ptcsim(1) names the program as installed" \
    sh -c "gzip -dc '$man/varnek-ptcsim.1.gz' | grep -q '^\.B varnek-ptcsim\$'"
check "varnek(1) names the simulator as installed" \
    sh -c "gzip -dc '$man/varnek.1.gz' | grep -q 'varnek-ptcsim' && ! gzip -dc '$man/varnek.1.gz' | grep -q '^\.B ptcsim'"
metainfo=$prefix/share/metainfo/varnek.metainfo.xml
check "the AppStream metainfo is installed as varnek.metainfo.xml" test -f "$metainfo"
check "its id is varnek" grep -q '<id>varnek</id>' "$metainfo"
check "its metadata licence is CC0-1.0" grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo"
check "it launches the installed desktop entry" sh -c "grep -q '<launchable type=\"desktop-id\">varnek.desktop</launchable>' '$metainfo' && test -f '$app/varnek.desktop'"
# The project owns no domain: nothing installed may send a user to a made-up one.
check "no installed file names a made-up web or mail address" \
    sh -c "! grep -rlaiE 'example\\.(org|com|net)|https?://[a-z0-9.-]*varnek' '$prefix' | sed 's/^/     /' | grep ."
if command -v appstreamcli >/dev/null; then
    # A plain id is what the project has; appstreamcli would want a reversed domain name of its own.
    check "the AppStream metainfo is valid (appstreamcli validate --no-net --pedantic)" \
        sh -c "appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info '$metainfo' >'$prefix.appstream.log' 2>&1 || { cat '$prefix.appstream.log'; exit 1; }"
else
    echo "skip appstreamcli is not installed (scripts/install-deps.sh installs it)"
fi
if command -v man >/dev/null; then
    check "varnek(1) renders without warnings" \
        sh -c "! MANWIDTH=80 man --warnings -l '$man/varnek.1.gz' 2>&1 >/dev/null | grep -q ."
fi
finish
