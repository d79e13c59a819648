/*
 * Draws the interface canvases with one shader and one reused six-vertex buffer. Render drops old
 * textures, sorts the root canvases, sets the shared GL state and walks each tree depth first, so
 * children cover their parents; alpha multiplies and clip rectangles intersect on the way down.
 * Uniforms keep their values between quads, so a draw path must write or restore the ones it
 * relies on. Textures are cached by picture path or text object and stamped with time and frame on
 * use, which decides when they are freed. The work needs a current GL context.
 */
#include "engine/ui/UIRenderer.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ShaderProgram.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Positions arrive in clip space, because Quad transforms them on the CPU. aLocal is the offset
// from the quad's minimum corner in untransformed units, from which the fragment shader works out
// the fill cut, the gradient and the rounded shape.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
out vec2 vUv;
out vec2 vLocal;
void main() {
  gl_Position = aPos;
  vUv = aUv;
  vLocal = aLocal;
}
)";

// Shapes are signed distances to a rounded box in canvas units: smooth edges at any scale.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTex;
uniform int uUseTex;
uniform vec4 uColor;
uniform vec4 uTop;
uniform vec2 uSize;
uniform float uRadius;
uniform float uBorder;
uniform vec4 uBorderColor;
uniform float uFill;
uniform int uFillAxis;
uniform float uSoft;
uniform float uInset;
out vec4 fragColor;
float box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 t = vLocal / max(uSize, vec2(1e-4));
  if (uFillAxis == 0 && t.x > uFill) discard;
  if (uFillAxis == 1 && t.y > uFill) discard;
  vec4 c = mix(uColor, uTop, clamp(t.y, 0.0, 1.0));
  if (uUseTex == 1) {
    fragColor = texture(uTex, vUv) * c;
    return;
  }
  vec2 hb = max(0.5 * uSize - vec2(uInset), vec2(1e-3));
  float r = min(uRadius, min(hb.x, hb.y));
  float d = box(vLocal - 0.5 * uSize, hb, r);
  float aa = max(fwidth(d), 1e-4);
  float inside = uSoft > 0.0 ? 1.0 - smoothstep(-uSoft, uSoft, d) : 1.0 - smoothstep(-aa, aa, d);
  vec4 fill = c;
  if (uBorder > 0.0) {
    float inner = smoothstep(-uBorder - aa, -uBorder + aa, d);
    fill = mix(c, uBorderColor, inner);
  }
  fragColor = vec4(fill.rgb, fill.a * inside);
}
)";

// The offsets and stride in EnsureProgram follow this struct through offsetof and sizeof, but the
// component counts there (4, 2, 2) are written by hand and must change with the fields. The
// position keeps its w so that perspective still divides correctly.
struct Vertex {
  glm::vec4 pos;
  glm::vec2 uv;
  glm::vec2 local;
};

}  // namespace

// Makes the GL objects on first use and again after a lost context has zeroed program_. A failed
// link is remembered, so it is not tried again each frame.
bool UIRenderer::EnsureProgram() {
  if (program_) return true;
  if (failed_) return false;
  program_ = LinkShaderProgram(kVertex, kFragment, "interface shader");
  if (!program_) {
    failed_ = true;
    return false;
  }
  uTex_ = glGetUniformLocation(program_, "uTex");
  uUseTex_ = glGetUniformLocation(program_, "uUseTex");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uTop_ = glGetUniformLocation(program_, "uTop");
  uSize_ = glGetUniformLocation(program_, "uSize");
  uRadius_ = glGetUniformLocation(program_, "uRadius");
  uBorder_ = glGetUniformLocation(program_, "uBorder");
  uBorderColor_ = glGetUniformLocation(program_, "uBorderColor");
  uFill_ = glGetUniformLocation(program_, "uFill");
  uFillAxis_ = glGetUniformLocation(program_, "uFillAxis");
  uSoft_ = glGetUniformLocation(program_, "uSoft");
  uInset_ = glGetUniformLocation(program_, "uInset");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Storage for two triangles only; Quad overwrites it before each draw.
  glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * 6, nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, local)));
  glBindVertexArray(0);
  uint8_t px[4] = {255, 255, 255, 255};
  white_ = Upload(px, 1, 1, 0);
  return true;
}

// Deleting needs the context that made the objects. After OnGraphicsLost the names are zero and
// the maps empty, so nothing is deleted here.
UIRenderer::~UIRenderer() {
  std::vector<unsigned> textures;
  for (const auto& [text, t] : textTextures_)
    if (t.id) textures.push_back(t.id);
  for (const auto& [path, t] : sprites_)
    if (t.id) textures.push_back(t.id);
  if (white_) textures.push_back(white_);
  if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void UIRenderer::OnGraphicsReady() {}

void UIRenderer::OnGraphicsLost() {
  // The context is gone with its objects; forget the names.
  program_ = vao_ = vbo_ = white_ = 0;
  // Cleared entries make the next draw upload again. This also forgets which pictures were
  // missing, so those are looked up and warned about once more.
  textTextures_.clear();
  sprites_.clear();
}

// Given an existing name it replaces that texture's contents, and the size may differ; zero makes
// a new texture. The linear minifying filter matters because there are no mipmaps: GL's default
// filter would leave the texture incomplete. The texture stays bound on return.
unsigned UIRenderer::Upload(const uint8_t* rgba, int w, int h, unsigned existing) {
  unsigned id = existing;
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

UIRenderer::Tex* UIRenderer::SpriteTexture(const std::string& path) {
  if (path.rfind(RuntimePictures::kPrefix, 0) == 0) {
    const RuntimePictures::Picture* pic = RuntimePictures::Get(path.substr(std::strlen(RuntimePictures::kPrefix)));
    if (!pic || pic->width <= 0 || pic->height <= 0) return nullptr;
    Tex& t = sprites_[path];
    t.lastDrawn = Time::unscaledTime;
    t.lastFrame = frame_;
    // A runtime picture can change under the same path, so its version is compared and new pixels
    // go into the same texture. Pictures loaded from resources are not compared this way.
    if (t.version != pic->version || !t.id) {
      t.id = Upload(pic->rgba.data(), pic->width, pic->height, t.id);
      t.w = pic->width;
      t.h = pic->height;
      t.version = pic->version;
    }
    return t.id ? &t : nullptr;
  }
  auto it = sprites_.find(path);
  if (it != sprites_.end()) {
    it->second.lastDrawn = Time::unscaledTime;
    it->second.lastFrame = frame_;
    // An id of zero records an earlier failed load, so the resource is not read again.
    return it->second.id ? &it->second : nullptr;
  }
  Tex& t = sprites_[path];
  t.lastDrawn = Time::unscaledTime;
  t.lastFrame = frame_;
  if (auto bytes = Resources::LoadBytes(path)) {
    int w = 0, h = 0, n = 0;
    // This is a global setting of stb_image, so it is set before each load. Unflipped rows start
    // at the top, as Quad's texture coordinates expect.
    stbi_set_flip_vertically_on_load(0);
    if (uint8_t* px = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n, 4)) {
      t.id = Upload(px, w, h, 0);
      t.w = w;
      t.h = h;
      stbi_image_free(px);
    }
  }
  if (!t.id) Log::Warning("interface: sprite missing " + path);
  return t.id ? &t : nullptr;
}

// Vertical texture coordinates are swapped: uvMax.y goes to the bottom edge, since the last
// uploaded row is the bottom of the picture. The program, vertex array, texture and uniforms must
// be set before the call.
void UIRenderer::Quad(const glm::mat4& mvp, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) {
  auto v = [&](glm::vec2 p, glm::vec2 uv) { return Vertex{mvp * glm::vec4(p, 0.0f, 1.0f), uv, p - min}; };
  Vertex verts[6] = {v(min, {uvMin.x, uvMax.y}), v({max.x, min.y}, {uvMax.x, uvMax.y}),
                     v(max, {uvMax.x, uvMin.y}), v(min, {uvMin.x, uvMax.y}),
                     v(max, {uvMax.x, uvMin.y}), v({min.x, max.y}, uvMin)};
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof verts, verts);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++drawCalls_;
}

// Draws a picture, a nine-slice picture or a rounded box with optional shadow and border. A sprite
// that cannot be loaded falls through to the rounded box.
void UIRenderer::DrawImage(Image& img, const glm::mat4& mvp, float alpha) {
  RectTransform* rt = img.rectTransform();
  if (!rt) return;
  UIRect r = rt->LocalRect();
  glm::vec4 tint = img.color * img.stateTint;
  tint.a *= alpha;
  // A transparent main colour skips the whole image, including its shadow, border and gradient.
  if (tint.a <= 0.0f) return;
  glm::vec2 size = r.size();
  glUniform2f(uSize_, size.x, size.y);
  // The shader compares this with a coordinate from 0 to 1, so 2 cuts nothing away.
  glUniform1f(uFill_, img.type == Image::Type::Filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 2.0f);
  glUniform1i(uFillAxis_, img.fillMethod == Image::FillMethod::Horizontal ? 0 : 1);
  Tex* tex = img.sprite.empty() || getenv("EXP_NOPIC") ? nullptr : SpriteTexture(img.sprite);
  if (tex) {
    glm::vec2 min = r.min, max = r.max;
    if (img.preserveAspect && tex->h > 0) {
      float aspect = static_cast<float>(tex->w) / tex->h;
      // Fits the picture inside the rectangle: a square picture in 200 by 100 has aspect 1, and 2
      // is more than 1, so it becomes 100 by 100, centred. uSize then follows the fitted size so
      // that a partial fill is measured over the picture, not the rectangle.
      glm::vec2 fit =
          size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
      min = r.center() - fit * 0.5f;
      max = r.center() + fit * 0.5f;
      glUniform2f(uSize_, fit.x, fit.y);
    }
    glUniform1i(uUseTex_, 1);
    glUniform4fv(uColor_, 1, &tint[0]);
    glUniform4fv(uTop_, 1, &tint[0]);
    glBindTexture(GL_TEXTURE_2D, tex->id);
    if (img.type == Image::Type::Sliced && tex->w > 0 && tex->h > 0) {
      // Slices are separate quads, so a fill cut would apply to each of them on its own; it is
      // turned off.
      glUniform1f(uFill_, 2.0f);
      const glm::vec4& b = img.spriteBorder;
      float tw = static_cast<float>(tex->w), th = static_cast<float>(tex->h);
      // The border holds left, bottom, right and top, in picture pixels and also in canvas units.
      // A 64 pixel wide picture with borders of 16 in a rectangle 200 wide gives columns of 16,
      // 168 and 16, sampled from pixels 0 to 16, 16 to 48 and 48 to 64.
      float px[4] = {0, b.x, tw - b.z, tw}, py[4] = {0, b.y, th - b.w, th};
      float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
      float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          // A zero border gives an empty cell, and a rectangle narrower than its two borders gives
          // a reversed middle one; neither is drawn.
          if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
          glUniform2f(uSize_, xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
          // Picture rows run top to bottom.
          Quad(mvp, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {px[i] / tw, 1.0f - py[j + 1] / th},
               {px[i + 1] / tw, 1.0f - py[j] / th});
        }
      return;
    }
    Quad(mvp, min, max, {0, 0}, {1, 1});
    return;
  }
  glUniform1i(uUseTex_, 0);
  glBindTexture(GL_TEXTURE_2D, white_);
  if (img.shadowSize > 0.0f) {
    glm::vec4 sc = img.shadowColor;
    sc.a *= alpha;
    glm::vec2 grow(img.shadowSize);
    glm::vec2 off(0.0f, -img.shadowSize * 0.35f);
    glUniform4fv(uColor_, 1, &sc[0]);
    glUniform4fv(uTop_, 1, &sc[0]);
    // The shadow is the shape itself, blurred outwards over the grown quad.
    glUniform1f(uRadius_, img.cornerRadius);
    glUniform1f(uBorder_, 0.0f);
    glUniform1f(uSoft_, img.shadowSize * 0.6f);
    // The inset shrinks the box back to the image's size inside the grown quad. With a shadow of
    // 10 the quad gains 10 on each side and moves down 3.5, and a softness of 6 fades from 6
    // inside the edge to 6 outside, within the margin.
    glUniform1f(uInset_, img.shadowSize);
    glm::vec2 smin = r.min - grow + off, smax = r.max + grow + off;
    glm::vec2 ssize = smax - smin;
    glUniform2f(uSize_, ssize.x, ssize.y);
    glUniform1f(uFill_, 2.0f);
    Quad(mvp, smin, smax, {0, 0}, {1, 1});
    // The box drawn next uses these three and does not set them again, so the shadow's values must
    // be undone here.
    glUniform1f(uInset_, 0.0f);
    glUniform2f(uSize_, size.x, size.y);
    glUniform1f(uFill_, img.type == Image::Type::Filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 2.0f);
  }
  glm::vec4 top = img.useGradient ? img.gradientTop * img.stateTint : tint;
  // The gradient's top has its own alpha, which still needs the inherited factor; tint already
  // includes it.
  top.a = img.useGradient ? top.a * alpha : tint.a;
  glm::vec4 border = img.borderColor;
  border.a *= alpha;
  glUniform4fv(uColor_, 1, &tint[0]);
  glUniform4fv(uTop_, 1, &top[0]);
  glUniform1f(uRadius_, img.cornerRadius);
  // The border lies inside the edge: a width of 2 covers distances from -2 to 0, so it does not
  // enlarge the shape.
  glUniform1f(uBorder_, img.borderWidth);
  glUniform4fv(uBorderColor_, 1, &border[0]);
  glUniform1f(uSoft_, 0.0f);
  Quad(mvp, r.min, r.max, {0, 0}, {1, 1});
}

// Uploads the text's pixels only when they changed, then places the quad by alignment inside the
// rectangle. Text larger than the rectangle is not cut here.
void UIRenderer::DrawText(Text& text, Canvas& root, const glm::mat4& mvp, float alpha) {
  if (getenv("EXP_NOTEXT")) return;
  RectTransform* rt = text.rectTransform();
  if (!rt || text.text().empty()) return;
  float a = text.color.a * alpha;
  if (a <= 0.0f) return;
  // World canvases have no fixed relation to screen pixels, so their text uses a constant raster
  // scale.
  float scale = root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay ? root.scaleFactor() : 4.0f;
  const RasterText& raster = text.Raster(scale);
  if (raster.width <= 0 || raster.height <= 0) return;
  Tex& t = textTextures_[&text];
  t.lastDrawn = Time::unscaledTime;
  t.lastFrame = frame_;
  // The cache is keyed by address, and a new text may occupy the address of a deleted one with an
  // equal version. The alive token tells them apart.
  if (!t.id || t.version != text.rasterVersion() || t.alive != text.AliveToken()) {
    // The raster above is needed for its size; the pixels are requested separately because they
    // are dropped after each upload.
    const RasterText& full = text.RasterPixels(scale);
    if (full.rgba.empty()) return;
    t.id = Upload(full.rgba.data(), full.width, full.height, t.id);
    t.w = full.width;
    t.h = full.height;
    t.version = text.rasterVersion();
    t.alive = text.AliveToken();
    text.DropPixels();  // the texture holds them now
  }
  UIRect r = rt->LocalRect();
  // Raster pixels become canvas units: 300 pixels at a raster scale of 2 are 150 units wide.
  glm::vec2 size = glm::vec2(raster.width, raster.height) / text.rasterScale();
  glm::vec2 min;
  min.x = text.hAlign == Text::HAlign::Left    ? r.min.x
          : text.hAlign == Text::HAlign::Right ? r.max.x - size.x
                                               : r.center().x - size.x * 0.5f;
  min.y = text.vAlign == Text::VAlign::Bottom ? r.min.y
          : text.vAlign == Text::VAlign::Top  ? r.max.y - size.y
                                              : r.center().y - size.y * 0.5f;
  // Whole pixels keep screen text sharp (when not being scaled by an animation).
  if (root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
    glm::mat4 m = rt->ToCanvasSpace();
    float sx = glm::length(glm::vec3(m[0]));
    if (std::abs(sx - root.scaleFactor()) < 1e-3f && std::abs(m[0][1]) < 1e-6f) {
      glm::vec4 p = m * glm::vec4(min, 0.0f, 1.0f);
      // The shift is found in pixels and divided back into local units. A corner at 10.3 pixels
      // with scale 2 rounds to 10, so min moves by -0.15.
      min += (glm::round(glm::vec2(p)) - glm::vec2(p)) / sx;
    }
  }
  glm::vec4 tint = text.stateTint;
  // Only the alpha of the text's colour is applied here; the tint's red, green and blue multiply
  // the colours held in the raster.
  tint.a = a;
  glUniform1i(uUseTex_, 1);
  glUniform4fv(uColor_, 1, &tint[0]);
  glUniform4fv(uTop_, 1, &tint[0]);
  glUniform2f(uSize_, size.x, size.y);
  glUniform1f(uFill_, 2.0f);
  glBindTexture(GL_TEXTURE_2D, t.id);
  Quad(mvp, min, min + size, {0, 0}, {1, 1});
}

// Draws the node, then its children in order. Alpha and scissor are passed by value, so a group or
// scroll view affects its descendants but not its siblings.
void UIRenderer::DrawNode(GameObject* g, Canvas& root, const glm::mat4& proj, float alpha, Scissor scissor) {
  if (!g->activeInHierarchy() || g->isDestroyPending()) return;
  // A disabled nested canvas hides its whole subtree, whereas a disabled image or text hides only
  // itself.
  if (auto* c = g->GetComponent<Canvas>(); c && !c->enabled()) return;
  if (auto* cg = g->GetComponent<CanvasGroup>()) alpha *= cg->alpha;
  if (alpha <= 0.001f) return;
  RectTransform* rt = g->GetComponent<RectTransform>();
  glm::mat4 m = rt ? rt->ToCanvasSpace() : glm::mat4(1.0f);
  glm::mat4 mvp = proj * m;
  if (scissor.on) {
    glEnable(GL_SCISSOR_TEST);
    // Disjoint clip rectangles give a negative size, which GL rejects with an error; zero clips
    // everything away instead.
    glScissor(scissor.x, scissor.y, std::max(0, scissor.w), std::max(0, scissor.h));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  if (rt) {
    if (auto* img = g->GetComponent<Image>(); img && img->enabled()) DrawImage(*img, mvp, alpha);
    if (auto* txt = g->GetComponent<Text>(); txt && txt->enabled()) DrawText(*txt, root, mvp, alpha);
  }
  // The clip is narrowed after this node's own image and text are drawn, so it applies to the
  // children only. It is limited to overlay canvases because there canvas space is window pixels,
  // the units glScissor takes.
  if (auto* sr = g->GetComponent<ScrollRect>(); sr && root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
    if (RectTransform* view = sr->viewRect()) {
      glm::mat4 vm = view->ToCanvasSpace();
      UIRect vr = view->LocalRect();
      glm::vec4 a = vm * glm::vec4(vr.min, 0, 1), b = vm * glm::vec4(vr.max, 0, 1);
      // Rounding outwards keeps partly covered edge pixels: 10.4 to 50.2 becomes 10 to 51. Taking
      // minimum and maximum keeps the order right when a negative scale mirrors the view.
      int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
      int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
      if (scissor.on) {
        // Nested views intersect: an outer span of 0 to 100 and an inner one of 80 to 150 leave 80
        // to 100.
        x0 = std::max(x0, scissor.x);
        y0 = std::max(y0, scissor.y);
        x1 = std::min(x1, scissor.x + scissor.w);
        y1 = std::min(y1, scissor.y + scissor.h);
      }
      scissor = {true, x0, y0, x1 - x0, y1 - y0};
    }
  }
  for (std::size_t i = 0; i < g->childCount(); ++i) DrawNode(g->GetChild(i), root, proj, alpha, scissor);
}

// In an overlay one unit is one pixel with the origin at the bottom left, the same origin
// glScissor uses.
void UIRenderer::DrawCanvas(Canvas& root, int width, int height) {
  glm::mat4 proj =
      root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay
          ? glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f)
          : Canvas::WorldProjection() * Canvas::WorldView();
  DrawNode(root.gameObject(), root, proj, 1.0f, Scissor{});
}

int UIRenderer::textTextureCount() const {
  int n = 0;
  for (const auto& [text, t] : textTextures_) n += t.id != 0;
  return n;
}

// Missing pictures keep an entry with id zero, so the map's size would count too many.
int UIRenderer::pictureTextureCount() const {
  int n = 0;
  for (const auto& [path, t] : sprites_) n += t.id != 0;
  return n;
}

void UIRenderer::ForgetUnusedPictures() {
  const double now = Time::unscaledTime;
  // Sweeps are at least this far apart, so a texture can stay past its limit until the next one.
  if (now - lastSweep_ < kLargeKeepSeconds) return;
  lastSweep_ = now;
  auto gone = [&](const Tex& t, std::size_t large) {
    const std::size_t bytes = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4u;
    // A large texture goes early only when both enough frames and enough seconds have passed. The
    // frame count keeps a long pause between frames from discarding pictures that were on screen
    // just before it.
    if (bytes >= large && frame_ - t.lastFrame >= kLargeKeepFrames && now - t.lastDrawn > kLargeKeepSeconds)
      return true;
    return now - t.lastDrawn > kPictureKeepSeconds;
  };
  bool freed = false;
  auto sweep = [&](auto& textures, std::size_t large) {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.id && gone(it->second, large)) {
        glDeleteTextures(1, &it->second.id);
        // Erasing returns the next entry, so the iterator advances on its own only in the other
        // branch.
        it = textures.erase(it);
        freed = true;
      } else {
        ++it;
      }
    }
  };
  // A missing picture stays known as missing (its warning is not repeated). A text whose texture
  // went draws its pixels again when it shows again.
  sweep(sprites_, kLargePictureBytes);
  sweep(textTextures_, kLargeTextBytes);
  // A software driver keeps textures in the heap: give the freed pages back to the system.
  if (freed) Application::ReturnFreedMemory();
}

void UIRenderer::Render(int width, int height) {
  drawCalls_ = 0;
  // Advanced before drawing, so textures used in this pass carry the new number.
  ++frame_;
  if (!EnsureProgram()) return;
  ForgetUnusedPictures();
  // Forget the textures of texts that are gone.
  for (auto it = textTextures_.begin(); it != textTextures_.end();) {
    // The key may point to a destroyed text, so it is not dereferenced and only the token is read.
    // An entry without a token never got its pixels uploaded.
    if (!it->second.alive || !*it->second.alive) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = textTextures_.erase(it);
    } else {
      ++it;
    }
  }
  // Only root canvases are collected; nested ones are reached through their parents in DrawNode
  // and would otherwise be drawn twice. The stable sort keeps the listed order for equal sorting
  // orders.
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    // World canvases under screen ones; then by sorting order.
    bool aw = a->renderMode == Canvas::RenderMode::WorldSpace, bw = b->renderMode == Canvas::RenderMode::WorldSpace;
    if (aw != bw) return aw;
    return a->sortingOrder < b->sortingOrder;
  });
  // Order alone decides what covers what, so depth testing is off. Without culling, elements
  // mirrored by a negative scale still show.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent over opaque
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTex_, 0);
  glUniform1f(uInset_, 0.0f);
  for (Canvas* c : roots) DrawCanvas(*c, width, height);
  // A scissor left on would also limit later clears. Blending stays on and depth testing and
  // culling stay off, so a pass that follows has to set those itself.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace eng
