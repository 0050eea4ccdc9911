#!/usr/bin/env bash
# Starts the CUPS scheduler when it is not running and sets up the PDF queue LotteryPDF
# (cups-pdf) that the print test of the bet sheet prints through; the queue writes its PDF
# files into /var/spool/lottery-cups-pdf. Safe to run again. It never fails: where CUPS
# cannot be started or set up (no cupsd or cups-pdf installed, not root) it says so in one
# line and the print test skips.
set -uo pipefail

QUEUE=LotteryPDF
OUT=/var/spool/lottery-cups-pdf
CONF=/etc/cups/cups-pdf-$QUEUE.conf
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

say() { echo "start-cups: $*"; }
# lpstat -r exits 0 either way; its words tell.
running() { LC_ALL=C lpstat -r 2> /dev/null | grep -qx 'scheduler is running'; }

if [ "$(id -u)" -ne 0 ]; then
  if lpstat -p "$QUEUE" > /dev/null 2>&1; then
    say "queue $QUEUE is ready"
  else
    say "not root, CUPS not set up here: the print test through CUPS will be skipped"
  fi
  exit 0
fi
for tool in cupsd lpadmin lpstat; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    say "$tool is not installed (Debian packages cups and printer-driver-cups-pdf): the print test through CUPS will be skipped"
    exit 0
  fi
done
if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$PPD" ]; then
  say "cups-pdf is not installed (Debian package printer-driver-cups-pdf): the print test through CUPS will be skipped"
  exit 0
fi

# cups-pdf reads cups-pdf-<name>.conf for the device cups-pdf:/<name>: this queue's files go
# to a folder of its own, named after the job's title, whoever prints.
mkdir -p "$OUT" && chmod 1777 "$OUT"
printf 'Out %s\nAnonDirName %s\nLabel 0\nTitlePref 1\n' "$OUT" "$OUT" > "$CONF"

if ! running; then
  if ! cupsd > /dev/null 2>&1; then
    say "cupsd did not start: the print test through CUPS will be skipped"
    exit 0
  fi
  for _ in $(seq 50); do
    running && break
    sleep 0.2
  done
  if ! running; then
    say "cupsd does not answer: the print test through CUPS will be skipped"
    exit 0
  fi
fi

if ! lpstat -p "$QUEUE" > /dev/null 2>&1; then
  if ! lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P "$PPD" > /dev/null 2>&1; then
    say "adding the queue $QUEUE failed: the print test through CUPS will be skipped"
    exit 0
  fi
fi
# The job reaches cups-pdf as PostScript. Ghostscript's converter turns the fonts into Type 3
# fonts whose text no longer reads back; pdftocairo's keeps it.
lpadmin -p "$QUEUE" -o pdftops-renderer-default=pdftocairo > /dev/null 2>&1 || true
cupsenable "$QUEUE" > /dev/null 2>&1 || true
cupsaccept "$QUEUE" > /dev/null 2>&1 || true
say "queue $QUEUE is ready, its PDF files go to $OUT"
