#include "engine/SdlBackend.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/LoadedLibraries.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ShaderProgram.h"

namespace eng {
namespace {

Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

SdlBackend::~SdlBackend() { Shutdown(); }

std::string SdlBackend::Name() const { return driver_.empty() ? std::string("sdl") : "sdl/" + driver_; }

bool SdlBackend::Init(const AppConfig& config) {
  offscreen_ = config.video == AppConfig::Video::Offscreen;
  if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  if (const char* d = SDL_GetCurrentVideoDriver()) driver_ = d;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen_)
    flags |= SDL_WINDOW_HIDDEN;
  else
    flags |= SDL_WINDOW_RESIZABLE;
  // A window's pixel format is fixed when it is made, so a driver without multisampled
  // formats is found out here: then the window and context are made again without. Offscreen
  // surfaces may report samples and still draw without them (Mesa's do), so the offscreen
  // frame goes into a multisampled renderbuffer instead, resolved by a blit (see Resolve).
  std::string error;
  auto open = [&](int samples) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) {
      error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  };
  bool opened = !offscreen_ && config.msaaSamples > 0 && open(config.msaaSamples);
  if (!opened) {
    if (!offscreen_ && config.msaaSamples > 0) Log::Info("no multisampled window (" + error + "), drawing without");
    opened = open(0);
  }
  if (!opened) {
    Log::Error(error);
    Shutdown();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Vsync where the platform gives it; the application's rate cap does the rest.
  bool vsync = false;
  if (!offscreen_ && config.vsync) vsync = SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  UpdateScreen();
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  samples_ = samples;
  if (offscreen_ && config.msaaSamples > 0) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    targetSamples_ = std::min<int>(config.msaaSamples, most);
    samples_ = EnsureTarget() ? targetSamples_ : 0;
  }
  smooth_ = samples_ == 0 && config.smoothEdges;
  // The GL driver and whatever it loaded (a software one loads LLVM) are in: their relocation
  // tables are done with.
  const RelocationRelease released = ReleaseRelocationTables();
  if (released.libraries > 0) {
    char line[96];
    std::snprintf(line, sizeof line, "memory: relocation tables of %d libraries given back (%.1f MiB)",
                  released.libraries, static_cast<double>(released.bytes()) / (1024.0 * 1024.0));
    Log::Debug(line);
  }
  Log::Info(std::string("video: ") + driver_ + ", " + (version ? version : "?") + " on " + (renderer ? renderer : "?") +
            ", " + (smooth_ ? std::string("edges smoothed") : std::to_string(samples_) + "x multisampling") +
            (vsync ? ", vsync" : ", no vsync"));
  return true;
}

bool SdlBackend::EnsureTarget() {
  if (targetSamples_ <= 0) return false;
  if (targetFbo_ && targetWidth_ == Screen::width && targetHeight_ == Screen::height) return true;
  ReleaseTarget();
  if (Screen::width <= 0 || Screen::height <= 0) return false;
  GLuint fbo = 0, rb[2] = {0, 0};
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(2, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, targetSamples_, GL_RGBA8, Screen::width, Screen::height);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, targetSamples_, GL_DEPTH24_STENCIL8, Screen::width, Screen::height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targetFbo_ = fbo;
  targetColor_ = rb[0];
  targetDepth_ = rb[1];
  targetWidth_ = Screen::width;
  targetHeight_ = Screen::height;
  if (!complete) {
    Log::Info("no multisampled framebuffer, drawing without");
    ReleaseTarget();
    targetSamples_ = 0;
    samples_ = 0;
  }
  return complete;
}

void SdlBackend::ReleaseTarget() {
  if (!targetFbo_) return;
  GLuint rb[2] = {targetColor_, targetDepth_};
  glDeleteFramebuffers(1, &targetFbo_);
  glDeleteRenderbuffers(2, rb);
  targetFbo_ = targetColor_ = targetDepth_ = 0;
  targetWidth_ = targetHeight_ = 0;
}

// Copies the multisampled frame, averaged, into the surface's own framebuffer; drawing goes
// on into the multisampled one. Safe to repeat: the samples stay until the next frame clears.
void SdlBackend::Resolve() {
  // An interface-only frame was drawn into the surface itself: the multisampled one is older.
  if (!targetFbo_ || directFrame_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

void SdlBackend::Shutdown() {
  if (context_ && lastFrameDone_) {
    glDeleteSync(static_cast<GLsync>(lastFrameDone_));
    lastFrameDone_ = nullptr;
  }
  if (context_) {
    ReleaseTarget();
    ReleaseBase();
    if (baseProgram_) glDeleteProgram(baseProgram_);
    if (smoothProgram_) glDeleteProgram(smoothProgram_);
    if (baseVao_) glDeleteVertexArrays(1, &baseVao_);
    baseProgram_ = smoothProgram_ = baseVao_ = 0;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (sdlStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
  }
}

void SdlBackend::UpdateScreen() {
  if (!window_) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  if (pw <= 0 || ph <= 0) {
    pw = ww;
    ph = wh;
  }
  Screen::Set(pw, ph, ww, wh);
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    Screen::dpi = ddpi;
}

int SdlBackend::FingerId(long long touchId, long long fingerId) {
  auto key = std::make_pair(touchId, fingerId);
  auto it = fingers_.find(key);
  if (it != fingers_.end()) return it->second;
  // The smallest free number, as phones number their fingers.
  int id = 0;
  for (bool used = true; used; ++id) {
    used = false;
    for (auto& [k, v] : fingers_)
      if (v == id) used = true;
    if (!used) break;
  }
  fingers_[key] = id;
  return id;
}

void SdlBackend::PollEvents(Application& app) {
  SDL_Event e;
  const float h = static_cast<float>(Screen::height);
  const float sx = Screen::windowWidth > 0 ? float(Screen::width) / Screen::windowWidth : 1.0f;
  const float sy = Screen::windowHeight > 0 ? float(Screen::height) / Screen::windowHeight : 1.0f;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: app.Quit(); break;
      case SDL_APP_WILLENTERBACKGROUND:
        app.SetFocus(false);
        app.SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        app.SetPaused(false);
        app.SetFocus(true);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: app.SetFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: app.SetFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: app.SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED: app.SetPaused(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen();
            app.RequestRedraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            app.RequestRedraw();  // the system lost what the window showed
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) Input::InjectKey(MapKey(e.key.keysym.sym), true);
        break;
      case SDL_KEYUP: Input::InjectKey(MapKey(e.key.keysym.sym), false); break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectMouseMove({e.motion.x * sx, h - e.motion.y * sy});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (int b = MapButton(e.button.button); b >= 0) {
          Input::InjectMouseMove({e.button.x * sx, h - e.button.y * sy});
          Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEWHEEL:
        Input::InjectMouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse dressed up as a finger
        app.input().touchSupported = true;
        const glm::vec2 pos{e.tfinger.x * Screen::width, (1.0f - e.tfinger.y) * Screen::height};
        const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId);
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        Input::InjectTouch(id, phase, pos);
        if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        break;
      }
      default: break;
    }
  }
  if (!app.input().touchSupported && SDL_GetNumTouchDevices() > 0) app.input().touchSupported = true;
}

// One frame in flight at most: a driver that queues frames (llvmpipe does, with a slow frame)
// would otherwise hold the memory of every frame not yet finished.
void SdlBackend::WaitForLastFrame() {
  SDL_GL_MakeCurrent(window_, context_);
  if (!lastFrameDone_) return;
  auto fence = static_cast<GLsync>(lastFrameDone_);
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 2'000'000'000ull);
  glDeleteSync(fence);
  lastFrameDone_ = nullptr;
}

bool SdlBackend::EnsureBase() {
  if (baseBroken_ || Screen::width <= 0 || Screen::height <= 0) return false;
  if (baseFbo_ && baseWidth_ == Screen::width && baseHeight_ == Screen::height) return true;
  ReleaseBase();
  // One build is linked: the smoothing one when edges are smoothed, else the plain copy.
  if (!(smooth_ ? smoothProgram_ : baseProgram_)) {
    // A triangle over the whole frame that copies the kept picture pixel for pixel, through the
    // photo filter; the smoothing build first blends each pixel on an edge along that edge: where
    // the brightness of the four diagonal neighbours differs, it samples the picture along the
    // edge's direction (two taps near, two further) and keeps the far average unless it strays
    // outside the neighbourhood's range (then the edge was a fine line, and the near one is kept).
    static const char* kVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(p, 0.0, 1.0);
})";
    static const char* kFragment = R"(
precision highp float;
uniform sampler2D uBase;
uniform vec2 uFilter;  // gray, sepia
out vec4 colour;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 c = texelFetch(uBase, p, 0);
  vec3 col = c.rgb;
#ifdef SMOOTH
  ivec2 last = textureSize(uBase, 0) - 1;
  float nw = Luma(texelFetch(uBase, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float ne = Luma(texelFetch(uBase, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float sw = Luma(texelFetch(uBase, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float se = Luma(texelFetch(uBase, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float m = Luma(col);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo > max(0.05, hi * 0.15)) {
    // Along the edge: across the brightness slope.
    vec2 dir = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    vec2 texel = 1.0 / vec2(last + 1);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-4.0), vec2(4.0)) * texel;
    vec2 uv = gl_FragCoord.xy * texel;
    vec3 near = 0.5 * (texture(uBase, uv - dir * (1.0 / 6.0)).rgb + texture(uBase, uv + dir * (1.0 / 6.0)).rgb);
    vec3 far = 0.5 * near + 0.25 * (texture(uBase, uv - dir * 0.5).rgb + texture(uBase, uv + dir * 0.5).rgb);
    float lf = Luma(far);
    col = lf < lo || lf > hi ? near : far;
  }
#endif
  col = mix(col, vec3(dot(col, vec3(0.299, 0.587, 0.114))), uFilter.x);
  vec3 sepia = vec3(dot(col, vec3(0.393, 0.769, 0.189)), dot(col, vec3(0.349, 0.686, 0.168)),
                    dot(col, vec3(0.272, 0.534, 0.131)));
  colour = vec4(mix(col, min(sepia, vec3(1.0)), uFilter.y), c.a);
})";
    if (smooth_)
      smoothProgram_ = LinkShaderProgram(
          kVertex, (std::string("#version 300 es\n#define SMOOTH 1\n") + kFragment).c_str(), "smoothed frame");
    else
      baseProgram_ = LinkShaderProgram(kVertex, (std::string("#version 300 es\n") + kFragment).c_str(), "kept frame");
    if (!(smooth_ ? smoothProgram_ : baseProgram_)) {
      baseBroken_ = true;
      return false;
    }
    if (!baseVao_) glGenVertexArrays(1, &baseVao_);
  }
  glGenTextures(1, &baseTex_);
  glBindTexture(GL_TEXTURE_2D, baseTex_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, Screen::width, Screen::height);
  // Filtered: the smoothing samples between pixels (the copy reads whole pixels).
  const GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &baseFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, baseFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, baseTex_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  baseWidth_ = Screen::width;
  baseHeight_ = Screen::height;
  if (!complete) {
    ReleaseBase();
    baseBroken_ = true;
  }
  return complete;
}

void SdlBackend::ReleaseBase() {
  if (baseFbo_) glDeleteFramebuffers(1, &baseFbo_);
  if (baseTex_) glDeleteTextures(1, &baseTex_);
  baseFbo_ = baseTex_ = 0;
  baseWidth_ = baseHeight_ = 0;
  baseValid_ = false;
}

void SdlBackend::KeepBaseLayer() {
  baseValid_ = false;
  if (!context_ || !EnsureBase()) return;
  while (glGetError() != GL_NO_ERROR) {
  }
  // From the frame being drawn (multisampled or not) into the texture: a multisampled one is
  // averaged on the way, as the resolve at the end of the frame would.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, baseFbo_);
  glBlitFramebuffer(0, 0, baseWidth_, baseHeight_, 0, 0, baseWidth_, baseHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  if (glGetError() != GL_NO_ERROR) {
    // A window whose pixel format differs from the texture's cannot be copied: draw whole.
    Log::Info("the frame under the interface cannot be kept; every frame is drawn whole");
    ReleaseBase();
    baseBroken_ = true;
    return;
  }
  baseValid_ = true;
  // The frame holds the world as drawn; it goes back smoothed, under the interface to come.
  if (SmoothsEdges()) DrawBase(0.0f, 0.0f);
}

bool SdlBackend::BeginOverlayFrame() {
  if (!context_ || !baseValid_ || baseWidth_ != Screen::width || baseHeight_ != Screen::height) return false;
  WaitForLastFrame();
  // Straight into the surface's own framebuffer: the kept picture is already resolved, and the
  // interface smooths its own edges, so the multisampled one (costly to fill in software) waits
  // for the next whole frame.
  directFrame_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width, Screen::height);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DrawBase(0.0f, 0.0f);
  return true;
}

void SdlBackend::DrawBase(float gray, float sepia) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  const GLuint program = SmoothsEdges() ? smoothProgram_ : baseProgram_;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uBase"), 0);
  glUniform2f(glGetUniformLocation(program, "uFilter"), gray, sepia);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, baseTex_);
  glBindVertexArray(baseVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void SdlBackend::ApplyColourFilter(float gray, float sepia) {
  if (!context_ || !baseValid_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, directFrame_ ? 0 : targetFbo_);
  DrawBase(gray, sepia);
}

void SdlBackend::BeginFrame(const glm::vec4& c) {
  if (!context_) return;
  WaitForLastFrame();
  directFrame_ = false;
  if (EnsureTarget()) glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, Screen::width, Screen::height);
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SdlBackend::EndFrame() {
  if (!context_) return;
  Resolve();
  SDL_GL_SwapWindow(window_);
  if (!lastFrameDone_) lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool SdlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!context_) return false;
  width = Screen::width;
  height = Screen::height;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glFinish();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (targetFbo_ && !directFrame_) glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows run bottom to top; files want top to bottom.
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  return true;
}

}  // namespace eng
