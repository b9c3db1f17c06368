#!/usr/bin/env bash
# The network dialog in its real window, driven with xdotool as a person
# would, in a private network namespace with our lobby service on port 80:
# EXIT and the close box end with status 1 before any main window and save
# the lobby wait; a refused port keeps the dialog open; the server role with
# PUBLIC and a five-digit port starts a server that registers with the lobby;
# the client role typed in joins it.
#   network_dialog_test.sh <run folder>
set -euo pipefail
run=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/netdialog_lib.sh"

start_lobby --message Welcome --wait 3

# 1. EXIT: status 1, no main window, rwt.dat holds the wait left (10 at the
#    first start, counting down).
start_online exit
exit_pid=$pid
find_dialog "$exit_pid"
screenshot network_dialog
[ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "502x530" ] ||
  fail "the dialog is not 502x530"
click 430 140
wait_end "$exit_pid" 100 || fail "EXIT did not end the program"
[ "$status" -eq 1 ] || fail "EXIT ended with status $status, not 1"
grep -q '^log:' exit.out && fail "EXIT started the game"
[ "$(stat -c %s data/rwt.dat)" = 4 ] || fail "rwt.dat is not four bytes"
wait_left=$(od -An -td4 data/rwt.dat | tr -d ' ')
[ "$wait_left" -ge 0 ] && [ "$wait_left" -le 10 ] || fail "rwt.dat holds $wait_left"

# 2. The close box: the same.
start_online close
close_pid=$pid
find_dialog "$close_pid"
python3 "$here/close_window.py" "$wid"
wait_end "$close_pid" 100 || fail "the close box did not end the program"
[ "$status" -eq 1 ] || fail "the close box ended with status $status, not 1"
grep -q '^log:' close.out && fail "the close box started the game"

# 3. Server: SERVER checked, PUBLIC as it opens (checked), port 27015 typed;
#    a port that is no number is refused first and the dialog stays.
printf '\000\000\000\000' >data/rwt.dat
start_online server
server_pid=$pid
find_dialog "$server_pid"
click_and_wait 20 90 10 80 120 20  # SERVER
type_into 435 92 $port_box 99999
click_and_wait 280 140 $status_text  # START: refused, the status says why
kill -0 "$server_pid" 2>/dev/null || fail "a refused port ended the program"
xdotool search --all --pid "$server_pid" --name 'KSTN ONLINE' >/dev/null 2>&1 ||
  fail "a refused port closed the dialog"
grep -q '^log:' server.out && fail "a refused port started the game"
type_into 435 92 $port_box 27015
screenshot network_dialog_server
click 280 140
wait_line server.out '^log: start server!$' 600 || fail "the server did not start"
wait_line lobby.log "^register 127.0.0.1 27015 vavozudodo's kstn online test1.8 server (E/10)$" ||
  fail "the server did not register with the lobby"
[ "$(od -An -td4 data/rwt.dat | tr -d ' ')" = 0 ] || fail "START left a lobby wait"

# 4. Client: the address and port typed in; START joins the server.
start_online client
client_pid=$pid
find_dialog "$client_pid"
type_into 250 42 $address_box 127.0.0.1
type_into 435 92 $port_box 27015
click 280 140
wait_line client.out '^log: connected!$' 600 || fail "the client did not connect"
wait_line server.out ' join$' 600 || fail "the server shows no join"

# 5. The server ends on Escape and leaves the lobby's list.
kill "$client_pid" 2>/dev/null || true
escape_main_window "$server_pid" 300
wait_line lobby.log '^unregister 127.0.0.1$' || fail "the server did not unregister"
lobby_list | grep -q '&27015&' && fail "the lobby still lists the server"
echo "network_dialog: ok"
