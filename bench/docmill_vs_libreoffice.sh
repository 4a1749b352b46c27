#!/bin/sh
# Compares docmill with LibreOffice headless (Debian's libreoffice-writer-nogui) on the same
# generated .docx set, one PDF per document, and prints the time per document and the ratio.
# usage: bench/docmill_vs_libreoffice.sh [build folder]
set -eu

build=${1:-build}
bench="$build/bench/docmill_bench"

if ! command -v soffice >/dev/null 2>&1; then
    echo "soffice is missing: apt-get install -y --no-install-recommends libreoffice-writer-nogui" >&2
    exit 1
fi
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build the docmill_bench target first" >&2
    exit 1
fi

work=$(mktemp -d /tmp/docmill-vs-libreoffice-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docmill" "$work/libreoffice"
"$bench" --make-set --set "$work/set"
documents=$(ls "$work"/set/*.docx | wc -l)

docmill_seconds=$("$bench" --convert-only --set "$work/set" --out "$work/docmill" | awk '/^seconds/ { print $2 }')

# A profile folder of its own, so a running office or the user's settings play no part.
start=$(date +%s.%N)
for docx in "$work"/set/*.docx; do
    soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to pdf \
        --outdir "$work/libreoffice" "$docx" >/dev/null 2>&1
done
end=$(date +%s.%N)

awk -v n="$documents" -v d="$docmill_seconds" -v s="$start" -v e="$end" 'BEGIN {
    lo = e - s
    printf "documents           %d\n", n
    printf "docmill             %8.3f s %8.4f s/document\n", d, d / n
    printf "libreoffice         %8.3f s %8.4f s/document\n", lo, lo / n
    printf "ratio               %8.1f x\n", lo / d
}'
