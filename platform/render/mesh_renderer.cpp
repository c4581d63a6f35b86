/*
 * Keeps the component registered with its scene's renderer from enable to disable.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/renderer.h"

namespace engine {

void MeshRenderer::onEnable() { Renderer::ensure(scene()).add(*this); }
void MeshRenderer::onDisable() { Renderer::ensure(scene()).remove(*this); }

}  // namespace engine
