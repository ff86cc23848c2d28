#!/bin/bash
# Starts the local sync service in the background (once: a second call finds the running one) and
# prints the environment the program needs to reach it, for `eval`:
#   eval "$(standins/start-sync-demo.sh build)"
# Settings: KORVANE_SYNC_DEMO_DATA (data folder, default $XDG_DATA_HOME/KorvaneDesk-sync),
# KORVANE_SYNC_DEMO_PORT (default 8460), KORVANE_SYNC_DEMO_USER / KORVANE_SYNC_DEMO_PASSWORD (the demo
# account, default demo@korvane.test / demo, made when the service starts). The service listens on
# 127.0.0.1 only. It is a test and demo service of this project, not a cloud service.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
service="$build/standins/sync/korvane-sync-service"
data="${KORVANE_SYNC_DEMO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/KorvaneDesk-sync}"
port="${KORVANE_SYNC_DEMO_PORT:-8460}"
user="${KORVANE_SYNC_DEMO_USER:-demo@korvane.test}"
password="${KORVANE_SYNC_DEMO_PASSWORD:-demo}"
[ -x "$service" ] || { echo "start-sync-demo.sh: $service is not built" >&2; exit 1; }
mkdir -p "$data"
chmod 700 "$data"

. "$here/listening.sh"
# The demo account goes to the service in a file only its owner reads, which the service removes.
seed="$data/seed-accounts.json"
json_text() { printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g'; }
if ! { [ -f "$data/service.pid" ] && kill -0 "$(cat "$data/service.pid")" 2>/dev/null; }; then
    (umask 077 && printf '[{"name": "%s", "password": "%s", "first_name": "Demo", "last_name": "User"}]\n' \
        "$(json_text "$user")" "$(json_text "$password")" >"$seed")
fi
start_listening "$data/service.pid" "$data/service.out" "$data/service.log" \
    "$service" --data "$data" --port "$port" --seed-accounts "$seed" --auto-verify
rm -f "$seed"
listening="$(sed -n 's/^LISTENING //p' "$data/service.out")"
[ -n "$listening" ] || { echo "start-sync-demo.sh: the service did not start" >&2; cat "$data/service.log" >&2; exit 1; }
echo "export KORVANE_SYNC_SERVICE='http://127.0.0.1:$listening'"
echo "export KORVANE_SYNC_DEMO_PID='$pid'"
