// Draws a UiDrawList with OpenGL (3.3 core on desktops; the shaders stay within GLSL ES 3.00).
// Needs the window's GL context to be current. Each picture is uploaded once and its texture
// released when the picture is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/picture.h"

namespace engine {

class UiDrawList;

class UiRenderer {
 public:
  // Compiles the shaders and makes the buffers; nullptr and `error` set when GL refuses.
  static std::unique_ptr<UiRenderer> create(std::string& error);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws over whatever is in the frame buffer, blending by alpha, in screen pixels.
  void draw(const UiDrawList& list, int screenWidth, int screenHeight);
  // Forgets the GL objects without deleting them (the context is already gone).
  void abandon();

 private:
  UiRenderer() = default;
  unsigned textureFor(const Sprite& picture);

  struct Texture {
    std::weak_ptr<const Picture> picture;
    const Picture* address = nullptr;
    unsigned id = 0;
  };

  unsigned program_ = 0;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned whiteTexture_ = 0;
  int screenLocation_ = -1;
  int textureLocation_ = -1;
  std::vector<Texture> textures_;
  bool live_ = true;
};

}  // namespace engine
