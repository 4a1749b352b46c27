// Speed and memory of ebookrender: converts a generated book of about 5 MB of markup
// (chapters, headings, bold and italic runs, page breaks, pictures) and prints pages per
// second and the converter's peak memory; with --hostile, the time and memory of books
// built to make a careless reader slow (one endless word, markup that never closes, endless
// tables and lists, pictures that claim to be huge).
#include "BookFixture.h"
#include "PictureFiles.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Builds a MOBI book from generated markup, writes it into the working folder, then runs the
// converter as a child process for several rounds, timing each one and reading its peak resident
// memory from the rusage that wait4 returns. It prints the page count from pdfinfo, the median
// round's seconds, pages per second, the highest peak across rounds and the PDF's size. With
// --hostile it instead builds a series of pathological books of the same markup size and converts
// each once, printing its exit status, seconds and peak memory. Options flow from main into
// MakeBook, Convert and Hostile, and all of them write into the one folder, which main creates
// first. environ is declared so that posix_spawn passes this process's environment on to the
// converter.
extern char** environ;

namespace {

// Defaults hold when a flag is absent; Hostile ignores rounds and converts each of its books once.
struct Options {
    std::string folder = "/tmp/ebookrender-bench";
    std::string program = CD_STAGE_BIN "/ebookrender";
    size_t megabytes = 5;
    int rounds = 3;
    bool huff = false;
    bool hostile = false;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: ebookrender_bench [--folder DIR] [--program PATH] [--mb N] [--rounds N] [--huff]\n"
                 "  --folder DIR    where the book and its PDF are written\n"
                 "  --program PATH  the converter (default: the staged ebookrender)\n"
                 "  --mb N          markup size in megabytes (default 5)\n"
                 "  --huff          HUFF/CDIC text records instead of PalmDOC\n"
                 "  --hostile       time pathological books of the same size instead\n");
}

// Reads the file as raw bytes; a path that cannot be opened yields an empty string, because the
// iterator is at its end at once.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a 600 x 400 JPEG into the folder and embeds it as the book's first picture, which
// recindex "00001" refers to; the text records use HUFF/CDIC or PalmDOC compression as chosen.
std::string MakeBook(const Options& options)
{
    const std::string jpeg = options.folder + "/picture.jpg";
    testsupport::WriteJpeg(jpeg, 600, 400, testsupport::Pattern());
    bookfixture::Book book;
    book.title = "Benchmark Book";
    book.author = "Ebook Render";
    book.compression = options.huff ? bookfixture::Compression::HuffCdic : bookfixture::Compression::PalmDoc;
    book.pictures = {ReadAll(jpeg)};
    // For example, the default of 5 gives a target of 5242880 bytes of markup.
    const size_t target = options.megabytes * 1024 * 1024;
    std::string& text = book.text;
    text = "<html><head><title>bench</title></head><body>";
    // The size is checked only before each chapter, and one chapter holds 4 sections of 12
    // paragraphs, so the markup can overshoot the target by up to one chapter.
    for (int chapter = 1; text.size() < target; ++chapter) {
        text += "<h1>Chapter " + std::to_string(chapter) + "</h1>";
        for (int section = 1; section <= 4; ++section) {
            text += "<h2>Section " + std::to_string(chapter) + "." + std::to_string(section) + "</h2>";
            for (int paragraph = 0; paragraph < 12; ++paragraph)
                text +=
                    "<p>The quick brown fox jumps over the lazy dog while <b>bold travellers</b> and "
                    "<i>slanted caf\xC3\xA9 guests</i> watch; na\xC3\xAFve words, long and short, fill "
                    "this paragraph so that it wraps over several lines of the page.</p>";
        }
        // Every fifth chapter carries the picture, so pictures are spread through the book.
        if (chapter % 5 == 0)
            text += "<p><img recindex=\"00001\"/></p>";
        text += "<mbp:pagebreak/>";
    }
    text += "</body></html>";
    return bookfixture::BuildBook(book);
}

// Runs pdfinfo through the shell with the path in single quotes and parses its "Pages:" line;
// returns -1 if the pipe cannot be opened or no such line appears.
int PdfPages(const std::string& pdf)
{
    const std::string command = "pdfinfo '" + pdf + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char line[512];
    int pages = -1;
    while (std::fgets(line, sizeof line, pipe))
        if (std::strncmp(line, "Pages:", 6) == 0)
            pages = std::atoi(line + 6);
    pclose(pipe);
    return pages;
}

// A status of -1 stands for a spawn failure or an exit that was not normal; after a spawn failure,
// seconds and peak stay 0.
struct Round {
    double seconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

Round Convert(const Options& options, const std::string& book, const std::string& pdf)
{
    // The folder, with a trailing slash, is passed as the converter's third argument, after the
    // book and the PDF path.
    const std::string work = options.folder + "/";
    std::vector<char*> argv = {const_cast<char*>(options.program.c_str()), const_cast<char*>(book.c_str()),
                               const_cast<char*>(pdf.c_str()), const_cast<char*>(work.c_str()), nullptr};
    Round round;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return round;
    int status = 0;
    rusage usage{};
    // wait4 reports usage for this one child only; ru_maxrss is in kilobytes on Linux, so dividing
    // by 1024 gives megabytes.
    wait4(pid, &status, 0, &usage);
    // The measured time includes process start-up as well as the conversion itself.
    round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    round.peakMegabytes = usage.ru_maxrss / 1024.0;
    round.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return round;
}

// Each book is as large as the benchmark book; every one must end in about the time a
// normal book of its size takes, and fail or succeed with bounded memory.
int Hostile(const Options& options)
{
    // repeat appends the piece until the text reaches the size, so it overshoots by less than one
    // piece; reserving first keeps the string from growing again and again.
    const size_t size = options.megabytes * 1024 * 1024;
    auto repeat = [&](const std::string& piece) {
        std::string text;
        text.reserve(size + piece.size());
        while (text.size() < size)
            text += piece;
        return text;
    };
    // Forty GIF records of 4096 x 4096 pixels: of a few bytes each that cannot fill them, and
    // packed as tightly as their codes allow (about 9 KB each), which the book's total stops.
    std::string gifText = "<p>Forty pictures that claim to be huge.</p>";
    std::vector<std::string> tinyGifs, packedGifs;
    // Record numbers run from 00001 to 00040 and match the pictures' order in each vector, so
    // every img tag names a picture that exists.
    for (int i = 1; i <= 40; ++i) {
        char recindex[16];
        std::snprintf(recindex, sizeof recindex, "%05d", i);
        gifText += std::string("<p><img recindex=\"") + recindex + "\"/></p>";
        tinyGifs.push_back(bookfixture::GifClaimingSize(4096, 4096));
        packedGifs.push_back(bookfixture::PackedGif(4096, 4096));
    }
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> pictures;
    } cases[] = {
        {"one endless word", repeat("x"), {}},
        {"ampersands without entities", repeat("&amp"), {}},
        {"tags that never close", repeat("<"), {}},
        {"an unclosed comment", "<!--" + repeat("-"), {}},
        {"nested bold and italic", repeat("<b><i>"), {}},
        {"line breaks only", repeat("<br/>"), {}},
        {"page breaks only", repeat("<mbp:pagebreak/>x"), {}},
        {"headings only", repeat("<h1>h</h1>"), {}},
        {"pictures that are not there", repeat("<img recindex=\"00009\">"), {}},
        {"one row of endless cells", "<table border=1><tr>" + repeat("<td>x"), {}},
        {"endless rows", "<table border=1>" + repeat("<tr><td>x<td>y"), {}},
        {"tables inside tables", repeat("<table><tr><td>x"), {}},
        {"lists inside lists", repeat("<ol><li>x"), {}},
        {"40 tiny GIFs claiming 4096 x 4096", gifText, tinyGifs},
        {"40 packed GIFs of 4096 x 4096", gifText, packedGifs},
    };
    // Every case overwrites the same hostile.mobi and hostile.pdf; a nonzero status is printed,
    // not treated as a failure, so the remaining cases still run.
    for (const auto& c : cases) {
        bookfixture::Book book;
        book.text = c.text;
        book.pictures = c.pictures;
        const std::string path = options.folder + "/hostile.mobi";
        const std::string bytes = bookfixture::BuildBook(book);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const Round round = Convert(options, path, options.folder + "/hostile.pdf");
        std::printf("%-36s status %d  %.2f s  peak %.1f MB\n", c.name, round.status, round.seconds,
                    round.peakMegabytes);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // A flag that needs a value is accepted only if another argument follows it; otherwise, as
    // with any unknown argument, the usage text is printed and the program exits with 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--folder" && hasValue)
            options.folder = argv[++i];
        else if (arg == "--program" && hasValue)
            options.program = argv[++i];
        else if (arg == "--mb" && hasValue)
            options.megabytes = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--rounds" && hasValue)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--huff")
            options.huff = true;
        else if (arg == "--hostile")
            options.hostile = true;
        else {
            Usage();
            return 2;
        }
    }
    std::system(("mkdir -p '" + options.folder + "'").c_str());
    if (options.hostile)
        return Hostile(options);
    const std::string book = options.folder + "/bench.mobi";
    const std::string pdf = options.folder + "/bench.pdf";
    const std::string bytes = MakeBook(options);
    std::ofstream(book, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::printf("book        %.1f MB file, %zu MB markup, %s\n", bytes.size() / 1048576.0, options.megabytes,
                options.huff ? "HUFF/CDIC" : "PalmDOC");

    std::vector<Round> rounds;
    for (int i = 0; i < options.rounds; ++i) {
        const Round round = Convert(options, book, pdf);
        // A single failed round ends the whole run with exit code 1, before any figures are
        // printed.
        if (round.status != 0) {
            std::fprintf(stderr, "ebookrender failed (status %d)\n", round.status);
            return 1;
        }
        rounds.push_back(round);
    }
    // All rounds write the same PDF path, so the pages are counted from the last round's output.
    const int pages = PdfPages(pdf);
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.seconds < b.seconds; });
    // Sorted by seconds, the median sits at index size/2: with 3 rounds that is index 1, and with
    // an even count it is the upper middle round.
    const Round& median = rounds[rounds.size() / 2];
    // Peak memory is the highest over all rounds, not the median round's.
    double peak = 0;
    for (const Round& round : rounds)
        peak = std::max(peak, round.peakMegabytes);
    std::printf("pages       %d\n", pages);
    std::printf("seconds     %.2f (median of %d)\n", median.seconds, options.rounds);
    std::printf("pages/s     %.0f\n", pages / median.seconds);
    std::printf("peak memory %.1f MB\n", peak);
    std::printf("pdf         %.1f MB\n", ReadAll(pdf).size() / 1048576.0);
    return 0;
}
