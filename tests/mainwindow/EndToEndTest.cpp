// Text mode end to end in its own process: the program starts from a copy of the staged
// install with HOME in a temporary folder; a scripted user drops text files, presses Start,
// answers the questions, switches mode with rows and closes the window during a run; the
// PDFs, the log, the settings and the exit it leaves are checked here.
#include <time.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "ListingRecorder.h"
#include "LocalHttpServer.h"
#include "PdfTools.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Everything the program logged under this home.
std::string Log(const TempHome& home)
{
    const fs::path folder = fs::path(home.documents()) / "Brivexa files/Brivexa Folionix/Log";
    std::string log;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            log += ReadFile(entry.path().string());
    return log;
}

// A copy of the staged install with the scripted program in its bin folder; answers the
// program's path.
std::string InstallScriptedProgram(const TempDir& install)
{
    fs::copy(StageDir(), install.path(), fs::copy_options::recursive);
    // No update server: the start-up check fails at once on a closed loopback port.
    PointUpdateAt(install.path(), "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/folionix");
    const std::string program = install / "bin/mainwindow_scripted";
    fs::copy_file(CD_SCRIPTED_PROGRAM, program);
    return program;
}

long long MonotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TEST(EndToEnd, StagedProgramConvertsDroppedTextFilesAndClosesAfterTheWorker)
{
    TempHome home;
    TempDir install;
    TempDir work;
    const std::string program = InstallScriptedProgram(install);
    WriteFile(work / "a.txt", "alpha line\n");
    WriteFile(work / "b.txt", "bravo line\n");
    // Cyrillic: drawn with the FreeMono of the copied install's font folder.
    WriteFile(work / "c.txt", "charlie \xD0\xB6\xD0\xB8\xD0\xBB line\n");
    WriteFile(work / "b.pdf", "old file");
    std::string longText;
    for (int line = 0; line < 400000; ++line)
        longText += "A line of a long text that is still converting when the window closes.\n";
    WriteFile(work / "long.txt", longText);

    int status = -1;
    const std::string facts = RunCommand("timeout 90 " + ShellQuote(program) + " " + ShellQuote(work.path()), &status);
    ASSERT_EQ(0, status) << facts;
    SCOPED_TRACE(facts);
    EXPECT_EQ(0, Count(facts, "FAIL"));

    // Start-up built the frame by its class name from the copied install.
    EXPECT_EQ(1, Count(facts, "frame MainFrameFOLIONIX 2000\n"));

    // Merged: the name question offered the first file's name and got "together".
    EXPECT_EQ(1, Count(facts, "name question offers \"a\"\n"));
    EXPECT_EQ(2, Count(facts, "finished run state 3\n"));
    const std::string merged = PdfText(work / "together.pdf");
    const size_t alpha = merged.find("alpha line");
    const size_t bravo = merged.find("bravo line");
    const size_t charlie = merged.find("charlie \u0436\u0438\u043B line");
    ASSERT_NE(std::string::npos, alpha) << merged;
    ASSERT_NE(std::string::npos, bravo) << merged;
    ASSERT_NE(std::string::npos, charlie) << merged;
    EXPECT_LT(alpha, bravo);
    EXPECT_LT(bravo, charlie);
    EXPECT_EQ(1, Count(facts,
                       "rows 3\n"
                       "row 0 a.txt cell \"Not Converted\" not done\n"
                       "row 1 b.txt cell \"Not Converted\" not done\n"
                       "row 2 c.txt cell \"Not Converted\" not done\n"));
    EXPECT_EQ(1, Count(facts,
                       "rows 3\n"
                       "row 0 a.txt cell \" \" done\n"
                       "row 1 b.txt cell \" \" done\n"
                       "row 2 c.txt cell \" \" done\n"));

    // Another mode with rows: Cancel keeps them, OK empties the list and switches.
    const std::string modeQuestion =
        "box \"To change the conversion type, you need to clear all files in the list first. Are you sure you "
        "want to change it? \"\n";
    EXPECT_EQ(1, Count(facts, modeQuestion + "mode 333 rows 3 merge 1\n"));
    EXPECT_EQ(1, Count(facts, modeQuestion + "mode 335 rows 0 merge 1\n"));
    EXPECT_EQ(3, Count(facts, modeQuestion));
    EXPECT_EQ(1, Count(facts, "mode 333 rows 0 merge 1\n"));

    // One each: b.pdf existed, the replace question was answered No, and it is untouched.
    EXPECT_EQ(1, Count(facts, "mode 333 rows 0 merge 1\nmerge 0\nbox \" This file or directory "));
    EXPECT_EQ(1, Count(facts, "box \" This file or directory " + work / "b.pdf" +
                                  " already exists.\n Are you sure you want to replace it? \"\n"));
    EXPECT_NE(std::string::npos, PdfText(work / "a.pdf").find("alpha line"));
    EXPECT_EQ("old file", ReadFile(work / "b.pdf"));
    EXPECT_FALSE(Exists(work / "c.pdf"));
    // The declined row keeps what it showed.
    EXPECT_EQ(1, Count(facts,
                       "rows 2\n"
                       "row 0 a.txt cell \" \" done\n"
                       "row 1 b.txt cell \"Not Converted\" not done\n"));

    // Closed during the long file's run: asked, hidden at once; the finished event came
    // while hidden, and the program ended after the worker.
    EXPECT_EQ(1, Count(facts,
                       "merge 0\nrows 1\nrow 0 long.txt cell \"Not Converted\" not done\n"
                       "box \"The file is converting, do you want to exit this program?\"\n"
                       "closing shown 0 worker idle 0\n"));
    EXPECT_EQ(1, Count(facts, "finished while hidden\n"));
    const std::string last = "exit worker idle 1\napplication torn down\n";
    EXPECT_TRUE(facts.size() > last.size() && facts.substr(facts.size() - last.size()) == last);

    // The daily log under the temporary home: the three runs, each file's start, no
    // failure, and the closed run stopped without a "Finished" line.
    const std::string log = Log(home);
    EXPECT_EQ(3, Count(log, "Output Dir  [" + work.path() + "] [0]")) << log;
    EXPECT_EQ(6, Count(log, "Converting [")) << log;
    EXPECT_LE(2, Count(log, "Finished [] [0]")) << log;
    EXPECT_EQ(0, Count(log, "Fail [")) << log;
    const std::string longStart = "Converting [" + work / "long.txt" + "] [0]\n";
    ASSERT_NE(std::string::npos, log.find(longStart)) << log;
    EXPECT_EQ(std::string::npos, log.find("Finished", log.find(longStart))) << log;
    // The file being converted is finished before the worker ends: a whole PDF, not half of one.
    int check = -1;
    const std::string checked = Qpdf("--check", work / "long.pdf", &check);
    EXPECT_EQ(0, check) << checked;

    // The program ended through its own shutdown, which saves the settings.
    const std::string settings = ReadFile(home.documents() + "/Brivexa files/Brivexa Folionix/FOLIONIX_BRIVEXA.cfg");
    EXPECT_NE(std::string::npos, settings.find("<last-convert-dir>" + work.path() + "</last-convert-dir>")) << settings;
}

// The staged program closed while a folder of 200 texts is being listed, by Add Folder or by
// a drop, on a disk that gives an entry every 20 ms or that no longer answers at all (the
// listing shim). The window answers meanwhile; a listing that can stop ends the program at
// once, one that cannot ends it at the exit's 5 s bound; either way with status 0, nothing
// handed over to the list and the settings saved.
TEST(EndToEnd, ClosedWhileAFolderIsListedTheProgramEndsWithTheSettingsSaved)
{
    TempDir install;
    const std::string program = InstallScriptedProgram(install);
    TempDir work;
    const std::string folder = work / "texts";
    MakeDirs(folder);
    for (int i = 0; i < 200; ++i)
        WriteFile(folder + "/t" + std::to_string(i) + ".txt", "a text\n");

    const struct {
        const char* route;
        bool hangs;
    } cases[] = {{"add", false}, {"drop", false}, {"add", true}, {"drop", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + (c.hangs ? ", the disk hangs" : ", the disk is slow"));
        TempHome home;
        const std::string data = home.documents() + "/Brivexa files/Brivexa Folionix";
        MakeDirs(data);
        WriteFile(data + "/FOLIONIX_BRIVEXA.cfg",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n  <last-convert-dir>/some/input"
                  "</last-convert-dir>\n  <last-output-dir></last-output-dir>\n</setting>\n");
        ListingRecorder listing;
        if (c.hangs)
            listing.Hang(folder);
        else
            listing.Slow(folder, 20);

        int status = -1;
        const std::string facts = RunCommand("timeout 90 " + ShellQuote(program) + " " + c.route + " " +
                                                 ShellQuote(folder) + " " + ShellQuote(listing.RecordFile()),
                                             &status);
        const long long ended = MonotonicMs();
        EXPECT_EQ(0, status) << facts;
        EXPECT_EQ(0, Count(facts, "FAIL")) << facts;
        EXPECT_EQ(1, Count(facts, "window answers while listed 1\nrows 0\n")) << facts;
        // Neither the files nor the "nothing found" box.
        EXPECT_EQ(0, Count(facts, "files handed over")) << facts;
        EXPECT_EQ(0, Count(facts, "box ")) << facts;
        const size_t closing = facts.find("closing at ");
        ASSERT_NE(std::string::npos, closing) << facts;
        const long long waited = ended - std::stoll(facts.substr(closing + 11));
        if (c.hangs) {
            // Not torn down under the worker, which could still wake up in it.
            EXPECT_GE(waited, 4000) << "the program did not wait for the worker";
            EXPECT_EQ(0, Count(facts, "application torn down")) << facts;
        } else {
            EXPECT_LT(waited, 2000) << "the listing did not stop when asked";
            EXPECT_EQ(1, Count(facts, "application torn down")) << facts;
        }

        // Add Folder remembers the chosen folder; a drop's folder would be remembered only
        // with its files in the list.
        const std::string settings = ReadFile(data + "/FOLIONIX_BRIVEXA.cfg");
        const std::string remembered = std::string(c.route) == "add" ? folder : "/some/input";
        EXPECT_NE(std::string::npos, settings.find("<last-convert-dir>" + remembered + "</last-convert-dir>"))
            << settings;
    }
}

}  // namespace
