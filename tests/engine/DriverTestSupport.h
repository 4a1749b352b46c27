// What the driver tests share: a scripted prompt service, the daily log read back with its
// time stamps stripped, and a fixture with a captured three-row run under a temporary home.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ConvertMode.h"
#include "ConvertRun.h"
#include "PageOption.h"
#include "PromptService.h"
#include "RecordingHandler.h"
#include "TestSupport.h"
#include "WindowIds.h"

// Answers questions from a script (then wxYES), and keeps every request it was handed.
class ScriptedPrompt : public PromptService {
public:
    int Ask(const PromptRequest& request) override
    {
        if (whenAsked)
            whenAsked();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_asked.push_back(request);
        if (m_answers.empty())
            return wxYES;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Tell(const PromptRequest& request) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_told.push_back(request);
    }

    void Script(const std::vector<int>& answers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.assign(answers.begin(), answers.end());
    }
    void Reset()
    {
        whenAsked = nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.clear();
        m_asked.clear();
        m_told.clear();
    }
    std::vector<PromptRequest> Asked() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }
    std::vector<PromptRequest> Told() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_told;
    }

    // Runs while the question is open, before the answer is given (set it from the test
    // thread only).
    std::function<void()> whenAsked;

private:
    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::vector<PromptRequest> m_asked;
    std::vector<PromptRequest> m_told;
};

// Every line of the daily logs under `home`, "# HH:MM:SS " cut to "# ".
inline std::vector<std::string> ReadLogLines(const std::string& home)
{
    const std::string folder = home + "/Brivexa files/Brivexa Folionix/Log";
    // A run across midnight writes two files; their names sort by day.
    std::vector<std::string> names;
    for (const std::string& name : testsupport::ListFolder(folder))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0)
            names.push_back(name);
    static const std::regex stamp("^# [0-9]{2}:[0-9]{2}:[0-9]{2} ");
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        std::istringstream text(testsupport::ReadFile(folder + "/" + name));
        std::string line;
        while (std::getline(text, line))
            lines.push_back(std::regex_replace(line, stamp, "# "));
    }
    return lines;
}

// A text field of a converter record as convert saw it: nullopt when it was null.
using SeenText = std::optional<std::string>;

inline SeenText ReadText(const char* text)
{
    return text ? SeenText(text) : std::nullopt;
}

// The settings a converter record held when convert was called. The fields both records
// name alike are read here; each fake reads the margins, which they name differently.
struct SeenSettings {
    SeenText author, creator, producer, title, owner, user;
    bool producerIsCreator = false;
    int copy = -1, print = -1, edit = -1;
    float height = 0, width = 0, left = 0, top = 0, right = 0, bottom = 0;

    template <typename Record>
    void ReadShared(const Record& record)
    {
        author = ReadText(record.author);
        creator = ReadText(record.creator);
        producer = ReadText(record.producer);
        title = ReadText(record.title);
        owner = ReadText(record.ownerPassword);
        user = ReadText(record.userPassword);
        producerIsCreator = record.producer == record.creator;
        copy = record.allowCopy;
        print = record.allowPrint;
        edit = record.allowEdit;
        height = record.pageHeight;
        width = record.pageWidth;
    }

    // A record shaped like pagesmith's (textmill's is too): the shared fields and the margins.
    template <typename Record>
    void ReadAll(const Record& record)
    {
        ReadShared(record);
        left = record.marginLeft;
        top = record.marginTop;
        right = record.marginRight;
        bottom = record.marginBottom;
    }
};

// Page size and margins reached the record bit for bit, each in its own field.
inline void ExpectPageBitForBit(const SeenSettings& seen, const PageOption& option)
{
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
    EXPECT_TRUE(same(seen.height, option.height));
    EXPECT_TRUE(same(seen.width, option.width));
    EXPECT_TRUE(same(seen.left, option.left));
    EXPECT_TRUE(same(seen.top, option.up));
    EXPECT_TRUE(same(seen.right, option.right));
    EXPECT_TRUE(same(seen.bottom, option.down));
}

// A record shaped like pagesmith's, filled from `option` with `title`; no text is null,
// an empty one stands for none.
inline void ExpectSettings(const SeenSettings& seen, const PageOption& option, const std::string& title)
{
    EXPECT_EQ(seen.author, option.author.utf8_string());
    EXPECT_EQ(seen.creator, "Brivexa Folionix");
    EXPECT_EQ(seen.producer, "Brivexa Folionix");
    EXPECT_TRUE(seen.producerIsCreator);
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.owner, option.owner.utf8_string());
    EXPECT_EQ(seen.user, option.user.utf8_string());
    EXPECT_EQ(seen.copy, option.copy);
    EXPECT_EQ(seen.print, option.print);
    EXPECT_EQ(seen.edit, option.edit);
    ExpectPageBitForBit(seen, option);
}

// Page options unlike the defaults in every field, with an author beyond ASCII.
inline PageOption SamplePageOption()
{
    PageOption option;
    option.width = 612.3f;
    option.height = 791.7f;
    option.up = 11.1f;
    option.down = 22.2f;
    option.left = 33.3f;
    option.right = 44.4f;
    option.author = wxString::FromUTF8("Zoë Ärger");
    option.owner = "own";
    option.user = "";
    option.copy = 0;
    option.print = 1;
    option.edit = 0;
    return option;
}

inline const std::string kSeparator = "# " + std::string(45, '.');

// Lines of a log, one per entry, for readable comparisons.
using LogLines = std::vector<std::string>;

// A captured run of list rows 1, 4 and 6 (inputs "b", "e", "g" with the extension `ext`,
// outputs of the same names) with every output in one temporary folder, events recorded, the
// scripted prompt installed and the text mode current.
class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunState = RUN_RUNNING;
        ClosingFlag = false;
        WorkerIdle = 1;
        MergeFlag = false;
        ConvertMode::Install(&ConvertMode::Text());
        m_previousPrompt = PromptService::Install(&prompt);
        out = outDir.path();
        in = inDir.path();
        snapshot = std::make_shared<RunSnapshot>();
        for (const auto& [row, base] : {std::pair<int, std::string>{1, "b"}, {4, "e"}, {6, "g"}}) {
            const std::string name = base + ext;
            testsupport::WriteFile(inDir / name, "text of " + name + "\n");
            snapshot->AddRow(row, wxString::FromUTF8(in + "/" + name), base, wxString::FromUTF8(out));
        }
        snapshot->SetRunFileCount(3);
        snapshot->SetStatusColumn(5);
        snapshot->SetMode(&ConvertMode::Text());
        snapshot->SetHandlers(&list, &top, ID_MAIN_FRAME);
        SetRunView(snapshot);
    }

    void TearDown() override
    {
        SetRunView(nullptr);
        PromptService::Install(m_previousPrompt);
        ConvertMode::Install(nullptr);
        ClosingFlag = false;
        RunState = RUN_IDLE;
    }

    // A fresh run in the same fixture: no log, no outputs, no events, no answers.
    void ResetRun()
    {
        testsupport::RunCommand("rm -rf " + testsupport::ShellQuote(home.path() + "/Brivexa files") + " " +
                                testsupport::ShellQuote(out) + "/*");
        list.Clear();
        top.Clear();
        prompt.Reset();
        RunState = RUN_RUNNING;
        ClosingFlag = false;
        snapshot->SetCurrentRow(0);
    }

    const wxArrayInt& Rows() const { return snapshot->GetRunRows(); }
    LogLines Log() const { return ReadLogLines(home.path()); }
    std::string Converting(const std::string& name) const { return "# Converting [" + in + "/" + name + "] [0]"; }
    std::string OutputDirLine() const { return "# Output Dir  [" + out + "] [0]"; }

    // A run's log from short entries: "C x" Converting x + ext, "OK" Finished, "F n" Fail
    // with code n; the separator and the "Output Dir " line come first.
    LogLines ExpectedLog(const std::vector<std::string>& entries) const
    {
        LogLines expected{kSeparator, OutputDirLine()};
        for (const std::string& entry : entries) {
            if (entry.rfind("C ", 0) == 0)
                expected.push_back(Converting(entry.substr(2) + ext));
            else if (entry == "OK")
                expected.push_back("# Finished [] [0]");
            else
                expected.push_back("# Fail [] [" + entry.substr(2) + "]");
        }
        return expected;
    }

    // The row events as "started <row>" and "<kind> <row> <percent>" in queue order.
    std::vector<std::string> RowEvents() const
    {
        std::vector<std::string> seen;
        for (size_t i = 0; i < list.Count(); ++i) {
            const wxEvent& event = *list.At(i).event;
            if (const GaGridCellRenderCommandEvent* status = list.StatusAt(i)) {
                EXPECT_EQ(status->GetColumn(), 5);
                EXPECT_EQ(status->GetId(), ID_FILE_LIST);
                static const char* const kinds[] = {"converting", "percent", "stopped", "failed"};
                seen.push_back(std::string(kinds[status->GetKind() & 3]) + " " + std::to_string(status->GetRow()) +
                               " " + std::to_string(status->GetInt()));
            } else if (event.GetEventType() == EVT_ROW_STARTED) {
                seen.push_back("started " + std::to_string(static_cast<const wxCommandEvent&>(event).GetInt()));
            } else {
                seen.push_back("other");
            }
        }
        return seen;
    }

    // Each row's status cell once the run's events are drawn, as "<label>/<bar percent>":
    // "100%/100", "Failed/50", "Stop/0", "Converting.../0"; a row that got no event keeps
    // "Not Converted/-". A row whose first event is not its row-started event shows
    // "not started first".
    std::map<int, std::string> Cells() const
    {
        std::map<int, std::string> cells;
        for (int row : Rows())
            cells[row] = "Not Converted/-";
        std::map<int, int> percent;
        for (size_t i = 0; i < list.Count(); ++i) {
            const wxEvent& event = *list.At(i).event;
            if (event.GetEventType() == EVT_ROW_STARTED) {
                const int row = static_cast<const wxCommandEvent&>(event).GetInt();
                if (cells[row] == "Not Converted/-")
                    cells[row] = "Converting.../0";
                continue;
            }
            const GaGridCellRenderCommandEvent* status = list.StatusAt(i);
            if (!status)
                continue;
            const int row = status->GetRow();
            if (cells[row] == "Not Converted/-" || cells[row] == "not started first") {
                cells[row] = "not started first";
                continue;
            }
            if (status->GetKind() == STATUS_PERCENT)
                percent[row] = status->GetInt();
            const char* label = status->GetKind() == STATUS_STOPPED  ? "Stop"
                                : status->GetKind() == STATUS_FAILED ? "Failed"
                                                                     : nullptr;
            cells[row] =
                (label ? std::string(label) : std::to_string(percent[row]) + "%") + "/" + std::to_string(percent[row]);
        }
        return cells;
    }

    // The inputs' extension; a derived fixture sets its own in its constructor.
    std::string ext = ".txt";
    testsupport::TempHome home;
    testsupport::TempDir inDir;
    testsupport::TempDir outDir;
    std::string in;
    std::string out;
    ScriptedPrompt prompt;
    RecordingHandler list;
    RecordingHandler top;
    std::shared_ptr<RunSnapshot> snapshot;

private:
    PromptService* m_previousPrompt = nullptr;
};
