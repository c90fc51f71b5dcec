#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# package-test.sh BUILD OUT SOURCE: builds the Debian package with CPack into OUT (emptied first) and
# checks its control fields, its dependencies and its file list.
set -u
build=$1 out=$2 source=$3
. "$source/tests/desktop/lib.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || {
        echo "FAIL $tool is not installed (scripts/install-deps.sh installs it)"
        exit 1
    }
done
rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL cpack -G DEB"
    exit 1
fi
deb=$(ls "$out"/varnek_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || {
    cat "$out/cpack.log"
    echo "FAIL cpack made no varnek_*.deb"
    exit 1
}
ok "cpack made $deb"

field() { dpkg-deb -f "$deb" "$1"; }
check "the package is called varnek" test "$(field Package)" = varnek
check "its version is 1.0" test "$(field Version)" = 1.0
check "its section is hamradio" test "$(field Section)" = hamradio
check "its maintainer is the project" test "$(field Maintainer)" = "Varnek developers <varnek@example.org>"
check "its description names the simulator as installed" sh -c "dpkg-deb -f '$deb' Description | grep -q 'varnek-ptcsim'"
check "it has a summary and a long description" sh -c "dpkg-deb -f '$deb' Description | sed -n 2p | grep -q '^ Varnek is a desktop terminal'"
depends=$(field Depends)
echo "     Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    check "it depends on $lib" sh -c "printf '%s\n' '$depends' | tr ',' '\n' | grep -q '^ *$lib\\( \\|\$\\)'"
done
# The X11 platform plugin must come with a declared package, or the window never opens.
plugin=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so
if [ -e "$plugin" ]; then
    owner=$(dpkg -S "$plugin" 2>/dev/null | cut -d: -f1)
    check "the X11 platform plugin's package ($owner) is a dependency" \
        sh -c "printf '%s\n' '$depends' | tr ',' '\n' | grep -q '^ *$owner\\( \\|\$\\)'"
fi

dpkg-deb -c "$deb" >"$out/contents.txt"
has() { grep -q " \\./usr/$1\$" "$out/contents.txt"; }
executable() { grep " \\./usr/$1\$" "$out/contents.txt" | grep -q '^-rwxr-xr-x'; }
for p in varnek varnek-ptcsim varnek-station; do
    check "it installs /usr/bin/$p as a program" executable "bin/$p"
done
check "the simulator is not /usr/bin/ptcsim" sh -c "! grep -q ' \./usr/bin/ptcsim\$' '$out/contents.txt'"
for p in $(awk '$6 ~ /^\.\/usr\/bin\/./ {sub(/^\.\/usr\/bin\//, "", $6); print $6}' "$out/contents.txt"); do
    check "/usr/bin/$p has a manual page" has "share/man/man1/$p.1.gz"
done
for f in "$source"/data/*; do
    [ -f "$f" ] || continue
    check "it installs the default /usr/share/varnek/$(basename "$f")" has "share/varnek/$(basename "$f")"
done
for f in share/applications/varnek.desktop share/applications/varnek-simulator.desktop \
    share/icons/hicolor/scalable/apps/varnek.svg share/icons/hicolor/48x48/apps/varnek.png \
    share/icons/hicolor/128x128/apps/varnek.png share/man/man1/varnek.1.gz share/man/man1/varnek-station.1.gz \
    share/doc/varnek/copyright share/doc/varnek/changelog.gz share/metainfo/org.example.varnek.metainfo.xml; do
    check "it installs /usr/$f" has "$f"
done
check "every file lies under /usr" sh -c "! awk '{print \$6}' '$out/contents.txt' | grep -v '^\\./usr/' | grep -vx '\\./'"
check "nothing belongs to a build user" sh -c "! awk '{print \$2}' '$out/contents.txt' | grep -vx 'root/root'"

# The programs are stripped: the package carries no debugging data.
mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
if command -v file >/dev/null; then
    check "the programs are stripped" sh -c "file '$out/root/usr/bin/varnek' '$out/root/usr/bin/varnek-ptcsim' | grep -c ', stripped' | grep -qx 2"
fi
check "the desktop entries run the launcher, which runs varnek-ptcsim" \
    sh -c "grep -q 'varnek-ptcsim' '$out/root/usr/bin/varnek-station' && ! grep -q 'bindir/ptcsim' '$out/root/usr/bin/varnek-station'"

# Debian's own package checker at its default level: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1
    status=$?
    sed 's/^/     /' "$out/lintian.txt"
    check "lintian reports no error and no warning" test "$status" -eq 0
else
    echo "skip lintian is not installed (scripts/install-deps.sh installs it)"
fi
finish
