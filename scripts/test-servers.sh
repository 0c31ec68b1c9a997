#!/usr/bin/env bash
# Starts and stops the peers that the remote/ tests talk to, all on 127.0.0.1:
#   sshd           SFTP only, chrooted to a folder whose "/" holds "votrecompte", password login
#   danted  x2     SOCKS 4/4a/5 without authentication, and SOCKS 5 with user name and password
#   tinyproxy x2   HTTP CONNECT to the sshd port, without and with Basic authentication
#   talvo-fake-service-web  the service's web interface over HTTPS, answering every account
#                  lookup with server 127.0.0.1; its CA certificate is in the run folder. It
#                  is a build product and starts only when $TALVO_BUILD_DIR names the build
#                  that holds it (the tests do without it: they run their own fake).
#
#   scripts/test-servers.sh start    starts them; prints the run folder, whose servers.env
#                                    holds the ports, the account and its password
#   scripts/test-servers.sh stop DIR stops the peers of that run folder and removes it
#
# Needs root (account creation, chroot). The peers listen on free loopback ports and use
# their own configurations; no system instance is touched. The test account talvotest has
# no shell and a random password kept in a root-only file, the same for every run so that
# parallel test processes agree on it. The proxies authenticate with the same account.
# The service's logins hold one "@" and reach the server unchanged as user names: the
# account has more names of that form (same user and group ids, same password), so that
# an account of the program named by its login can log in; sshd admits the account's group.
set -euo pipefail

base=/var/lib/talvo-test-servers
account=talvotest
service_logins=(talvotest@talvo.test talvotest2@talvo.test)

die() { echo "test-servers: $*" >&2; exit 1; }

free_ports() {
  python3 - "$1" <<'EOF'
import socket, sys
socks = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in socks:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))
EOF
}

# True when the process itself holds a socket listening on the port, so that
# another program that took the port first cannot pass for the peer.
listens_on() {
  local pid=$1 hex inode
  hex=$(printf '%04X' "$2")
  for inode in $(awk -v port=":$hex" '$2 ~ port "$" && $4 == "0A" { print $10 }' /proc/net/tcp); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}

# Fails when the peer exits first (its port was taken) or does not listen within
# ten seconds.
wait_for_port() {
  local port=$1 name=$2
  local pid
  pid=$(cat "$dir/$name.pid")
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || return 1
    listens_on "$pid" "$port" && return 0
    sleep 0.05
  done
  return 1
}

# The account and its password are shared by every run; the lock keeps parallel starts apart.
ensure_account() {
  exec 9>"$base/.lock"
  flock 9
  [ -s "$base/password" ] || (umask 077 && openssl rand -hex 16 >"$base/password")
  id "$account" >/dev/null 2>&1 || useradd -M -d / -s /usr/sbin/nologin "$account"
  local uid gid login
  uid=$(id -u "$account")
  gid=$(id -g "$account")
  for login in "${service_logins[@]}"; do
    if [ "$(id -u "$login" 2>/dev/null)" != "$uid" ]; then
      userdel "$login" 2>/dev/null || true
      useradd -M -d / -s /usr/sbin/nologin -o -u "$uid" -g "$gid" "$login"
    fi
  done
  for login in "$account" "${service_logins[@]}"; do
    echo "$login:$(cat "$base/password")"
  done | chpasswd
  flock -u 9
}

start_peer() {
  local name=$1
  shift
  "$@" >"$dir/$name.log" 2>&1 &
  echo $! >"$dir/$name.pid"
}

write_sshd_config() {
  cat >"$dir/sshd_config" <<EOF
Port $ssh_port
ListenAddress 127.0.0.1
HostKey $dir/ssh_host_ed25519_key
PidFile $dir/sshd-daemon.pid
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PubkeyAuthentication no
AuthorizedKeysFile none
PermitRootLogin no
AllowGroups $(id -gn "$account")
Subsystem sftp internal-sftp
ChrootDirectory $dir/chroot
ForceCommand internal-sftp
AllowTcpForwarding no
X11Forwarding no
PermitTTY no
MaxStartups 100
LogLevel VERBOSE
EOF
}

write_danted_config() {
  local port=$1 method=$2
  cat <<EOF
logoutput: stderr
internal: 127.0.0.1 port = $port
external: 127.0.0.1
clientmethod: none
socksmethod: $method
user.privileged: root
user.unprivileged: nobody
client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }
socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 port = $ssh_port command: connect }
EOF
}

write_tinyproxy_config() {
  local port=$1 auth=$2
  cat <<EOF
User nobody
Group nogroup
Port $port
Listen 127.0.0.1
Timeout 600
MaxClients 50
Allow 127.0.0.1
ConnectPort $ssh_port
LogLevel Info
EOF
  [ "$auth" = yes ] && echo "BasicAuth $account $password"
  return 0
}

start_peers() {
  read -r ssh_port socks_port socks_auth_port http_port http_auth_port <<<"$(free_ports 5)"
  write_sshd_config
  write_danted_config "$socks_port" none >"$dir/danted-none.conf"
  write_danted_config "$socks_auth_port" username >"$dir/danted-username.conf"
  (umask 022 && write_tinyproxy_config "$http_port" no >"$dir/tinyproxy.conf")
  (umask 077 && write_tinyproxy_config "$http_auth_port" yes >"$dir/tinyproxy-auth.conf")

  start_peer sshd /usr/sbin/sshd -D -e -f "$dir/sshd_config"
  start_peer danted-none /usr/sbin/danted -f "$dir/danted-none.conf" -p "$dir/danted-none-daemon.pid"
  start_peer danted-username /usr/sbin/danted -f "$dir/danted-username.conf" \
    -p "$dir/danted-username-daemon.pid"
  start_peer tinyproxy /usr/bin/tinyproxy -d -c "$dir/tinyproxy.conf"
  start_peer tinyproxy-auth /usr/bin/tinyproxy -d -c "$dir/tinyproxy-auth.conf"

  wait_for_port "$ssh_port" sshd &&
    wait_for_port "$socks_port" danted-none &&
    wait_for_port "$socks_auth_port" danted-username &&
    wait_for_port "$http_port" tinyproxy &&
    wait_for_port "$http_auth_port" tinyproxy-auth
}

# The fake web interface picks its own port, so it needs no retry; it writes
# service-web.env (its address and CA) once it listens.
start_service_web() {
  [ -n "${TALVO_BUILD_DIR:-}" ] || return 0
  local fake_web=$TALVO_BUILD_DIR/remote/lookup/talvo-fake-service-web
  if [ ! -x "$fake_web" ]; then
    echo "test-servers: note: $fake_web is missing (build the talvo-fake-service-web target);" \
      "starting without the fake web interface" >&2
    return 0
  fi
  start_peer service-web "$fake_web" "$dir"
  local pid
  pid=$(cat "$dir/service-web.pid")
  for _ in $(seq 200); do
    [ -e "$dir/service-web.env" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  stop_peers
  die "the fake web interface could not start; see $dir/service-web.log"
}

# Ends the peers that start_peer started in $dir (the daemons' own pid files,
# *-daemon.pid, name the same processes).
stop_peers() {
  local pidfile pid
  for pidfile in "$dir"/*.pid; do
    [ -e "$pidfile" ] || continue
    case "$pidfile" in *-daemon.pid) continue ;; esac
    kill "$(cat "$pidfile")" 2>/dev/null || true
  done
  for pidfile in "$dir"/*.pid; do
    [ -e "$pidfile" ] || continue
    case "$pidfile" in *-daemon.pid) continue ;; esac
    pid=$(cat "$pidfile")
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -f "$dir"/*.pid
}

start() {
  [ "$(id -u)" -eq 0 ] || die "must run as root (it creates the test account and a chroot)"
  for tool in /usr/sbin/sshd /usr/sbin/danted /usr/bin/tinyproxy; do
    [ -x "$tool" ] || die "$tool is missing (packages openssh-server, dante-server, tinyproxy)"
  done
  mkdir -p "$base" /run/sshd
  chmod 700 "$base"
  ensure_account
  password=$(cat "$base/password")

  dir=$(mktemp -d "$base/run.XXXXXX")
  chmod 755 "$dir"
  # sshd refuses a chroot that anyone but root could write; the account writes inside votrecompte.
  mkdir -m 755 "$dir/chroot"
  install -d -m 755 -o "$account" "$dir/chroot/votrecompte"
  ssh-keygen -q -t ed25519 -N "" -C talvo-test -f "$dir/ssh_host_ed25519_key"

  # A free port can be taken by someone else before its peer binds it: try new ones.
  for attempt in 1 2 3 4 5; do
    start_peers && break
    stop_peers
    [ "$attempt" -lt 5 ] || die "the peers could not start; see their logs in $dir"
  done
  start_service_web

  (umask 077 && cat >"$dir/servers.env" <<EOF
TALVO_SFTP_PORT=$ssh_port
TALVO_SFTP_USER=$account
TALVO_SFTP_SERVICE_LOGINS=${service_logins[*]}
TALVO_SFTP_PASSWORD=$password
TALVO_SFTP_CHROOT=$dir/chroot
TALVO_SFTP_HOST_KEY=$dir/ssh_host_ed25519_key.pub
TALVO_SOCKS_PORT=$socks_port
TALVO_SOCKS_AUTH_PORT=$socks_auth_port
TALVO_HTTP_PROXY_PORT=$http_port
TALVO_HTTP_PROXY_AUTH_PORT=$http_auth_port
EOF
  )
  [ ! -e "$dir/service-web.env" ] || cat "$dir/service-web.env" >>"$dir/servers.env"

  echo "$dir"
  if [ -t 1 ]; then
    echo "test peers running; ports, account and password in $dir/servers.env" >&2
    echo "stop them with: $0 stop $dir" >&2
  fi
}

stop() {
  dir=$1
  case "$dir" in "$base"/run.*) ;; *) die "not a run folder of this script: $dir" ;; esac
  [ -d "$dir" ] || return 0
  stop_peers
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) [ $# -eq 2 ] || die "usage: $0 stop DIR"; stop "$2" ;;
  *) die "usage: $0 start | $0 stop DIR" ;;
esac
