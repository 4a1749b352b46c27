#!/bin/sh
# The picture benchmarks side by side in one run. The image mode against img2pdf on the same
# generated JPEG photos, one PDF each and all merged into one: pictures per second, the ratio
# and peak memory (the image mode's memory also over a quarter of the set, to show whether it
# grows with the number of pictures). Then docmill on a Word document of 25 different
# pictures (PNG, PNG with alpha, JPEG): seconds per document and the PDF's size, and
# pagesmith's PDFs of two PNGs beside img2pdf's. Given an earlier build folder, the same
# benchmark programs run once more on that build's libraries (pagesmith, docmill), and the
# speed-up and the change of every PDF's size against it are printed.
# usage: bench/pictures_vs_img2pdf.sh [build folder] [photos] [WxH] [earlier build folder]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
count=${2:-200}
size=${3:-2400x1600}
earlier=${4:-}
images="$build/bench/image_mode_bench"
docs="$build/bench/docmill_bench"

"$top/scripts/install-packages.sh" "$top/bench/packages.txt"
for program in "$images" "$docs" "$build/bench/image_pdf_bench"; do
    if [ ! -x "$program" ]; then
        echo "$program is missing: build the benchmark targets first" >&2
        exit 1
    fi
done
if [ -n "$earlier" ] && [ ! -f "$earlier/stage/bin/libpagesmith.so" ]; then
    echo "$earlier/stage/bin holds no pagesmith: build the earlier checkout there first" >&2
    exit 1
fi

work=$(mktemp -d /tmp/pictures-vs-img2pdf-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/img2pdf"
# The runs write their daily log under HOME: keep it out of the user's.
HOME="$work/home"
export HOME
"$images" --make-set --set "$work/set" --count "$count" --size "$size"
quarter=$((count / 4))

# field NAME in a benchmark's output
field() { awk -v name="$1" '$0 ~ "^" name " " { print $NF }'; }
# elapsed seconds and peak KB of a command, from /usr/bin/time
timed() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1; cat "$work/time"; }
# bytes of the PDFs in a folder
bytes() { cat "$1"/*.pdf | wc -c; }
# runs a benchmark program on the libraries of the build folder $1, or on its own when empty
on() {
    libraries=$1
    shift
    if [ -n "$libraries" ]; then
        LD_LIBRARY_PATH="$libraries/stage/bin" "$@"
    else
        "$@"
    fi
}
# the image mode one each and merged, and the picture document, on the libraries of $1; the
# PDFs' sizes are kept, the PDFs themselves go at once (the photos' take hundreds of MB)
measure() {
    each=$(on "$1" "$images" --set "$work/set" --out "$work/out" --count "$count")
    each_bytes=$(bytes "$work/out")
    merged=$(on "$1" "$images" --set "$work/set" --out "$work/out" --count "$count" --merge)
    merged_bytes=$(bytes "$work/out")
    rm -rf "$work/out"
    doc=$(on "$1" "$docs" --pictures --rounds 15 --set "$work/docs" --out "$work/out")
    rm -rf "$work/out"
}

measure ""
few=$("$images" --set "$work/set" --out "$work/out" --count "$quarter")
rm -rf "$work/out"

# img2pdf, one process per picture as a batch of single PDFs needs, then one for all.
start=$(date +%s.%N)
peak_each=0
for jpg in "$work"/set/*.jpg; do
    kb=$(timed img2pdf "$jpg" -o "$work/img2pdf/$(basename "$jpg" .jpg).pdf" | awk '{ print $2 }')
    [ "$kb" -gt "$peak_each" ] && peak_each=$kb
done
end=$(date +%s.%N)
rm -rf "$work/img2pdf"/*
img2pdf_merged=$(timed img2pdf "$work"/set/*.jpg -o "$work/img2pdf/all.pdf")
rm -rf "$work/img2pdf"

awk -v n="$count" -v q="$quarter" -v size="$size" \
    -v es="$(echo "$each" | field seconds)" -v em="$(echo "$each" | field 'peak MB')" \
    -v ms="$(echo "$merged" | field seconds)" -v mm="$(echo "$merged" | field 'peak MB')" \
    -v fm="$(echo "$few" | field 'peak MB')" \
    -v is="$start" -v ie="$end" -v ik="$peak_each" \
    -v ims="$(echo "$img2pdf_merged" | awk '{ print $1 }')" -v imk="$(echo "$img2pdf_merged" | awk '{ print $2 }')" \
    -v ds="$(echo "$doc" | field seconds)" -v db="$(echo "$doc" | field bytes)" \
    -v dn="$(echo "$doc" | field pictures)" 'BEGIN {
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
    printf "Word document of %d pictures\n", dn
    printf "  docmill                %8.4f s  %d bytes\n", ds, db
}'
"$top/bench/pagesmith_vs_img2pdf.sh" "$build" | sed 's/^/  /' | sed '1i PNG pictures through pagesmith'

[ -n "$earlier" ] || exit 0

# The same programs on the earlier build's libraries.
now_each=$each now_merged=$merged now_doc=$doc now_each_bytes=$each_bytes now_merged_bytes=$merged_bytes
measure "$earlier"
echo "against the earlier build ($earlier)"
awk -v es="$(echo "$now_each" | field seconds)" -v es0="$(echo "$each" | field seconds)" \
    -v ms="$(echo "$now_merged" | field seconds)" -v ms0="$(echo "$merged" | field seconds)" \
    -v ds="$(echo "$now_doc" | field seconds)" -v ds0="$(echo "$doc" | field seconds)" \
    -v eb="$now_each_bytes" -v eb0="$each_bytes" -v mb="$now_merged_bytes" -v mb0="$merged_bytes" \
    -v db="$(echo "$now_doc" | field bytes)" -v db0="$(echo "$doc" | field bytes)" 'BEGIN {
    printf "                           speed-up   PDF size\n"
    printf "  image mode, one each     %6.2f x   %+6.2f %%\n", es0 / es, (eb / eb0 - 1) * 100
    printf "  image mode, merged       %6.2f x   %+6.2f %%\n", ms0 / ms, (mb / mb0 - 1) * 100
    printf "  Word picture document    %6.2f x   %+6.2f %%\n", ds0 / ds, (db / db0 - 1) * 100
}'
LD_LIBRARY_PATH="$earlier/stage/bin" "$top/bench/pagesmith_vs_img2pdf.sh" "$build" | sed 's/^/  /' |
    sed '1i PNG pictures through the earlier pagesmith'
