// Throughput and memory of textmill: converts a generated text corpus one PDF per file and
// all into one merged PDF, then one 20 MB file beside gzip -1 over the same bytes, and prints
// MB/s and peak memory.
#include "TextmillService.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Without --corpus or --out, main puts that folder in a temporary directory it removes at the end.
// The default corpus is 1000 files sharing 50 MB.
struct Options {
    int files = 1000;
    double megabytes = 50;
    std::string corpus;
    std::string output;
    bool makeOnly = false;
    bool perFileOnly = false;
    double largeMegabytes = 20;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: textmill_bench [--files N] [--mb M] [--corpus DIR] [--out DIR] [--make-corpus] "
                 "[--per-file-only]\n"
                 "  --corpus DIR    where the corpus is (made there when empty or missing)\n"
                 "  --make-corpus   only write the corpus\n"
                 "  --per-file-only only the one-PDF-per-file run (prints its seconds last)\n"
                 "  --large MB      size of the single large file (default 20; 0 leaves it out)\n");
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kB on Linux. It is the peak of the whole process so far, so each later
    // figure includes every earlier stage.
    return usage.ru_maxrss / 1024.0;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string FileName(const std::string& folder, int index, const char* ext)
{
    char name[32];
    // Four-digit, zero-padded names: index 7 gives "/text0007.txt".
    std::snprintf(name, sizeof name, "/text%04d.%s", index, ext);
    return folder + name;
}

// Program-listing-like lines of varied length and indent, some longer than a page line.
void WriteText(const std::string& path, size_t bytes, std::mt19937& random)
{
    static const char* words[] = {"alpha", "bravo",  "charlie", "delta", "echo", "foxtrot", "golf",  "hotel",
                                  "india", "juliet", "kilo",    "lima",  "(x)",  "<tag>",   "a & b", "\"q\""};
    std::string text;
    // Whole lines are appended until the size is reached, so a file ends up slightly longer than
    // `bytes`.
    while (text.size() < bytes) {
        // Indent of 0, 4, 8 or 12 spaces.
        text.append(random() % 4 * 4, ' ');
        // Usually 2 to 13 words. About one line in ten gets 2 to 31, and these make the lines
        // longer than a page line.
        const int count = 2 + random() % (random() % 10 == 0 ? 30 : 12);
        for (int w = 0; w < count; ++w) {
            text += words[random() % 16];
            text += ' ';
        }
        text += '\n';
        // About one line in eight is followed by a blank line.
        if (random() % 8 == 0)
            text += '\n';
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror("corpus");
        // A corpus that cannot be written ends the whole bench, for instance when the folder could
        // not be made.
        std::exit(1);
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void MakeCorpus(const Options& options)
{
    // The mkdir result is ignored: an existing folder is fine, and a real failure surfaces at the
    // first fopen.
    mkdir(options.corpus.c_str(), 0777);
    // With a fixed seed, each run with the same options writes the same text.
    std::mt19937 random(12345);
    // The total is split evenly: 50 MB over 1000 files is 52,428 bytes per file.
    const size_t perFile = static_cast<size_t>(options.megabytes * 1024 * 1024 / options.files);
    for (int i = 0; i < options.files; ++i)
        WriteText(FileName(options.corpus, i, "txt"), perFile, random);
}

void Fill(TextmillService* service)
{
    static const char kCreator[] = "Brivexa Folionix";
    service->author = "";
    service->creator = kCreator;
    service->producer = kCreator;
    service->title = "bench";
    service->ownerPassword = "";
    service->userPassword = "";
    service->allowCopy = service->allowPrint = service->allowEdit = 1;
    // A4 in points (595 x 842), with 40-point margins on every side. Empty passwords and all
    // permissions are set for each conversion alike.
    service->pageHeight = 842;
    service->pageWidth = 595;
    service->marginLeft = service->marginTop = service->marginRight = service->marginBottom = 40;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long long CorpusBytes(const Options& options, int files)
{
    long long total = 0;
    for (int i = 0; i < files; ++i) {
        struct stat info;
        if (stat(FileName(options.corpus, i, "txt").c_str(), &info) == 0)
            total += info.st_size;
    }
    return total;
}

// One PDF per file; prints the figures after each stage so growth in memory shows.
double RunPerFile(const Options& options)
{
    const auto start = std::chrono::steady_clock::now();
    // With 1000 files the figures print after 100, 500 and 1000. Each stage carries on from where
    // `done` stopped. With --files 1 the first two stages print zero files.
    const int stages[] = {options.files / 10, options.files / 2, options.files};
    int done = 0;
    for (int stage : stages) {
        for (; done < stage; ++done) {
            // Each file gets its own service, freed right after. Peak memory that grows from stage
            // to stage therefore points at something that outlives a service.
            TextmillService* service = CreateT2PService();
            Fill(service);
            service->addInput(service, FileName(options.corpus, done, "txt").c_str());
            const int result =
                service->convert(service, FileName(options.output, done, "pdf").c_str(), nullptr, nullptr);
            FreeT2PService(service);
            if (result != 0)
                std::fprintf(stderr, "convert %d failed: %d\n", done, result);
        }
        const double seconds = Seconds(start);
        // Sizes are summed after the clock is read, so the stat calls fall outside the timed
        // seconds of this stage.
        const double megabytes = CorpusBytes(options, done) / (1024.0 * 1024.0);
        std::printf("per-file  %5d files %7.1f MB %7.2f s %8.1f MB/s   peak memory %6.1f MB\n", done, megabytes,
                    seconds, megabytes / seconds, PeakMegabytes());
    }
    // The returned total includes the printing and stat calls of every stage.
    return Seconds(start);
}

void RunMerged(const Options& options)
{
    const auto start = std::chrono::steady_clock::now();
    TextmillService* service = CreateT2PService();
    Fill(service);
    for (int i = 0; i < options.files; ++i)
        service->addInput(service, FileName(options.corpus, i, "txt").c_str());
    // All inputs go through one service into a single PDF.
    const int result = service->convert(service, (options.output + "/merged.pdf").c_str(), nullptr, nullptr);
    FreeT2PService(service);
    const double seconds = Seconds(start);
    const double megabytes = CorpusBytes(options, options.files) / (1024.0 * 1024.0);
    std::printf("merged    %5d files %7.1f MB %7.2f s %8.1f MB/s   peak memory %6.1f MB%s\n", options.files, megabytes,
                seconds, megabytes / seconds, PeakMegabytes(), result == 0 ? "" : "   (convert failed)");
}

// One large file, as a log or a dump is: textmill's MB/s beside gzip -1 reading and
// compressing the same bytes (the floor any PDF writer that deflates its pages stands on).
void RunLarge(const Options& options)
{
    const std::string path = options.corpus + "/large.txt";
    const size_t bytes = static_cast<size_t>(options.largeMegabytes * 1024 * 1024);
    struct stat info;
    // An existing large.txt is reused only when it is at least the requested size. Otherwise it is
    // rewritten with its own seed.
    if (stat(path.c_str(), &info) != 0 || static_cast<size_t>(info.st_size) < bytes) {
        std::mt19937 random(54321);
        WriteText(path, bytes, random);
        // stat again, because the written file is slightly larger than `bytes`.
        stat(path.c_str(), &info);
    }
    const double megabytes = info.st_size / (1024.0 * 1024.0);
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        TextmillService* service = CreateT2PService();
        Fill(service);
        service->addInput(service, path.c_str());
        const int result = service->convert(service, (options.output + "/large.pdf").c_str(), nullptr, nullptr);
        FreeT2PService(service);
        const double seconds = Seconds(start);
        if (result != 0)
            std::fprintf(stderr, "large file failed: %d\n", result);
        // The fastest of three rounds is kept, so a cold first round does not set the figure.
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("large     %5.1f MB one file %7.2f s %8.1f MB/s   peak memory %6.1f MB\n", megabytes, best,
                megabytes / best, PeakMegabytes());
    double gzip = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // gzip runs through the shell with its output thrown away, so its time includes starting
        // the shell. Any nonzero status stops the comparison here.
        if (std::system(("gzip -1 -c '" + path + "' > /dev/null").c_str()) != 0) {
            std::printf("gzip -1 is not available\n");
            return;
        }
        const double seconds = Seconds(start);
        gzip = round == 0 ? seconds : std::min(gzip, seconds);
    }
    // The ratio is textmill's best time over gzip's best: 2.0 s against 0.5 s prints 4.0x.
    std::printf("gzip -1   %5.1f MB one file %7.2f s %8.1f MB/s   textmill takes %.1fx its time\n", megabytes, gzip,
                megabytes / gzip, best / gzip);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--files" && hasValue)
            options.files = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--mb" && hasValue)
            options.megabytes = std::max(0.001, std::atof(argv[++i]));
        else if (arg == "--corpus" && hasValue)
            options.corpus = argv[++i];
        else if (arg == "--out" && hasValue)
            options.output = argv[++i];
        else if (arg == "--make-corpus")
            options.makeOnly = true;
        else if (arg == "--per-file-only")
            options.perFileOnly = true;
        else if (arg == "--large" && hasValue)
            options.largeMegabytes = std::max(0.0, std::atof(argv[++i]));
        else {
            Usage();
            return 2;
        }
    }
    std::string scratch;
    // A temporary folder is made only when either location is missing. Only that folder is removed
    // at the end.
    if (options.corpus.empty() || options.output.empty()) {
        char folder[] = "/tmp/textmill-bench-XXXXXX";
        if (!mkdtemp(folder)) {
            std::perror("mkdtemp");
            return 1;
        }
        scratch = folder;
        if (options.corpus.empty())
            options.corpus = scratch + "/corpus";
        if (options.output.empty())
            options.output = scratch + "/pdf";
    }
    // The corpus counts as present when its last file exists. A corpus written earlier with the
    // same count but another --mb is therefore reused as it is.
    if (!Exists(FileName(options.corpus, options.files - 1, "txt")))
        MakeCorpus(options);
    if (options.makeOnly)
        return 0;
    mkdir(options.output.c_str(), 0777);

    std::printf("textmill over %d files, %.1f MB of text\n", options.files,
                CorpusBytes(options, options.files) / (1024.0 * 1024.0));
    const double seconds = RunPerFile(options);
    if (!options.perFileOnly) {
        RunMerged(options);
        if (options.largeMegabytes > 0)
            RunLarge(options);
    } else {
        // With --per-file-only the total seconds are printed last on their own line.
        std::printf("seconds %.3f\n", seconds);
    }
    if (!scratch.empty())
        std::system(("rm -rf '" + scratch + "'").c_str());
    return 0;
}
