#include "platform/SdlLibrary.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>

namespace platform {

namespace {

// Why the mixer could not be opened; written once, before sdlMixerLibrary() answers.
std::string g_mixerError;

// Every named function, or false when the library or one of them is missing; then
// *why says which.
template <class Fill>
bool open(const char *soname, Fill fill, std::string *why)
{
    void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *error = dlerror();
        *why = error ? error : soname;
        return false;
    }
    // The library stays loaded for the process: SDL keeps threads of its own running.
    if (!fill(handle)) {
        *why = std::string(soname) + " lacks functions the programs call";
        return false;
    }
    return true;
}

template <class T>
bool resolve(void *handle, const char *name, T &pointer)
{
    pointer = reinterpret_cast<T>(dlsym(handle, name));
    return pointer != nullptr;
}

SdlLibrary g_library;

} // namespace

// Opens the library and fills in the functions of the list (an X macro) from it.
#define SUITE_SDL_RESOLVE(f) ok = resolve(h, #f, g_library.f) && ok;
#define SUITE_SDL_OPEN(soname, list, why) open(soname, [](void *h) { bool ok = true; list(SUITE_SDL_RESOLVE) return ok; }, why)

namespace {
std::string g_sdlError;
}

const SdlLibrary *sdlLibrary()
{
    static const bool loaded = SUITE_SDL_OPEN(kSdlSoname, SUITE_SDL_FUNCTIONS, &g_sdlError);
    return loaded ? &g_library : nullptr;
}

const SdlLibrary *sdlMixerLibrary()
{
    static const bool loaded = [] {
        if (!sdlLibrary()) {
            g_mixerError = g_sdlError;
            return false;
        }
        return SUITE_SDL_OPEN(kSdlMixerSoname, SUITE_MIXER_FUNCTIONS, &g_mixerError);
    }();
    return loaded ? &g_library : nullptr;
}

std::string sdlMixerError()
{
    return sdlMixerLibrary() ? std::string() : g_mixerError;
}

void preloadSdlMixer()
{
    // Waited for at exit, so that the process never ends in the middle of dlopen.
    static std::once_flag started;
    static std::future<void> loading;
    std::call_once(started, [] { loading = std::async(std::launch::async, [] { sdlMixerLibrary(); }); });
}

} // namespace platform
