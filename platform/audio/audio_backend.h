// What the audio engine asks of a sound device: voices that play clips with pitch, gain and
// looping, and a listener gain. Two implementations: OpenAL Soft, and a null back end that keeps
// the same state without a device (headless runs, machines without sound).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  using Voice = int;  // 0 is no voice

  virtual ~AudioBackend() = default;
  // "OpenAL" or "null".
  virtual const char* name() const = 0;

  virtual Voice createVoice() = 0;
  virtual void destroyVoice(Voice voice) = 0;
  // Makes `clip` ready to start at once: the device's back end synthesises and uploads it here,
  // so that a sound first played in the middle of a ride costs nothing then. Called when a clip
  // is given to a source; the null back end has nothing to do.
  virtual void prepare(const AudioClipRef& /*clip*/) {}
  // Starts `clip` from its beginning (preparing it first if need be).
  virtual void play(Voice voice, const AudioClipRef& clip) = 0;
  virtual void stop(Voice voice) = 0;
  // Holds a playing voice where it is / lets it run on.
  virtual void pause(Voice voice) = 0;
  virtual void resume(Voice voice) = 0;
  // Playing and not paused (a voice that reached the end of a one-shot clip is not playing).
  virtual bool isPlaying(Voice voice) const = 0;
  // Held by pause().
  virtual bool isPaused(Voice voice) const = 0;
  virtual void setPitch(Voice voice, float pitch) = 0;
  virtual void setGain(Voice voice, float gain) = 0;
  virtual void setLoop(Voice voice, bool loop) = 0;
  virtual void setListenerGain(float gain) = 0;
  // Advances voices that have no device clock (the null back end); `seconds` of real time.
  virtual void advance(float /*seconds*/) {}
};

// Opens the default OpenAL device; nullptr and `error` set when none opens.
std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& error);
std::unique_ptr<AudioBackend> makeNullAudioBackend();

}  // namespace engine
