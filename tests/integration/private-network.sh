#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program in a network namespace of its own, with only its loopback, so that the test
# may switch that loopback off without touching the machine's. Where no namespace can be made (not
# root, no unshare) the program runs as it is and skips what needs one.
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 &&
   unshare -n true 2>/dev/null; then
    # The veth pair only gives the namespace an address besides loopback: name lookups that ask
    # for configured addresses (ser2net's) find none where loopback is all there is.
    exec unshare -n sh -c 'ip link set lo up &&
        ip link add vk0 type veth peer name vk1 && ip addr add 10.231.0.1/30 dev vk0 &&
        ip link set vk0 up && ip link set vk1 up &&
        VARNEK_PRIVATE_NETWORK=1 exec "$@"' sh "$@"
fi
exec "$@"
