#!/usr/bin/env bash
# The lobby through the network dialog, in a private network namespace with
# our lobby service on port 80: a public server registers; GET SERVER LIST
# fills the list box, shows the lobby's message and counts its caption down;
# a click on the row fills ADDRESS and PORT, and START joins that server; the
# server unregisters at its end and registers again when it comes back. With
# a lobby that never answers, a public server still ends on Escape within
# the exchanges' bound, and so does the dialog during a fetch.
#   lobby_dialog_test.sh <run folder>
set -euo pipefail
run=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/netdialog_lib.sh"

start_lobby --message 'Welcome to the test lobby' --wait 5

# 1. A public server on 27016 named a&b registers as "a b (E/10)".
start_online server KESTRANE_NETDIALOG='role=server;port=27016;public=1;name=a&b'
server_pid=$pid
wait_line server.out '^log: start server!$' 150 || fail "the server did not start"
wait_line lobby.log '^register 127.0.0.1 27016 a b (E/10)$' || fail "no registration"

# 2. GET SERVER LIST in the dialog of a client (no wait saved).
printf '\000\000\000\000' >data/rwt.dat
start_online client
client_pid=$pid
find_dialog "$client_pid"
list_before=$(region $server_list)
status_before=$(region $status_text)
click 100 140
# The button is dimmed for the fetch, then its caption counts the lobby's
# wait down (4, 3, ... 1) and comes back: its pictures are taken from the
# click on until four different ones have been seen, so a slow machine only
# takes fewer of each.
declare -A captions=()
for _ in $(seq 300); do
  captions[$(region $list_button)]=1
  [ "${#captions[@]}" -ge 4 ] && break
  sleep 0.1
done
[ "${#captions[@]}" -ge 4 ] || fail "the caption did not count down (${#captions[@]} pictures)"
wait_change "$list_before" $server_list
wait_change "$status_before" $status_text
wait_line lobby.log '^list 1$' || fail "the lobby saw no list request"
screenshot lobby_dialog_list
[ "$(cat list.dat)" = '127.0.0.1&27016&a b (E/10)' ] || fail "list.dat: $(cat list.dat)"

# 3. The row fills ADDRESS and PORT; START joins the listed server.
address_before=$(region $address_box)
click 100 222
wait_change "$address_before" $address_box
screenshot lobby_dialog_chosen
click 280 140
wait_line client.out '^log: connected!$' 150 || fail "the client did not join the listed server"
kill "$client_pid" 2>/dev/null || true

# 4. The server ends: unregistered, gone from the list; back, registered again.
escape_main_window "$server_pid" 300
wait_line lobby.log '^unregister 127.0.0.1$' || fail "no unregistration"
lobby_list | grep -q '&27016&' && fail "the lobby still lists the server"
start_online again KESTRANE_NETDIALOG='role=server;port=27016;public=1;name=back'
again_pid=$pid
wait_line lobby.log '^register 127.0.0.1 27016 back (E/10)$' || fail "no second registration"
[ "$(lobby_list | grep -c '&27016&')" = 1 ] || fail "the lobby does not list the server once"
escape_main_window "$again_pid" 300
stop_lobby

# 5. A lobby that never answers.
start_lobby --silent
start_online silent KESTRANE_NETDIALOG='role=server;port=27017;public=1'
silent_pid=$pid
wait_line silent.out '^log: start server!$' 150 || fail "the server did not start"
wait_line lobby.log '^held$' || fail "the registration did not reach the lobby"
# Registration drain, then the unregistration: each bounded to seconds.
escape_main_window "$silent_pid" 300
printf '\000\000\000\000' >data/rwt.dat
start_online fetch
fetch_pid=$pid
find_dialog "$fetch_pid"
status_before=$(region $status_text)
click 100 140
wait_change "$status_before" $status_text  # <WAIT>
python3 "$here/close_window.py" "$wid"
wait_end "$fetch_pid" 100 || fail "closing during a fetch did not end the program"
[ "$status" -eq 1 ] || fail "closing ended with status $status, not 1"
echo "lobby_dialog: ok"
