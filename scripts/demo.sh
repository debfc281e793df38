#!/usr/bin/env bash
# The main job: the program logs in on the stand-in cloud-disk site, served over loopback HTTP,
# imports the sample list and saves every share it can, printing each step as it happens and
# then what the site recorded, and keeps a picture of the first share page with its code typed.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
status=0
rm -f "$build/share-page.png"
"$build/bin/trenmoor-scenario" --real-clock --site demo/site.txt --snapshots "$build" demo/transfer.scenario || status=$?
if [ -f "$build/share-page.png" ]; then
  echo "picture of the share page with the code typed: $build/share-page.png"
fi
exit $status
