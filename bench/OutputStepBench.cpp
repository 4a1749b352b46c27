// What the output step costs: a 1,000-page document (text pages, or a picture on every page)
// saved through pdfsafe::SaveAtomically and, for comparison, through libharu's own file
// writer. Each save runs in a child process of its own; printed are the seconds the save
// takes and how far the resident memory rises above the document's while it saves.
// usage: output_step_bench FOLDER
#include "AtomicOutput.h"
#include "HaruDocument.h"

#include <hpdf.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 1000;

// A /proc/self/status figure in kB.
long StatusKb(const char* field)
{
    // Reads /proc/self/status line by line and returns the number after the first line that starts
    // with `field`. For "VmRSS:\t  123456 kB", atol skips the blanks and stops at " kB", giving
    // 123456. It returns -1 when no line matches, for instance where /proc is not there.
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}

void ResetPeak()
{
    // On Linux, writing 5 to clear_refs resets the peak resident size (VmHWM) to the current
    // resident size. The peak read after the save therefore covers only the save, not the build
    // before it.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Build(HPDF_Doc doc, bool pictures)
{
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    HPDF_Font font = HPDF_GetFont(doc, "Helvetica", nullptr);
    // One 300 x 300 RGB buffer (270,000 bytes) is refilled for each page rather than allocated per
    // page.
    std::vector<HPDF_BYTE> rgb(300 * 300 * 3);
    for (int page = 0; page < kPages; ++page) {
        HPDF_Page p = HPDF_AddPage(doc);
        HPDF_Page_SetFontAndSize(p, font, 9);
        HPDF_Page_BeginText(p);
        // Seventy lines start at y 800 and step down 11 points each, so the last line sits at 800
        // - 69 * 11 = 41.
        HPDF_Page_MoveTextPos(p, 40, 800);
        for (int line = 0; line < 70; ++line) {
            const std::string text = "Page " + std::to_string(page + 1) + " line " + std::to_string(line + 1) +
                                     ": the quick brown fox jumps over the lazy dog " + std::to_string(page * line);
            HPDF_Page_ShowText(p, text.c_str());
            HPDF_Page_MoveTextPos(p, 0, -11);
        }
        HPDF_Page_EndText(p);
        if (pictures) {
            for (size_t i = 0; i < rgb.size(); ++i)
                rgb[i] = static_cast<HPDF_BYTE>((i * 7 + page * 13) ^ (i >> 9));
            HPDF_Image image = HPDF_LoadRawImageFromMem(doc, rgb.data(), 300, 300, HPDF_CS_DEVICE_RGB, 8);
            HPDF_Page_DrawImage(p, image, 150, 200, 300, 300);
        }
    }
}

void Measure(const std::string& folder, bool pictures, bool ownStep)
{
    // Output still in the stdio buffer would be copied into the child and printed twice, so it is
    // flushed before fork.
    std::fflush(stdout);
    // Each save runs in a fresh child because VmRSS and VmHWM are per process. Memory left behind
    // by an earlier run cannot then inflate a later one. The parent only waits and returns; the
    // child never returns from here.
    const pid_t pid = fork();
    if (pid != 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        return;
    }
    pdfsafe::HaruDocument pdf = pdfsafe::NewHaruDocument();
    Build(pdf.get(), pictures);
    const std::string path = folder + (pictures ? "/pictures.pdf" : "/text.pdf");
    // Taken after the build, so the printed rise is the save's peak minus what the finished
    // document already holds.
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    const bool saved =
        ownStep ? pdfsafe::SaveAtomically(pdf.get(), path) : HPDF_SaveToFile(pdf.get(), path.c_str()) == HPDF_OK;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = StatusKb("VmHWM:");
    struct stat info {};
    stat(path.c_str(), &info);
    std::printf("%-8s %-24s saved %d  %7.1f MB  %6.3f s  document %6ld MB  rise while saving %5.1f MB\n",
                pictures ? "pictures" : "text", ownStep ? "pdfsafe::SaveAtomically" : "HPDF_SaveToFile", saved,
                info.st_size / 1048576.0, seconds, before / 1024, (peak - before) / 1024.0);
    std::fflush(stdout);
    // _exit leaves the child without running the parent's atexit work. It does not flush stdio,
    // which is why stdout is flushed just before.
    _exit(saved ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: output_step_bench FOLDER\n");
        return 2;
    }
    // Text documents come first, then picture documents. Each gets three rounds that alternate the
    // two writers, so twelve children run in all.
    for (const bool pictures : {false, true})
        for (int round = 0; round < 3; ++round)
            for (const bool ownStep : {false, true})
                Measure(argv[1], pictures, ownStep);
    return 0;
}
