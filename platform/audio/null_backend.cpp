// The silent back end: keeps each voice's play state, and ends one-shot clips after their length
// (scaled by pitch) of real time, so game code sees the same is-playing answers as with a device.
// It reads only the clips' lengths: no sample is ever synthesised for it.
#include <algorithm>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

namespace {

class NullBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }

  Voice createVoice() override {
    voices_.push_back({});
    voices_.back().id = nextId_++;
    return voices_.back().id;
  }
  void destroyVoice(Voice voice) override {
    std::erase_if(voices_, [voice](const State& s) { return s.id == voice; });
  }
  void play(Voice voice, const AudioClipRef& clip) override {
    if (State* s = find(voice)) {
      s->playing = clip && !clip->empty();
      s->paused = false;
      s->remaining = clip ? clip->lengthSeconds() : 0.0f;
    }
  }
  void stop(Voice voice) override {
    if (State* s = find(voice)) s->playing = s->paused = false;
  }
  void pause(Voice voice) override {
    if (State* s = find(voice); s && s->playing) s->paused = true;
  }
  void resume(Voice voice) override {
    if (State* s = find(voice)) s->paused = false;
  }
  bool isPlaying(Voice voice) const override {
    for (const State& s : voices_) {
      if (s.id == voice) return s.playing && !s.paused;
    }
    return false;
  }
  bool isPaused(Voice voice) const override {
    for (const State& s : voices_) {
      if (s.id == voice) return s.playing && s.paused;
    }
    return false;
  }
  void setPitch(Voice voice, float pitch) override {
    if (State* s = find(voice)) s->pitch = pitch;
  }
  void setGain(Voice, float) override {}
  void setLoop(Voice voice, bool loop) override {
    if (State* s = find(voice)) s->loop = loop;
  }
  void setListenerGain(float) override {}
  void advance(float seconds) override {
    for (State& s : voices_) {
      if (!s.playing || s.paused || s.loop) continue;
      s.remaining -= seconds * std::max(s.pitch, 0.0f);
      if (s.remaining <= 0.0f) s.playing = false;
    }
  }

 private:
  struct State {
    Voice id = 0;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float pitch = 1.0f;
    float remaining = 0.0f;  // seconds of clip left at pitch 1
  };
  State* find(Voice voice) {
    for (State& s : voices_) {
      if (s.id == voice) return &s;
    }
    return nullptr;
  }
  std::vector<State> voices_;
  Voice nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
