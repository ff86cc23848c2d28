#!/bin/sh
# Fails when a stand-in server that a test started (its data folder in a test's temporary home) still
# runs once the tests are over. $1: the server program of this build.
server=$1
left=
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    left=$(for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$server" ] || continue
        command=$(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)
        case "$command" in
        *"--data "*korvane-test-*) echo "${proc#/proc/}: $command" ;;
        esac
    done)
    [ -z "$left" ] && exit 0
    # A server whose test just died goes within moments.
    sleep 0.5
done
echo "stand-in servers left running by tests:"
echo "$left"
exit 1
