// Runs docmill through its exported functions on .docx fixtures and reads the PDFs back.
#include "DocmillFixture.h"

namespace docmilltest {

std::string FontFolder()
{
    return testsupport::StageDir() + "/font";
}

Conversion ConvertFiles(const testsupport::TempDir& dir, const std::vector<std::string>& inputs,
                        const std::function<void(DocmillService*)>& adjust, DrProgressFn progress, void* progressData)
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

Conversion ConvertDocx(const testsupport::TempDir& dir, const docxfixture::DocxContent& docx,
                       const std::function<void(DocmillService*)>& adjust)
{
    std::string input = dir / "in.docx";
    docxfixture::WriteDocx(input, docx);
    return ConvertFiles(dir, {input}, adjust);
}

std::string Command(const std::string& command, int* status)
{
    return testsupport::RunCommand(command + " 2>&1", status);
}

std::string Styles(const std::string& extra)
{
    return "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>" +
           extra;
}

std::string Heading(int level)
{
    std::string id = "Heading" + std::to_string(level);
    return "<w:style w:type=\"paragraph\" w:styleId=\"" + id +
           "\"><w:basedOn w:val=\"Normal\"/><w:pPr>"
           "<w:outlineLvl w:val=\"" +
           std::to_string(level - 1) + "\"/></w:pPr><w:rPr><w:sz w:val=\"32\"/></w:rPr></w:style>";
}

std::string OutlineTree(const std::string& pdf)
{
    std::string script =
        "import json,sys\n"
        "def show(items):\n"
        "    return ','.join(i['title'] + ('(' + show(i['kids']) + ')' if i['kids'] else '') for i in items)\n"
        "print(show(json.load(sys.stdin)['outlines']), end='')\n";
    return testsupport::RunCommand("qpdf --json --json-key=outlines " + testsupport::ShellQuote(pdf) +
                                   " | /usr/bin/python3 -c " + testsupport::ShellQuote(script));
}

std::string Cell(const std::string& paragraphs)
{
    return "<w:tc>" + paragraphs + "</w:tc>";
}

std::string Drawing(const std::string& id, long long cx, long long cy)
{
    std::string extent =
        cx > 0 ? "<wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>" : "";
    return "<w:p><w:r><w:drawing><wp:inline>" + extent +
           "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"" + id +
           "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

}  // namespace docmilltest
