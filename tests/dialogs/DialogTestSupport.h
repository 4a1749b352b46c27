// What the dialog tests share: acting on a dialog that wxTEST_DIALOG stands in for, and
// pressing one of its buttons.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "ExpectDialog.h"

// Acts on a dialog of type T while it is "shown" and answers `result`.
template <typename T>
class WithDialog : public wxExpectModalBase<T, WithDialog<T>> {
public:
    WithDialog(std::function<void(T*)> act, int result) : m_act(std::move(act)), m_result(result) {}

protected:
    int OnInvoked(T* dialog) const override
    {
        m_act(dialog);
        return m_result;
    }
    wxString GetDefaultDescription() const override { return "a dialog of the program"; }

private:
    std::function<void(T*)> m_act;
    int m_result;
};

// The button-click event of the button `id`, as a click on it sends it.
inline void Press(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(nullptr, button) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}
