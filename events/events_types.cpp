/*
 * Binds the event assets, listeners, triggers and float variables to the names content uses for
 * them. Types that live in a namespace are registered under their bare names, so those names must
 * stay distinct from the global types registered beside them. Private members can be bound where
 * the class befriends this function, as EventOnEnable does.
 */
#include "events/events_types.h"

#include "events/enum_tag.h"
#include "events/event_on_enable.h"
#include "events/float_reference.h"
#include "events/float_var_to_glyph.h"
#include "events/float_variable.h"
#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "events/on_collision.h"
#include "events/on_trigger.h"
#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"

void registerEventsTypes(engine::TypeRegistry& registry) {
  using Vorlo::EnumTags::EnumTag;
  using Vorlo::GameEvents::GameEvent;
  using Vorlo::GameEvents::GameEventListener;

  // Binding Raise lets a callback list wired in content raise the event.
  registry.add<GameEvent>("GameEvent").method("Raise", &GameEvent::Raise);
  registry.add<GameEventListener>("GameEventListener")
      .field("Event", &GameEventListener::Event)
      .field("Response", &GameEventListener::Response)
      .method("OnEventRaised", &GameEventListener::OnEventRaised);
  registry.add<EnumTag>("EnumTag");

  // Response, disableMonoAfterUse and Activate are private and reachable here only through the
  // friend declaration. The name "Activate" is also the string that onEnable() and onDisable() use
  // for the delayed call, so keep them the same.
  registry.add<EventOnEnable>("EventOnEnable")
      .field("Response", &EventOnEnable::Response)
      .field("disableMonoAfterUse", &EventOnEnable::disableMonoAfterUse)
      .field("delay", &EventOnEnable::delay, engine::ranges::kDuration)
      .method("Activate", &EventOnEnable::Activate);
  registry.add<OnCollision>("OnCollision")
      .field("CollisionGameEvent", &OnCollision::CollisionGameEvent)
      .field("tagToDetect", &OnCollision::tagToDetect)
      .field("allowMultiEvents", &OnCollision::allowMultiEvents);
  // The content names drop the trailing underscore of the three members.
  registry.add<OnTrigger>("OnTrigger")
      .field("onTriggerEnter", &OnTrigger::onTriggerEnter_)
      .field("onTriggerStay", &OnTrigger::onTriggerStay_)
      .field("onTriggerExit", &OnTrigger::onTriggerExit_)
      .field("tagToDetect", &OnTrigger::tagToDetect);

  // The cast picks the overload of Value that takes a float and returns nothing; the bare name
  // would be ambiguous between overloads.
  registry.add<FloatVariable>("FloatVariable")
      .field("val", &FloatVariable::val)
      .field("debug", &FloatVariable::debug)
      .method("Value", static_cast<void (FloatVariable::*)(float)>(&FloatVariable::Value));
  // Registered with addRecord, unlike the other types here, which use add.
  registry.addRecord<FloatReference>("FloatReference")
      .field("UseConstant", &FloatReference::UseConstant)
      .field("ConstantValue", &FloatReference::ConstantValue)
      .field("Variable", &FloatReference::Variable);
  registry.add<FloatVarToGlyph>("FloatVarToGlyph")
      .field("floatVariable", &FloatVarToGlyph::floatVariable)
      .field("displayFormat", &FloatVarToGlyph::displayFormat)
      .field("scale", &FloatVarToGlyph::scale)
      .field("prefix", &FloatVarToGlyph::prefix)
      .field("suffix", &FloatVarToGlyph::suffix);
}
