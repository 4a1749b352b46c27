#!/bin/sh
# How much of a document's text docmill keeps: every .docx of a folder is converted by docmill
# and by LibreOffice headless, and each document's word recall is the share of the words of
# LibreOffice's PDF (pdftotext, counted with repeats) that docmill's PDF holds too. Words of the
# headers, footers, footnotes and endnotes, which docmill leaves out, are set aside, and so are
# the numbers and dates their fields show. Prints one line per document (recall, words, pages of
# both) and the minimum, 5th percentile and median; given an earlier build folder, the same
# for that build's docmill beside it. LibreOffice's PDFs are kept in FOLDER/libreoffice-pdf
# and made again only for a document newer than its PDF.
# usage: bench/docmill_recall.sh [build folder] FOLDER [earlier build folder]
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 2 ]; then
    build=$1
    shift
else
    build=build
fi
folder=${1:?usage: docmill_recall.sh [build folder] FOLDER [earlier build folder]}
earlier=${2:-}
bench="$build/bench/docmill_bench"

if ! command -v soffice >/dev/null 2>&1; then
    echo "soffice is missing: apt-get install -y --no-install-recommends libreoffice-writer" >&2
    exit 1
fi
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build the docmill_bench target first" >&2
    exit 1
fi
if [ -n "$earlier" ] && [ ! -f "$earlier/stage/bin/libdocmill.so" ]; then
    echo "$earlier/stage/bin holds no docmill: build the earlier checkout there first" >&2
    exit 1
fi

work=$(mktemp -d /tmp/docmill-recall-XXXXXX)
trap 'rm -rf "$work"' EXIT
reference="$folder/libreoffice-pdf"
mkdir -p "$reference"

# One document at a time, each with a time limit: a document that stops LibreOffice then
# costs only its own PDF. A profile folder of its own keeps the user's settings out.
for docx in "$folder"/*.docx; do
    pdf="$reference/$(basename "$docx" .docx).pdf"
    [ -f "$pdf" ] && [ "$pdf" -nt "$docx" ] && continue
    timeout 300 soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to pdf \
        --outdir "$reference" "$docx" >/dev/null 2>&1 || echo "LibreOffice failed on $docx" >&2
done

# docmill on its own build, then on the earlier build's libraries.
"$bench" --folder "$folder" --out "$work/docmill" >"$work/docmill.txt"
if [ -n "$earlier" ]; then
    LD_LIBRARY_PATH="$earlier/stage/bin" "$bench" --folder "$folder" --out "$work/earlier" >"$work/earlier.txt"
fi

/usr/bin/python3 - "$folder" "$reference" "$work" "$earlier" <<'EOF'
import collections, html, re, statistics, subprocess, sys, unicodedata, zipfile

folder, reference, work, earlier = sys.argv[1:5]
runs = [("docmill", work + "/docmill")] + ([("earlier", work + "/earlier")] if earlier else [])

def words(text):
    found = collections.Counter()
    for token in unicodedata.normalize("NFKC", text).split():
        token = token.strip("\"'()[]{}<>.,;:!?*\u2018\u2019\u201c\u201d\u00ab\u00bb")
        if any(c.isalnum() for c in token):
            found[token] += 1
    return found

def pdf_words(path):
    try:
        return words(subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True,
                                    text=True, errors="replace", timeout=120).stdout)
    except subprocess.TimeoutExpired:
        return collections.Counter()

def pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, errors="replace").stdout
    found = re.search(r"^Pages:\s+(\d+)", info, re.M)
    return int(found.group(1)) if found else 0

# Words the page frame shows (headers, footers) and notes: docmill draws neither. Where they
# hold fields (page numbers, dates), whose text LibreOffice works out afresh, every word made
# of digits and punctuation alone is set aside too.
def set_aside(docx):
    vocabulary, fields = set(), False
    with zipfile.ZipFile(docx) as package:
        for name in package.namelist():
            if re.match(r"word/(header|footer)\d*\.xml$|word/(footnotes|endnotes)\.xml$", name):
                xml = package.read(name).decode("utf-8", "replace")
                fields |= bool(re.search(r"<w:(instrText|fldSimple)\b", xml))
                text = "".join(m.group(1) if m.group(1) is not None else " " for m in re.finditer(
                    r"<w:t(?:\s[^>]*)?>([^<]*)</w:t>|<w:(?:p|tab|br|cr)[\s/>]|</w:p>", xml))
                vocabulary |= set(words(html.unescape(text)))
    return vocabulary, fields

def numeric(word):
    return not any(c.isalpha() for c in word)

results = {name: [] for name, _ in runs}
print("%-60s %7s %7s %5s %5s" % ("document", "recall", "words", "pages", "ours") +
      ("  %7s %5s" % ("earlier", "pages") if earlier else ""))
for line in open(work + "/docmill.txt"):
    name = line.split()[0]
    lo_pdf = "%s/%s.pdf" % (reference, name)
    try:
        expected = pdf_words(lo_pdf)
        aside, fields = set_aside("%s/%s.docx" % (folder, name))
    except Exception:
        continue
    lo_pages = pages(lo_pdf)
    expected = collections.Counter({word: count for word, count in expected.items()
                                    if word not in aside and not (fields and numeric(word))})
    total = sum(expected.values())
    if total == 0:
        continue
    row = "%-60s" % name[:60]
    for run, path in runs:
        ours = pdf_words("%s/%s.pdf" % (path, name))
        recall = sum(min(count, ours[word]) for word, count in expected.items()) / total
        results[run].append(recall)
        row += " %7.3f" % recall
        row += (" %7d %5d" % (total, lo_pages) if run == "docmill" else "")
        row += " %5d" % pages("%s/%s.pdf" % (path, name))
    print(row)

for run, values in results.items():
    values.sort()
    if not values:
        continue
    fifth = values[max(0, int(round(0.05 * (len(values) - 1))))]
    print("%-8s documents %d  min %.3f  5th percentile %.3f  median %.3f" %
          (run, len(values), values[0], fifth, statistics.median(values)))
EOF
