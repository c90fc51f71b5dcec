#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program in a network namespace of its own, with only its loopback, so that the test
# may switch that loopback off without touching the machine's. Where no namespace can be made (not
# root, no unshare) the program runs as it is and skips what needs one.
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 &&
   unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && VARNEK_PRIVATE_NETWORK=1 exec "$@"' sh "$@"
fi
exec "$@"
