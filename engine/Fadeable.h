#pragma once
// Anything with an opacity a fade tween can drive (canvas groups, images, texts). Interface
// components implement it alongside Behaviour.
namespace eng {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace eng
