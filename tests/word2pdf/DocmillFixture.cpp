// Runs docmill through its exported functions on .docx fixtures and reads the PDFs back.
#include "DocmillFixture.h"

namespace docmilltest {

std::string FontFolder()
{
    return testsupport::StageDir() + "/font";
}

Conversion ConvertFiles(const testsupport::TempDir& dir, const std::vector<std::string>& inputs,
                        const std::function<void(DocmillService*)>& adjust, DrProgressFn progress,
                        void* progressData)
{
    Conversion conversion;
    conversion.pdf = dir / "out.pdf";
    std::string work = dir / "work";
    testsupport::MakeDirs(work);
    std::string fonts = FontFolder();
    Service service(CreateWord2PdfService());
    if (!service)
        return conversion;
    for (const std::string& input : inputs)
        service->addInput(service.get(), input.c_str());
    service->fontFolder = fonts.c_str();
    if (adjust)
        adjust(service.get());
    conversion.result = service->convert(service.get(), work.c_str(), conversion.pdf.c_str(), progress, progressData);
    return conversion;
}

Conversion ConvertSpec(const testsupport::TempDir& dir, const docxfixture::DocxSpec& spec,
                       const std::function<void(DocmillService*)>& adjust)
{
    std::string input = dir / "in.docx";
    docxfixture::WriteDocx(input, spec);
    return ConvertFiles(dir, {input}, adjust);
}

std::string Command(const std::string& command, int* status)
{
    return testsupport::RunCommand(command + " 2>&1", status);
}

}  // namespace docmilltest
