#!/usr/bin/env bash
# The engine's whole runs (bench_engine's Run rows) beside Golly's QuickLife on the same
# patterns and tori, in one session:
#   bench/engine_vs_golly.sh [build] [older build] [repetitions]
# the Gosper gun in a 9999 x 9999 torus for 10,000 generations, a 2000 x 2000 soup with a
# fifth of its cells live for 5,000 (the same soup, written as RLE by bench_engine), and
# the first 50 generations of the 9999 x 9999 soup on one thread and on all of them. With
# an older build (one made from another commit, with its bench_engine), its Run rows run
# too (but for the gun), the two programs taking turns. bgolly's figure is its own clock at its last
# generation (-b); each figure is the median of the repetitions (default 5). bgolly
# takes about seven minutes over the bounded 2000 x 2000 soup, so five repetitions and
# the one untimed run for its population take some forty minutes.
set -euo pipefail
build=${1:-build}
older=${2:-}
repetitions=${3:-5}
command -v bgolly >/dev/null || { echo "bgolly is not installed (package golly)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' 'x = 36, y = 9, rule = B3/S23' \
    '24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$' \
    '2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!' >"$work/gun.rle"

ours() { # program label rows
    QUELVO_BENCH_LARGE=1 QUELVO_BENCH_SOUP_RLE="$work/soup.rle" "$1" --benchmark_filter="$3" \
        --benchmark_repetitions=1 --benchmark_enable_random_interleaving=false \
        --benchmark_out="$work/run.csv" --benchmark_out_format=csv >/dev/null 2>&1
    # name,iterations,...,gens_per_s,population: the counters come last.
    awk -F, -v label="$2" '$1 ~ /^"Run\// {
        gsub(/"/, "", $1); sub(/\/iterations:.*/, "", $1); print label, $1, $(NF - 1), $NF }' \
        "$work/run.csv" >>"$work/figures"
}

# bgolly steps one generation at a time (a larger step is far slower on a bounded grid)
# without counting the population, which it is asked for once afterwards, untimed.
golly() { # label pattern torus generations
    local seconds population
    seconds=$(bgolly -a QuickLife -r "B3/S23:T$3" -m "$4" -i 1 -q -b "$2" | tail -1)
    seconds=${seconds%% *}
    if [ -z "${populations[$1]:-}" ]; then
        population=$(bgolly -a QuickLife -r "B3/S23:T$3" -m "$4" -i 1 "$2" | tail -1)
        populations[$1]=${population##* }
    fi
    echo "golly $1 $(awk -v g="$4" -v s="$seconds" 'BEGIN { print g / s }') ${populations[$1]//,/}" \
        >>"$work/figures"
}
declare -A populations

: >"$work/figures"
for ((round = 0; round < repetitions; round++)); do
    ours "$build/bench/bench_engine" ours '^Run/'
    # An engine that computes every cell takes minutes over the gun.
    if [ -n "$older" ]; then ours "$older/bench/bench_engine" older '^Run/soup'; fi
    golly Run/gun9999/gens:10000/threads:1 "$work/gun.rle" 9999,9999 10000
    golly Run/soup2000/gens:5000/threads:1 "$work/soup.rle" 2000,2000 5000
done

# label row gens_per_s population, one line per run: the median per label and row.
sort -k2,2 -k1,1 -k3,3g "$work/figures" | awk '
    { key = $2 " " $1; rate[key, ++count[key]] = $3; population[key] = $4; keys[key] = 1 }
    END {
        for (key in keys) {
            n = count[key]
            median = n % 2 ? rate[key, (n + 1) / 2] : (rate[key, n / 2] + rate[key, n / 2 + 1]) / 2
            split(key, part, " ")
            printf "%-40s %-6s %12.1f gens/s  (%d runs, population at the end %s)\n",
                part[1], part[2], median, n, population[key]
        }
    }' | sort
