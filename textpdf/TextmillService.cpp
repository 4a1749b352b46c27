// textmill's exported functions and its conversion loop: each input is read through the
// reader chain and written line by line through pagesmith.
#include "TextmillService.h"

#include "AsciiReader.h"
#include "LineMarkup.h"
#include "PagesmithService.h"
#include "UnicodeReader.h"
#include "Utf8Reader.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct TextmillInputList {
    std::vector<std::string> paths;
};

namespace {

using namespace textmill;

struct PdfServiceDeleter {
    void operator()(PagesmithService* service) const { FreePdf2Service(service); }
};

// The writer's answers that end the document, as textmill's: the PDF is full, or its margins
// leave no room for a line. TEXTMILL_OK for any other answer.
int DocumentEnd(int added)
{
    if (added == PAGESMITH_ERROR_TOO_MANY_PAGES)
        return TEXTMILL_ERROR_TOO_MANY_PAGES;
    return added == PAGESMITH_ERROR_NO_TEXT_ROOM ? TEXTMILL_ERROR_PAGE_SETUP : TEXTMILL_OK;
}

// Hands every line of one file to the writer, then the file's closing empty string. Answers
// TEXTMILL_OK, TEXTMILL_ERROR_INPUT when the file could not be read to its end, or the
// DocumentEnd answer as soon as the writer gives one: reading on would only make work.
int WriteFile(TextFile* file, Utf8Reader& chain, LineMarkup& markup, PagesmithService* pdf)
{
    TxtReader* reader = chain.detect(file);
    if (!reader)
        return TEXTMILL_ERROR_INPUT;
    std::string line;
    while (!reader->atEnd(file)) {
        reader->readLine(line, file);
        markup.build(line);
        for (int i = 0; i < markup.pendingCount(); ++i)
            if (const int end = DocumentEnd(pdf->addMarkup(pdf, markup.pending(i).c_str())))
                return end;
        markup.reset();
        line.clear();
    }
    markup.build(line);
    const int end = DocumentEnd(pdf->addMarkup(pdf, markup.pending(0).c_str()));
    markup.reset();
    if (end)
        return end;
    return file->error() ? TEXTMILL_ERROR_INPUT : TEXTMILL_OK;
}

int Convert(TextmillService* self, const char* outputPath, void* progressData, TextmillProgressFn progressFn)
{
    if (!self || !self->inputs)
        return TEXTMILL_ERROR_OUTPUT;
    try {
        Utf8Reader utf8;
        UnicodeReader unicode;
        AsciiReader ascii;
        utf8.setNext(&unicode);
        unicode.setNext(&ascii);

        std::unique_ptr<PagesmithService, PdfServiceDeleter> pdf(CreatePdf2Service());
        pdf->setOutput(pdf.get(), outputPath ? outputPath : "");
        pdf->author = self->author;
        pdf->creator = self->creator;
        pdf->producer = self->producer;
        pdf->title = self->title;
        pdf->ownerPassword = self->ownerPassword;
        pdf->userPassword = self->userPassword;
        pdf->allowCopy = self->allowCopy;
        pdf->allowPrint = self->allowPrint;
        pdf->allowEdit = self->allowEdit;
        pdf->pageHeight = self->pageHeight;
        pdf->pageWidth = self->pageWidth;
        pdf->marginLeft = self->marginLeft;
        pdf->marginTop = self->marginTop;
        pdf->marginRight = self->marginRight;
        pdf->marginBottom = self->marginBottom;
        pdf->begin(pdf.get());

        LineMarkup markup;
        bool inputFailed = false;
        bool anyRead = false;
        int ended = TEXTMILL_OK;  // the writer ended the document (DocumentEnd)
        std::vector<std::string>& paths = self->inputs->paths;
        const int count = static_cast<int>(paths.size());
        for (int i = 0; i < count && !ended; ++i) {
            // An input that cannot be opened is left out; the caller hears of it from the result
            // and, naming the input, from the progress function.
            std::unique_ptr<TextFile> file = TextFile::OpenRegular(paths[i]);
            const int result = file ? WriteFile(file.get(), utf8, markup, pdf.get()) : TEXTMILL_ERROR_INPUT;
            inputFailed = inputFailed || result == TEXTMILL_ERROR_INPUT;
            anyRead = anyRead || result == TEXTMILL_OK;
            if (result == TEXTMILL_ERROR_TOO_MANY_PAGES || result == TEXTMILL_ERROR_PAGE_SETUP)
                ended = result;
            if (progressFn && !ended)
                progressFn(progressData, result == TEXTMILL_ERROR_INPUT ? 0 : 1, 1, i);
        }
        paths.clear();
        // Inputs of which none was read whole leave nothing to write: a blank PDF must not
        // stand under the output name, nor replace a file there. The record frees the document.
        if (!ended && inputFailed && !anyRead)
            return TEXTMILL_ERROR_INPUT;
        // A document the writer ended is not written: finish only releases it.
        const int written = pdf->finish(pdf.get());
        if (ended)
            return ended;
        if (written != PAGESMITH_OK)
            return TEXTMILL_ERROR_OUTPUT;
        return inputFailed ? TEXTMILL_ERROR_INPUT : TEXTMILL_OK;
    } catch (...) {
        self->inputs->paths.clear();
        return TEXTMILL_ERROR_OUTPUT;
    }
}

int AddInput(TextmillService* self, const char* path)
{
    if (!self || !self->inputs)
        return 1;
    try {
        self->inputs->paths.emplace_back(path ? path : "");
    } catch (...) {
        return 1;
    }
    return 0;
}

}  // namespace

extern "C" TEXTMILL_API TextmillService* CreateT2PService(void)
{
    auto* service = static_cast<TextmillService*>(std::calloc(1, sizeof(TextmillService)));
    auto* inputs = new (std::nothrow) TextmillInputList();
    if (!service || !inputs) {
        std::free(service);
        delete inputs;
        return nullptr;
    }
    service->convert = Convert;
    service->addInput = AddInput;
    service->inputs = inputs;
    return service;
}

extern "C" TEXTMILL_API void FreeT2PService(TextmillService* service)
{
    if (!service)
        return;
    delete service->inputs;
    std::free(service);
}

extern "C" TEXTMILL_API const char* GetT2PCopyright(void)
{
    return "textmill text to PDF converter, Copyright (C) Brivexa. All rights reserved.";
}
