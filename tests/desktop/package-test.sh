#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# package-test.sh BUILD OUT SOURCE [SANITIZE]: builds the Debian package with CPack into OUT (emptied
# first) and checks its control fields, its dependencies and its file list; then builds it once more
# from debian/ with dpkg-buildpackage, on a copy of the tree in OUT, and checks that both packages
# are the same package. SANITIZE is ON in the sanitizer build, whose programs only the CPack package
# carries: dpkg-buildpackage builds from the sources alone, the same package in either build, so
# that part runs in the other build only.
set -u
build=$1 out=$2 source=$3 sanitize=${4:-OFF}
. "$source/tests/desktop/lib.sh"

# Two runs on one build tree would empty each other's OUT: the second waits for the first.
mkdir -p "$(dirname "$out")"
exec 9>"$out.lock"
flock 9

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
maintainer=$(sed -n 's/^Maintainer: //p' "$source/debian/control")
check "its maintainer is that of debian/control" test "$(field Maintainer)" = "$maintainer"
# Debian wants a mail address with a host; .invalid is reserved never to be one (RFC 2606).
check "the maintainer's address names no domain the project does not own" \
    sh -c "printf '%s\n' '$maintainer' | grep -qx 'Varnek developers <[a-z]*@[a-z]*\.invalid>'"
check "its description names the simulator as installed" sh -c "dpkg-deb -f '$deb' Description | grep -q 'varnek-ptcsim'"
check "it has a summary and a long description" sh -c "dpkg-deb -f '$deb' Description | sed -n 2p | grep -q '^ Varnek is a desktop terminal'"
depends=$(field Depends)
echo "     Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 libhamlib4; do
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
has() { grep -qE " \\./usr/$1( -> .*)?\$" "$out/contents.txt"; }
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
    share/doc/varnek/copyright share/doc/varnek/changelog.gz share/metainfo/varnek.metainfo.xml; do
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

# Debian's own package checker at its most exacting, informational tags included. Only the tags the
# README explains may be reported: hardening-no-fortify-functions (a program that calls no C string or
# memory function whose size the compiler knows has nothing to fortify). The sanitizer build's
# programs are not the ones shipped and are held to errors and warnings only.
allowed_tags='hardening-no-fortify-functions'
lint() { # lint DEB NAME
    if [ "$sanitize" = ON ]; then
        lintian --fail-on error,warning "$1" >"$out/lintian-$2.txt" 2>&1
        status=$?
        sed 's/^/     /' "$out/lintian-$2.txt"
        check "lintian reports no error and no warning on the $2 package" test "$status" -eq 0
        return
    fi
    lintian -I --pedantic --fail-on none "$1" >"$out/lintian-$2.txt" 2>&1
    status=$?
    sed 's/^/     /' "$out/lintian-$2.txt"
    check "lintian -I --pedantic runs on the $2 package" test "$status" -eq 0
    tags=$(sed -n 's/^[EWIPX]: [^:]*: \([^ ]*\).*/\1/p' "$out/lintian-$2.txt" | sort -u)
    unexplained=$(printf '%s\n' $tags | grep -vxF "$(printf '%s\n' $allowed_tags)")
    check "lintian reports only what the README explains on the $2 package${unexplained:+ (not: $unexplained)}" \
        test -z "$unexplained"
}
if command -v lintian >/dev/null; then
    lint "$deb" cpack
else
    echo "skip lintian is not installed (scripts/install-deps.sh installs it)"
fi

# The Debian source package. dpkg-buildpackage writes its packages beside the tree, so it works on a
# copy of the tree inside OUT, without the build trees and the station folder (.gitignore's list).
if [ "$sanitize" = ON ]; then
    echo "skip dpkg-buildpackage: it builds the same package as in the build without sanitizers"
    finish
    exit 0
fi
command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null || {
    fail "dpkg-buildpackage and debhelper are not installed (scripts/install-deps.sh installs them)"
    finish
}
top=$out/debian-build
copy=$top/varnek-$(field Version)
mkdir -p "$copy"
tar -C "$source" --exclude='./build*' --exclude=./station --exclude=./.git --exclude='./obj-*' -cf - . | tar -C "$copy" -xf -
# The source package itself, made from the clean copy, is checked as the binary ones are.
if (cd "$top" && dpkg-source -b "$(basename "$copy")") >"$out/dpkg-source.log" 2>&1; then
    ok "dpkg-source -b makes the source package"
    command -v lintian >/dev/null && lint "$top/varnek_$(field Version).dsc" source
else
    cat "$out/dpkg-source.log"
    fail "dpkg-source -b makes the source package"
fi
# debhelper gives the build a HOME of its own, where ccache would find neither its settings nor its
# cache: the build is handed the caller's, so that it is quick after the first time.
if command -v ccache >/dev/null; then
    CCACHE_DIR=$(ccache -k cache_dir) CCACHE_BASEDIR=$(ccache -k base_dir)
    export CCACHE_DIR CCACHE_BASEDIR
    [ "$(ccache -k hash_dir)" = false ] && export CCACHE_NOHASHDIR=1
fi
if (cd "$copy" && DEB_BUILD_OPTIONS=parallel=2 dpkg-buildpackage -us -uc -b) >"$out/dpkg-buildpackage.log" 2>&1; then
    ok "dpkg-buildpackage -us -uc -b"
else
    tail -n 60 "$out/dpkg-buildpackage.log"
    fail "dpkg-buildpackage -us -uc -b"
    finish
fi
debs=$(cd "$top" && ls ./*.deb)
check "it makes one package, $(basename "$deb")" test "$debs" = "./$(basename "$deb")"
source_deb=$top/$(basename "$deb")
[ -f "$source_deb" ] || finish

# The same package: the same control fields (but Installed-Size, which CPack and dpkg-gencontrol each
# count their own way), the same dependencies in any order, the same files with the same modes.
fields() { dpkg-deb -f "$1" | sed -n 's/^\([A-Za-z-]*\):.*/\1/p' | grep -vx 'Installed-Size' | sort; }
check "both have the same control fields" test "$(fields "$deb")" = "$(fields "$source_deb")"
for name in $(fields "$deb"); do
    [ "$name" = Depends ] && continue
    check "both have the same $name" test "$(dpkg-deb -f "$deb" "$name")" = "$(dpkg-deb -f "$source_deb" "$name")"
done
depends_of() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep . | sort; }
check "both have the same dependencies" test "$(depends_of "$deb")" = "$(depends_of "$source_deb")"
# The archive's own top entry (./), which only one of them writes, is no file of the package.
listing() {
    dpkg-deb -c "$1" | awk '{ name = $6; for (i = 7; i <= NF; i++) name = name " " $i; print name, $1, $2 }' |
        grep -v '^\./ ' | sort
}
listing "$deb" >"$out/files-cpack.txt"
listing "$source_deb" >"$out/files-debian.txt"
if diff -u "$out/files-cpack.txt" "$out/files-debian.txt" >"$out/files.diff"; then
    ok "both hold the same files with the same modes and owners"
else
    sed 's/^/     /' "$out/files.diff"
    fail "both hold the same files with the same modes and owners"
fi
mkdir "$out/debian-root"
dpkg-deb -x "$source_deb" "$out/debian-root"
# Byte for byte, but for the two compiled programs, which each build makes with a build id of its own.
diff -rq "$out/root" "$out/debian-root" 2>&1 | grep -v -e '/usr/bin/varnek and ' -e '/usr/bin/varnek-ptcsim and ' \
    >"$out/contents.diff"
sed 's/^/     /' "$out/contents.diff"
check "every other file of both is the same, byte for byte" test ! -s "$out/contents.diff"
if command -v file >/dev/null; then
    check "its programs are stripped too" sh -c "file '$out/debian-root/usr/bin/varnek' '$out/debian-root/usr/bin/varnek-ptcsim' | grep -c ', stripped' | grep -qx 2"
fi
if command -v lintian >/dev/null; then
    lint "$source_deb" dpkg-buildpackage
fi
finish
