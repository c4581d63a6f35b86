// Registers the ads components that content may use.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerAdsTypes(engine::TypeRegistry& registry);
