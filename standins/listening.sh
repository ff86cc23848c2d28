# Sourced by the demo scripts. start_listening PIDFILE OUT LOG COMMAND...: starts COMMAND (a server that
# prints "LISTENING <port>" on its standard output) in the background unless the one recorded in PIDFILE
# still runs, and waits for that line; sets pid.
start_listening() {
    local pidfile="$1" out="$2" log="$3"
    shift 3
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
        pid="$(cat "$pidfile")"
        return
    fi
    "$@" >"$out" 2>"$log" &
    pid=$!
    echo "$pid" >"$pidfile"
    for _ in $(seq 50); do
        grep -q '^LISTENING' "$out" 2>/dev/null && return
        kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
        sleep 0.1
    done
}
