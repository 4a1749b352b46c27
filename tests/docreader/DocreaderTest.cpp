// Tests of docreader: the records it builds from .docx packages made at test time, the call
// order of its callbacks, progress and stop, the work folder, and hostile packages.
#include "DocreaderService.h"
#include "DocxFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using docxfixture::DocxContent;
using docxfixture::P;
namespace fs = std::filesystem;

namespace {

// Lets std::unique_ptr free the service through FreeWord2Service, so a test that leaves early on a
// failed ASSERT still releases it.
struct ServiceDeleter {
    void operator()(DocreaderService* service) const { FreeWord2Service(service); }
};
using Service = std::unique_ptr<DocreaderService, ServiceDeleter>;
// Limits lowered for one test, so small files reach them.
using Limits = testsupport::ScopedLimits<DrLimits, &GetWord2Limits, &SetWord2Limits>;

// Encodes one run as bracketed text: "^" if a break comes before it, ">" if a tab does, then its
// text, then "#" and the picture's reference id ("?" when the picture has none). The marks always
// come in that order, so a break then a tab then "x" in one record prints "[^>x]", and text "b"
// after a break prints "[^b]".
std::string DumpRun(const DrRun* run)
{
    std::string text = "[";
    if (run->breakBefore)
        text += "^";
    if (run->tabBefore)
        text += ">";
    if (run->text)
        text += run->text;
    if (run->picture)
        text += std::string("#") + (run->picture->referenceId ? run->picture->referenceId : "?");
    return text + "]";
}

// Encodes a paragraph as "P", then "<styleId>" when its properties name a style, then each item in
// list order. Every item that is not a run is read as a hyperlink and printed as
// "{reference:runs}", so "see " followed by a link rId9 holding "here" and a tab plus "too" gives
// "P[see ]{rId9:[here][>too]}". The properties record is dereferenced unchecked, so each paragraph
// handed to a test must carry one.
std::string DumpParagraph(const DrParagraph* paragraph)
{
    std::string text = "P";
    if (paragraph->properties->styleId)
        text += std::string("<") + paragraph->properties->styleId + ">";
    for (const DrItem* item = paragraph->items; item; item = item->next) {
        if (item->kind == DR_ITEM_RUN) {
            text += DumpRun(item->data.run);
        } else {
            const DrHyperlink* link = item->data.hyperlink;
            // A hyperlink with no reference prints as "{:" so the dump stays well formed.
            text += std::string("{") + (link->reference ? link->reference : "") + ":";
            for (const DrRun* run = link->runs; run; run = run->next)
                text += DumpRun(run);
            text += "}";
        }
    }
    return text;
}

// Paragraph blocks go to DumpParagraph. A table prints "T", then "c" and the width of each grid
// column, then for each row "(" and the row's own cellCount, then "|" and the concatenated
// paragraphs of each cell, then ")". Grid widths 2000 and 3000 with one row of cells {a,b} and {c}
// give "Tc2000c3000(2|P[a]P[b]|P[c])". Because cellCount is printed from the record and the cells
// from the list, a dump can only match when both agree.
std::string DumpBlock(const DrBlock* block)
{
    if (block->kind == DR_BLOCK_PARAGRAPH)
        return DumpParagraph(block->body.paragraph);
    std::string text = "T";
    for (const DrGridColumn* column = block->body.table->columns; column; column = column->next)
        text += "c" + std::to_string(column->width);
    for (const DrRow* row = block->body.table->rows; row; row = row->next) {
        text += "(" + std::to_string(row->cellCount);
        for (const DrCell* cell = row->cells; cell; cell = cell->next) {
            text += "|";
            for (const DrParagraph* paragraph = cell->paragraphs; paragraph; paragraph = paragraph->next)
                text += DumpParagraph(paragraph);
        }
        text += ")";
    }
    return text;
}

// What one run of the service did: its answer, the callbacks in order, progress calls.
struct Reading {
    // Stays -1 when RunPaths returns before run answers, for instance when the service could not
    // be created.
    int result = -1;
    // Grows by "S;" for each section callback and by a block dump plus ";" for each block
    // callback, so it records both content and callback order.
    std::string dump;
    // One "index:done/total" string per progress call, with " failed" or "!" appended according to
    // the flag.
    std::vector<std::string> progress;
    // Optional per-test hook, called after the block has been added to dump.
    std::function<void(DrBlockHolder*)> onBlock;
    // Its answer is handed back to the service; with no hook every progress call answers 0.
    std::function<int(int, int, int, int)> onProgress;
    // Non-null only while RunPaths is inside run, so hooks can call back into the service that is
    // reading.
    DocreaderService* service = nullptr;
};

// Section callback: checks that both the section and its document are given, adds "S;" and answers
// 0 so reading goes on.
int OnSection(DrSection* section, void* context)
{
    auto* reading = static_cast<Reading*>(context);
    EXPECT_NE(section, nullptr);
    EXPECT_NE(section->doc, nullptr);
    reading->dump += "S;";
    return 0;
}

// The dump is extended before the hook runs, so a hook that reads reading.dump already sees the
// current block in it; the copy test depends on this.
int OnBlock(DrBlockHolder* holder, void* context)
{
    auto* reading = static_cast<Reading*>(context);
    reading->dump += DumpBlock(holder->block) + ";";
    if (reading->onBlock)
        reading->onBlock(holder);
    return 0;
}

int OnDocumentEnd()
{
    return 0;
}

// Formats each call, with a DR_PROGRESS_FAILED flag giving " failed", any other non-zero flag "!"
// and zero nothing; index 0, done 2, total 2 with an end flag gives "0:2/2!". Every call must have
// a positive total. The hook's answer is passed back unchanged, and the tests below use -2 to stop
// the run.
int OnProgress(void* data, int index, int done, int total, int flag)
{
    auto* reading = static_cast<Reading*>(data);
    EXPECT_GT(total, 0);
    reading->progress.push_back(std::to_string(index) + ":" + std::to_string(done) + "/" + std::to_string(total) +
                                (flag == DR_PROGRESS_FAILED ? " failed"
                                 : flag                     ? "!"
                                                            : ""));
    return reading->onProgress ? reading->onProgress(index, done, total, flag) : 0;
}

// Creates a fresh service, adds every path without looking at addDocument's answer, and runs it
// with the same Reading as the context of the block callbacks and of the progress callback. If
// creation fails, the ASSERT returns from this function and result stays -1.
void RunPaths(Reading& reading, const std::vector<std::string>& paths, const std::string& workFolder)
{
    Service service(CreateWord2Service());
    ASSERT_NE(service, nullptr);
    reading.service = service.get();
    for (const std::string& path : paths)
        service->addDocument(service.get(), path.c_str());
    // The last two arguments are the progress function and its data; the section and block
    // callbacks take the context passed before them.
    reading.result = service->run(service.get(), workFolder.c_str(), OnSection, OnBlock, OnDocumentEnd, &reading,
                                  OnProgress, &reading);
    // Cleared before the unique_ptr frees the service at the end of scope, so reading.service
    // never refers to a freed service.
    reading.service = nullptr;
}

// Writes the package into a new temporary folder, which also serves as the work folder, and reads
// it. The Reading is returned by value after run has finished, so its result and dump outlive the
// folder.
Reading ReadSpec(const DocxContent& docx, std::function<void(DrBlockHolder*)> onBlock = nullptr)
{
    testsupport::TempDir dir;
    std::string path = dir / "in.docx";
    docxfixture::WriteDocx(path, docx);
    Reading reading;
    reading.onBlock = std::move(onBlock);
    RunPaths(reading, {path}, dir.path());
    return reading;
}

// Reads docx and hands the service and the first block to check; the reading must succeed.
void CheckFirstBlock(const DocxContent& docx, const std::function<void(DocreaderService*, DrBlockHolder*)>& check)
{
    // Uses the temporary folder as the work folder, the same way ReadSpec does.
    testsupport::TempDir dir;
    docxfixture::WriteDocx(dir / "in.docx", docx);
    bool checked = false;
    Reading reading;
    // The flag makes the check run for the first block only, even when the document yields
    // several.
    reading.onBlock = [&](DrBlockHolder* holder) {
        if (!checked) {
            checked = true;
            // reading.service is set for the whole of run, so the check may call the service's
            // lookups.
            check(reading.service, holder);
        }
    };
    RunPaths(reading, {dir / "in.docx"}, dir.path());
    EXPECT_EQ(reading.result, 0);
    // Fails when no block arrived at all, for instance when the body is empty.
    EXPECT_TRUE(checked);
}

// An inline drawing with an extent and a picture reference of rId5. Tests that only dump records
// need no rId5 relationship; the extraction tests add one.
const char* kDrawing =
    "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData>"
    "<pic:pic><pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
    "</wp:inline></w:drawing>";

// One body to read and the full dump it must produce, sections included.
struct BodyCase {
    const char* name;
    std::string body;
    std::string expected;
};

// Each row is read from its own package, so a failure in one row cannot change the dump of
// another.
void CheckBody(const BodyCase& row)
{
    SCOPED_TRACE(row.name);
    DocxContent docx;
    docx.body = row.body;
    Reading reading = ReadSpec(docx);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(reading.dump, row.expected);
}

}  // namespace

TEST(DocreaderRecords, RunsSplitAndContainersFlatten)
{
    // Expected shapes: a break or a tab marks the record that follows it, so "a", a break and "b"
    // give [a][^b]. A break then a tab share one record, but a second tab starts a new one,
    // [>][>x]. A picture closes the record holding it. A run with no content gives no record.
    // Wrappers such as insertions, smart tags, simple fields and content controls are read
    // through. Deleted text, field instructions and moved-away text are skipped, while a field's
    // shown result "7" is kept, and only the first branch of alternate content is read.
    const BodyCase rows[] = {
        {"plain", P("Hello"), "S;P[Hello];"},
        {"utf8 kept", P("caf\xC3\xA9 \xE2\x82\xAC"), "S;P[caf\xC3\xA9 \xE2\x82\xAC];"},
        {"space only text kept", "<w:p><w:r><w:t xml:space=\"preserve\"> </w:t></w:r></w:p>", "S;P[ ];"},
        {"break splits", "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>", "S;P[a][^b];"},
        {"tab splits", "<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>", "S;P[a][>b];"},
        {"break then tab share a record", "<w:p><w:r><w:br/><w:tab/><w:t>x</w:t></w:r></w:p>", "S;P[^>x];"},
        {"two tabs", "<w:p><w:r><w:tab/><w:tab/><w:t>x</w:t></w:r></w:p>", "S;P[>][>x];"},
        {"picture ends a record", std::string("<w:p><w:r><w:t>a</w:t>") + kDrawing + "<w:t>b</w:t></w:r></w:p>",
         "S;P[a#rId5][b];"},
        {"empty run dropped", "<w:p><w:r><w:rPr><w:b/></w:rPr></w:r><w:r><w:t>x</w:t></w:r></w:p>", "S;P[x];"},
        {"inserted, smart tag, simple field, run content control flattened",
         "<w:p><w:ins><w:r><w:t>a</w:t></w:r></w:ins><w:smartTag><w:r><w:t>b</w:t></w:r></w:smartTag>"
         "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>c</w:t></w:r></w:fldSimple>"
         "<w:sdt><w:sdtContent><w:r><w:t>d</w:t></w:r></w:sdtContent></w:sdt></w:p>",
         "S;P[a][b][c][d];"},
        {"deleted, field codes and moved-away text skipped",
         "<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
         "<w:moveFrom><w:r><w:t>old</w:t></w:r></w:moveFrom><w:moveTo><w:r><w:t>new</w:t></w:r></w:moveTo></w:p>",
         "S;P[7][new];"},
        {"one branch of alternate content",
         "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>choice</w:t></mc:Choice>"
         "<mc:Fallback><w:t>fallback</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>",
         "S;P[choice];"},
        {"hyperlink group",
         "<w:p><w:r><w:t>see </w:t></w:r><w:hyperlink r:id=\"rId9\"><w:r><w:t>here</w:t></w:r>"
         "<w:r><w:tab/><w:t>too</w:t></w:r></w:hyperlink></w:p>",
         "S;P[see ]{rId9:[here][>too]};"},
        {"block containers",
         "<w:sdt><w:sdtContent>" + P("a") + "</w:sdtContent></w:sdt><w:customXml>" + P("b") + "</w:customXml>",
         "S;P[a];P[b];"},
        {"anchored picture",
         "<w:p><w:r><w:drawing><wp:anchor><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData><pic:pic>"
         "<pic:blipFill><a:blip r:embed=\"rId8\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:anchor>"
         "</w:drawing></w:r></w:p>",
         "S;P[#rId8];"},
        {"vml picture",
         "<w:p><w:r><w:pict><v:shape style=\"width:72pt;height:36pt\"><v:imagedata r:id=\"rId7\"/>"
         "</v:shape></w:pict></w:r></w:p>",
         "S;P[#rId7];"},
        {"table",
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>"
         "<w:tr><w:tc>" +
             P("a") + P("b") + "</w:tc><w:tc>" + P("c") + "</w:tc></w:tr></w:tbl>",
         "S;Tc2000c3000(2|P[a]P[b]|P[c]);"},
        {"empty paragraph", "<w:p/>", "S;P;"},
    };
    // Each row goes through CheckBody, which needs result 0 and an exact dump.
    for (const BodyCase& row : rows)
        CheckBody(row);
}

TEST(DocreaderRecords, TextBoxParagraphsFollowTheirAnchorOnce)
{
    using docxfixture::TextBox;
    using docxfixture::VmlTextBox;
    // A run that gives the paragraph holding each box its own text, so the dump shows where the
    // box's paragraphs land.
    const std::string anchor = "<w:r><w:t>anchor</w:t></w:r>";
    // A paragraph holding only the inline drawing, used to put a picture inside a box.
    const std::string picture = std::string("<w:p><w:r>") + kDrawing + "</w:r></w:p>";
    // The expected dumps put a box's paragraphs after the paragraph that anchors them, as separate
    // blocks, in document order. A drawing with its VML fallback gives its box once. A nested box
    // follows its outer box's paragraph, and a table in a box stays a table. Boxes inside a
    // hyperlink or a content control still come out, while the anchoring paragraph dumps as a bare
    // "P". In a table cell the box's paragraphs join the cell's paragraphs, and a section break on
    // an anchoring paragraph waits until its boxes are done.
    const BodyCase rows[] = {
        {"drawing with its VML fallback comes once",
         "<w:p>" + anchor + TextBox(P("boxed") + P("more")) + "</w:p>" + P("after"),
         "S;P[anchor];P[boxed];P[more];P[after];"},
        {"VML box", "<w:p>" + anchor + VmlTextBox(P("vml")) + "</w:p>" + P("after"), "S;P[anchor];P[vml];P[after];"},
        {"boxes in document order, a table in a box as a table",
         "<w:p>" + VmlTextBox(P("one")) + anchor +
             TextBox("<w:tbl><w:tr><w:tc>" + P("cell") + "</w:tc></w:tr></w:tbl>") + "</w:p>",
         "S;P[anchor];P[one];T(1|P[cell]);"},
        {"box in a box",
         "<w:p>" + anchor + TextBox("<w:p><w:r><w:t>outer</w:t></w:r>" + VmlTextBox(P("inner")) + "</w:p>") + "</w:p>",
         "S;P[anchor];P[outer];P[inner];"},
        {"box in a hyperlink and in a content control",
         "<w:p><w:hyperlink r:id=\"rId9\">" + VmlTextBox(P("linked")) + "</w:hyperlink><w:sdt><w:sdtContent>" +
             TextBox(P("controlled")) + "</w:sdtContent></w:sdt></w:p>",
         "S;P;P[linked];P[controlled];"},
        {"box in deleted text is gone", "<w:p>" + anchor + "<w:del>" + VmlTextBox(P("deleted")) + "</w:del></w:p>",
         "S;P[anchor];"},
        {"a picture in a box is the box's", "<w:p>" + anchor + TextBox(picture) + "</w:p>", "S;P[anchor];P[#rId5];"},
        {"box in a table cell joins the cell's paragraphs",
         "<w:tbl><w:tr><w:tc><w:p>" + anchor + TextBox(P("in cell")) + "</w:p>" + P("last") + "</w:tc></w:tr></w:tbl>",
         "S;T(1|P[anchor]P[in cell]P[last]);"},
        {"a section ends after the boxes of its last paragraph",
         "<w:p><w:pPr><w:sectPr/></w:pPr>" + anchor + TextBox(P("boxed")) + "</w:p>" + P("next"),
         "S;P[anchor];P[boxed];S;P[next];"},
    };
    // Each row goes through CheckBody, which needs result 0 and an exact dump.
    for (const BodyCase& row : rows)
        CheckBody(row);
}

TEST(DocreaderRecords, SectionCallbackOrder)
{
    // The paragraph carrying the w:sectPr still belongs to the section it ends, so "P[end]" is
    // dumped before any new "S;".
    const std::string sectionEnd = "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>end</w:t></w:r></w:p>";
    // A section's start is told by the w:sectPr that ends it.
    auto typed = [](const std::string& type) { return "<w:sectPr><w:type w:val=\"" + type + "\"/></w:sectPr>"; };
    // The same closing paragraph, but with a typed sectPr that sets the type of the section it
    // closes.
    auto typedEnd = [&](const std::string& type) {
        return "<w:p><w:pPr>" + typed(type) + "</w:pPr><w:r><w:t>end</w:t></w:r></w:p>";
    };
    // Whether "S;" appears between two sections depends on the type of the later section.
    // Continuous and nextColumn give none; nextPage, oddPage, evenPage and an untyped sectPr give
    // one. For "each break decided": the first break is followed by a section closed as
    // continuous, so b follows with no "S;". The second is followed by the evenPage section, so
    // "S;" comes before c. An empty body still gets one section, and a trailing sectPr alone adds
    // none.
    const BodyCase rows[] = {
        {"no block still gets a section", "", "S;"},
        {"section break inside", P("a") + sectionEnd + P("b"), "S;P[a];P[end];S;P[b];"},
        {"section break at the end adds nothing", P("a") + sectionEnd, "S;P[a];P[end];"},
        {"final body sectPr adds nothing", P("a") + "<w:sectPr/>", "S;P[a];"},
        {"continuous next section", P("a") + sectionEnd + P("b") + typed("continuous"), "S;P[a];P[end];P[b];"},
        {"next section in a new column", P("a") + sectionEnd + P("b") + typed("nextColumn"), "S;P[a];P[end];P[b];"},
        {"next page", P("a") + sectionEnd + P("b") + typed("nextPage"), "S;P[a];P[end];S;P[b];"},
        {"odd page", P("a") + sectionEnd + P("b") + typed("oddPage"), "S;P[a];P[end];S;P[b];"},
        {"even page", P("a") + sectionEnd + P("b") + typed("evenPage"), "S;P[a];P[end];S;P[b];"},
        {"the type of the section a sectPr ends starts no page",
         P("a") + typedEnd("continuous") + P("b") + "<w:sectPr/>", "S;P[a];P[end];S;P[b];"},
        {"each break decided by the section after it",
         P("a") + typedEnd("nextPage") + P("b") + typedEnd("continuous") + P("c") + typed("evenPage"),
         "S;P[a];P[end];P[b];P[end];S;P[c];"},
    };
    // Each row goes through CheckBody, which needs result 0 and an exact dump.
    for (const BodyCase& row : rows)
        CheckBody(row);
}

TEST(DocreaderRecords, PictureAndExtentRecord)
{
    DocxContent docx;
    // One paragraph whose first and only record holds the picture.
    docx.body = std::string("<w:p><w:r>") + kDrawing + "</w:r></w:p>";
    const DrPicture* seen = nullptr;
    float width = 0, height = 0;
    ReadSpec(docx, [&](DrBlockHolder* holder) {
        // Goes straight to the first item's run, which holds for this body: a paragraph whose only
        // item is a run carrying the picture.
        seen = holder->block->body.paragraph->items->data.run->picture;
        // An ASSERT inside the lambda returns from the lambda only; width and height then stay 0
        // and the checks below fail.
        ASSERT_NE(seen->extent, nullptr);
        width = seen->extent->width;
        height = seen->extent->height;
    });
    // A null here means the hook never ran, not that the picture was missing.
    ASSERT_NE(seen, nullptr);
    // The extent is expected to keep the numbers of cx and cy exactly as written, with no change
    // of unit.
    EXPECT_FLOAT_EQ(width, 914400);
    EXPECT_FLOAT_EQ(height, 457200);
}

namespace {

// Defaults with size 22 and space after 160; a default Normal style with size 24; Heading1 based
// on Normal, with outline level 0, space after 240, size 32 and a colour. There is a three-style
// basedOn cycle LoopA, LoopB, LoopC, and a style Self based on itself, for checking that chains
// end.
const char* kStyles =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"0\"/><w:spacing w:after=\"240\"/></w:pPr>"
    "<w:rPr><w:sz w:val=\"32\"/><w:color w:val=\"FF0000\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"LoopA\"><w:basedOn w:val=\"LoopB\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"LoopB\"><w:basedOn w:val=\"LoopC\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"LoopC\"><w:basedOn w:val=\"LoopA\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Self\"><w:basedOn w:val=\"Self\"/></w:style>";

// Follows a basedOn chain the way a layout would; answers its length, or -1 if it loops.
int ChainLength(DocreaderService* service, DrStyles* styles, const char* id)
{
    // Counts the styles visited, the start included, so Heading1 followed by Normal, which has no
    // basedOn, gives 2. It relies on style() answering a record for any id, unknown ones included,
    // as the next test checks. After 99 steps without reaching an end it answers -1.
    DrStyle* style = service->style(styles, id);
    for (int length = 1; length < 100; ++length) {
        if (!style->basedOn)
            return length;
        style = service->style(styles, style->basedOn);
    }
    return -1;
}

}  // namespace

TEST(DocreaderStyles, DefaultsStylesAndChains)
{
    DocxContent docx;
    docx.styles = kStyles;
    // The third paragraph names a style that the styles part does not define.
    docx.body = P("title", "Heading1") + P("body") + P("odd", "NoSuchStyle");
    bool checked = false;
    Reading reading;
    testsupport::TempDir dir;
    docxfixture::WriteDocx(dir / "in.docx", docx);
    reading.onBlock = [&](DrBlockHolder* holder) {
        if (checked)
            return;
        checked = true;
        DocreaderService* service = reading.service;
        DrStyles* styles = service->styles(holder->doc, 0);
        ASSERT_NE(styles, nullptr);
        // The sizes are compared with the w:val numbers as written (22), with no conversion.
        EXPECT_EQ(styles->defaults->run->properties->size, 22);
        ASSERT_NE(styles->defaults->paragraph->properties->spacing, nullptr);
        EXPECT_EQ(styles->defaults->paragraph->properties->spacing->after, 160);

        // The style record is expected to keep its own values, not values merged from Normal: size
        // is 32, not Normal's 24.
        DrStyle* heading = service->style(styles, "Heading1");
        EXPECT_STREQ(heading->id, "Heading1");
        EXPECT_STREQ(heading->basedOn, "Normal");
        EXPECT_EQ(heading->run->size, 32);
        ASSERT_NE(heading->run->color, nullptr);
        EXPECT_STREQ(heading->run->color->value, "FF0000");
        // outlineLevelSet tells a level of 0 that was set apart from no level at all.
        EXPECT_EQ(heading->paragraph->outlineLevelSet, 1);
        EXPECT_EQ(heading->paragraph->outlineLevel, 0);
        EXPECT_EQ(heading->paragraph->spacing->after, 240);

        // An unknown id, and a null id, still yield a record with paragraph and run parts and no
        // basedOn, so callers can read properties without null checks.
        DrStyle* unknown = service->style(styles, "NoSuchStyle");
        ASSERT_NE(unknown, nullptr);
        ASSERT_NE(unknown->paragraph, nullptr);
        ASSERT_NE(unknown->run, nullptr);
        EXPECT_EQ(unknown->basedOn, nullptr);
        EXPECT_NE(service->style(styles, nullptr), nullptr);

        // The loop checks pass only if the service cuts a cycle somewhere, so a walk ends within
        // 99 steps. Self giving 1 means a style based on itself comes back with no basedOn.
        EXPECT_EQ(ChainLength(service, styles, "Heading1"), 2);
        EXPECT_GT(ChainLength(service, styles, "LoopA"), 0);
        EXPECT_GT(ChainLength(service, styles, "LoopB"), 0);
        EXPECT_EQ(ChainLength(service, styles, "Self"), 1);
    };
    // This test builds its own hook rather than using CheckFirstBlock, because it also checks the
    // dump afterwards.
    RunPaths(reading, {dir / "in.docx"}, dir.path());
    EXPECT_EQ(reading.result, 0);
    EXPECT_TRUE(checked);
    // A paragraph without a style gets the default paragraph style.
    EXPECT_EQ(reading.dump, "S;P<Heading1>[title];P<Normal>[body];P<NoSuchStyle>[odd];");
}

// With no styles part the lookups still answer empty records: size 0, no spacing, a style for any
// id and a numbering record. They answer null only for an unknown numbering entry or relationship
// id.
TEST(DocreaderStyles, PackageWithoutStylesStillHasEmptyRecords)
{
    DocxContent docx;
    docx.body = P("x", "Anything");
    CheckFirstBlock(docx, [](DocreaderService* service, DrBlockHolder* holder) {
        DrStyles* styles = service->styles(holder->doc, 0);
        ASSERT_NE(styles, nullptr);
        ASSERT_NE(styles->defaults, nullptr);
        EXPECT_EQ(styles->defaults->run->properties->size, 0);
        EXPECT_EQ(styles->defaults->paragraph->properties->spacing, nullptr);
        DrStyle* style = service->style(styles, "Anything");
        ASSERT_NE(style, nullptr);
        EXPECT_NE(style->run, nullptr);
        ASSERT_NE(service->numbering(holder->doc, 0), nullptr);
        EXPECT_EQ(service->numberingEntry(holder->numbering, 1), nullptr);
        EXPECT_EQ(service->lookUp(holder->doc, "rId404"), nullptr);
    });
}

// A spacing record is expected only when w:after is present. An after of 0 still yields a record
// holding 0, which a layout can tell apart from no record.
TEST(DocreaderStyles, SpacingIsGivenOnlyWhereTheDocumentSetsSpaceAfter)
{
    struct Case {
        const char* name;
        const char* spacing;  // the w:spacing of the defaults and of a style
        int after;            // -1: no spacing record
    };
    const Case cases[] = {
        {"line spacing alone", "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>", -1},
        {"space before alone", "<w:spacing w:before=\"240\"/>", -1},
        {"space after of 0", "<w:spacing w:after=\"0\" w:line=\"276\" w:lineRule=\"auto\"/>", 0},
        {"space after", "<w:spacing w:before=\"60\" w:after=\"200\"/>", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocxContent docx;
        // The same w:spacing goes into the document defaults and into a style, so both sources are
        // checked against one expectation.
        docx.styles = std::string("<w:docDefaults><w:pPrDefault><w:pPr>") + c.spacing +
                      "</w:pPr></w:pPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:styleId=\"Spaced\">"
                      "<w:pPr>" +
                      c.spacing + "</w:pPr></w:style>";
        docx.body = P("x");
        CheckFirstBlock(docx, [&](DocreaderService* service, DrBlockHolder* holder) {
            DrStyles* styles = service->styles(holder->doc, 0);
            ASSERT_NE(styles, nullptr);
            // First the defaults' spacing, then the spacing of the style "Spaced".
            const DrSpacing* spacings[] = {styles->defaults->paragraph->properties->spacing,
                                           service->style(styles, "Spaced")->paragraph->spacing};
            for (const DrSpacing* spacing : spacings) {
                if (c.after < 0) {
                    EXPECT_EQ(spacing, nullptr);
                } else {
                    ASSERT_NE(spacing, nullptr);
                    EXPECT_EQ(spacing->after, c.after);
                }
            }
        });
    }
}

// numId 1 uses abstractNum 0, which has two levels. numId 2 uses abstractNum 1, which only links
// to the style MyList. That style's numId 3 leads to abstractNum 2, with a lowerLetter first
// level.
TEST(DocreaderNumbering, EntriesLevelsAndStyleLinks)
{
    DocxContent docx;
    docx.styles =
        "<w:style w:type=\"numbering\" w:styleId=\"MyList\"><w:pPr><w:numPr><w:numId w:val=\"3\"/>"
        "</w:numPr></w:pPr></w:style>";
    docx.numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink w:val=\"MyList\"/></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"2\"><w:styleLink w:val=\"MyList\"/><w:lvl w:ilvl=\"0\">"
        "<w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%1)\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"2\"/></w:num>";
    // The paragraph uses list 1 at level 1.
    docx.body =
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
        "<w:r><w:t>x</w:t></w:r></w:p>";
    CheckFirstBlock(docx, [](DocreaderService* service, DrBlockHolder* holder) {
        // The paragraph's own reference keeps numId and level as written.
        DrNumberingRef* reference = holder->block->body.paragraph->properties->numbering;
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->numId, 1);
        EXPECT_EQ(reference->level, 1);
        // entry->level is expected to be the first level (decimal, "%1.", left indent 720), even
        // though the paragraph uses level 1; levels[1] holds the bullet level.
        DrNumberingEntry* entry = service->numberingEntry(holder->numbering, 1);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->level, nullptr);
        EXPECT_STREQ(entry->level->format, "decimal");
        EXPECT_STREQ(entry->level->text, "%1.");
        ASSERT_NE(entry->level->paragraph->indent, nullptr);
        EXPECT_EQ(entry->level->paragraph->indent->left, 720);
        ASSERT_NE(entry->levels[1], nullptr);
        EXPECT_STREQ(entry->levels[1]->format, "bullet");
        // numId 2 is followed through abstractNum 1, its numStyleLink to MyList, MyList's numId 3
        // and abstractNum 2, which ends at format lowerLetter.
        DrNumberingEntry* linked = service->numberingEntry(holder->numbering, 2);
        ASSERT_NE(linked, nullptr);
        ASSERT_NE(linked->level, nullptr);
        EXPECT_STREQ(linked->level->format, "lowerLetter");
        // An id that no w:num defines answers null.
        EXPECT_EQ(service->numberingEntry(holder->numbering, 99), nullptr);
    });
}

// Two documents read in one run: each gets its own "S;", and a block's previous one crosses the
// boundary, so the second document's first block sees "P[two]".
TEST(DocreaderRun, MergedRunKeepsPreviousBlockAcrossDocuments)
{
    testsupport::TempDir dir;
    DocxContent first, second;
    first.body = P("one") + P("two");
    second.body = P("three");
    docxfixture::WriteDocx(dir / "a.docx", first);
    docxfixture::WriteDocx(dir / "b.docx", second);
    Reading reading;
    std::vector<std::string> previousTexts;
    reading.onBlock = [&](DrBlockHolder* holder) {
        previousTexts.push_back(holder->previous ? DumpBlock(holder->previous) : "none");
    };
    RunPaths(reading, {dir / "a.docx", dir / "b.docx"}, dir.path());
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(reading.dump, "S;P[one];P[two];S;P[three];");
    EXPECT_EQ(previousTexts, (std::vector<std::string>{"none", "P[one]", "P[two]"}));
    // Progress names each document by its index and ends each at its total.
    ASSERT_FALSE(reading.progress.empty());
    // done and total count the blocks of each document: the two-paragraph document ends at
    // "0:2/2!" and the one-paragraph one at "1:1/1!".
    EXPECT_EQ(reading.progress.back(), "1:1/1!");
    EXPECT_NE(std::find(reading.progress.begin(), reading.progress.end(), "0:2/2!"), reading.progress.end());
}

// The first document's records are freed before the second is read: the block the second
// gets as its previous one is a copy, whole whatever its shape.
TEST(DocreaderRun, PreviousBlockOfAFreedDocumentIsAWholeCopy)
{
    // Each row is the last block of the first document. Its copy must keep the style id, the
    // hyperlink grouping, the break and tab marks, the picture reference, the grid widths, both
    // rows and each row's cell count.
    const BodyCase rows[] = {
        {"styled paragraph with a link, a break, a tab and a picture",
         "<w:p><w:pPr><w:pStyle w:val=\"Quote\"/><w:spacing w:after=\"240\"/></w:pPr>"
         "<w:hyperlink r:id=\"rId9\"><w:r><w:t>link</w:t></w:r><w:r><w:br/><w:t>more</w:t></w:r></w:hyperlink>"
         "<w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:tab/><w:t>red</w:t>" +
             std::string(kDrawing) + "</w:r></w:p>",
         "P<Quote>{rId9:[link][^more]}[>red#rId5]"},
        {"table of two rows",
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>"
         "<w:tr><w:tc>" +
             P("a") + P("b") + "</w:tc><w:tc>" + P("c") +
             "</w:tc></w:tr>"
             "<w:tr><w:tc>" +
             P("d") + "</w:tc></w:tr></w:tbl>",
         "Tc2000c3000(2|P[a]P[b]|P[c])(1|P[d])"},
    };
    // Each row gets its own folder and a fresh run.
    for (const BodyCase& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir dir;
        DocxContent first, second;
        // P("one") comes first, so the row's block is the first document's last block and becomes
        // the previous block of "P[three]".
        first.body = P("one") + row.body;
        second.body = P("three");
        docxfixture::WriteDocx(dir / "a.docx", first);
        docxfixture::WriteDocx(dir / "b.docx", second);
        Reading reading;
        std::vector<std::string> lastAndPrevious;
        reading.onBlock = [&](DrBlockHolder* holder) {
            // OnBlock extends the dump before calling this hook, so once "P[three]" is in the dump
            // the current block belongs to the second document, and its previous block is pushed.
            // Until then each block replaces the vector with its own dump, which leaves the first
            // document's last block as the first entry.
            if (reading.dump.size() > 2 && reading.dump.find("P[three]") != std::string::npos)
                lastAndPrevious.push_back(holder->previous ? DumpBlock(holder->previous) : "none");
            else
                lastAndPrevious = {DumpBlock(holder->block)};
        };
        RunPaths(reading, {dir / "a.docx", dir / "b.docx"}, dir.path());
        EXPECT_EQ(reading.result, 0);
        // Both entries equal the row's expected dump, so the copy matches what was dumped live.
        EXPECT_EQ(lastAndPrevious, (std::vector<std::string>{row.expected, row.expected}));
    }
}

// The hook answers -2 from the first call whose done is 1 or more. The run must then answer
// DR_ERROR_STOPPED with only "P[a]" read, which requires a progress call after each block and
// before the next.
TEST(DocreaderRun, ProgressAnswerOfMinusTwoStops)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.body = P("a") + P("b") + P("c");
    docxfixture::WriteDocx(dir / "in.docx", docx);
    Reading reading;
    reading.onProgress = [](int, int done, int, int) { return done >= 1 ? -2 : 0; };
    RunPaths(reading, {dir / "in.docx"}, dir.path());
    EXPECT_EQ(reading.result, DR_ERROR_STOPPED);
    EXPECT_EQ(reading.dump, "S;P[a];");
}

// A document that cannot be read is told to the progress function with its code and
// left out; the others are laid out, wherever it stands.
TEST(DocreaderRun, AnUnreadableDocumentIsToldAndLeftOut)
{
    testsupport::TempDir dir;
    DocxContent first, last;
    first.body = P("one");
    last.body = P("three");
    docxfixture::WriteDocx(dir / "a.docx", first);
    docxfixture::WriteDocx(dir / "c.docx", last);
    // The content begins with the two letters a zip begins with but is not a zip, so it fails when
    // opened as a package rather than when the file is opened.
    testsupport::WriteFile(dir / "bad.docx", "PK but not a zip at all");
    const std::string missing = dir / "missing.docx";
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool stopAtFailure;
        int result;
        std::string dump;
        std::vector<std::string> told;  // the progress calls that tell of a failure
    };
    // A failing document, wherever it stands, is reported with its code in the done slot and a
    // total of 1, and skipped, and the run answers 0. When none can be read, the run answers the
    // first failure's code. Answering -2 to the failure call ends the run as stopped before
    // c.docx.
    const Case cases[] = {
        // clang-format off
        {"first", {missing, dir / "a.docx", dir / "c.docx"}, false, 0, "S;P[one];S;P[three];", {"0:3/1 failed"}},
        {"middle", {dir / "a.docx", dir / "bad.docx", dir / "c.docx"}, false, 0, "S;P[one];S;P[three];",
         {"1:4/1 failed"}},
        {"last", {dir / "a.docx", dir / "c.docx", dir / "bad.docx"}, false, 0, "S;P[one];S;P[three];",
         {"2:4/1 failed"}},
        {"none readable: the first one's code", {dir / "bad.docx", missing}, false, DR_ERROR_NOT_ZIP, "",
         {"0:4/1 failed", "1:3/1 failed"}},
        {"-2 to the failure stops", {dir / "a.docx", dir / "bad.docx", dir / "c.docx"}, true, DR_ERROR_STOPPED,
         "S;P[one];", {"1:4/1 failed"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading reading;
        // Stops only on the call that reports a failure; every other call answers 0.
        if (c.stopAtFailure)
            reading.onProgress = [](int, int, int, int flag) { return flag == DR_PROGRESS_FAILED ? -2 : 0; };
        RunPaths(reading, c.paths, dir.path());
        EXPECT_EQ(reading.result, c.result);
        EXPECT_EQ(reading.dump, c.dump);
        std::vector<std::string> told;
        // Keeps only the failure reports, so the checks do not depend on how many ordinary
        // progress calls there were.
        for (const std::string& call : reading.progress)
            if (call.find("failed") != std::string::npos)
                told.push_back(call);
        EXPECT_EQ(told, c.told);
    }
}

// The service is used directly, without RunPaths, so that run can be called with missing documents
// and with missing arguments.
TEST(DocreaderRun, NothingAddedAndNullArguments)
{
    Service service(CreateWord2Service());
    Reading reading;
    // With no document added, run answers DR_ERROR_NO_DOCUMENT.
    EXPECT_EQ(service->run(service.get(), "/tmp", OnSection, OnBlock, OnDocumentEnd, &reading, OnProgress, &reading),
              DR_ERROR_NO_DOCUMENT);
    // addDocument answers non-zero at once for a null path and for a path that does not exist.
    EXPECT_NE(service->addDocument(service.get(), nullptr), 0);
    EXPECT_NE(service->addDocument(service.get(), "/no/such/file.docx"), 0);
    // A null section callback is refused as DR_ERROR_ARGUMENT.
    EXPECT_EQ(service->run(service.get(), "/tmp", nullptr, OnBlock, OnDocumentEnd, &reading, OnProgress, &reading),
              DR_ERROR_ARGUMENT);
}

namespace {

// Names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so comparisons do not depend on the order in which the folder is iterated.
    std::sort(names.begin(), names.end());
    return names;
}

// Opens with the PNG file signature followed by plain text, so only the leading bytes look like a
// picture.
const std::string kPngBytes("\x89PNG\r\n\x1a\nnot really a picture", 29);

}  // namespace

// The work folder starts with files the caller owns. The picture must be written below a
// sub-folder of it, a target climbing out of the package must be refused, and after the run only
// the caller's entries may remain.
TEST(DocreaderWorkFolder, PicturesGoToAPrivateSubFolderThatIsRemoved)
{
    testsupport::TempDir dir;
    std::string work = dir / "work";
    testsupport::MakeDirs(work);
    testsupport::WriteFile(work + "/page.xml", "<user's page options/>");
    testsupport::MakeDirs(work + "/Log");

    DocxContent docx;
    docx.body = std::string("<w:p><w:r>") + kDrawing + "</w:r></w:p>";
    // rId6 points outside the package with "..", and picturePath must refuse it.
    docx.relationships = {{"rId5", "image", "media/image1.png", false},
                          {"rId6", "image", "../../../etc/passwd", false}};
    docx.extraParts = {{"word/media/image1.png", kPngBytes}};
    docxfixture::WriteDocx(dir / "in.docx", docx);

    Reading reading;
    std::string extracted, extractedBytes;
    bool escapeRefused = false;
    reading.onBlock = [&](DrBlockHolder* holder) {
        DocreaderService* service = reading.service;
        DrRelationship* relationship = service->lookUp(holder->doc, "rId5");
        ASSERT_NE(relationship, nullptr);
        // pictureFolder joined to the relative target must give the part's full name in the
        // package, "word/media/image1.png".
        std::string name = std::string(holder->doc->pictureFolder) + relationship->target;
        EXPECT_EQ(name, "word/media/image1.png");
        // Answers a heap path that the caller frees with std::free, or null when the part is
        // refused.
        char* path = service->picturePath(service, name.c_str());
        ASSERT_NE(path, nullptr);
        extracted = path;
        extractedBytes = testsupport::ReadFile(path);
        std::free(path);
        std::string escape = std::string(holder->doc->pictureFolder) + service->lookUp(holder->doc, "rId6")->target;
        char* outside = service->picturePath(service, escape.c_str());
        escapeRefused = outside == nullptr;
        std::free(outside);
    };
    RunPaths(reading, {dir / "in.docx"}, work);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(extractedBytes, kPngBytes);
    // rfind with a start position of 0 tests that the path begins with the work folder.
    EXPECT_EQ(extracted.rfind(work + "/", 0), 0u) << extracted;
    // The file's folder is not the work folder itself, so it sits in a sub-folder made for the
    // run.
    EXPECT_NE(fs::path(extracted).parent_path(), fs::path(work));
    EXPECT_TRUE(escapeRefused);
    // Checked after the run: the extracted file has been deleted.
    EXPECT_FALSE(testsupport::Exists(extracted));
    EXPECT_EQ(Listing(work), (std::vector<std::string>{"Log", "page.xml"}));
}

// A picture the disk will not take is not left out quietly: the run ends after the block that
// asked for it with an answer of its own, and the work folder is empty again.
TEST(DocreaderWorkFolder, APictureThatCannotBeWrittenEndsTheRun)
{
    struct Case {
        const char* name;
        bool workIsAFile;  // no sub-folder can be made in it
        size_t fileLimit;  // bytes a file may grow to
    };
    const Case cases[] = {
        {"no sub-folder can be made", true, 1u << 30},
        {"the picture is cut short (disk full)", false, 512},
    };
    // 8 signature bytes plus 4096 filler bytes, 4104 in all, which is more than the 512-byte file
    // limit of the second case.
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4096, 'p');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        // With a plain file at the work path, no sub-folder can be made under it.
        if (c.workIsAFile)
            testsupport::WriteFile(work, "a file");
        else
            testsupport::MakeDirs(work);
        DocxContent docx;
        docx.body = std::string("<w:p><w:r>") + kDrawing + "</w:r></w:p>" + P("after the picture");
        docx.relationships = {{"rId5", "image", "media/image1.png", false}};
        docx.extraParts = {{"word/media/image1.png", picture}};
        docxfixture::WriteDocx(dir / "in.docx", docx);

        // The lambda answers the run's result only when the picture was refused and exactly one
        // block reached the hook; otherwise it answers 100, which can never equal
        // DR_ERROR_PICTURE_WRITE.
        const int status = testsupport::RunWithFileSizeLimit(c.fileLimit, [&] {
            Reading reading;
            int blocks = 0;
            bool refused = false;
            reading.onBlock = [&](DrBlockHolder*) {
                ++blocks;
                // The part is asked for by its full name, without going through the relationship.
                char* path = reading.service->picturePath(reading.service, "word/media/image1.png");
                refused = path == nullptr;
                std::free(path);
            };
            RunPaths(reading, {dir / "in.docx"}, work);
            // Only the block with the picture was laid out.
            return refused && blocks == 1 ? reading.result : 100;
        });
        EXPECT_EQ(status, DR_ERROR_PICTURE_WRITE);
        // When the work path is a file there is no folder to list.
        if (!c.workIsAFile) {
            EXPECT_TRUE(Listing(work).empty());
        }
    }
}

// A target starting with "/" names a part from the package root and must come back relative to the
// picture folder, "word/". So "/word/media/image1.png" becomes "media/image1.png", and
// "/media/top.png" becomes "../media/top.png". Relative targets, hyperlink targets and external
// targets stay as written.
TEST(DocreaderRecords, PartNamesFromThePackageRootBecomeRelative)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.body = std::string("<w:p><w:r>") + kDrawing + "</w:r></w:p>";
    docx.relationships = {{"rId5", "image", "/word/media/image1.png", false},
                          {"rIdTop", "image", "/media/top.png", false},
                          {"rIdPlain", "image", "media/image1.png", false},
                          {"rIdWeb", "hyperlink", "/local/page.html", false},
                          {"rIdOut", "hyperlink", "https://example.com/x", true}};
    // Only the bytes' start must be a picture's for it to be extracted.
    const std::string top = std::string("\x89PNG\r\n\x1A\n", 8) + "top";
    docx.extraParts = {{"word/media/image1.png", kPngBytes}, {"media/top.png", top}};
    docxfixture::WriteDocx(dir / "in.docx", docx);
    struct Row {
        const char* id;
        const char* target;
        // rIdTop resolves to "word/../media/top.png"; it must still be extracted, because it stays
        // inside the package.
        std::string bytes;  // of the extracted part; empty for links
    } rows[] = {
        {"rId5", "media/image1.png", kPngBytes},     {"rIdTop", "../media/top.png", top},
        {"rIdPlain", "media/image1.png", kPngBytes}, {"rIdWeb", "/local/page.html", ""},
        {"rIdOut", "https://example.com/x", ""},
    };
    Reading reading;
    bool checked = false;
    reading.onBlock = [&](DrBlockHolder* holder) {
        checked = true;
        DocreaderService* service = reading.service;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.id);
            DrRelationship* relationship = service->lookUp(holder->doc, row.id);
            ASSERT_NE(relationship, nullptr);
            EXPECT_STREQ(relationship->target, row.target);
            // Link targets are only compared; no part is extracted for them.
            if (row.bytes.empty())
                continue;
            std::string name = std::string(holder->doc->pictureFolder) + relationship->target;
            char* path = service->picturePath(service, name.c_str());
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(testsupport::ReadFile(path), row.bytes);
            std::free(path);
        }
    };
    RunPaths(reading, {dir / "in.docx"}, dir.path());
    EXPECT_EQ(reading.result, 0);
    EXPECT_TRUE(checked);
}

namespace {

// A bad-input row: how to make the file at a path, and the error code the run must answer.
struct BadCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    int expected;
};

// The parts of a valid one-paragraph package, so each bad row can change just one of them.
std::vector<std::pair<std::string, std::string>> PlainParts()
{
    DocxContent docx;
    docx.body = P("x");
    return docxfixture::DocxParts(docx);
}

// Replaces the bytes of the named part; a name not in the list leaves the parts unchanged.
std::vector<std::pair<std::string, std::string>> WithPart(const std::string& name, const std::string& bytes)
{
    auto parts = PlainParts();
    for (auto& part : parts)
        if (part.first == name)
            part.second = bytes;
    return parts;
}

// The bad-input table runs under small limits, so its bombs are kilobytes.
constexpr DrLimits kSmallLimits = {256u << 10, 1000, 1u << 20};

// A part of a megabyte of blanks that deflates to a few kilobytes: four times the table's
// part cap.
void MakeZipBomb(const std::string& path)
{
    // 4 blocks of 1 << 18 blanks give 1 MiB of document text between valid opening and closing
    // tags, and the root relationship points at it, so only the inflated size is wrong.
    std::string script =
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
        "z.writestr('_rels/.rels','<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships\"><Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>')\n"
        "with z.open('word/document.xml','w',force_zip64=True) as f:\n"
        "    block=b' '*(1<<18)\n"
        "    f.write(b'<w:document xmlns:w=\"x\"><w:body>')\n"
        "    for i in range(4): f.write(block)\n"
        "    f.write(b'</w:body></w:document>')\n"
        "z.close()\n";
    // The script is written next to the package and run with python3; if it fails, the ASSERT
    // returns before the script is removed and the row then finds no package.
    testsupport::WriteFile(path + ".py", script);
    int status = -1;
    testsupport::RunCommand(
        "/usr/bin/python3 " + testsupport::ShellQuote(path + ".py") + " " + testsupport::ShellQuote(path), &status);
    ASSERT_EQ(status, 0);
    std::remove((path + ".py").c_str());
}

// The work folder holds a file the caller owns. After a failed run it must still be the only
// entry, with its content unchanged, so a failure neither leaves an extraction folder behind nor
// clears the folder.
void CheckBadPackage(const BadCase& row)
{
    SCOPED_TRACE(row.name);
    testsupport::TempDir dir;
    std::string work = dir / "work";
    testsupport::MakeDirs(work);
    testsupport::WriteFile(work + "/settings.cfg", "keep me");
    std::string path = dir / "bad.docx";
    row.make(path);
    Reading reading;
    RunPaths(reading, {path}, work);
    EXPECT_EQ(reading.result, row.expected);
    EXPECT_EQ(Listing(work), (std::vector<std::string>{"settings.cfg"}));
    EXPECT_EQ(testsupport::ReadFile(work + "/settings.cfg"), "keep me");
}

}  // namespace

TEST(DocreaderBadInput, AnswersNonZeroWithoutCrashOrLeftovers)
{
    // Held for the whole table, so every row runs under the small limits until the test ends.
    const Limits small(kSmallLimits);
    // The root relationships up to the opening quote of Target; rows append a target and close the
    // element.
    const std::string relsBase =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"";
    // The expected codes: files that are not zips, empty ones and cut ones give NOT_ZIP. Missing
    // files, folders and FIFOs give OPEN. A compound-file header and encrypted entries give
    // PROTECTED. No main part, or a main part that is named but absent, gives NO_MAIN_PART. A main
    // part outside the package gives BAD_PART_NAME. Broken XML gives XML, the inflated blanks give
    // TOO_LARGE, and too many elements give TOO_MANY_ELEMENTS.
    const BadCase rows[] = {
        {"plain text file", [](const std::string& p) { testsupport::WriteFile(p, "just some words\n"); },
         DR_ERROR_NOT_ZIP},
        {"empty file", [](const std::string& p) { testsupport::WriteFile(p, ""); }, DR_ERROR_NOT_ZIP},
        {"missing file", [](const std::string&) {}, DR_ERROR_OPEN},
        {"a folder", [](const std::string& p) { testsupport::MakeDirs(p); }, DR_ERROR_OPEN},
        {"a FIFO, which would block a reader", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         DR_ERROR_OPEN},
        {"legacy or encrypted compound file",
         [](const std::string& p) {
             // 8 header bytes padded with 504 zero bytes, 512 bytes in all.
             testsupport::WriteFile(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
         },
         DR_ERROR_PROTECTED},
        {"password-protected zip entries",
         [](const std::string& p) { docxfixture::WriteEncryptedZip(p, PlainParts()); }, DR_ERROR_PROTECTED},
        {"zip without a main document",
         [](const std::string& p) {
             // A valid zip with no relationships and no document part.
             docxfixture::WriteZip(p, {{"hello.txt", "hi"}});
         },
         DR_ERROR_NO_MAIN_PART},
        {"relationship names a missing main part",
         [&](const std::string& p) {
             docxfixture::WriteZip(p, WithPart("_rels/.rels", relsBase + "word/other.xml\"/></Relationships>"));
         },
         DR_ERROR_NO_MAIN_PART},
        {"main part outside the package",
         [&](const std::string& p) {
             // The main part's name climbs out of the package with "..".
             docxfixture::WriteZip(p, WithPart("_rels/.rels", relsBase + "../../etc/passwd\"/></Relationships>"));
         },
         DR_ERROR_BAD_PART_NAME},
        {"malformed document xml",
         [](const std::string& p) {
             // The w:p is never closed, so the XML is not well formed.
             docxfixture::WriteZip(p, WithPart("word/document.xml", "<w:document><w:body><w:p></w:body>"));
         },
         DR_ERROR_XML},
        {"malformed relationships",
         [](const std::string& p) { docxfixture::WriteZip(p, WithPart("_rels/.rels", "<Relationships")); },
         DR_ERROR_XML},
        {"zip bomb", [](const std::string& p) { MakeZipBomb(p); }, DR_ERROR_TOO_LARGE},
        {"more empty paragraphs than the element cap",
         [](const std::string& p) {
             std::string body;
             // The loop runs maxElements + 1 times, so the body's empty paragraphs alone are one
             // more than the cap, before the document and body elements are counted.
             for (unsigned long long i = 0; i <= kSmallLimits.maxElements; ++i)
                 body += "<w:p/>";
             docxfixture::WriteDocx(p, DocxContent{body, "", "", {}, {}});
         },
         DR_ERROR_TOO_MANY_ELEMENTS},
        {"truncated zip",
         [](const std::string& p) {
             docxfixture::WriteDocx(p, DocxContent{P("x"), "", "", {}, {}});
             std::string bytes = testsupport::ReadFile(p);
             // Keeps the first half of the bytes, which cuts off the end of the zip.
             testsupport::WriteFile(p, bytes.substr(0, bytes.size() / 2));
         },
         DR_ERROR_NOT_ZIP},
    };
    // Every row runs through CheckBadPackage, which also checks that the work folder is left as it
    // was.
    for (const BadCase& row : rows)
        CheckBadPackage(row);
}

TEST(DocreaderBadInput, DeepNestingDoesNotOverflowTheStack)
{
    // 20000 nested block content controls around one paragraph.
    std::string body;
    for (int i = 0; i < 20000; ++i)
        body += "<w:sdt><w:sdtContent>";
    body += P("deep");
    for (int i = 0; i < 20000; ++i)
        body += "</w:sdtContent></w:sdt>";
    DocxContent docx;
    docx.body = body + P("after");
    // The expected dump holds only "P[after]": content nested this deep is left out, and reading
    // then goes on with result 0.
    Reading reading = ReadSpec(docx);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(reading.dump, "S;P[after];");
}

namespace {

// Writes a document holding the parts, asks for each in turn from its first block and
// answers which ones came back; the work folder must be empty again afterwards.
std::vector<bool> ExtractEach(const std::vector<std::pair<std::string, std::string>>& parts)
{
    testsupport::TempDir dir;
    std::string work = dir / "work";
    testsupport::MakeDirs(work);
    DocxContent docx;
    docx.body = P("x");
    docx.extraParts = parts;
    docxfixture::WriteDocx(dir / "in.docx", docx);
    // Pictures of zeros pack small: the document is a small file whatever it holds.
    EXPECT_LT(fs::file_size(dir / "in.docx"), 2u << 20);

    std::vector<bool> extracted;
    Reading reading;
    // Runs on the first block only, and asks for every part by its name in the package, without
    // going through relationships.
    reading.onBlock = [&](DrBlockHolder*) {
        if (!extracted.empty())
            return;
        for (const auto& part : parts) {
            // A null answer means the part was refused; a path is freed at once.
            char* path = reading.service->picturePath(reading.service, part.first.c_str());
            extracted.push_back(path != nullptr);
            std::free(path);
        }
    };
    RunPaths(reading, {dir / "in.docx"}, work);
    EXPECT_EQ(reading.result, 0);
    // After the run the work folder must be empty, whether or not anything was extracted.
    EXPECT_TRUE(Listing(work).empty());
    return extracted;
}

}  // namespace

// The name's kind is checked before the part is read, the bytes before anything is written.
TEST(DocreaderWorkFolder, OnlyPngAndJpegPicturesAreExtracted)
{
    struct Row {
        const char* name;
        std::string part;
        std::string bytes;
        bool extracted;
    };
    // Bytes that open like a JPEG file with a JFIF header.
    const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    // The extension is matched without regard to case and must agree with the bytes' signature. A
    // kind the layout does not draw is refused by name, so its megabyte of zeros is never read. An
    // extension is only taken from the last name in the path, so "media.png/h" has none.
    const std::vector<Row> rows = {
        {"PNG", "word/media/a.png", kPngBytes, true},
        {"JPEG with an upper-case extension", "word/media/b.JPEG", jpeg, true},
        {"JPG", "word/media/c.jpg", jpeg, true},
        {"PNG name over other bytes", "word/media/d.png", "GIF89a and so on", false},
        {"JPEG name over PNG bytes", "word/media/e.jpg", kPngBytes, false},
        {"a kind the layout does not draw", "word/media/f.emf", std::string(1 << 20, '\0'), false},
        {"no extension", "word/media/g", kPngBytes, false},
        {"a dot in the folder only", "word/media.png/h", kPngBytes, false},
    };
    std::vector<std::pair<std::string, std::string>> parts;
    for (const Row& row : rows)
        parts.push_back({row.part, row.bytes});
    // Every part is asked for from one document, in row order, so extracted[i] belongs to rows[i].
    std::vector<bool> extracted = ExtractEach(parts);
    ASSERT_EQ(extracted.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(extracted[i], rows[i].extracted);
    }
}

// Three pictures of 60 KB of zeros under a cap of 128 KB; the third would take the document
// past it on disk and is refused before it is inflated.
TEST(DocreaderWorkFolder, ADocumentExtractsAtMostItsPictureCap)
{
    // Starts from the current limits so only the extraction cap is lowered for this test.
    DrLimits limits = GetWord2Limits();
    limits.maxExtractedBytes = 128u << 10;
    const Limits small(limits);
    // Each picture is 8 + 61440 = 61448 bytes. Two make 122896, under the cap of 131072; a third
    // would make 184344, past it.
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(60u << 10, '\0');
    std::vector<std::pair<std::string, std::string>> parts;
    for (int i = 1; i <= 3; ++i)
        parts.push_back({"word/media/zeros" + std::to_string(i) + ".png", picture});
    EXPECT_EQ(ExtractEach(parts), (std::vector<bool>{true, true, false}));
}

// The limits a run has unless a test lowers them.
TEST(DocreaderLimits, TheProgramsOwnValues)
{
    // 64 << 20 is 64 MiB per part, 2000000 elements, and 128 << 20 is 128 MiB of extracted
    // pictures per document.
    const DrLimits limits = GetWord2Limits();
    EXPECT_EQ(limits.maxPartBytes, 64ull << 20);
    EXPECT_EQ(limits.maxElements, 2000000ull);
    EXPECT_EQ(limits.maxExtractedBytes, 128ull << 20);
}

// In a merged run a document's pictures and records are gone once it is laid out; the next
// document still gets its last block as the previous one.
TEST(DocreaderRun, EachDocumentIsReleasedOnceLaidOut)
{
    // Both documents are the same: a picture block and then a text block. Blocks 1 and 2 belong to
    // a.docx, and blocks 3 and 4 to b.docx.
    testsupport::TempDir dir;
    std::string work = dir / "work";
    testsupport::MakeDirs(work);
    DocxContent docx;
    docx.body = std::string("<w:p><w:r>") + kDrawing + "</w:r></w:p>" + P("second block");
    docx.relationships = {{"rId5", "image", "media/image1.png", false}};
    docx.extraParts = {{"word/media/image1.png", kPngBytes}};
    docxfixture::WriteDocx(dir / "a.docx", docx);
    docxfixture::WriteDocx(dir / "b.docx", docx);

    Reading reading;
    DrDocument* first = nullptr;
    std::string firstPicture;
    std::vector<std::string> seen;  // per block of the second document
    int block = 0;
    reading.onBlock = [&](DrBlockHolder* holder) {
        ++block;
        // On the first document's first block, the picture is extracted and its path kept, for
        // checking later whether the file still exists.
        if (block == 1) {
            first = holder->doc;
            char* path = reading.service->picturePath(reading.service, "word/media/image1.png");
            ASSERT_NE(path, nullptr);
            firstPicture = path;
            std::free(path);
        } else if (block >= 3) {
            EXPECT_NE(holder->doc, first);
            DrRelationship* relationship = reading.service->lookUp(first, "rId5");
            seen.push_back(std::string(relationship ? "records kept" : "records released") +
                           (testsupport::Exists(firstPicture) ? ", picture kept" : ", picture removed"));
        }
    };
    RunPaths(reading, {dir / "a.docx", dir / "b.docx"}, work);
    EXPECT_EQ(reading.result, 0);
    // Two entries, one for each block of b.docx.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"records released, picture removed", "records released, picture removed"}));
    // The second document's picture was never asked for, and nothing else is left in the work
    // folder.
    EXPECT_TRUE(Listing(work).empty());
}
