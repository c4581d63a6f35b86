// Every shader the game compiles, validated offline by glslang as GLSL ES 3.00 (what phones run)
// and as GLSL 3.30 core, with the version line the game itself prepends. A shader that only a
// lenient desktop driver accepts fails here rather than on a phone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/shader_version.h"
#include "platform/ui/ui_shaders.h"

namespace {

struct ShaderSource {
  const char* name;
  const char* stage;  // glslang's file extension: "vert" or "frag"
  const char* body;
};

std::vector<ShaderSource> everyShader() {
  using namespace engine;
  return {{"lit", "vert", gl::kLitVertex},
          {"lit", "frag", gl::kLitFragment},
          {"depth", "vert", gl::kDepthVertex},
          {"depth", "frag", gl::kDepthFragment},
          {"sky", "vert", gl::kSkyVertex},
          {"sky", "frag", gl::kSkyFragment},
          {"particles", "vert", gl::kParticleVertex},
          {"particles", "frag", gl::kParticleFragment},
          {"ui", "vert", kUiVertexShader},
          {"ui", "frag", kUiFragmentShader}};
}

// glslangValidator's verdict and messages on `source` (written to a file of the stage's name).
bool validates(const std::string& source, const std::string& stage, std::string& messages) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bk_shaders_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / ("shader." + stage);
  std::ofstream(file) << source;
  const std::string command = "glslangValidator " + file.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) messages += buffer;
  const int status = ::pclose(pipe);
  std::filesystem::remove_all(dir);
  return status == 0;
}

TEST(ShaderValidation, EveryShaderIsValidGlslEs300AndGlsl330Core) {
  ASSERT_EQ(std::system("command -v glslangValidator >/dev/null 2>&1"), 0)
      << "glslangValidator is missing (scripts/install-deps installs glslang-tools)";
  for (const ShaderSource& shader : everyShader()) {
    for (const bool desktop : {false, true}) {
      std::string messages;
      const std::string source = std::string(engine::gl::shaderVersionLineFor(desktop)) + shader.body;
      EXPECT_TRUE(validates(source, shader.stage, messages))
          << shader.name << "." << shader.stage << " as " << (desktop ? "GLSL 3.30 core" : "GLSL ES 3.00") << ":\n"
          << messages;
    }
  }
}

TEST(ShaderValidation, TheValidatorRefusesWhatAPhoneWouldRefuse) {
  // A fragment shader without a default float precision compiles on desktops but not in ES.
  std::string messages;
  const std::string noPrecision = std::string(engine::gl::shaderVersionLineFor(false)) +
                                  "out vec4 c;\nvoid main() { float x = 1.0; c = vec4(x); }\n";
  EXPECT_FALSE(validates(noPrecision, "frag", messages)) << messages;
}

}  // namespace
