#!/bin/sh
# Compares the image mode with img2pdf on the same generated JPEG photos, one PDF each and
# all merged into one, and prints pictures per second, the ratio and peak memory; the
# image mode's memory is also taken over a quarter of the set, to show whether it grows
# with the number of pictures.
# usage: bench/image_mode_vs_img2pdf.sh [build folder] [photos] [WxH]
set -eu

build=${1:-build}
count=${2:-200}
size=${3:-2400x1600}
bench="$build/bench/image_mode_bench"

if ! command -v img2pdf >/dev/null 2>&1; then
    echo "img2pdf is missing: apt-get install -y --no-install-recommends img2pdf" >&2
    exit 1
fi
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build the image_mode_bench target first" >&2
    exit 1
fi

work=$(mktemp -d /tmp/image-mode-vs-img2pdf-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/img2pdf"
# The run writes its daily log under HOME: keep it out of the user's.
HOME="$work/home"
export HOME
"$bench" --make-set --set "$work/set" --count "$count" --size "$size"
quarter=$((count / 4))

# field NAME in the bench's output
field() { awk -v name="$1" '$0 ~ "^" name " " { print $NF }'; }
# elapsed seconds and peak KB of a command, from /usr/bin/time
timed() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1; cat "$work/time"; }

each=$("$bench" --set "$work/set" --out "$work/each" --count "$count")
merged=$("$bench" --set "$work/set" --out "$work/merged" --count "$count" --merge)
few=$("$bench" --set "$work/set" --out "$work/few" --count "$quarter")

# img2pdf, one process per picture as a batch of single PDFs needs, then one for all.
start=$(date +%s.%N)
peak_each=0
for jpg in "$work"/set/*.jpg; do
    kb=$(timed img2pdf "$jpg" -o "$work/img2pdf/$(basename "$jpg" .jpg).pdf" | awk '{ print $2 }')
    [ "$kb" -gt "$peak_each" ] && peak_each=$kb
done
end=$(date +%s.%N)
img2pdf_merged=$(timed img2pdf "$work"/set/*.jpg -o "$work/img2pdf/all.pdf")

awk -v n="$count" -v q="$quarter" -v size="$size" \
    -v es="$(echo "$each" | field seconds)" -v em="$(echo "$each" | field 'peak MB')" \
    -v ms="$(echo "$merged" | field seconds)" -v mm="$(echo "$merged" | field 'peak MB')" \
    -v fm="$(echo "$few" | field 'peak MB')" \
    -v is="$start" -v ie="$end" -v ik="$peak_each" \
    -v ims="$(echo "$img2pdf_merged" | awk '{ print $1 }')" -v imk="$(echo "$img2pdf_merged" | awk '{ print $2 }')" 'BEGIN {
    i = ie - is
    printf "photos                   %d JPEG, %s pixels\n", n, size
    printf "one PDF each\n"
    printf "  image mode             %8.1f pictures/s  peak %7.1f MB (%d photos: %.1f MB)\n", n / es, em, q, fm
    printf "  img2pdf                %8.1f pictures/s  peak %7.1f MB per process\n", n / i, ik / 1024
    printf "  ratio                  %8.2f x\n", i / es
    printf "one merged PDF\n"
    printf "  image mode             %8.1f pictures/s  peak %7.1f MB\n", n / ms, mm
    printf "  img2pdf                %8.1f pictures/s  peak %7.1f MB\n", n / ims, imk / 1024
    printf "  ratio                  %8.2f x\n", ims / ms
}'
