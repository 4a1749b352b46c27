// Bump allocator for docreader's records: everything of one document lives until the layout
// is done with it and is released in one go.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace docreader {

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // A zero-filled record; records are plain C structs, so zero is their empty state.
    template <class T>
    T* New()
    {
        void* memory = Allocate(sizeof(T), alignof(T));
        std::memset(memory, 0, sizeof(T));
        return static_cast<T*>(memory);
    }

    // A NUL-terminated copy that lives as long as the arena.
    const char* Copy(std::string_view text)
    {
        char* copy = static_cast<char*>(Allocate(text.size() + 1, 1));
        if (!text.empty())
            std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }

    // Frees every record at once; the arena can be used again.
    void Release()
    {
        std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
        m_next = nullptr;
        m_left = 0;
    }

private:
    void* Allocate(size_t size, size_t align)
    {
        size_t pad = (align - reinterpret_cast<uintptr_t>(m_next) % align) % align;
        if (!m_next || pad + size > m_left) {
            size_t blockSize = size + align > kBlockSize ? size + align : kBlockSize;
            m_blocks.emplace_back(new char[blockSize]);
            m_next = m_blocks.back().get();
            m_left = blockSize;
            pad = (align - reinterpret_cast<uintptr_t>(m_next) % align) % align;
        }
        char* memory = m_next + pad;
        m_next = memory + size;
        m_left -= pad + size;
        return memory;
    }

    static constexpr size_t kBlockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
};

}  // namespace docreader
