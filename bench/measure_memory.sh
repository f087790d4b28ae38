#!/bin/sh
# Peak memory (maximum resident set size) of the built door over a local
# session of 200 keys: the door runs on a pseudo-terminal as the sysop's
# terminal; the keys go to the title, the instructions, the story, the high
# scores, the King's list, a day of ten questions answered wrongly three times
# each, letter by letter, the high scores again, and the session ends with the
# sysop's F8 (the 200th key).
#   bench/measure_memory.sh [build-directory]   (default: build)
#   bench/measure_memory.sh --release           the statically linked release door,
#                                               built in build-release-linux as
#                                               scripts/release builds it
# Each key is sent once the door has fallen quiet after the one before, and
# after a pause of the game's once the pause is over, so that every key lands
# where the session expects it.
# MEMORY_TRANSCRIPT=file keeps what the door showed, to check the run went as planned;
# MEMORY_SMAPS=file keeps the door's /proc/PID/smaps as it was before the F8.
# Needs /usr/bin/time (apt-get install time) and python3 for the pseudo-terminal.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
if [ "$build" = --release ]; then
  build=$here/build-release-linux
  # The configuration scripts/release builds the Linux programs with.
  (cd "$here" && cmake --preset release -DVELMORATHANE_WERROR=ON >/dev/null)
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target velmorathane --target question_file >/dev/null
fi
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
python3 - "$door" "$work/time.txt" "${MEMORY_TRANSCRIPT:-}" "${MEMORY_SMAPS:-}" <<'PY'
import os, pty, re, select, sys, time

door, report, transcript, smaps = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
shown = bytearray()
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    os.execv("/usr/bin/time", ["/usr/bin/time", "-v", "-o", report, door, "LOCAL"])

def read_for(seconds):
    """What the door shows within the given time; None at its end."""
    r, _, _ = select.select([fd], [], [], seconds)
    if not r:
        return b""
    try:
        data = os.read(fd, 65536)
    except OSError:
        return None
    if not data:
        return None
    shown.extend(data)
    return data

def until_quiet(quiet=0.12, longest=10.0):
    """Reads until the door has shown nothing for `quiet` seconds; False at its end."""
    got = bytearray()
    end = time.time() + longest
    while time.time() < end:
        data = read_for(quiet)
        if data is None:
            return None
        if not data:
            return bytes(got)
        got.extend(data)
    return bytes(got)

# Texts the game shows before it pauses for whole seconds; the next key waits
# for what follows the pause (keys sent during one could be cleared away).
# They are looked for in what was shown without its control sequences and
# blanks, as the door may move the cursor between words.
PAUSES = [b"turnsareup", b"Correct!", b"questionsfortoday", b"onceaday",
          b"everbeencrowned", b"abonusof", b"scoreshavebeenrecorded"]
SEQUENCE = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|[\x00- ]")

def pauses(got):
    text = SEQUENCE.sub(b"", got)
    return any(p in text for p in PAUSES)

def press(key):
    os.write(fd, key)
    got = until_quiet()
    while got is not None and pauses(got):
        first = read_for(6.0)
        if first is None:
            return False
        got = first + (until_quiet() or b"")
    return got is not None

ENTER = b"\r"
keys = [ENTER]                                   # the title
keys += [b"I", ENTER, ENTER, ENTER]              # the instructions, three pages
keys += [b"S", ENTER, ENTER]                     # the story
keys += [b"H", ENTER]                            # the high scores
keys += [b"K"]                                   # the King's list
keys += [b"P"]                                   # a day of ten questions
for _ in range(10 * 3):                          # each answered wrongly three times
    keys += [bytes([c]) for c in b"WRONG"] + [ENTER]
keys += [b"H", ENTER, ENTER]                     # the high scores with the new player
while len(keys) < 199:
    keys += [ENTER]                              # ignored by the menu
keys += [b"\x1b[19~"]                            # the sysop's F8 ends the session
assert len(keys) == 200

alive = until_quiet(quiet=1.0, longest=10.0) is not None
sent = 0
def door_pid():
    # The door is the only child of /usr/bin/time.
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return int(f.read().split()[0])
    except (OSError, IndexError, ValueError):
        return None

def resident_kib(child):
    # Counted from the page tables, exactly (the kernel's running total that
    # /usr/bin/time reports may be off by a few of its per-CPU batches).
    try:
        with open("/proc/%d/smaps_rollup" % child) as f:
            for line in f:
                if line.startswith("Rss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0

largest = 0
for key in keys:
    if not alive:
        break
    child = door_pid()
    if child is not None:
        largest = max(largest, resident_kib(child))
        if smaps and key == keys[-1]:
            with open("/proc/%d/smaps" % child, "rb") as f, open(smaps, "wb") as out:
                out.write(f.read())
    alive = press(key)
    sent += 1
deadline = time.time() + 30
while time.time() < deadline and read_for(0.5) is not None:
    pass
try:
    os.kill(pid, 9)
except ProcessLookupError:
    pass
os.waitpid(pid, 0)
print("keys sent: %d of %d" % (sent, len(keys)))
print("largest resident set between keys (from the page tables): %d KiB" % largest)
if b"questionsfortoday" not in SEQUENCE.sub(b"", bytes(shown)):
    print("warning: the day of questions never ended; the session did not go as planned")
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
