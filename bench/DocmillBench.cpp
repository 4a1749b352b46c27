// Throughput and memory of docmill: converts a generated set of .docx files (text-, list-,
// table- and picture-heavy, 1 to 200 pages) and prints pages per second and peak memory; or
// converts every .docx of a folder of real documents, for docmill_recall.sh.
#include "DocmillService.h"
#include "PictureFiles.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Command-line settings. A non-empty folder switches the program to folder mode, which ignores the
// set, the rounds and the other mode flags.
struct Options {
    std::string set = "/tmp/docmill-bench-set";
    std::string output = "/tmp/docmill-bench-out";
    std::string fonts;
    // Used by the full run and by --pictures; --pictures runs at least one round whatever this
    // holds.
    int rounds = 3;
    bool makeOnly = false;
    bool convertOnly = false;
    bool picturesOnly = false;
    std::string folder;
};

// Every kind is made at every page count: 4 x 4 = 16 documents, plus the picture document. Body
// treats any kind other than text, list or table as the picture layout.
const char* const kKinds[] = {"text", "list", "table", "picture"};
const int kPages[] = {1, 10, 50, 200};
// The picture document: this many different pictures, one a paragraph.
constexpr int kPicturesInDocument = 25;

void Usage()
{
    std::fprintf(stderr,
                 "usage: docmill_bench [--set DIR] [--out DIR] [--fonts DIR] [--rounds N] [--make-set] "
                 "[--convert-only] [--pictures] [--folder DIR]\n"
                 "  --set DIR       where the .docx set is (made there when missing)\n"
                 "  --fonts DIR     folder of FreeSans.ttf (default: <build>/stage/font)\n"
                 "  --make-set      only write the set\n"
                 "  --convert-only  one round, prints 'documents N' and 'seconds S' only\n"
                 "  --pictures      only the document of %d pictures, --rounds times: prints 'pictures N',\n"
                 "                  'seconds S' (the median of the rounds) and 'bytes B' (the PDF's size)\n"
                 "  --folder DIR    converts each DIR/NAME.docx to --out DIR/NAME.pdf and prints a line\n"
                 "                  'NAME answer pages seconds' for each\n",
                 kPicturesInDocument);
}

// ru_maxrss is in kilobytes on Linux, so 204800 reads as 200.0 MB. It is the peak over the whole
// process, so it can only grow.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Any stat success counts, a folder included.
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ("/tmp/set", "table", 50) gives "/tmp/set/table-50.docx".
std::string DocName(const std::string& folder, const char* kind, int pages)
{
    return folder + "/" + kind + "-" + std::to_string(pages) + ".docx";
}

// main takes this file's presence as the sign that the set is complete, because MakeSet writes it
// last.
std::string PictureDocName(const std::string& folder)
{
    return folder + "/pictures-" + std::to_string(kPicturesInDocument) + ".docx";
}

// A file's bytes, the file removed.
std::string TakeFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// A PNG picture's bytes (written through `path`): a gradient, so each picture compresses like a real one.
std::string Png(const std::string& path, int width, int height)
{
    // Channels use integer division: at width 160, x = 80 gives red 80 * 255 / 160 = 127.
    testsupport::WritePng(path, testsupport::PngFixture(width, height), [=](int x, int y) {
        return testsupport::Rgb{static_cast<unsigned char>(x * 255 / width),
                                static_cast<unsigned char>(y * 255 / height), 128};
    });
    return TakeFile(path);
}

// A picture of a document: its name under word/media/ and its bytes.
struct Media {
    std::string name;
    std::string bytes;
};

// The pictures of the picture document, as documents hold them: screenshots and drawings
// (PNG), drawings on a transparent ground (PNG with alpha) and photos (JPEG), each different.
std::vector<Media> PictureDocumentMedia(const std::string& scratch)
{
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    std::vector<Media> media;
    for (int i = 0; i < kPicturesInDocument; ++i) {
        // The shift moves lines, text and colours per picture, so no two of the 25 share bytes:
        // picture 2 has shift 46.
        const int shift = i * 23;
        // Flat panels with lines, a gradient band and lines of text, as a screenshot or a
        // chart has.
        const testsupport::PixelFn drawing = [=](int x, int y) {
            const bool line = (x + shift) % 50 == 0 || (y + shift) % 40 == 0;
            // The multiplication wraps as unsigned arithmetic. Keeping the top four bits below 5
            // inks about 5 of every 16 candidate pixels, and x / 2 makes ink come in pairs of
            // columns.
            const unsigned hash = static_cast<unsigned>((x / 2) * 7919 + y * 104729 + shift) * 2654435761u;
            // Ink sits only below the top third, in text lines of 9 rows out of every 14, with 70
            // of each 90 columns and each line offset by 37 columns.
            const bool ink = y > kHeight / 3 && y % 14 < 9 && (x + y / 14 * 37) % 90 < 70 && (hash >> 28) < 5;
            // The top third carries a left-to-right gradient from 0 up to 254; below it the
            // channel is a flat 240.
            const auto band = static_cast<unsigned char>(y < kHeight / 3 ? x * 255 / kWidth : 240);
            // The green term steps down 20 every 80 columns and adds the shift; the cast wraps
            // modulo 256, so large shifts give other greens rather than failing.
            return line || ink ? testsupport::Rgb{30, 30, 30}
                               : testsupport::Rgb{band, static_cast<unsigned char>(200 - (x / 80) * 20 + shift),
                                                  static_cast<unsigned char>(180 + (y / 60) * 10)};
        };
        const std::string file = scratch + ".picture";
        // Pictures cycle through three kinds by index: 0, 3, ... opaque PNG; 1, 4, ... PNG with
        // alpha; 2, 5, ... JPEG, giving 9, 8 and 8 of the 25.
        switch (i % 3) {
        case 0:
            testsupport::WritePng(file, testsupport::PngFixture(kWidth, kHeight), drawing);
            media.push_back({"image" + std::to_string(i) + ".png", TakeFile(file)});
            break;
        case 1: {
            testsupport::PngFixture fixture(kWidth, kHeight, 8, 6);
            // A round shape with a soft edge on a clear ground.
            fixture.alpha = [](int x, int y) {
                const double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
                const double edge = 140 - std::sqrt(dx * dx + dy * dy);
                // The edge is 140 minus the distance from the centre: outside the circle it is 0,
                // 4 pixels inside gives 4 * 32 = 128, and 8 or more gives 255.
                return edge <= 0 ? 0 : edge >= 8 ? 255 : static_cast<int>(edge * 32);
            };
            testsupport::WritePng(file, fixture, drawing);
            media.push_back({"image" + std::to_string(i) + ".png", TakeFile(file)});
            break;
        }
        default:
            testsupport::WriteJpeg(file, kWidth, kHeight, [=](int x, int y) {
                // The XOR with x * y / 97 breaks the diagonal gradient into noise; every channel
                // wraps modulo 256 through its cast.
                const int v = (x * 7 + y * 3 + shift) ^ (x * y / 97);
                return testsupport::Rgb{static_cast<unsigned char>(v), static_cast<unsigned char>(x + shift),
                                        static_cast<unsigned char>(y * 2 + (v >> 3))};
            });
            // The .jpg name matters: [Content_Types].xml gives image/jpeg only by that extension.
            media.push_back({"image" + std::to_string(i) + ".jpg", TakeFile(file)});
            break;
        }
    }
    return media;
}

std::string Words(std::mt19937& random, int count)
{
    // Some entries carry non-ASCII bytes, so converted text also takes multi-byte characters.
    static const char* words[] = {"lorem",       "ipsum",      "dolor", "sit", "amet", "caf\xC3\xA9", "M\xC3\xBCnchen",
                                  "consectetur", "adipiscing", "elit",  "sed", "do",   "eiusmod",     "5\xE2\x82\xAC"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        // The 14 must match the array's length. The generator is seeded by the caller, so the same
        // call sequence gives the same text.
        text += words[random() % 14];
    }
    return text;
}

std::string Paragraph(const std::string& text, const std::string& properties = "")
{
    // Text goes in unescaped, which holds only because the word list contains no XML special
    // characters; properties land before the run as the paragraph's pPr.
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// A paragraph with the picture of relationship rIdPic<picture>, 3 x 2.25 inches.
std::string Drawing(int picture)
{
    // Extents are in EMU, 914400 to the inch.
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"2743200\" cy=\"2057400\"/><a:graphic>"
           "<a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rIdPic" +
           std::to_string(picture) +
           "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// The body of a document of one kind that fills about the given number of pages.
std::string Body(const char* kind, int pages, std::mt19937& random)
{
    std::string body;
    if (std::strcmp(kind, "text") == 0) {
        // Nine 60-word paragraphs per page, each group opened by a 4-word Heading1: 10 pages give
        // 90 paragraphs and 10 headings.
        for (int i = 0; i < pages * 9; ++i)
            body += (i % 9 == 0 ? Paragraph(Words(random, 4), "<w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>") : "") +
                    Paragraph(Words(random, 60));
    } else if (std::strcmp(kind, "list") == 0) {
        // Thirty 8-word items per page in runs of five, alternating numId 1 and 2, the decimal and
        // bullet lists that numbering.xml defines.
        for (int i = 0; i < pages * 30; ++i)
            body += Paragraph(Words(random, 8), "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" +
                                                    std::to_string(i % 10 < 5 ? 1 : 2) + "\"/></w:numPr></w:pPr>");
    } else if (std::strcmp(kind, "table") == 0) {
        // One table per page, 22 rows of three cells holding 2, 5 and 8 words.
        for (int t = 0; t < pages; ++t) {
            body +=
                "<w:tbl><w:tblGrid><w:gridCol w:w=\"2500\"/><w:gridCol w:w=\"3500\"/><w:gridCol w:w=\"4000\"/>"
                "</w:tblGrid>";
            for (int row = 0; row < 22; ++row) {
                body += "<w:tr>";
                for (int cell = 0; cell < 3; ++cell)
                    body += "<w:tc>" + Paragraph(Words(random, 2 + cell * 3)) + "</w:tc>";
                body += "</w:tr>";
            }
            body += "</w:tbl>";
        }
    } else {
        // Three pictures per page cycling rIdPic0 to rIdPic3, so every document of this kind needs
        // the four pictures MakeSet gives it.
        for (int i = 0; i < pages * 3; ++i)
            body += Drawing(i % 4) + Paragraph(Words(random, 12));
    }
    return body;
}

void AddEntry(zip_t* archive, const std::string& name, const std::string& bytes)
{
    // libzip reads the buffer when the archive is closed: keep a copy it owns.
    void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    // Any failure ends the whole program with status 1 rather than leaving a half-written
    // document.
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        std::fprintf(stderr, "cannot add %s\n", name.c_str());
        std::exit(1);
    }
}

// A .docx of the given body whose pictures rIdPic0, rIdPic1, ... are `media`.
void MakeDocument(const std::string& path, const std::string& body, const std::vector<Media>& media)
{
    const std::string ns =
        " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
        " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
        " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string relsHead =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int error = 0;
    // ZIP_TRUNCATE replaces an existing file of the same name.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        std::exit(1);
    }
    AddEntry(archive, "[Content_Types].xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Default Extension=\"png\" ContentType=\"image/png\"/>"
             "<Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"
             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
             "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
             "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/></Types>");
    AddEntry(archive, "_rels/.rels",
             relsHead + "<Relationship Id=\"rId1\" Type=\"" + rel +
                 "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    // Picture ids follow media's order, so rIdPic<i> names media[i], the id that Drawing(i)
    // embeds.
    std::string rels = relsHead + "<Relationship Id=\"rIdS\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>" +
                       "<Relationship Id=\"rIdN\" Type=\"" + rel + "numbering\" Target=\"numbering.xml\"/>";
    for (size_t i = 0; i < media.size(); ++i)
        rels += "<Relationship Id=\"rIdPic" + std::to_string(i) + "\" Type=\"" + rel + "image\" Target=\"media/" +
                media[i].name + "\"/>";
    AddEntry(archive, "word/_rels/document.xml.rels", rels + "</Relationships>");
    // Font sizes are in half-points: body text 22 is 11 pt, Heading1 32 is 16 pt.
    AddEntry(archive, "word/styles.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles" + ns +
                 "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault><w:pPrDefault>"
                 "<w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>"
                 "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
                 "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Normal\"/><w:pPr>"
                 "<w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:sz w:val=\"32\"/><w:color w:val=\"2F5496\"/></w:rPr>"
                 "</w:style></w:styles>");
    AddEntry(archive, "word/numbering.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering" + ns +
                 "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                 "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr>"
                 "</w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\">"
                 "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:lvl>"
                 "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"2\">"
                 "<w:abstractNumId w:val=\"1\"/></w:num></w:numbering>");
    for (const Media& picture : media)
        AddEntry(archive, "word/media/" + picture.name, picture.bytes);
    AddEntry(
        archive, "word/document.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document" + ns + "><w:body>" + body + "</w:body></w:document>");
    // Entries are read and written only here; a failure ends the program.
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void MakeSet(const Options& options)
{
    // A failure to create the folder, as when it exists, is ignored.
    mkdir(options.set.c_str(), 0777);
    // One generator with a fixed seed feeds every document in turn, so the set is the same on each
    // run but each document's text depends on the ones made before it.
    std::mt19937 random(4711);
    for (const char* kind : kKinds) {
        for (int pages : kPages) {
            const std::string path = DocName(options.set, kind, pages);
            std::vector<Media> media;
            for (int i = 0; i < 4; ++i)
                media.push_back({"image" + std::to_string(i) + ".png", Png(path + ".png", 160 + i * 40, 120 + i * 30)});
            MakeDocument(path, Body(kind, pages, random), media);
        }
    }
    std::string body;
    for (int i = 0; i < kPicturesInDocument; ++i)
        body += Drawing(i) + Paragraph(Words(random, 12));
    const std::string path = PictureDocName(options.set);
    // The document's own path serves as the scratch prefix, so pictures pass through path +
    // ".picture".
    MakeDocument(path, body, PictureDocumentMedia(path));
}

// Pages of a PDF written by libharu (page objects are never in compressed object streams).
int CountPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    // "/Type /Page" also matches the start of "/Type /Pages", the page tree node, which the
    // 12-character compare skips: a two-page file has two page objects and one tree node and
    // counts 2. A missing file counts 0.
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

int Convert(const Options& options, const std::string& input, const std::string& output)
{
    // A fresh service per document, freed before returning, so the round-to-round peak shows
    // whether anything outlives a conversion. The c_str pointers stay valid until then.
    DocmillService* service = CreateWord2PdfService();
    service->addInput(service, input.c_str());
    service->author = "bench";
    service->creator = service->producer = "Brivexa Folionix";
    service->title = "bench";
    service->fontFolder = options.fonts.c_str();
    int result = service->convert(service, options.output.c_str(), output.c_str(), nullptr, nullptr);
    FreeWord2PdfService(service);
    return result;
}

// Every .docx of the folder, in name order, one PDF each: a document that fails is told and
// the others go on.
int ConvertFolder(const Options& options)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    // With an error_code the iterator reports failure instead of throwing; the extension compare
    // is exact, so ".DOCX" is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(options.folder, error))
        if (entry.path().extension() == ".docx")
            inputs.push_back(entry.path());
    if (error) {
        std::fprintf(stderr, "cannot list %s: %s\n", options.folder.c_str(), error.message().c_str());
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        const std::string name = input.stem().string();
        const std::string output = options.output + "/" + name + ".pdf";
        auto start = std::chrono::steady_clock::now();
        int result = Convert(options, input.string(), output);
        double seconds = Seconds(start);
        // Pages are counted only for a result of 0; a failed document prints 0 pages and the loop
        // goes on.
        std::printf("%s %d %d %.4f\n", name.c_str(), result, result == 0 ? CountPages(output) : 0, seconds);
        // Flushed per document, so a script reading the pipe sees each line as soon as it is
        // ready.
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    options.fonts = CD_STAGE_FONTS;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag given without its value prints the usage and ends with status 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--set")
            options.set = next();
        else if (arg == "--out")
            options.output = next();
        else if (arg == "--fonts")
            options.fonts = next();
        else if (arg == "--rounds")
            options.rounds = std::atoi(next().c_str());
        else if (arg == "--make-set")
            options.makeOnly = true;
        else if (arg == "--convert-only")
            options.convertOnly = true;
        else if (arg == "--pictures")
            options.picturesOnly = true;
        else if (arg == "--folder")
            options.folder = next();
        else {
            Usage();
            return 2;
        }
    }
    if (!options.folder.empty()) {
        mkdir(options.output.c_str(), 0777);
        return ConvertFolder(options);
    }
    // The set is made only when the picture document, its last file, is missing.
    if (!Exists(PictureDocName(options.set)))
        MakeSet(options);
    if (options.makeOnly)
        return 0;
    mkdir(options.output.c_str(), 0777);

    if (options.picturesOnly) {
        const std::string output = options.output + "/pictures.pdf";
        std::vector<double> seconds;
        // At least one round runs, so the sorted times are never empty.
        for (int round = 0; round < std::max(options.rounds, 1); ++round) {
            auto start = std::chrono::steady_clock::now();
            if (Convert(options, PictureDocName(options.set), output) != 0)
                return 1;
            seconds.push_back(Seconds(start));
        }
        std::sort(seconds.begin(), seconds.end());
        struct stat info {};
        // A failed stat leaves the zero-initialised size, printed as 0 bytes.
        stat(output.c_str(), &info);
        // The median is element size / 2: with 3 rounds the middle one, with 4 the upper of the
        // two middle ones.
        std::printf("pictures %d\nseconds %.4f\nbytes %lld\n", kPicturesInDocument, seconds[seconds.size() / 2],
                    static_cast<long long>(info.st_size));
        return 0;
    }

    if (options.convertOnly) {
        int documents = 0;
        // The timing covers all 16 documents, service creation and teardown included.
        auto start = std::chrono::steady_clock::now();
        for (const char* kind : kKinds)
            for (int pages : kPages) {
                std::string output = options.output + "/" + kind + "-" + std::to_string(pages) + ".pdf";
                if (Convert(options, DocName(options.set, kind, pages), output) != 0)
                    return 1;
                ++documents;
            }
        std::printf("documents %d\nseconds %.4f\n", documents, Seconds(start));
        return 0;
    }

    std::printf("%-8s %6s %6s %9s %9s\n", "kind", "target", "pages", "seconds", "pages/s");
    int totalPages = 0;
    double totalSeconds = 0;
    // Every round converts all 16 documents; only round 1 prints their lines, while the totals
    // gather over all rounds.
    for (int round = 1; round <= options.rounds; ++round) {
        int documents = 0;
        for (const char* kind : kKinds) {
            for (int target : kPages) {
                std::string output = options.output + "/" + kind + "-" + std::to_string(target) + ".pdf";
                auto start = std::chrono::steady_clock::now();
                int result = Convert(options, DocName(options.set, kind, target), output);
                double seconds = Seconds(start);
                if (result != 0) {
                    std::fprintf(stderr, "%s-%d failed: %d\n", kind, target, result);
                    return 1;
                }
                // Throughput uses the pages the PDF actually has, not the target.
                int pages = CountPages(output);
                totalPages += pages;
                totalSeconds += seconds;
                ++documents;
                if (round == 1)
                    std::printf("%-8s %6d %6d %9.4f %9.0f\n", kind, target, pages, seconds, pages / seconds);
            }
        }
        // The peak must not grow from round to round: nothing may pile up per document.
        std::printf("round %d: %d documents, peak memory %.1f MB\n", round, documents, PeakMegabytes());
    }
    // Pages per second over all rounds, conversion time only: writing the set and counting pages
    // are outside the sum.
    std::printf("total: %d pages in %.3f s, %.0f pages/s\n", totalPages, totalSeconds, totalPages / totalSeconds);
    return 0;
}
