#!/bin/sh
# Compares textmill with enscript | ps2pdf (Debian's enscript and ghostscript) on the same
# generated corpus, one PDF per file, and prints both throughputs and their ratio.
# usage: bench/textmill_vs_enscript.sh [build folder] [files] [megabytes]
set -eu

build=${1:-build}
files=${2:-1000}
megabytes=${3:-50}
bench="$build/bench/textmill_bench"

for tool in enscript ps2pdf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: apt-get install -y --no-install-recommends enscript ghostscript" >&2
        exit 1
    fi
done
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build the textmill_bench target first" >&2
    exit 1
fi

work=$(mktemp -d /tmp/textmill-vs-enscript-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/textmill" "$work/enscript"
"$bench" --make-corpus --corpus "$work/corpus" --files "$files" --mb "$megabytes"
bytes=$(cat "$work"/corpus/*.txt | wc -c)

textmill_seconds=$("$bench" --per-file-only --corpus "$work/corpus" --out "$work/textmill" \
    --files "$files" --mb "$megabytes" 2>/dev/null | awk '/^seconds/ { print $2 }')

start=$(date +%s.%N)
for text in "$work"/corpus/*.txt; do
    name=$(basename "$text" .txt)
    enscript -q -B -f Courier10 -p - "$text" | ps2pdf - "$work/enscript/$name.pdf"
done
end=$(date +%s.%N)

awk -v bytes="$bytes" -v t="$textmill_seconds" -v s="$start" -v e="$end" 'BEGIN {
    mb = bytes / 1048576; en = e - s
    printf "corpus              %.1f MB\n", mb
    printf "textmill            %8.2f s %8.2f MB/s\n", t, mb / t
    printf "enscript | ps2pdf   %8.2f s %8.2f MB/s\n", en, mb / en
    printf "ratio               %8.1f x\n", en / t
}'
