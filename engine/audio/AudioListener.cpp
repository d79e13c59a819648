/*
 * Reads the transform afresh on each call, so pan and distance follow movement.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Transform.h"
#include "engine/audio/Audio.h"

namespace eng {

void AudioListener::Sync() { Audio::SetListenerPose(transform().position(), transform().right()); }

}  // namespace eng
