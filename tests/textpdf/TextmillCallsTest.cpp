// textmill against a recording stand-in for pagesmith: this program defines the writing
// service's two entry points itself, and the dynamic linker binds libtextmill's calls to
// them ahead of libpagesmith's.
#include "PagesmithService.h"
#include "TestSupport.h"
#include "TextmillService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using testsupport::MakeDirs;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

std::vector<std::string> g_calls;
PagesmithService g_atBegin;  // the record's words as begin saw them
// What RecordFinish answers. SetUp resets it to 0, so only a test that sets it sees a write error.
int g_finishResult = 0;

PagesmithService* Self(PagesmithService* self)
{
    return self;
}

int RecordSetOutput(PagesmithService*, const char* path)
{
    g_calls.push_back(std::string("setOutput ") + path);
    return 0;
}

int RecordBegin(PagesmithService* self)
{
    g_calls.push_back("begin");
    // The copy outlives the record, which FreePdf2Service deletes before the test checks the
    // settings.
    g_atBegin = *Self(self);
    return 0;
}

int RecordMarkup(PagesmithService*, const char* text)
{
    g_calls.push_back(std::string("markup ") + text);
    return 0;
}

int RecordFinish(PagesmithService*)
{
    g_calls.push_back("finish");
    return g_finishResult;
}

// The data pointer must be the &g_calls that Convert passes; anything else is marked in the entry.
// In the tests, a file read gives "1 1 index" and a skipped file gives "0 1 index", where index is
// the input's position.
int RecordProgress(void* data, int a, int b, int index)
{
    g_calls.push_back("progress " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(index) +
                      (data == &g_calls ? "" : " with wrong data"));
    return -2;  // a stop request, which textmill does not look at
}

// Hands the service back to FreeT2PService whenever a TextmillPtr is reset or destroyed.
struct TextmillDeleter {
    void operator()(TextmillService* service) const { FreeT2PService(service); }
};
using TextmillPtr = std::unique_ptr<TextmillService, TextmillDeleter>;

// The exact entry RecordMarkup makes for one line; for example, Line("  y", 2) gives a margin of 2
// with the blanks kept in the text.
std::string Line(const std::string& text, int margin = 0)
{
    return "markup <margin left=\"" + std::to_string(margin) + "\"><font size=\"10\" type=\"Courier\">" + text +
           "</font></margin>";
}

class TextmillCalls : public ::testing::Test {
protected:
    // The globals outlive each test, so they are cleared before the service is created. The ASSERT
    // ends the test when creation fails.
    void SetUp() override
    {
        g_calls.clear();
        g_finishResult = 0;
        service.reset(CreateT2PService());
        ASSERT_NE(service, nullptr);
    }

    // With withProgress false a null function is passed, so no progress entries appear in g_calls.
    int Convert(const std::string& output, bool withProgress = true)
    {
        return service->convert(service.get(), output.c_str(), &g_calls, withProgress ? RecordProgress : nullptr);
    }

    TempDir dir;
    TextmillPtr service;
};

}  // namespace

// Each request for a writer gets a fresh record whose four function pointers lead to the recorders
// above.
extern "C" PagesmithService* CreatePdf2Service(void)
{
    g_calls.push_back("create");
    auto* service = new PagesmithService();
    service->setOutput = RecordSetOutput;
    service->begin = RecordBegin;
    service->addMarkup = RecordMarkup;
    service->finish = RecordFinish;
    return service;
}

// Deletes the record that CreatePdf2Service made.
extern "C" void FreePdf2Service(PagesmithService* service)
{
    g_calls.push_back("free");
    delete service;
}

// One writer serves all inputs: create, setOutput and begin come once. Then each file's lines and
// its closing empty string are followed by a progress call with that file's index, and finally
// finish and free.
TEST_F(TextmillCalls, CallOrderWithClosingEmptyStringAndProgressPerFile)
{
    WriteFile(dir / "a.txt", "one\ntwo\n");
    WriteFile(dir / "b.txt", "x");
    service->addInput(service.get(), (dir / "a.txt").c_str());
    std::string second = dir / "b.txt";
    EXPECT_EQ(service->addInput(service.get(), second.c_str()), 0);
    second.assign(second.size(), '?');  // addInput keeps its own copy

    EXPECT_EQ(Convert(dir / "out.pdf"), 0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"create", "setOutput " + (dir / "out.pdf"), "begin", Line("one"), Line("two"),
                                        "markup ",  // the empty line after the last line end
                                        "markup ",  // the file's closing empty string
                                        "progress 1 1 0", Line("x"), "markup ", "progress 1 1 1", "finish", "free"}));
}

TEST_F(TextmillCalls, TabsAndBlanksBecomeTheMargin)
{
    // The tab becomes 8 blanks, giving margin 8, and "  y" gives margin 2. The line holding only a
    // tab turns into blanks only, which gives an empty markup string. That string comes before the
    // empty line after the last CR LF and the closing string, so there are three "markup "
    // entries.
    WriteFile(dir / "a.txt", "\tx\r\n  y\r\n\t\r\n");
    service->addInput(service.get(), (dir / "a.txt").c_str());
    EXPECT_EQ(Convert(dir / "out.pdf", false), 0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"create", "setOutput " + (dir / "out.pdf"), "begin", Line("        x", 8),
                                        Line("  y", 2), "markup ", "markup ", "markup ", "finish", "free"}));
}

// EXPECT_EQ on const char* compares addresses, so these checks require that textmill pass the
// caller's own pointers to the writer.
TEST_F(TextmillCalls, FifteenSettingsReachTheWriterUnchanged)
{
    const std::string author = "author", creator = "creator", producer = "producer", title = "title";
    const std::string owner = "owner", user = "user";
    service->author = author.c_str();
    service->creator = creator.c_str();
    service->producer = producer.c_str();
    service->title = title.c_str();
    service->ownerPassword = owner.c_str();
    service->userPassword = user.c_str();
    service->allowCopy = 1;
    service->allowPrint = 0;
    service->allowEdit = 7;
    service->pageHeight = 842.5f;
    service->pageWidth = 595.25f;
    service->marginLeft = 11.5f;
    service->marginTop = 12.5f;
    service->marginRight = 13.5f;
    service->marginBottom = 14.5f;
    EXPECT_EQ(Convert(dir / "out.pdf"), 0);

    EXPECT_EQ(g_atBegin.author, author.c_str());
    EXPECT_EQ(g_atBegin.creator, creator.c_str());
    EXPECT_EQ(g_atBegin.producer, producer.c_str());
    EXPECT_EQ(g_atBegin.title, title.c_str());
    EXPECT_EQ(g_atBegin.ownerPassword, owner.c_str());
    EXPECT_EQ(g_atBegin.userPassword, user.c_str());
    EXPECT_EQ(g_atBegin.allowCopy, 1);
    EXPECT_EQ(g_atBegin.allowPrint, 0);
    EXPECT_EQ(g_atBegin.allowEdit, 7);
    EXPECT_EQ(g_atBegin.pageHeight, 842.5f);
    EXPECT_EQ(g_atBegin.pageWidth, 595.25f);
    EXPECT_EQ(g_atBegin.marginLeft, 11.5f);
    EXPECT_EQ(g_atBegin.marginTop, 12.5f);
    EXPECT_EQ(g_atBegin.marginRight, 13.5f);
    EXPECT_EQ(g_atBegin.marginBottom, 14.5f);
}

// begin and finish are still called with no input at all.
TEST_F(TextmillCalls, NoInputsStillMakeADocument)
{
    EXPECT_EQ(Convert(dir / "out.pdf"), 0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"create", "setOutput " + (dir / "out.pdf"), "begin", "finish", "free"}));
}

// The second convert creates a fresh writer and does not read a.txt again.
TEST_F(TextmillCalls, SecondConvertSeesOnlyTheNewInputs)
{
    WriteFile(dir / "a.txt", "first");
    WriteFile(dir / "b.txt", "second");
    service->addInput(service.get(), (dir / "a.txt").c_str());
    EXPECT_EQ(Convert(dir / "one.pdf", false), 0);
    g_calls.clear();
    service->addInput(service.get(), (dir / "b.txt").c_str());
    EXPECT_EQ(Convert(dir / "two.pdf", false), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create", "setOutput " + (dir / "two.pdf"), "begin", Line("second"),
                                                 "markup ", "finish", "free"}));
}

// Each input left out is named to the progress function with 0 done.
TEST_F(TextmillCalls, UnreadableInputsAreSkippedAndReported)
{
    WriteFile(dir / "good.txt", "good");
    MakeDirs(dir / "folder.txt");
    // A named pipe without a writer would hold the conversion at the open for ever.
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    // The expected progress indexes follow this order: missing 0, folder 1, pipe 2, good 3. The
    // result is still TEXTMILL_ERROR_INPUT even though good.txt is written.
    service->addInput(service.get(), (dir / "missing.txt").c_str());
    service->addInput(service.get(), (dir / "folder.txt").c_str());
    service->addInput(service.get(), (dir / "pipe.txt").c_str());
    service->addInput(service.get(), (dir / "good.txt").c_str());
    EXPECT_EQ(Convert(dir / "out.pdf"), TEXTMILL_ERROR_INPUT);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create", "setOutput " + (dir / "out.pdf"), "begin", "progress 0 1 0",
                                                 "progress 0 1 1", "progress 0 1 2", Line("good"), "markup ",
                                                 "progress 1 1 3", "finish", "free"}));
}

// With no input read the document is only released: finish would write a blank PDF.
TEST_F(TextmillCalls, NothingReadIsNotFinished)
{
    // After begin, the only call left is free; there is no finish.
    service->addInput(service.get(), (dir / "missing.txt").c_str());
    EXPECT_EQ(Convert(dir / "out.pdf"), TEXTMILL_ERROR_INPUT);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create", "setOutput " + (dir / "out.pdf"), "begin", "progress 0 1 0",
                                                 "free"}));
}

TEST_F(TextmillCalls, FailedWriteIsReported)
{
    WriteFile(dir / "a.txt", "text");
    service->addInput(service.get(), (dir / "a.txt").c_str());
    // Set before convert, so finish answers the write error. The result must be
    // TEXTMILL_ERROR_OUTPUT, and the writer is still freed.
    g_finishResult = PAGESMITH_ERROR_WRITE;
    EXPECT_EQ(Convert(dir / "out.pdf"), TEXTMILL_ERROR_OUTPUT);
    EXPECT_EQ(g_calls.back(), "free");
}

TEST(TextmillCopyright, OneLineNamingTheMaker)
{
    // The notice must contain the maker's name and no line feed.
    const std::string notice = GetT2PCopyright();
    EXPECT_NE(notice.find("Brivexa"), std::string::npos);
    EXPECT_EQ(notice.find('\n'), std::string::npos);
}
