// Runs docmill through its exported functions on .docx fixtures and reads the PDFs back
// with poppler-utils and qpdf.
#pragma once

#include "DocmillService.h"
#include "DocxFixture.h"
#include "PdfTools.h"
#include "TestSupport.h"

#include <functional>
#include <memory>
#include <string>

namespace docmilltest {

struct ServiceDeleter {
    void operator()(DocmillService* service) const { FreeWord2PdfService(service); }
};
using Service = std::unique_ptr<DocmillService, ServiceDeleter>;

// docmill's and its reading service's limits lowered for one test, so small documents
// reach them.
using DocmillLimitsFor = testsupport::ScopedLimits<DocmillLimits, &GetWord2PdfLimits, &SetWord2PdfLimits>;
using ReaderLimitsFor = testsupport::ScopedLimits<DrLimits, &GetWord2Limits, &SetWord2Limits>;

// The staged font folder (build/stage/font).
std::string FontFolder();

struct Conversion {
    int result = -1;
    std::string pdf;  // output path
};

// Converts the given .docx files (merged) to dir/out.pdf; adjust may change the record's
// settings before convert.
Conversion ConvertFiles(const testsupport::TempDir& dir, const std::vector<std::string>& inputs,
                        const std::function<void(DocmillService*)>& adjust = nullptr, DrProgressFn progress = nullptr,
                        void* progressData = nullptr);
// Writes docx as dir/in.docx and converts it.
Conversion ConvertDocx(const testsupport::TempDir& dir, const docxfixture::DocxContent& docx,
                       const std::function<void(DocmillService*)>& adjust = nullptr);

// A paragraph holding one picture of relationship id; an extent in EMU when cx > 0.
std::string Drawing(const std::string& id, long long cx, long long cy);

// Runs a shell command, answers its standard and error output together.
std::string Command(const std::string& command, int* status = nullptr);
// The outline as "title(kid,kid),title", read from qpdf's JSON.
std::string OutlineTree(const std::string& pdf);

// Styles part pieces: document defaults (12 points, 6 points after a paragraph) and a
// Normal style, then extra; a heading style of the given level (16 points).
std::string Styles(const std::string& extra);
std::string Heading(int level);
// A table cell holding the given paragraphs.
std::string Cell(const std::string& paragraphs);

}  // namespace docmilltest
