#!/usr/bin/env bash
# Grades seed ranges with the solver, a few processes at once, until a deadline.
# usage: grade.sh SOLVER SUITS FIRST_SEED COUNT CHUNK JOBS STOP_AT OUT_DIR
# Every chunk of seeds writes OUT_DIR/SUITS-FIRST.txt with the solver's verdict lines.
set -euo pipefail
solver=$1 suits=$2 first=$3 count=$4 chunk=$5 jobs=$6 stop_at=$7 out=$8
mkdir -p "$out"
deadline=$(date -d "$stop_at" +%s)
seq "$first" "$chunk" $((first + count - 1)) | xargs -P "$jobs" -I{} bash -c '
    left=$(( '"$deadline"' - $(date +%s) ))
    if (( left > 5 )); then
        timeout "$left" "'"$solver"'" --suits '"$suits"' --seed {} --count '"$chunk"' \
            --budget "${BUDGET:-400000}" | grep -v "^[0-9]" > "'"$out"'/'"$suits"'-{}.txt" || true
    fi'
