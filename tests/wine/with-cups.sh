#!/bin/sh
# Runs COMMAND, a Windows test program under Wine, with a CUPS server of its
# own and a cups-pdf printer "PDF", set up as tests/CupsServer.h does on
# Linux. Wine reads the CUPS printers as a program starts, so the server runs
# before the program does; CUPS_SERVER points the program, and the CUPS
# commands it runs, at it. Without cupsd, cups-pdf or root (cups-pdf prints
# only for a server running as root), COMMAND runs without a server and the
# test skips the printer's rows.
# Usage: with-cups.sh COMMAND [ARGS...]
set -u
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
for needed in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/bin/lpstat /usr/lib/cups/backend/cups-pdf $ppd; do
  [ -e "$needed" ] || exec "$@"
done
[ "$(id -u)" = 0 ] || exec "$@"
dir=$(mktemp -d)
cupsd_pid=""
cleanup() {
  [ -z "$cupsd_pid" ] || { kill "$cupsd_pid" 2>/dev/null; wait "$cupsd_pid"; }
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# The filters run as the lp user and read the jobs from the spool folder.
mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
chmod -R 755 "$dir"
cat >"$dir/cupsd.conf" <<END
Listen $dir/cups.sock
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
END
cat >"$dir/cups-files.conf" <<END
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog /dev/null
PageLog /dev/null
SystemGroup root
Sandboxing Relaxed
END
/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$dir/cups.sock" CUPS_USER=pensilo-test-anonymous
n=0
until lpstat -r 2>/dev/null | grep -q "is running" || [ $n -ge 100 ]; do
  sleep 0.1
  n=$((n + 1))
done
lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
"$@"
status=$?
exit $status
