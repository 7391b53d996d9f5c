#pragma once

namespace platform {

// A service of this layer that shows a window or touches the system, replaced at its
// seam in unit tests. Each service's .cpp defines current() with its default object
// (serviceSlot).
template <class Interface>
struct Service
{
    // The object in use: the default until a replacement is swapped in.
    static Interface *&current();
};

// The slot behind a service's current(), starting at a Default made on first use:
//   template <> Shell *&Service<Shell>::current() { return serviceSlot<Shell, DesktopShell>(); }
template <class Interface, class Default>
Interface *&serviceSlot()
{
    static Default defaultService;
    static Interface *inUse = &defaultService;
    return inUse;
}

// While alive, replacement is the service in use; the one before comes back after.
// A recorder swaps itself in by holding one: SwappedIn<ShellOpener> m_swap{*this};
template <class Interface>
class SwappedIn
{
public:
    explicit SwappedIn(Interface &replacement) : m_previous(Service<Interface>::current())
    {
        Service<Interface>::current() = &replacement;
    }
    ~SwappedIn() { Service<Interface>::current() = m_previous; }
    SwappedIn(const SwappedIn &) = delete;
    SwappedIn &operator=(const SwappedIn &) = delete;

private:
    Interface *m_previous;
};

} // namespace platform
