#!/bin/sh
# Runs session.py on a private D-Bus session: the accessibility bus it starts
# is the test's own, never the desktop's. Exits 77 (skipped) without one.
# Usage: run.sh PENSILO_PROGRAM
command -v dbus-run-session >/dev/null || { echo "skipped: needs dbus"; exit 77; }
# Debian's own Python, where python3-pyatspi is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec dbus-run-session -- "$python" "$(dirname "$0")/session.py" "$1"
