#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a command with a real secret store: a private session bus
# (dbus-run-session) with GNOME Keyring's Secret Service on it, its login
# keyring made and unlocked in a temp folder. Sets SALDEXA_PRUEBA_ALMACEN=1.
#   con_almacen.sh COMMAND [ARGS...]
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_DATA_HOME=$tmp/datos XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
# shellcheck disable=SC2016
exec dbus-run-session -- bash -c '
  set -euo pipefail
  # The first unlock creates the login keyring with this password.
  printf prueba | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  gnome-keyring-daemon --start --components=secrets >/dev/null
  export SALDEXA_PRUEBA_ALMACEN=1
  exec "$@"' con_almacen "$@"
