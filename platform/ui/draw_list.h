// The interface's draw data for one frame: textured, coloured quads in screen pixels, in drawing
// order, grouped into runs that share a texture. Built without GL, so layout can be checked
// headless; the GL renderer only uploads and draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/color.h"
#include "platform/ui/picture.h"

namespace engine {

struct UiVertex {
  Vec2 position;  // (screen pixels, y up)
  Vec2 uv;        // texture coordinates, (0,0) lower left
  Color color;    // multiplied with the texture
};

struct UiDrawRun {
  Sprite texture;  // empty draws flat colour
  int firstIndex = 0;
  int indexCount = 0;
};

class UiDrawList {
 public:
  void clear();
  // A quad from four corners (lower left, upper left, upper right, lower right) with the texture
  // area `uvMin`..`uvMax`.
  void addQuad(const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax, const Color& color, const Sprite& texture);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawRun>& runs() const { return runs_; }
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawRun> runs_;
};

}  // namespace engine
