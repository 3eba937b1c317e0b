#!/usr/bin/env bash
# Runs accessibility_tree.py against PROGRAM inside a virtual X server and a D-Bus session of their own, where the
# accessibility bus (at-spi2-core) starts on demand. Skips (77) when a piece of that is not installed.
#   run_accessibility_tree.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
for tool in xvfb-run dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "$tool" ]; then
        echo "SKIP: $tool is not installed (./run test installs xvfb, dbus, xdotool and at-spi2-core)"
        exit 77
    fi
done
# Debian's python3-pyatspi is for the machine's Python, not for another one that may come first on PATH.
if ! /usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1; then
    echo "SKIP: /usr/bin/python3 cannot import pyatspi (./run test installs python3-pyatspi)"
    exit 77
fi
# The session bus, the accessibility bus and the program keep their files in a folder of this run alone.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- /usr/bin/python3 "$here/accessibility_tree.py" "$program" ||
    status=$?
exit $status
