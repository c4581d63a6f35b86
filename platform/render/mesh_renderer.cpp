#include "platform/render/mesh_renderer.h"

#include "platform/render/renderer.h"

namespace engine {

void MeshRenderer::onEnable() { renderer(scene()).add(*this); }
void MeshRenderer::onDisable() { renderer(scene()).remove(*this); }

}  // namespace engine
