# Sourced by the start-up benchmarks: a fresh home and the demo stand-in on a free port, with the demo
# connection listed, as a first start would find them; the server is stopped and the home removed
# when the calling script exits.
#   start_demo_session BUILD
start_demo_session() {
    local build=$1
    demo_work="$(mktemp -d)"
    export HOME="$demo_work/home" XDG_CONFIG_HOME="$demo_work/home/.config" \
        XDG_DATA_HOME="$demo_work/home/.local/share" XDG_CACHE_HOME="$demo_work/home/.cache"
    mkdir -p "$HOME"
    KORVANE_DEMO_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    export KORVANE_DEMO_PORT
    eval "$(standins/start-demo.sh "$build")"
    trap 'kill "$KORVANE_DEMO_PID" 2>/dev/null || true; rm -rf "$demo_work"' EXIT
    "$build/standins/demo/korvane-add-demo-connection" demo >/dev/null
}
