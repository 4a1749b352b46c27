#!/bin/sh
# Compares the PDF that pagesmith writes for a transparent PNG (and an opaque one) with
# img2pdf's, and prints both sizes and their ratio.
# usage: bench/pagesmith_vs_img2pdf.sh [build folder] [side in pixels]
set -eu

build=${1:-build}
side=${2:-256}
bench="$build/bench/image_pdf_bench"

"$(dirname "$0")/../scripts/install-packages.sh" "$(dirname "$0")/packages.txt"
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build the image_pdf_bench target first" >&2
    exit 1
fi

work=$(mktemp -d /tmp/pagesmith-vs-img2pdf-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Pictures of smooth colours, one with an alpha channel that fades across it.
python3 - "$work" "$side" <<'PY'
import math, struct, sys, zlib
folder, side = sys.argv[1], int(sys.argv[2])
def png(path, alpha):
    rows = b""
    for y in range(side):
        row = bytearray([0])
        for x in range(side):
            row += bytes([x * 255 // side, y * 255 // side, int(128 + 127 * math.sin((x + y) / 20))])
            if alpha:
                row.append(int(255 * x / (side - 1)))
        rows += bytes(row)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", side, side, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
png(folder + "/alpha.png", True)
png(folder + "/opaque.png", False)
PY

for picture in alpha opaque; do
    ours=$("$bench" "$work/$picture-pagesmith.pdf" "$work/$picture.png" | awk '/^pagesmith_bytes/ { print $2 }')
    img2pdf "$work/$picture.png" -o "$work/$picture-img2pdf.pdf" 2>/dev/null
    theirs=$(wc -c < "$work/$picture-img2pdf.pdf")
    echo "$picture ${side}x${side}: pagesmith $ours bytes, img2pdf $theirs bytes, ratio $(awk "BEGIN { printf \"%.2f\", $ours / $theirs }")"
done
