#!/usr/bin/env bash
# Peak memory of a whole brellum-cli job with each export, side by side with the same job
# without any, on a walk logged each second (1-5 m of scatter): bench/export_memory.sh
# [BUILD_DIR] [POINTS] (1,000,000 points by default). Prints the peak resident set size
# (GNU time's "Maximum resident set size"), the wall time and the size of each file.
# A GeoJSON or KML export of a job without --merge also builds the merged corridor of
# the same choices (the area the outline covers), which takes minutes at 1,000,000
# points and dominates that job's memory.
set -euo pipefail
build=$(realpath "${1:-build}")
points=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_track" "$points" "$work/walk.plt" walk

# run LABEL [EXPORT OPTIONS...]: one job, measured.
run() {
  local label=$1
  shift
  /usr/bin/time -f '%M %e' -o "$work/time" "$build/src/cli/brellum-cli" --width 25 --ends round \
    "$work/walk.plt" "$work/corridor.plt" "$@" >/dev/null
  read -r kilobytes seconds <"$work/time"
  local sizes=""
  for file in "$work"/x.*; do
    [ -e "$file" ] && sizes+="${file##*/} $(($(stat -c %s "$file") / 1024)) KiB  "
  done
  rm -f "$work"/x.*
  printf '%-28s %7d MB %8s s   %s\n' "$label" $((kilobytes / 1024)) "$seconds" "$sizes"
}

echo "brellum-cli --width 25 --ends round, a walk of $points points"
printf '%-28s %10s %10s   %s\n' "exports" "peak" "wall" "files"
run "none"
run "--picture" --picture "$work/x.svg"
run "--gpx" --gpx "$work/x.gpx"
run "--kml" --kml "$work/x.kml"
run "--picture --gpx --kml" --picture "$work/x.svg" --gpx "$work/x.gpx" --kml "$work/x.kml"
run "--geojson" --geojson "$work/x.geojson"
run "every export" --picture "$work/x.svg" --gpx "$work/x.gpx" --kml "$work/x.kml" --geojson "$work/x.geojson"
run "--merge, every export" --merge --picture "$work/x.svg" --gpx "$work/x.gpx" --kml "$work/x.kml" \
  --geojson "$work/x.geojson"
