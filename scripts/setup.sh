#!/bin/sh
# Installs, only when missing, every Debian package the build and the tests need.
set -eu

PACKAGES="
build-essential cmake ninja-build ccache pkg-config mold lld
qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
libplist-dev libxml2-dev libxslt1-dev libxml2-utils libssl-dev zlib1g-dev libssh2-1-dev
libsqlite3-dev sqlite3 sqlite3-tools sqlitebrowser libgsf-1-dev libicu-dev libsecret-1-dev
nlohmann-json3-dev
antlr3 libantlr3c-dev default-jre-headless lemon
libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-14-dev
openssh-server openssh-client xvfb xauth xdotool gdb
python3 python3-sqlparse python3-sqlglot python3-pglast python3-pyftpdlib python3-dbfread python3-dbf
libcurl4-openssl-dev openssl
systemd
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
