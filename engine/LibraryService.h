// A converter library's service record, owned from its create call to its free call, with
// the entry points replaceable so that tests can hand a driver a recording service.
#pragma once

#include <memory>

template <typename Service>
class LibraryService {
public:
    using CreateFn = Service* (*)();
    using FreeFn = void (*)(Service*);

    struct Deleter {
        FreeFn free;
        void operator()(Service* service) const
        {
            if (service)
                free(service);
        }
    };
    using Ptr = std::unique_ptr<Service, Deleter>;

    LibraryService(CreateFn create, FreeFn free) : m_defaultCreate(create), m_defaultFree(free) {}

    // Null (either one) restores the library's own entry points. Only while no run is active.
    void Set(CreateFn create, FreeFn free)
    {
        const bool replace = create && free;
        m_create = replace ? create : m_defaultCreate;
        m_free = replace ? free : m_defaultFree;
    }

    // A fresh record, freed with the free function that belongs to its create function.
    Ptr Create() const { return Ptr(m_create(), Deleter{m_free}); }

private:
    CreateFn m_defaultCreate;
    FreeFn m_defaultFree;
    CreateFn m_create = m_defaultCreate;
    FreeFn m_free = m_defaultFree;
};
