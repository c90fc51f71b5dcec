#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers check finds what it is there for: on a copy of the sources, each planted fault (an
# include across a never, an include no arrow allows, a circle of feature folders, a link against
# the rules, a header of a library not linked, a Qt module above the library's) must fail the check
# with its line, and the copy without a plant must pass.
# Usage: check-layers-plants.sh SOURCE_DIR LIBRARIES_FILE [--qt-headers MODULE=DIR]...
set -uo pipefail
root=$1
libraries=$2
shift 2
qt_headers=("$@")
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$root/src" "$work/tree/src"
    cp "$libraries" "$work/libraries.txt"
}

check() {
    python3 "$here/check-layers.py" --rules "$here/layers.json" --source "$work/tree" --libraries "$work/libraries.txt" \
        "${qt_headers[@]}"
}

# plant NAME EXPECTED-OUTPUT-PART COMMAND...: the command changes the copy.
plant() {
    local name=$1 expected=$2
    shift 2
    fresh_copy
    (cd "$work/tree" && "$@")
    local output
    output=$(check)
    local rc=$?
    if [[ $rc -eq 0 ]]; then
        echo "FAIL $name: the check passed"
        status=1
    elif ! grep -qF -- "$expected" <<<"$output"; then
        echo "FAIL $name: no line with \"$expected\" in:"
        echo "$output"
        status=1
    else
        echo "ok   $name"
    fi
}

# add_include FILE '"folder/header.h"' or '<Module/Header>': a line before its first include.
add_include() { sed -i "0,/^#include/s||#include $2\n#include|" "$1"; }

fresh_copy
if ! output=$(check); then
    echo "FAIL the copy as it is: $output"
    status=1
fi

plant "the link includes a widget" \
    'includes "widgets/vkrichedit.h": Link never uses Widgets' \
    add_include src/link/ptclink.cpp '"widgets/vkrichedit.h"'
plant "shared controls include a feature" \
    'includes "receive/statusmodel.h": Widgets never uses Features' \
    add_include src/widgets/layoutmath.cpp '"receive/statusmodel.h"'
plant "the platform includes the settings" \
    'includes "app/settings.h": Platform never uses App' \
    add_include src/platform/sleep.cpp '"app/settings.h"'
plant "a widget waits through the platform" \
    'includes "platform/sleep.h": Widgets may not use Platform' \
    add_include src/widgets/layoutmath.cpp '"platform/sleep.h"'
plant "a subsystem knows the main window" \
    'includes "ui/hoofdform.h": Features never uses Window' \
    add_include src/modes/calllist.cpp '"ui/hoofdform.h"'
plant "two feature folders in a circle" \
    'the feature folders use each other in a circle: modes -> receive -> modes' \
    add_include src/receive/heardlist.cpp '"modes/calllist.h"'
plant "the link library links the widgets" \
    'library link links widgets: Link never uses Widgets' \
    sed -i 's/^link qt=Core exposes= uses=/&widgets,/' "$work/libraries.txt"
plant "a header of a library not linked" \
    'includes "logbook/adif.h" of library logbook, which library transmit does not link' \
    add_include src/transmit/macros.cpp '"logbook/adif.h"'
plant "a Qt Widgets header in the Core link" \
    'includes <QtWidgets/QLabel>, above the Qt Core of library link' \
    add_include src/link/linecounter.cpp '<QtWidgets/QLabel>'
plant "a bare Qt Gui header in the Core link" \
    'includes <QColor>, above the Qt Core of library link' \
    add_include src/link/linecounter.cpp '<QColor>'
plant "a Qt Widgets header in a Gui library" \
    'includes <QLabel>, above the Qt Gui of library receive' \
    add_include src/receive/statustables.cpp '<QLabel>'
plant "a source in no library" \
    'src/link/stray.cpp: in no library of src/CMakeLists.txt' \
    sh -c 'echo "// SPDX-License-Identifier: GPL-3.0-or-later" > src/link/stray.cpp'
exit $status
