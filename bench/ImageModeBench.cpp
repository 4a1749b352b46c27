// Throughput and memory of the image mode: runs the image driver over a generated set of
// JPEG photos, one PDF each or all merged, and prints pictures per second and peak memory.
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "ImageMode.h"
#include "PagesmithService.h"
#include "PictureFiles.h"
#include "RunOutputFolders.h"
#include "RunView.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Options {
    // The set and output folders default to fixed paths under /tmp; a 2400 x 1600 set of 200
    // photos is made unless the options say otherwise.
    std::string set = "/tmp/image-mode-bench-set";
    std::string output = "/tmp/image-mode-bench-out";
    int count = 200;
    int width = 2400;
    int height = 1600;
    bool makeOnly = false;
    bool merge = false;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: image_mode_bench [--set DIR] [--out DIR] [--count N] [--size WxH] [--make-set] [--merge]\n"
                 "  --set DIR    where the photos are (photo-NNN.jpg, made there when missing)\n"
                 "  --out DIR    where the PDFs go (emptied of PDFs first)\n"
                 "  --count N    photos in the set and in the run (default 200)\n"
                 "  --size WxH   size of the photos made (default 2400x1600)\n"
                 "  --make-set   only write the set\n"
                 "  --merge      one merged PDF instead of one each\n"
                 "prints 'pictures N', 'seconds S', 'pictures/s R' and 'peak MB M'\n");
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string PhotoName(const std::string& folder, int index)
{
    char name[32];
    // %03d pads to three digits, for example photo-007.jpg; from index 1000 the name just grows to
    // photo-1000.jpg.
    std::snprintf(name, sizeof name, "/photo-%03d.jpg", index);
    return folder + name;
}

// Photos that differ from each other and from pixel to pixel, so each compresses like a real one.
void MakeSet(const Options& options)
{
    std::system(("mkdir -p '" + options.set + "'").c_str());
    for (int i = 0; i < options.count; ++i) {
        const std::string path = PhotoName(options.set, i);
        // Photos already present are kept, so a set is made once and reused; their size then comes
        // from whoever wrote them, not from --size.
        if (Exists(path))
            continue;
        const int shift = i * 37;
        testsupport::WriteJpeg(path, options.width, options.height, [=](int x, int y) {
            // The casts to unsigned char wrap each channel modulo 256; shift, 37 per photo, makes
            // every photo differ.
            const int v = (x * 7 + y * 3 + shift) ^ (x * y / 97);
            return testsupport::Rgb{static_cast<unsigned char>(v), static_cast<unsigned char>(x + shift),
                                    static_cast<unsigned char>(y * 2 + (v >> 3))};
        });
    }
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails every branch and makes ParseOptions
        // return false.
        const bool hasValue = i + 1 < argc;
        if (arg == "--set" && hasValue)
            options.set = argv[++i];
        else if (arg == "--out" && hasValue)
            options.output = argv[++i];
        else if (arg == "--count" && hasValue)
            options.count = std::atoi(argv[++i]);
        else if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2)
            continue;
        else if (arg == "--make-set")
            options.makeOnly = true;
        else if (arg == "--merge")
            options.merge = true;
        else
            return false;
    }
    // A --count that atoi cannot read gives 0 and is refused here, as is a zero or negative size.
    return options.count > 0 && options.width > 0 && options.height > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    MakeSet(options);
    if (options.makeOnly)
        return 0;

    // wxInitializer sets up wxWidgets without a GUI application, which wxString and the image
    // handlers need.
    wxInitializer wx;
    wxInitAllImageHandlers();
    // PDFs from an earlier run are removed so that the run's output is the only one in the folder.
    std::system(("mkdir -p '" + options.output + "' && rm -f '" + options.output + "'/*.pdf").c_str());

    // The run as the file list captures it, with no window to send events to.
    auto view = std::make_shared<RunSnapshot>();
    for (int i = 0; i < options.count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "photo-%03d", i);
        // Each row holds the photo path, its display name without extension and the output folder;
        // the name buffer of 24 fits the index up to many digits.
        view->AddRow(i, wxString::FromUTF8(PhotoName(options.set, i)), name, wxString::FromUTF8(options.output));
    }
    view->SetRunFileCount(options.count);
    view->SetMergedName("photos");
    view->SetMode(&ConvertMode::Image());
    view->SetMerge(options.merge);
    SetRunView(view);
    // The snapshot must be set as the run view and the image mode installed before Start reads the
    // rows.
    ConvertMode::Install(&ConvertMode::Image());

    PagesmithService* service = CreatePdf2Service();
    ImageMode::SetPdfService(service);
    // RunState is set to running by hand, as no window starts the run.
    RunState = RUN_RUNNING;
    const auto start = std::chrono::steady_clock::now();
    {
        // As the worker runs it: the output folder is synced once at the end.
        RunOutputFolders outputs;
        ImageMode::Start(view->GetRunRows());
    }
    // The time includes the output folder sync done when RunOutputFolders goes out of scope.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The service is forgotten by ImageMode before it is freed, so the mode holds no pointer to
    // freed memory.
    ImageMode::ForgetPdfService(service);
    FreePdf2Service(service);
    SetRunView(nullptr);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("pictures %d\n", options.count);
    std::printf("seconds %.3f\n", seconds);
    // Pictures per second are count over wall time: 200 photos in 8 s print 25.0.
    std::printf("pictures/s %.1f\n", options.count / seconds);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB.
    std::printf("peak MB %.1f\n", usage.ru_maxrss / 1024.0);
    return 0;
}
