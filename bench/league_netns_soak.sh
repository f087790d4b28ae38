#!/bin/bash
# The league soak: BOARDS installations made by the built admin tool, each in
# its own network namespace with its own binkd, in a star around board 1 (the
# hub). Callers play real sessions through the built door while nftables in
# the hub's namespace drops chosen members' traffic to the hub's binkd port for
# some rounds. A round is what a scheduler runs: every member exchanges and
# polls, the hub exchanges, every member polls and exchanges. After the last
# link is restored no one plays, and rounds run until `league standings` prints
# the same on every board. Finally bench/league_bench (the exchange's time and
# packet size by player count) runs, if it is built.
#
#   sudo bench/league_netns_soak.sh [BUILD_DIR [BOARDS [CHAOS_ROUNDS]]]
#        defaults: build, 20 and 6. Needs root (ip netns, nftables), Debian's
#        binkd and nftables, python3, and the build's velmorathane,
#        velmorathane-admin (and league_bench for its table).
#   SOAK_SEED=N   other breaks and callers (19); SOAK_LIMIT=S  the hard limit;
#   KEEP=1        keep the boards' files (logs, packets) in /tmp.
# Exit status 0 when every board agreed and every caller's session ran through.
#
# Only addresses made here (10.77.0.0/24 on veths inside the soak's own
# namespaces and their bridge namespace) are used; nothing touches the root
# namespace's network. The whole run ends within SOAK_LIMIT seconds (600);
# on any exit the namespaces, the nft table and every binkd go.
set -u

SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=$(cd "${1:-$SOURCE_DIR/build}" 2>/dev/null && pwd) || { echo "league soak: no build folder ${1:-build}" >&2; exit 2; }
BOARDS=${2:-20}
CHAOS_ROUNDS=${3:-6}
SETTLE_ROUNDS=10          # rounds allowed for agreement after the last restore
LIMIT=${SOAK_LIMIT:-600}
PORT=24554
BINKD=/usr/sbin/binkd
ADMIN=$BUILD_DIR/tools/velmorathane-admin
DOOR=$BUILD_DIR/src/app/velmorathane
CALLER=$SOURCE_DIR/bench/league_soak_caller.py
TAG=vls$$                 # prefix of this run's namespaces
BRIDGE_NS=${TAG}br
NFT_TABLE=velmorathane_soak
RANDOM=${SOAK_SEED:-19}   # the same breaks and callers on every run

if [ "$(id -u)" != 0 ]; then
  echo "league soak: needs root (it makes network namespaces and nftables rules); run it with sudo" >&2
  exit 2
fi
for tool in ip nft python3 timeout "$BINKD" "$ADMIN" "$DOOR"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "league soak: $tool is missing" >&2; exit 2; }
done
if [ "$BOARDS" -lt 2 ] || [ "$BOARDS" -gt 200 ]; then echo "league soak: 2-200 boards" >&2; exit 2; fi

WORK=$(mktemp -d /tmp/velmorathane-league-soak.XXXXXX)
START=$(date +%s)
declare -a RUNNING=()     # pids of this run's background commands

ns() { echo "${TAG}b$1"; }
addr() { echo "21:1/$((99 + $1))"; }
ip_of() { echo "10.77.0.$1"; }
dir() { echo "$WORK/board$1"; }

cleanup() {
  trap - EXIT INT TERM
  [ -n "${WATCHDOG:-}" ] && kill -TERM "$WATCHDOG" 2>/dev/null
  # Callers' timeouts pass the signal on to the door; then whatever is left.
  for pid in "${RUNNING[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in "${RUNNING[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  ip netns exec "$(ns 1)" nft delete table inet "$NFT_TABLE" 2>/dev/null
  for i in $(seq 1 "$BOARDS"); do
    # Any process still in the namespace is this run's: end it before the namespace goes.
    for pid in $(ip netns pids "$(ns "$i")" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
    ip netns delete "$(ns "$i")" 2>/dev/null
  done
  ip netns delete "$BRIDGE_NS" 2>/dev/null
  if [ -n "${KEEP:-}" ]; then echo "league soak: files kept in $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'echo "league soak: stopped (signal or the ${LIMIT}s limit)" >&2; exit 124' INT TERM
# The hard limit: the watchdog signals the script, whose trap cleans up. Every
# step below runs in the background and is waited for, so the trap runs at once.
( trap 'kill "$nap" 2>/dev/null; exit 0' TERM; sleep "$LIMIT" & nap=$!; wait "$nap" && kill -TERM $$ ) &
WATCHDOG=$!

# Runs a command in the background and waits for it (so a signal is handled now).
run() { "$@" & local pid=$!; RUNNING+=("$pid"); wait "$pid"; }
elapsed() { echo $(($(date +%s) - START)); }
say() { printf '[%4ss] %s\n' "$(elapsed)" "$*"; }

# ---- the network: one bridge namespace, a veth from it to each board --------
ip netns add "$BRIDGE_NS" || exit 1
ip -n "$BRIDGE_NS" link add br0 type bridge && ip -n "$BRIDGE_NS" link set br0 up || exit 1
for i in $(seq 1 "$BOARDS"); do
  ip netns add "$(ns "$i")" || exit 1
  ip -n "$BRIDGE_NS" link add "p$i" type veth peer name eth0 netns "$(ns "$i")" || exit 1
  ip -n "$BRIDGE_NS" link set "p$i" master br0 up
  ip -n "$(ns "$i")" link set lo up
  ip -n "$(ns "$i")" addr add "$(ip_of "$i")/24" dev eth0
  ip -n "$(ns "$i")" link set eth0 up
done
# The hub's filter: members in the set "cut" cannot reach its binkd.
ip netns exec "$(ns 1)" nft -f - <<EOF || exit 1
table inet $NFT_TABLE {
  set cut { type ipv4_addr; }
  chain input {
    type filter hook input priority 0; policy accept;
    tcp dport $PORT ip saddr @cut drop
  }
}
EOF
cut_link() { ip netns exec "$(ns 1)" nft add element inet "$NFT_TABLE" cut "{ $(ip_of "$1") }"; }
restore_link() { ip netns exec "$(ns 1)" nft delete element inet "$NFT_TABLE" cut "{ $(ip_of "$1") }"; }
say "network: $BOARDS namespaces on one bridge, $(ip_of 1) is the hub"

# ---- the installations --------------------------------------------------------
for n in $(seq 1 500); do echo "$n|QUESTION NUMBER $n?|THE ANSWER"; done >"$WORK/questions.txt"
"$ADMIN" questions build "$WORK/questions.txt" "$WORK/VQQUEST1.DAT" >/dev/null || exit 1

# A board's players, written as the game writes its 65-byte records: a King
# and 29 others, so every snapshot is a full table.
seed_players() {
  local board=$1 out="" gold
  for p in $(seq 1 30); do
    gold=$(( (board * 7919 + p * 104729) % 6000 + 500 ))
    if [ "$p" = 1 ]; then
      out+=$(printf '%-30s%-7s%-7s%-10s%s%s' "King of B$board" "$((board * 1000 + 50000))" 2000 Lord Y 12-20-2026)
    else
      out+=$(printf '%-30s%-7s%-7s%-10s%s%s' "B$board Regular $p" "$gold" 400 Squire N 12-20-2026)
    fi
  done
  printf '%s' "$out" >"$(dir "$board")/data/PLAYERS.DAT"
}

for i in $(seq 1 "$BOARDS"); do
  d=$(dir "$i")
  "$ADMIN" init --questions "$WORK/VQQUEST1.DAT" "$d" >/dev/null || exit 1
  printf 'DOOR.SYS\r\nBoard %s BBS\r\nSam\r\nSysop\r\n' "$i" >"$d/DOOR.CFG"
  mkdir -p "$d/mail/in" "$d/mail/insecure" "$d/mail/outbound" "$d/mail/to-hub"
  seed_players "$i"
done
"$ADMIN" league new "$(dir 1)" --name "Soak League" --tag B1 --address "$(addr 1)" --inbound "$(dir 1)/mail/in" >/dev/null || exit 1
for i in $(seq 2 "$BOARDS"); do
  printed=$("$ADMIN" league add "$(dir 1)" --tag "B$i" --address "$(addr "$i")" --outbox "$(dir 1)/mail/to-b$i") || exit 1
  key=$(grep -o -- '--key [0-9a-f]*' <<<"$printed" | cut -d' ' -f2)
  "$ADMIN" league join "$(dir "$i")" --name "Soak League" --hub B1 "$(addr 1)" --tag "B$i" --key "$key" --season 1 \
    --address "$(addr "$i")" --outbound "$(dir "$i")/mail/to-hub" --inbound "$(dir "$i")/mail/in" >/dev/null || exit 1
done

# ---- binkd: the hub answers on its veth address, each member calls it -------------
common_conf() {
  local i=$1 d
  d=$(dir "$i")
  cat <<EOF
domain fsxnet $d/mail/outbound 21
address $(addr "$i")@fsxnet
sysname "Board $i"
sysop "Soak"
location "Namespace $(ns "$i")"
nodeinfo 115200,TCP,BINKP
log $d/binkd.log
loglevel 4
inbound $d/mail/in
inbound-nonsecure $d/mail/insecure
kill-old-bsy 1
timeout 20
EOF
}
{
  common_conf 1
  echo "pid-file $(dir 1)/binkd.pid"
  echo "iport $PORT"
  echo "listen $(ip_of 1)"
  for i in $(seq 2 "$BOARDS"); do echo "node $(addr "$i")@fsxnet - pw$i - $(dir 1)/mail/to-b$i"; done
} >"$WORK/hub.conf"
for i in $(seq 2 "$BOARDS"); do
  { common_conf "$i"; echo "node $(addr 1)@fsxnet $(ip_of 1):$PORT pw$i - $(dir "$i")/mail/to-hub"; } >"$WORK/b$i.conf"
done
ip netns exec "$(ns 1)" "$BINKD" -s "$WORK/hub.conf" >>"$WORK/hub-binkd.out" 2>&1 &
RUNNING+=("$!")
for _ in $(seq 1 50); do [ -s "$(dir 1)/binkd.pid" ] && break; sleep 0.1; done
[ -s "$(dir 1)/binkd.pid" ] || { echo "league soak: the hub's binkd did not start" >&2; cat "$WORK/hub-binkd.out" >&2; exit 1; }
say "binkd: the hub listens on $(ip_of 1):$PORT"

# ---- one round ------------------------------------------------------------------
POLLS_OK=0
POLLS_FAILED=0
exchange() { "$ADMIN" league exchange "$(dir "$1")" >>"$(dir "$1")/exchange.out" 2>&1; }
# A member's binkd calls the hub once. On a dropped link it would keep trying to
# connect: the scheduler's time for one poll (10 s; a good one takes under 1 s) ends it.
poll() {
  ip netns exec "$(ns "$1")" timeout -k 2 10 "$BINKD" -p -P "$(addr 1)@fsxnet" "$WORK/b$1.conf" \
    >>"$(dir "$1")/poll.out" 2>&1
}
member_send() { exchange "$1"; poll "$1"; }
member_fetch() { poll "$1"; local status=$?; exchange "$1"; return $status; }

# Runs the step for every member at once; counts the polls that failed.
all_members() {
  local step=$1 pids=() i
  for i in $(seq 2 "$BOARDS"); do "$step" "$i" & pids+=("$!"); done
  RUNNING+=("${pids[@]}")
  for pid in "${pids[@]}"; do
    if wait "$pid"; then POLLS_OK=$((POLLS_OK + 1)); else POLLS_FAILED=$((POLLS_FAILED + 1)); fi
  done
}
declare -a HUB_MS=()      # the hub's exchange in each round, milliseconds
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
round() {
  all_members member_send
  local t0
  t0=$(date +%s%N)
  run exchange 1
  HUB_MS+=("$(ms_since "$t0")")
  all_members member_fetch
}

standings() { "$ADMIN" league standings "$(dir "$1")" 2>&1; }
# The number of boards whose standings differ from the hub's.
disagreeing() {
  local hub count=0 i
  hub=$(standings 1)
  for i in $(seq 2 "$BOARDS"); do [ "$(standings "$i")" == "$hub" ] || count=$((count + 1)); done
  echo "$count"
}

# ---- callers ----------------------------------------------------------------------
CALLS_OK=0
CALLS_FAILED=0
CALLER_SEQ=0
declare -a CALLERS=()
# A new caller (the once-a-day rule keeps each name to one game) on the board.
call() {
  local board=$1 right=$2 name=$3
  sed "10s/.*/$name\r/" "$SOURCE_DIR/tests/fixtures/dropfiles/DOOR.SYS" >"$(dir "$board")/DOOR.SYS"
  exec timeout -k 2 90 python3 "$CALLER" "$DOOR" "$(dir "$board")" "$right" 80 2>>"$WORK/callers.err"
}
# Callers on several boards at once (one board, one line at a time): RIGHT
# answers each, or 3-7 at random.
play() {
  local right=$1 pids=() board
  shift
  for board in "$@"; do
    CALLER_SEQ=$((CALLER_SEQ + 1))
    local name="Caller $CALLER_SEQ of B$board"
    CALLERS+=("$name")
    call "$board" "${right:-$((RANDOM % 5 + 3))}" "$name" & pids+=("$!")
  done
  RUNNING+=("${pids[@]}")
  for pid in "${pids[@]}"; do
    if wait "$pid"; then CALLS_OK=$((CALLS_OK + 1)); else CALLS_FAILED=$((CALLS_FAILED + 1)); fi
  done
}

# ---- the chaos rounds: links break and come back while callers play ---------------
declare -A CUT_UNTIL=()   # member -> the last round its link stays cut
BROKEN_TOTAL=0
ROUND=0
for ROUND in $(seq 1 "$CHAOS_ROUNDS"); do
  # Links whose time is up come back; new breaks for 1-3 rounds, none past the chaos.
  for m in "${!CUT_UNTIL[@]}"; do
    if [ "${CUT_UNTIL[$m]}" -lt "$ROUND" ]; then restore_link "$m"; unset "CUT_UNTIL[$m]"; fi
  done
  for m in $(seq 2 "$BOARDS"); do
    if [ -z "${CUT_UNTIL[$m]:-}" ] && [ $((RANDOM % 100)) -lt 25 ] && [ "$ROUND" -lt "$CHAOS_ROUNDS" ]; then
      until=$((ROUND + RANDOM % 3))
      [ "$until" -ge "$CHAOS_ROUNDS" ] && until=$((CHAOS_ROUNDS - 1))
      CUT_UNTIL[$m]=$until
      cut_link "$m"
      BROKEN_TOTAL=$((BROKEN_TOTAL + 1))
    fi
  done
  # The last chaos round: every board plays, and the links cut longest stay cut,
  # so its games reach the league only after the restore.
  if [ "$ROUND" = "$CHAOS_ROUNDS" ]; then
    for m in 3 5 7; do [ "$m" -le "$BOARDS" ] && [ -z "${CUT_UNTIL[$m]:-}" ] && { cut_link "$m"; CUT_UNTIL[$m]=$ROUND; }; done
    players=$(seq 1 "$BOARDS")
  else
    players="1 $((RANDOM % (BOARDS - 1) + 2)) $((RANDOM % (BOARDS - 1) + 2)) $((RANDOM % (BOARDS - 1) + 2))"
    players=$(tr ' ' '\n' <<<"$players" | sort -un)
  fi
  cut_now=$(for m in "${!CUT_UNTIL[@]}"; do echo "B$m"; done | sort -V | tr '\n' ' ')
  if [ "$ROUND" = "$CHAOS_ROUNDS" ]; then
    # Late callers on the boards still cut off earn the most, so the agreed
    # table shows whether their games crossed the restored links.
    LATE=$(for m in 3 5 7; do [ "$m" -le "$BOARDS" ] && echo "$m"; done)
    play 9 $LATE
    play "" $(grep -vxF -f <(echo "$LATE") <<<"$players")
  else
    play "" $players
  fi
  polls_failed_before=$POLLS_FAILED
  round
  say "round $ROUND: links cut: ${cut_now:-none}; callers on boards: $(tr '\n' ' ' <<<"$players"); polls failed $((POLLS_FAILED - polls_failed_before))"
done
for m in "${!CUT_UNTIL[@]}"; do restore_link "$m"; unset "CUT_UNTIL[$m]"; done
say "every link restored; no one plays from here on"

# ---- agreement ----------------------------------------------------------------------
AGREED=""
for settle in $(seq 1 "$SETTLE_ROUNDS"); do
  polls_failed_before=$POLLS_FAILED
  round
  differ=$(disagreeing)
  say "round $((CHAOS_ROUNDS + settle)) (restored +$settle): $differ board(s) differ from the hub; polls failed $((POLLS_FAILED - polls_failed_before))"
  if [ "$differ" = 0 ]; then AGREED=$settle; break; fi
done

# The table has room for the 20 Kings and the best others: count the callers in it.
hub_table=$(standings 1)
in_table=0
for name in "${CALLERS[@]}"; do grep -qF "$name" <<<"$hub_table" && in_table=$((in_table + 1)); done
late_in_table=0
for m in ${LATE:-}; do grep -q "Caller [0-9]* of B$m " <<<"$hub_table" && late_in_table=$((late_in_table + 1)); done
sizes() {  # the sizes of the packets a folder pattern saw, from the binkd logs
  grep -ho 'sent: .*VLP (\([0-9]*\),' "$@" 2>/dev/null | grep -o '([0-9]*' | tr -d '(' | sort -n | uniq -c |
    awk '{printf "%s bytes x%s, ", $2, $1}'
}
bad=$(find "$WORK" -path '*/bad/*' -type f 2>/dev/null | wc -l)

echo
echo "==== league soak: $BOARDS boards, $CHAOS_ROUNDS rounds with links breaking, seed ${SOAK_SEED:-19} ===="
echo "links cut (member-rounds started): $BROKEN_TOTAL; polls ok $POLLS_OK, failed $POLLS_FAILED (cut links)"
echo "callers through the built door: $CALLS_OK ran to the end, $CALLS_FAILED failed; $in_table of ${#CALLERS[@]} in the league table"
echo "late callers of the boards cut in the last round, in the agreed table: $late_in_table of $(wc -w <<<"${LATE:-}")"
if [ -n "$AGREED" ]; then
  echo "rounds after the last restore until every board printed the same standings: $AGREED"
else
  echo "the boards did NOT agree within $SETTLE_ROUNDS rounds after the last restore"
fi
echo "packets sent by members to the hub (binkd logs): $(sizes $(for i in $(seq 2 "$BOARDS"); do echo "$(dir "$i")/binkd.log"; done))"
echo "packets the hub sent to members (hub's binkd log): $(sizes "$(dir 1)/binkd.log")"
echo "files refused into bad folders: $bad"
sorted=$(printf '%s\n' "${HUB_MS[@]}" | sort -n)
echo "the hub's exchange (admin tool, ${#HUB_MS[@]} rounds): median $(sed -n "$(( (${#HUB_MS[@]} + 1) / 2 ))p" <<<"$sorted") ms, longest $(tail -1 <<<"$sorted") ms"

# One member exchange through the admin tool on a board of 10,000 players.
{
  printf '%-30s%-7s%-7s%-10s%s%s' "King of B2" 52000 2000 Lord Y 12-20-2026
  for p in $(seq 2 10000); do printf '%-30s%-7s%-7s%-10s%s%s' "B2 Crowd $p" $((p % 9000)) 400 Squire N 12-20-2026; done
} >"$(dir 2)/data/PLAYERS.DAT"
rm -f "$(dir 2)"/mail/to-hub/*
runs=()
for _ in 1 2 3 4 5; do t0=$(date +%s%N); run exchange 2; runs+=("$(ms_since "$t0")"); done
sorted=$(printf '%s\n' "${runs[@]}" | sort -n)
echo "one member exchange with 10,000 players (admin tool, process start included, 5 runs): median $(sed -n 3p <<<"$sorted") ms; its packet $(find "$(dir 2)/mail/to-hub" -type f -printf '%s bytes\n' | tail -1)"
echo "--- the hub's standings, head:"
head -6 <<<"$hub_table"
echo "(seconds so far: $(elapsed))"
if [ -x "$BUILD_DIR/bench/league_bench" ]; then
  echo "--- bench/league_bench: packet bytes and one exchange's time by the board's player count"
  run timeout 120 "$BUILD_DIR/bench/league_bench"
fi
[ -n "$AGREED" ] && [ "$CALLS_FAILED" = 0 ]
