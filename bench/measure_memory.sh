#!/bin/sh
# Peak memory (maximum resident set size) of the built door in a local session:
# the door runs on a pseudo-terminal as the sysop's terminal, is shown the
# title, the menu and a question, and is then ended with the sysop's F8.
#   bench/measure_memory.sh [build-directory]     (default: build)
# MEMORY_TRANSCRIPT=file keeps what the door showed, to check the run went as planned.
# Needs /usr/bin/time (apt-get install time) and python3 for the pseudo-terminal.
set -eu

build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$here/$build ;; esac
door=$build/src/app/velmorathane
[ -x "$door" ] || { echo "no door binary at $door (build it first)" >&2; exit 1; }

if [ ! -x /usr/bin/time ]; then
  echo "/usr/bin/time is missing; installing the time package" >&2
  apt-get install -y time >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velmorathane-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
# SETUP.DAT: the data files in the current directory, no bulletin copies.
printf '\r\n\r\n\r\n\r\n\r\n' > "$work/SETUP.DAT"
if [ -f "$build/data/VQQUEST1.DAT" ]; then
  cp "$build/data/VQQUEST1.DAT" "$work/"
else
  echo "note: $build/data/VQQUEST1.DAT not built; the door runs without its question file" >&2
fi

cd "$work"
python3 - "$door" "$work/time.txt" "${MEMORY_TRANSCRIPT:-}" <<'PY'
import os, pty, select, sys, time

door, report, transcript = sys.argv[1], sys.argv[2], sys.argv[3]
shown = bytearray()
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    os.execv("/usr/bin/time", ["/usr/bin/time", "-v", "-o", report, door, "LOCAL"])

def pump(seconds):
    end = time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                data = os.read(fd, 65536)
                if not data:
                    return False
                shown.extend(data)
            except OSError:
                return False
    return True

# Title, menu, a play with a few answers, then F8 from the sysop.
keys = ["\r", "\r", "P", "\r", "ANSWER\r", "ANSWER\r", "ANSWER\r", "\r", "\r"]
alive = pump(3)
for key in keys:
    if not alive:
        break
    os.write(fd, key.encode())
    alive = pump(1.5)
if alive:
    os.write(fd, b"\x1b[19~")
deadline = time.time() + 30
while time.time() < deadline and pump(0.5):
    pass
try:
    os.kill(pid, 9)
except ProcessLookupError:
    pass
os.waitpid(pid, 0)
if transcript:
    with open(transcript, "wb") as f:
        f.write(shown)
PY

if [ ! -s "$work/time.txt" ]; then
  echo "the door did not finish; no figure" >&2
  exit 1
fi
grep -E "Maximum resident set size|Exit status|Elapsed" "$work/time.txt"
kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
echo "peak memory: $kib KiB = $(awk "BEGIN { printf \"%.2f\", $kib / 1024 }") MiB (goal < 8 MiB)"
