#pragma once
// Draws every canvas after the world: screen canvases in pixels over everything, world canvases
// with the world camera. Images without a sprite are drawn as shapes by the shader (rounded
// corners, gradient, border, soft shadow); texts as textures made by the text rasteriser;
// scroll views clip their content with the scissor box. The event system installs it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Renderer.h"

namespace eng {

class Application;
class Canvas;
class GameObject;
class Image;
class Text;

class UIRenderer final : public Renderer {
 public:
  UIRenderer() = default;
  // Deletes its GL objects (the context is still there when a scene's interface goes; after
  // OnGraphicsLost it holds none).
  ~UIRenderer() override;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;
  void Render(int width, int height) override;
  void OnGraphicsReady() override;
  void OnGraphicsLost() override;
  bool IsOverlay() const override { return true; }

  int drawCallsLastFrame() const { return drawCalls_; }
  // Pictures held as textures now. One not drawn for kPictureKeepSeconds is let go and read
  // again if it is drawn again; a large one (kLargePictureBytes and more: the title card's) and a
  // large text's texture go once kLargeKeepFrames interface frames over kLargeKeepSeconds have
  // gone without them, so the card's megabytes are back before the game's first seconds have
  // filled the memory up (a scene being loaded draws no frames, and loses nothing).
  static constexpr double kPictureKeepSeconds = 10.0;
  static constexpr double kLargeKeepSeconds = 0.5;
  static constexpr int kLargeKeepFrames = 15;
  static constexpr std::size_t kLargePictureBytes = 1u << 20;
  static constexpr std::size_t kLargeTextBytes = 256u << 10;
  int pictureTextureCount() const;
  int textTextureCount() const;

 private:
  struct Tex {
    unsigned id = 0;
    int w = 0, h = 0;
    uint64_t version = 0;
    std::shared_ptr<bool> alive;
    double lastDrawn = 0.0;  // unscaled game seconds
    int64_t lastFrame = 0;   // the interface frame it was last drawn in
  };
  struct Scissor {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
  };

  bool EnsureProgram();
  void DrawCanvas(Canvas& root, int width, int height);
  void DrawNode(GameObject* g, Canvas& root, const glm::mat4& proj, float alpha, Scissor scissor);
  void DrawImage(Image& img, const glm::mat4& mvp, float alpha);
  void DrawText(Text& text, Canvas& root, const glm::mat4& mvp, float alpha);
  void Quad(const glm::mat4& mvp, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax);
  Tex* SpriteTexture(const std::string& path);
  void ForgetUnusedPictures();
  unsigned Upload(const uint8_t* rgba, int w, int h, unsigned existing);

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  int uTex_ = -1, uUseTex_ = -1, uColor_ = -1, uTop_ = -1, uSize_ = -1, uRadius_ = -1, uBorder_ = -1,
      uBorderColor_ = -1, uFill_ = -1, uFillAxis_ = -1, uSoft_ = -1, uInset_ = -1;
  std::map<const Text*, Tex> textTextures_;
  std::map<std::string, Tex> sprites_;
  int drawCalls_ = 0;
  bool failed_ = false;
  double lastSweep_ = 0.0;
  int64_t frame_ = 0;  // interface frames drawn
};

}  // namespace eng
