#!/usr/bin/env bash
# The whole brellum-cli job on a track of 1,000,000 points, side by side with gpsbabel
# copying the same file, in one hyperfine run: bench/cli_vs_gpsbabel.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_track" 1000000 "$work/track.plt"
hyperfine --warmup 1 --runs 5 \
  -n brellum-cli "$build/src/cli/brellum-cli --width 25 --ends round --extend-ends $work/track.plt $work/corridor.plt" \
  -n gpsbabel-copy "gpsbabel -t -i ozi -f $work/track.plt -o ozi -F $work/copy.plt"
