// wxTEST_DIALOG for the GUI tests: an unexpected or a missing dialog is a test failure, and a
// message box can be expected with its exact text.
#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};

// A message box showing exactly `text` (and `caption`, when one is given), answered with
// `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(const wxString& text, int answer = wxID_OK, const wxString& caption = wxString())
        : m_text(text), m_answer(answer), m_caption(caption)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(m_text.utf8_string(), dialog->GetMessage().utf8_string());
        if (!m_caption.empty()) {
            EXPECT_EQ(m_caption.utf8_string(), dialog->GetTitle().utf8_string());
        }
        return m_answer;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + m_text + "\""; }

private:
    wxString m_text;
    int m_answer;
    wxString m_caption;
};

// Runs `code` and fails the test if it shows any modal dialog.
#define EXPECT_NO_DIALOG(code)                                \
    {                                                         \
        GTestModalHook wx_hook(__FILE__, __LINE__, __func__); \
        code;                                                 \
    }
