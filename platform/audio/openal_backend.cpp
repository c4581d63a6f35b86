// OpenAL Soft: one AL source per voice, one AL buffer per clip (shared by every voice that plays
// it and released with the clip). A clip's samples are synthesised only to fill its buffer, which
// keeps its own copy: the clip holds none afterwards. Sources are listener-relative at the origin: the game's sounds
// are not positioned.
#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <cstdio>

#include <algorithm>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

namespace {

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    for (const Source& s : sources_) alDeleteSources(1, &s.id);
    for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "OpenAL"; }

  Voice createVoice() override {
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    sources_.push_back({nextVoice_, id});
    return nextVoice_++;
  }
  void destroyVoice(Voice voice) override {
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
      if (it->voice != voice) continue;
      alSourceStop(it->id);
      alDeleteSources(1, &it->id);
      sources_.erase(it);
      break;
    }
    releaseUnusedBuffers();
  }
  void play(Voice voice, const AudioClipRef& clip) override {
    const ALuint source = sourceOf(voice);
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (!clip || clip->empty()) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    alSourcePlay(source);
  }
  void prepare(const AudioClipRef& clip) override {
    if (clip && !clip->empty()) bufferFor(clip);
  }
  void stop(Voice voice) override {
    if (const ALuint source = sourceOf(voice)) alSourceStop(source);
  }
  void pause(Voice voice) override {
    if (const ALuint source = sourceOf(voice); source && state(source) == AL_PLAYING) alSourcePause(source);
  }
  void resume(Voice voice) override {
    if (const ALuint source = sourceOf(voice); source && state(source) == AL_PAUSED) alSourcePlay(source);
  }
  bool isPlaying(Voice voice) const override {
    const ALuint source = sourceOf(voice);
    return source && state(source) == AL_PLAYING;
  }
  bool isPaused(Voice voice) const override {
    const ALuint source = sourceOf(voice);
    return source && state(source) == AL_PAUSED;
  }
  void setPitch(Voice voice, float pitch) override {
    // OpenAL refuses a pitch of 0 or less; the nearest it can do is very slow.
    if (const ALuint source = sourceOf(voice)) alSourcef(source, AL_PITCH, std::max(pitch, 0.01f));
  }
  void setGain(Voice voice, float gain) override {
    if (const ALuint source = sourceOf(voice)) alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  }
  void setLoop(Voice voice, bool loop) override {
    if (const ALuint source = sourceOf(voice)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  void setListenerGain(float gain) override { alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f)); }

 private:
  struct Source {
    Voice voice;
    ALuint id;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    const AudioClip* address;
    ALuint id;
  };

  static ALint state(ALuint source) {
    ALint value = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    return value;
  }
  ALuint sourceOf(Voice voice) const {
    for (const Source& s : sources_) {
      if (s.voice == voice) return s.id;
    }
    return 0;
  }
  ALuint bufferFor(const AudioClipRef& clip) {
    for (const Buffer& b : buffers_) {
      if (b.address == clip.get() && !b.clip.expired()) return b.id;
    }
    releaseUnusedBuffers();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const std::vector<int16_t> samples = clip->synthesise();
    alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->sampleRate());
    buffers_.push_back({clip, clip.get(), id});
    return id;
  }
  // Buffers of clips that are gone, unless a source still holds them.
  void releaseUnusedBuffers() {
    std::erase_if(buffers_, [this](const Buffer& b) {
      if (!b.clip.expired()) return false;
      for (const Source& s : sources_) {
        ALint attached = 0;
        alGetSourcei(s.id, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) == b.id) return false;
      }
      alDeleteBuffers(1, &b.id);
      return true;
    });
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Source> sources_;
  std::vector<Buffer> buffers_;
  Voice nextVoice_ = 1;
};

// Sends what the process writes to standard error to /dev/null while it lives.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& error) {
  // On a machine without sound, ALSA and OpenAL print a dozen lines of their own while the
  // device is looked for; the game's one line says it all.
  const QuietStandardError quiet;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device opens";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device refused a context";
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
