#!/bin/bash
# Starts the stand-in Oracle server with the demo schema in the background and prints the environment
# the program needs to reach it, for `eval`:
#   eval "$(standins/start-demo.sh build)"
# Settings: KORVANE_DEMO_DATA (data folder, default $XDG_DATA_HOME/KorvaneDesk-standin), KORVANE_DEMO_PORT
# (default 1521), KORVANE_DEMO_USER / KORVANE_DEMO_PASSWORD (the demo login, default demo / demo),
# KORVANE_DEMO_ADMIN / KORVANE_DEMO_ADMIN_PASSWORD (a login with the DBA role, which may create users,
# roles, tablespaces and directories; default demoadmin / demoadmin), KORVANE_DEMO_RELEASE (the release
# the server reports: 19 by default, or 11.2, 12.1, 12.2, 18, 21, 23).
# The server is a test and demo server speaking the client-library interface; it is not Oracle.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
server="$build/standins/server/korvane-standin-server"
home="$build/standins/oci/home"
data="${KORVANE_DEMO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/KorvaneDesk-standin}"
port="${KORVANE_DEMO_PORT:-1521}"
user="${KORVANE_DEMO_USER:-demo}"
password="${KORVANE_DEMO_PASSWORD:-demo}"
admin="${KORVANE_DEMO_ADMIN:-demoadmin}"
admin_password="${KORVANE_DEMO_ADMIN_PASSWORD:-demoadmin}"
release="${KORVANE_DEMO_RELEASE:-19}"
case "$release" in
11.2) banner="Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production" ;;
12.1) banner="Oracle Database 12c Enterprise Edition Release 12.1.0.2.0 - 64bit Production" ;;
12.2) banner="Oracle Database 12c Enterprise Edition Release 12.2.0.1.0 - 64bit Production" ;;
18) banner="Oracle Database 18c Enterprise Edition Release 18.0.0.0.0 - Production" ;;
19) banner="Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production" ;;
21) banner="Oracle Database 21c Enterprise Edition Release 21.0.0.0.0 - Production" ;;
23) banner="Oracle Database 23ai Enterprise Edition Release 23.0.0.0.0 - Production" ;;
*) echo "start-demo.sh: KORVANE_DEMO_RELEASE=$release is none of 11.2 12.1 12.2 18 19 21 23" >&2; exit 1 ;;
esac
[ -x "$server" ] || { echo "start-demo.sh: $server is not built" >&2; exit 1; }
mkdir -p "$data"

. "$here/listening.sh"
start_listening "$data/server.pid" "$data/server.out" "$data/server.log" \
    "$server" --data "$data" --port "$port" --banner "$banner" --user "$user:$password" --user "$admin:$admin_password:dba" --seed "$user=$here/demo/demo.sql" \
    --seed-statements "$user=$here/demo/demo-plsql.sql"
cat >"$data/tnsnames.ora" <<TNS
KORVANE_DEMO = (DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=127.0.0.1)(PORT=$port))(CONNECT_DATA=(SERVICE_NAME=ORCL)))
TNS
echo "export ORACLE_HOME='$home'"
echo "export TNS_ADMIN='$data'"
echo "export KORVANE_DEMO_PID='$pid'"
