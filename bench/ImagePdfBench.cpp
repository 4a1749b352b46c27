// Writes the given pictures (PNG or JPEG, by extension) into one PDF through pagesmith, one
// page each as the image mode does, and prints the PDF's size and the time taken.
// usage: image_pdf_bench OUTPUT.pdf PICTURE...
#include "PagesmithService.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: image_pdf_bench OUTPUT.pdf PICTURE...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    PagesmithService* service = CreatePdf2Service();
    // The fields take non-const char pointers, so static arrays are used; they outlive the
    // service.
    static char empty[] = "";
    static char creator[] = "Brivexa Folionix";
    service->setOutput(service, argv[1]);
    service->author = service->title = service->ownerPassword = service->userPassword = empty;
    service->creator = service->producer = creator;
    service->allowCopy = service->allowPrint = service->allowEdit = 1;
    service->pageHeight = 842;
    service->pageWidth = 595;
    // A4 in points with no margins, so each picture's page is the whole sheet.
    service->marginLeft = service->marginTop = service->marginRight = service->marginBottom = 0;
    // begin must come before any picture is added and finish after the last one.
    service->begin(service);
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        // A path with no dot gives npos + 1 = 0, so the whole path counts as the extension and the
        // file goes to the JPEG call.
        const std::string ext = path.substr(path.find_last_of('.') + 1);
        // The image mode is set again before each picture, one page per picture.
        service->imageMode = PAGESMITH_IMAGE_PAGE;
        const int result = ext == "png" || ext == "PNG" ? service->addPngFile(service, path.c_str(), 0, 0)
                                                        : service->addJpegFile(service, path.c_str(), 0, 0);
        // A failed picture is reported with its code and counted, but the remaining pictures are
        // still added.
        if (result != 0) {
            std::fprintf(stderr, "%s: %d\n", path.c_str(), result);
            ++failed;
        }
    }
    const int finished = service->finish(service);
    FreePdf2Service(service);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    struct stat info {};
    // If stat fails, info stays zeroed and the size prints as 0.
    stat(argv[1], &info);
    std::printf("pagesmith_bytes %lld\npagesmith_seconds %.3f\n", static_cast<long long>(info.st_size), seconds);
    // Exits 1 if any picture failed or finish returned nonzero, otherwise 0.
    return failed || finished != 0 ? 1 : 0;
}
