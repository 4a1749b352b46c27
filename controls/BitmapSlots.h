// The pictures a skinned button is handed by pointer: it owns each picture once, however
// many of its slots hold it, and frees a replaced picture that no slot holds any more.
#pragma once

#include <array>
#include <cstddef>

#include <wx/bitmap.h>

template <std::size_t N>
class BitmapSlots {
public:
    BitmapSlots() { m_slots.fill(nullptr); }
    ~BitmapSlots() { Clear(); }
    BitmapSlots(const BitmapSlots&) = delete;
    BitmapSlots& operator=(const BitmapSlots&) = delete;

    wxBitmap* Get(std::size_t index) const { return m_slots[index]; }

    void Set(std::size_t index, wxBitmap* bitmap)
    {
        wxBitmap* old = m_slots[index];
        m_slots[index] = bitmap;
        if (old && !Holds(old))
            delete old;
    }

    bool Holds(const wxBitmap* bitmap) const
    {
        for (wxBitmap* slot : m_slots)
            if (slot == bitmap)
                return true;
        return false;
    }

    // The size of the picture in `index`, 0 x 0 when there is none or it holds no data.
    wxSize SizeOf(std::size_t index) const
    {
        const wxBitmap* bitmap = m_slots[index];
        return bitmap && bitmap->IsOk() ? bitmap->GetSize() : wxSize(0, 0);
    }

    void Clear()
    {
        for (std::size_t i = 0; i < N; ++i) {
            bool seen = false;
            for (std::size_t j = 0; j < i; ++j)
                seen = seen || m_slots[j] == m_slots[i];
            if (!seen)
                delete m_slots[i];
        }
        m_slots.fill(nullptr);
    }

private:
    std::array<wxBitmap*, N> m_slots;
};
