# Waits and a port for the whole-program tests, sourced: `wait_line` for a
# line in a program's output, `wait_end` for a program's end, and
# `free_dialog_port`. Every wait is a bound for a hang, not a timing
# assumption: it returns as soon as what it waits for is there.

# Waits up to $3 tenths of a second (default 600: a program's start on a
# loaded machine) for a line matching $2 in file $1; given a process $4, gives
# up as soon as that process has ended.
wait_line() {  # file pattern [tenths] [pid]
  for _ in $(seq "${3:-600}"); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    if [ -n "${4:-}" ] && ! kill -0 "$4" 2>/dev/null; then
      grep -q -- "$2" "$1" 2>/dev/null && return 0
      echo "process $4 ended" >&2
      return 1
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to $2 tenths of a second for process $1 to end; sets `status`.
wait_end() {  # pid tenths
  for _ in $(seq "$2"); do
    if ! kill -0 "$1" 2>/dev/null; then
      set +e; wait "$1"; status=$?; set -e
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Prints a free port of 127.0.0.1 with the four digits that the network
# dialog's port field holds (nothing when none was found).
free_dialog_port() {
  python3 - <<'PY'
import random, socket
for _ in range(200):
    p = random.randint(2000, 9999)
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", p))
    except OSError:
        continue
    finally:
        s.close()
    print(p)
    break
PY
}
