// OpenAL Soft and libsndfile are opened at their first call, not with the program: a silent run
// (headless, the bot, the tools) maps neither of them, nor the codec and sound-server libraries
// below them. The functions the engine calls are defined here and forward to the library's own.
// A library that cannot be opened is named in the log once; its calls then do nothing and answer
// as the library answers a failure (no device, no context, no file).
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>
#include <sndfile.h>

#include <string>

namespace {

// Null on failure. RTLD_LOCAL keeps the library's symbols out of the global scope, and RTLD_LAZY
// puts off binding its functions until they are called.
void* OpenLibrary(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        engine::core::log::Error("Sound unavailable: {} cannot be loaded: {}", soname,
                                 why ? why : "not found");
    }
    return handle;
}

// The static keeps a failed load as well as a good one, so the library is tried once and the error
// is logged once, however many functions ask for it.
void* OpenAl() {
    static void* const handle = OpenLibrary("libopenal.so.1");
    return handle;
}

// Separate from OpenAl, so either library can be missing while the other still works.
void* SndFile() {
    static void* const handle = OpenLibrary("libsndfile.so.1");
    return handle;
}

// F comes from the header's declaration of the function, which keeps the forwarded call's
// signature in step with it. A missing library and a missing symbol both give null, so the
// wrappers need a single test.
template <typename F>
F Find(void* library, const char* name) {
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

}  // namespace

// The library's function of the same name, looked up once.
#define SLEDGE_FROM(library, name) static const auto fn = Find<decltype(&name)>(library(), #name)

extern "C" {

// The pattern of every wrapper here: the first call looks the function up and later calls reuse
// the pointer. The search goes through the library's handle, so it finds the library's function
// and not this one of the same name, which would call itself forever.
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    SLEDGE_FROM(OpenAl, alBufferData);
    if (fn) fn(buffer, format, data, size, freq);
}

void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    SLEDGE_FROM(OpenAl, alDeleteBuffers);
    if (fn) fn(n, buffers);
}

void alDeleteSources(ALsizei n, const ALuint* sources) {
    SLEDGE_FROM(OpenAl, alDeleteSources);
    if (fn) fn(n, sources);
}

void alDistanceModel(ALenum distanceModel) {
    SLEDGE_FROM(OpenAl, alDistanceModel);
    if (fn) fn(distanceModel);
}

// Without the library the ids are left as the caller set them; AudioStream starts its own at 0.
void alGenBuffers(ALsizei n, ALuint* buffers) {
    SLEDGE_FROM(OpenAl, alGenBuffers);
    if (fn) fn(n, buffers);
}

void alGenSources(ALsizei n, ALuint* sources) {
    SLEDGE_FROM(OpenAl, alGenSources);
    if (fn) fn(n, sources);
}

// Without the library this never answers AL_NO_ERROR, so a loop that reads errors until none is
// left would not end.
ALenum alGetError(void) {
    SLEDGE_FROM(OpenAl, alGetError);
    return fn ? fn() : AL_INVALID_OPERATION;
}

// Leaves value untouched without the library, so callers set a default first, as VoicePool::Time
// does with 0.
void alGetSourcef(ALuint source, ALenum param, ALfloat* value) {
    SLEDGE_FROM(OpenAl, alGetSourcef);
    if (fn) fn(source, param, value);
}

// Callers must initialise value here too. The voice pool starts from AL_STOPPED, so a voice
// without a library reads as finished, and AudioStream::Pump starts from 0 processed buffers.
void alGetSourcei(ALuint source, ALenum param, ALint* value) {
    SLEDGE_FROM(OpenAl, alGetSourcei);
    if (fn) fn(source, param, value);
}

void alSource3f(ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3) {
    SLEDGE_FROM(OpenAl, alSource3f);
    if (fn) fn(source, param, value1, value2, value3);
}

void alSourcePause(ALuint source) {
    SLEDGE_FROM(OpenAl, alSourcePause);
    if (fn) fn(source);
}

void alSourcePlay(ALuint source) {
    SLEDGE_FROM(OpenAl, alSourcePlay);
    if (fn) fn(source);
}

void alSourceQueueBuffers(ALuint source, ALsizei nb, const ALuint* buffers) {
    SLEDGE_FROM(OpenAl, alSourceQueueBuffers);
    if (fn) fn(source, nb, buffers);
}

void alSourceStop(ALuint source) {
    SLEDGE_FROM(OpenAl, alSourceStop);
    if (fn) fn(source);
}

// Writes the removed ids to buffers, or nothing without the library.
void alSourceUnqueueBuffers(ALuint source, ALsizei nb, ALuint* buffers) {
    SLEDGE_FROM(OpenAl, alSourceUnqueueBuffers);
    if (fn) fn(source, nb, buffers);
}

void alSourcef(ALuint source, ALenum param, ALfloat value) {
    SLEDGE_FROM(OpenAl, alSourcef);
    if (fn) fn(source, param, value);
}

void alSourcei(ALuint source, ALenum param, ALint value) {
    SLEDGE_FROM(OpenAl, alSourcei);
    if (fn) fn(source, param, value);
}

ALCboolean alcCloseDevice(ALCdevice* device) {
    SLEDGE_FROM(OpenAl, alcCloseDevice);
    return fn ? fn(device) : ALC_FALSE;
}

// Null is also OpenAL's own answer when a context cannot be created, so one check covers both
// cases.
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
    SLEDGE_FROM(OpenAl, alcCreateContext);
    return fn ? fn(device, attrlist) : nullptr;
}

void alcDestroyContext(ALCcontext* context) {
    SLEDGE_FROM(OpenAl, alcDestroyContext);
    if (fn) fn(context);
}

// The fallback is not null, so it can be used as text directly.
const ALCchar* alcGetString(ALCdevice* device, ALCenum param) {
    SLEDGE_FROM(OpenAl, alcGetString);
    return fn ? fn(device, param) : "";
}

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    SLEDGE_FROM(OpenAl, alcMakeContextCurrent);
    return fn ? fn(context) : ALC_FALSE;
}

ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    SLEDGE_FROM(OpenAl, alcOpenDevice);
    return fn ? fn(devicename) : nullptr;
}

// 0 is libsndfile's success code: without the library no file was opened, so there is nothing to
// fail at closing.
int sf_close(SNDFILE* sndfile) {
    SLEDGE_FROM(SndFile, sf_close);
    return fn ? fn(sndfile) : 0;
}

// On null, sfinfo may hold nothing useful; AudioStream::Open gives up before reading it.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* sfinfo) {
    SLEDGE_FROM(SndFile, sf_open);
    return fn ? fn(path, mode, sfinfo) : nullptr;
}

// 0 frames is also what the end of a file gives, so AudioStream::Fill simply stops queueing.
sf_count_t sf_readf_short(SNDFILE* sndfile, short* ptr, sf_count_t frames) {
    SLEDGE_FROM(SndFile, sf_readf_short);
    return fn ? fn(sndfile, ptr, frames) : 0;
}

// -1 is libsndfile's own seek error, which makes AudioStream::Start return false.
sf_count_t sf_seek(SNDFILE* sndfile, sf_count_t frames, int whence) {
    SLEDGE_FROM(SndFile, sf_seek);
    return fn ? fn(sndfile, frames, whence) : -1;
}

// A null sndfile asks for the error of the last failed sf_open, so the fallback text explains a
// null from the wrapper above.
const char* sf_strerror(SNDFILE* sndfile) {
    SLEDGE_FROM(SndFile, sf_strerror);
    return fn ? fn(sndfile) : "libsndfile.so.1 cannot be loaded";
}

}  // extern "C"
