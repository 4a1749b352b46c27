// Adding files without a window: the folder listing, the chosen files the mode accepts,
// the dialog's filter in both cases, and the folder scan's notice when nothing matched.
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConvertMode.h"
#include "DriverTestSupport.h"
#include "FileAdder.h"
#include "ListingRecorder.h"

namespace {

std::vector<std::string> Pieces(const wxArrayString& list)
{
    std::vector<std::string> pieces;
    for (const wxString& piece : list)
        pieces.push_back(piece.utf8_string());
    return pieces;
}

class FileAdderTest : public DriverFixture {
protected:
    void Install(const ConvertModeInfo& mode) { ConvertMode::Install(&mode); }
};

}  // namespace

TEST_F(FileAdderTest, CollectFilesTakesMatchingFilesOfTheFolderOnly)
{
    testsupport::TempDir dir;
    for (const char* name : {"a.txt", "b.TXT", "c.doc", "noext", ".hidden.txt", "x.mobi", "y.prc", "z.MOBI",
                             "bar|pipe.txt", "line\nbreak.txt"})
        testsupport::WriteFile(dir / name, "x");
    testsupport::MakeDirs(dir / "sub");
    testsupport::WriteFile(dir / "sub/y.txt", "x");
    testsupport::MakeDirs(dir / "folder.txt");
    const wxString folder = wxString::FromUTF8(dir.path());

    wxArrayString list;
    list.Add("/earlier/k.txt");
    // Every name is one entry, whatever characters it holds.
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Text().getMasks(), folder, list), 4);
    EXPECT_EQ(Pieces(list), (std::vector<std::string>{"/earlier/k.txt", dir / "a.txt", dir / "b.TXT",
                                                      dir / "bar|pipe.txt", dir / "line\nbreak.txt"}));

    // Mask by mask: every .mobi before every .prc, by name within each.
    list.clear();
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Mobi().getMasks(), folder, list), 3);
    EXPECT_EQ(Pieces(list), (std::vector<std::string>{dir / "x.mobi", dir / "z.MOBI", dir / "y.prc"}));

    list.clear();
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Word().getMasks(), folder, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Text().getMasks(), "/no/such/folder", list), 0);
    // A relative folder would be looked up in the working folder: it lists nothing.
    testsupport::WorkingFolder here(dir.path());
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Text().getMasks(), ".", list), 0);
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Text().getMasks(), "", list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileAdderTest, AFolderIsListedByNameWithNumbersAsNumbers)
{
    testsupport::TempDir dir;
    // Made in an order of their own, so the file system's order tells nothing.
    for (const char* name : {"f10.txt", "F3.txt", "f2.txt", "f1.txt", "f02.txt", "g.txt", "f.txt"})
        testsupport::WriteFile(dir / name, "x");
    wxArrayString list;
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Text().getMasks(), wxString::FromUTF8(dir.path()), list), 7);
    std::vector<std::string> expected;
    for (const char* name : {"f.txt", "f1.txt", "f2.txt", "f02.txt", "F3.txt", "f10.txt", "g.txt"})
        expected.push_back(dir / name);
    EXPECT_EQ(Pieces(list), expected);
}

// A folder of pictures, other files, links and a folder named like a picture, listed once
// in the image mode: the folder is read once for all seventeen extensions, and only a name
// with a picture's extension may be looked up, once at most, where the folder does not
// itself say whether it names a file.
TEST_F(FileAdderTest, OneListingLooksUpEachPictureAtMostOnce)
{
    testsupport::TempDir dir;
    std::set<std::string> pictureNames;
    std::vector<std::string> expected;
    for (const wxString& mask : ConvertMode::Image().getMasks()) {
        const std::string ext = mask.AfterLast('.').utf8_string();
        for (const std::string& name : {"b." + ext, "A." + wxString(ext).Upper().utf8_string()}) {
            testsupport::WriteFile(dir / name, "x");
            pictureNames.insert(name);
        }
        expected.push_back(dir / ("A." + wxString(ext).Upper().utf8_string()));
        expected.push_back(dir / ("b." + ext));
    }
    for (const char* name : {"notes.txt", "letter.doc", "noext", "archive.jpg.zip"})
        testsupport::WriteFile(dir / name, "x");
    namespace fs = std::filesystem;
    fs::create_directory(dir / "album.jpg");
    fs::create_symlink(dir / "b.png", dir / "link.gif");
    fs::create_symlink(dir / "b.png", dir / "link.txt");
    fs::create_symlink(dir / "missing.png", dir / "gone.png");
    pictureNames.insert({"album.jpg", "link.gif", "gone.png"});
    // The link to a picture is listed with the gifs, by name after "b.gif".
    expected.insert(std::find(expected.begin(), expected.end(), dir / "b.gif") + 1, dir / "link.gif");

    testsupport::ListingRecorder recorder;
    recorder.RecordLookUps(true);
    wxArrayString list;
    const int found = FileAdder::CollectFiles(ConvertMode::Image().getMasks(), wxString::FromUTF8(dir.path()), list);
    recorder.RecordLookUps(false);
    EXPECT_EQ(found, static_cast<int>(expected.size()));
    EXPECT_EQ(Pieces(list), expected);

    std::map<std::string, int> lookedUp;
    for (const std::string& path : recorder.LookedUp())
        ++lookedUp[path.substr(path.rfind('/') + 1)];
    for (const auto& [name, times] : lookedUp) {
        EXPECT_EQ(pictureNames.count(name), 1u) << name << " is no picture's name, yet was looked up";
        EXPECT_EQ(times, 1) << name << " was looked up more than once";
    }
    // The links name nothing the folder can tell of.
    EXPECT_EQ(lookedUp.count("link.gif"), 1u);
    EXPECT_EQ(lookedUp.count("gone.png"), 1u);
}

TEST_F(FileAdderTest, AListingAskedToStopEndsThereAndAddsNothing)
{
    testsupport::TempDir dir;
    for (int i = 0; i < 20; ++i)
        testsupport::WriteFile(dir / ("f" + std::to_string(i) + ".txt"), "x");
    const wxString folder = wxString::FromUTF8(dir.path());

    // Asked between the entries: at least once for each of the 20 files.
    int asked = 0;
    wxArrayString list;
    EXPECT_EQ(
        FileAdder::CollectFiles(ConvertMode::Text().getMasks(), folder, list, [&asked] { return ++asked, false; }), 20);
    EXPECT_GE(asked, 20);

    // A stop asked after the fifth entry: nothing more is read, and nothing is appended.
    asked = 0;
    list.clear();
    list.Add("/earlier/k.txt");
    EXPECT_EQ(FileAdder::CollectFiles(ConvertMode::Text().getMasks(), folder, list, [&asked] { return ++asked > 5; }),
              0);
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(Pieces(list), std::vector<std::string>{"/earlier/k.txt"});
}

// Many files, looked up by several threads at once: every answer stands at its path's place,
// each file is looked up once, and a stop asked on the way answers nothing.
TEST_F(FileAdderTest, LookedUpFilesKeepTheirOrderAndAStopAnswersNone)
{
    testsupport::TempDir dir;
    wxArrayString paths;
    for (int i = 0; i < 1000; ++i) {
        // Every seventh is empty and every eleventh missing: neither may have a row.
        const std::string path = dir / ("f" + std::to_string(i) + ".txt");
        if (i % 11 != 0)
            testsupport::WriteFile(path, std::string(i % 7 == 0 ? 0 : i, 'x'));
        paths.Add(wxString::FromUTF8(path));
    }

    testsupport::ListingRecorder recorder;
    recorder.RecordLookUps(true);
    const std::vector<AddedFile> files = FileAdder::LookUpFiles(ConvertMode::Text(), paths);
    recorder.RecordLookUps(false);
    ASSERT_EQ(files.size(), paths.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(files[i].path, paths[i]);
        const bool valid = i % 11 != 0 && i % 7 != 0;
        EXPECT_EQ(files[i].valid, valid);
        if (valid)
            EXPECT_EQ(files[i].row, MakeFileRow(paths[i], static_cast<int64_t>(i)));
        else
            EXPECT_TRUE(files[i].row.empty());
    }
    std::map<std::string, int> lookedUp;
    for (const std::string& path : recorder.LookedUp())
        ++lookedUp[path];
    EXPECT_EQ(lookedUp.size(), paths.size());
    for (const auto& [path, times] : lookedUp)
        EXPECT_EQ(times, 1) << path;

    std::atomic<int> asked{0};
    EXPECT_TRUE(FileAdder::LookUpFiles(ConvertMode::Text(), paths, [&asked] { return ++asked > 100; }).empty());
}

TEST(FileAdderNames, NaturalOrder)
{
    // Each pair in order: a before b, and never b before a.
    const struct {
        const char* a;
        const char* b;
    } before[] = {
        {"f2", "f10"},
        {"f9.txt", "f10.txt"},
        {"f1", "F2"},
        {"F2", "f10"},
        {"a", "B"},
        {"page 2 of 3", "page 10 of 3"},
        {"v1.2", "v1.10"},
        {"x99y", "x100"},
        {"7", "007b"},  // the number first, then what follows
        {"f", "f0"},    // a shorter name first
        {"f1", "f1a"},
        {"1z", "a"},                                         // digits before letters, as one character each
        {"f_1", "fa"},                                       // and other characters by their code
        {"F3", "f3"},                                        // equal but for case: a fixed order
        {"f3", "f03"},                                       // equal but for leading zeros: fewer first
        {"f18446744073709551616", "f18446744073709551617"},  // longer than any integer
        {"Ã©tÃ©"
         "1",
         "Ã©tÃ©"
         "2"},
    };
    for (const auto& c : before) {
        const wxString a = wxString::FromUTF8(c.a), b = wxString::FromUTF8(c.b);
        EXPECT_TRUE(FileAdder::NameBefore(a, b)) << c.a << " before " << c.b;
        EXPECT_FALSE(FileAdder::NameBefore(b, a)) << c.b << " not before " << c.a;
    }
    for (const char* same : {"", "f10", "F3.txt"})
        EXPECT_FALSE(FileAdder::NameBefore(same, same)) << same;
}

TEST_F(FileAdderTest, ChosenFilesAreCheckedByTheirLowerCasedExtension)
{
    const struct {
        const ConvertModeInfo& mode;
        const char* path;
        bool accepted;
    } cases[] = {
        {ConvertMode::Text(), "/d/a.txt", true},           {ConvertMode::Text(), "/d/B.TXT", true},
        {ConvertMode::Text(), "/d/c.doc", false},          {ConvertMode::Text(), "/d.txt/noext", false},
        {ConvertMode::Text(), "/d/back\\slash.txt", true}, {ConvertMode::Text(), "/d/bar|pipe.txt", true},
        {ConvertMode::Text(), "/d/line\nbreak.txt", true}, {ConvertMode::Text(), "pipe.txt", false},
        {ConvertMode::Text(), "d/pipe.txt", false},        {ConvertMode::Text(), "", false},
        {ConvertMode::Image(), "/d/photo.JPG", true},      {ConvertMode::Image(), "/d/photo.tiff", false},
        {ConvertMode::Mobi(), "/d/book.Prc", true},        {ConvertMode::Word(), "/d/old.doc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        prompt.Reset();
        Install(c.mode);
        wxArrayString chosen;
        chosen.Add(c.path);
        const wxArrayString list = FileAdder::AcceptChosenFiles(chosen);
        if (c.accepted) {
            // Paths go on as chosen: a backslash or a bar is part of a name here.
            EXPECT_EQ(Pieces(list), std::vector<std::string>{c.path});
            EXPECT_TRUE(prompt.Told().empty());
        } else {
            EXPECT_TRUE(list.empty());
            ASSERT_EQ(prompt.Told().size(), 1u);
            EXPECT_EQ(prompt.Told()[0].message, wxString(" Fail to open file  \n ") + c.path);
            EXPECT_EQ(prompt.Told()[0].style, wxOK | wxICON_INFORMATION);
            EXPECT_FALSE(prompt.Told()[0].topWindowParent);
        }
    }

    // Several at once: the good ones in order, one notice for all the refused ones.
    prompt.Reset();
    Install(ConvertMode::Text());
    wxArrayString chosen;
    for (const char* path : {"/d/a.txt", "/d/c.doc", "/d/B.TXT", "/d/x.docx", "/d/y.pdf"})
        chosen.Add(path);
    EXPECT_EQ(Pieces(FileAdder::AcceptChosenFiles(chosen)), (std::vector<std::string>{"/d/a.txt", "/d/B.TXT"}));
    ASSERT_EQ(prompt.Told().size(), 1u);
    EXPECT_EQ(prompt.Told()[0].message, " Fail to open file  \n /d/c.doc\n... and 2 more");
}

TEST_F(FileAdderTest, DialogFilterOffersEveryPatternInBothCases)
{
    const struct {
        const char* name;
        wxString filter;
        wxString expected;
    } cases[] = {
        {"text", ConvertMode::Text().getFilter(), "TXT files(*.txt)|*.txt;*.TXT"},
        {"word", ConvertMode::Word().getFilter(), "WORD files(*.docx)|*.docx;*.DOCX"},
        {"mobi", ConvertMode::Mobi().getFilter(), "MOBI files(*.mobi;*.prc)|*.mobi;*.MOBI;*.prc;*.PRC"},
        {"trailing separator and two entries", "A(*.a)|*.a;|B|*.B", "A(*.a)|*.a;*.A|B|*.B;*.b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileAdder::MakeDialogFilter(c.filter), c.expected);
    }
    const wxString image = FileAdder::MakeDialogFilter(ConvertMode::Image().getFilter());
    EXPECT_TRUE(image.StartsWith("Image files|*.JPG;*.jpg;*.JPEG;*.jpeg;*.PNG;*.png;")) << image;
    EXPECT_TRUE(image.EndsWith(";*.TGA;*.tga")) << image;
    EXPECT_EQ(wxSplit(image.AfterFirst('|'), ';', '\0').size(), 34u);
}

TEST_F(FileAdderTest, AScanThatFindsNothingSaysSoForTheMode)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "c.doc", "x");
    const struct {
        const ConvertModeInfo& mode;
        const char* message;
    } cases[] = {
        {ConvertMode::Text(), "No TXT files(*.txt) Added !"},
        {ConvertMode::Image(), "No Image files Added !"},
        {ConvertMode::Mobi(), "No MOBI files(*.mobi;*.prc) Added !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.Reset();
        Install(c.mode);
        // The body owns and deletes the folder text.
        FileAdder::AddFolder(new wxString(wxString::FromUTF8(dir.path())));
        ASSERT_EQ(prompt.Told().size(), 1u);
        EXPECT_EQ(prompt.Told()[0].message, c.message);
        EXPECT_EQ(prompt.Told()[0].style, wxOK | wxICON_INFORMATION);
        EXPECT_FALSE(prompt.Told()[0].topWindowParent);
    }
    EXPECT_EQ(FileAdder::AddFolder(nullptr), 0);
}
