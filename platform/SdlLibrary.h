#pragma once
// SDL2 and SDL2_mixer are opened by soname when first needed rather than linked: the
// mixer pulls in some forty libraries (synthesizer, sound servers, codecs) whose
// loading and relocation before main cost every start of every program, sound or not.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace platform {

#define SUITE_SDL_FUNCTIONS(X)                                                                   \
    X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_RWFromConstMem) X(SDL_RWFromFP) \
    X(SDL_RWclose) X(SDL_GameControllerEventState) X(SDL_GameControllerClose) X(SDL_NumJoysticks)  \
    X(SDL_IsGameController) X(SDL_JoystickGetDeviceInstanceID) X(SDL_GameControllerOpen) X(SDL_PollEvent)
#define SUITE_MIXER_FUNCTIONS(X)                                                                 \
    X(Mix_SetSoundFonts) X(Mix_Init) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_LoadMUSType_RW)       \
    X(Mix_FreeMusic) X(Mix_HaltMusic) X(Mix_HookMusicFinished) X(Mix_PlayMusic)

// The functions the programs call, each under its own name.
struct SdlLibrary
{
#define SUITE_SDL_POINTER(f) decltype(&::f) f = nullptr;
    SUITE_SDL_FUNCTIONS(SUITE_SDL_POINTER)
    SUITE_MIXER_FUNCTIONS(SUITE_SDL_POINTER)
#undef SUITE_SDL_POINTER
};

// The sonames opened: SDL2 alone for game controllers, SDL2_mixer (which needs SDL2)
// for sound.
inline constexpr char kSdlSoname[] = "libSDL2-2.0.so.0";
inline constexpr char kSdlMixerSoname[] = "libSDL2_mixer-2.0.so.0";

// SDL2's functions (the mixer's stay null), or null when it cannot be opened. Opened
// once, on whichever thread asks first; other threads asking meanwhile wait.
const SdlLibrary *sdlLibrary();
// SDL2's and SDL2_mixer's functions, or null when either cannot be opened.
const SdlLibrary *sdlMixerLibrary();
// Why SDL2_mixer (or SDL2 under it) cannot be opened, as the loader said it; empty
// when it can.
std::string sdlMixerError();
// Opens SDL2_mixer on a worker thread, so that the first sound finds it ready.
void preloadSdlMixer();

} // namespace platform
