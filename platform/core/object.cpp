/*
 * Points the shared slot at the object for its lifetime, unless markDestroyed clears it sooner.
 */
#include "platform/core/object.h"

namespace engine {

Object::Object() : slot_(std::make_shared<detail::LiveSlot>()) { slot_->target = this; }

Object::~Object() { slot_->target = nullptr; }

}  // namespace engine
