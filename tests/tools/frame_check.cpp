// frame_check: fails (status 1, with the reason) when a PNG written by the game is not a picture
// or lacks the colours expected in a part of it. Status 2 for a wrong command line or a file that
// cannot be read.
//   frame_check FILE.png [--size WxH] [--min-colours N] [--map] [--hue NAME X0,Y0,X1,Y1 SHARE]...
//   --map   the in-game map's colours (water along the top, sand below, some green)
//   --hue   a colour family (water, sand, green, sky) covering at least SHARE (0..1) of the
//           region, given in fractions of the frame, y from the top
#include <stb_image.h>

#include <cstdio>
#include <string>

#include "tests/tools/FrameCheck.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "frame_check: %s\nusage: frame_check FILE.png [--size WxH] [--min-colours N] [--map] "
               "[--hue NAME X0,Y0,X1,Y1 SHARE]...\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no file");
  const std::string file = argv[1];
  framecheck::PictureRule picture;
  std::vector<framecheck::HueRule> hues;
  int wantW = 0, wantH = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--map") {
      for (const auto& r : framecheck::MapRules()) hues.push_back(r);
    } else if (a == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &wantW, &wantH) != 2) return Usage("--size needs WxH");
    } else if (a == "--min-colours" && i + 1 < argc) {
      picture.minColours = std::strtoul(argv[++i], nullptr, 10);
    } else if (a == "--hue" && i + 3 < argc) {
      framecheck::HueRule r{};
      if (!framecheck::HueFromName(argv[i + 1], r.hue)) return Usage("unknown colour family");
      if (std::sscanf(argv[i + 2], "%f,%f,%f,%f", &r.region.x0, &r.region.y0, &r.region.x1, &r.region.y1) != 4)
        return Usage("a region is X0,Y0,X1,Y1");
      r.minShare = std::strtod(argv[i + 3], nullptr);
      hues.push_back(r);
      i += 3;
    } else {
      return Usage(("unknown or incomplete option " + a).c_str());
    }
  }
  framecheck::Image img;
  int n = 0;
  unsigned char* px = stbi_load(file.c_str(), &img.w, &img.h, &n, 4);
  if (!px) {
    std::fprintf(stderr, "frame_check: cannot read %s as an image\n", file.c_str());
    return 2;
  }
  img.rgba.assign(px, px + static_cast<std::size_t>(img.w) * img.h * 4);
  stbi_image_free(px);

  int failures = 0;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "frame_check: %s: %s\n", file.c_str(), why.c_str());
    ++failures;
  };
  if (wantW && (img.w != wantW || img.h != wantH))
    fail("is " + std::to_string(img.w) + "x" + std::to_string(img.h) + ", not " + std::to_string(wantW) + "x" +
         std::to_string(wantH));
  if (std::string why = framecheck::CheckPicture(img, picture); !why.empty()) fail(why);
  for (const auto& r : hues)
    if (std::string why = framecheck::CheckHue(img, r); !why.empty()) fail(why);
  const framecheck::Spread s = framecheck::ColourSpread(img);
  std::printf("frame_check: %s %dx%d, %zu colours, commonest %.1f%%, brightness %.2f%s\n", file.c_str(), img.w, img.h,
              s.distinct, s.commonest * 100, s.meanLuma, failures ? "" : ": ok");
  return failures ? 1 : 0;
}
