/*
 * Turns street strips into a Detour navigation mesh and moves a crowd of agents over it. Build
 * takes ready data from the cache file, then from the copies held in memory, and runs the full
 * Recast pipeline only when both fail; each route ends in SetUp, which makes the mesh, query and
 * crowd. Agents are then added, given targets and advanced by Update, with positions and
 * velocities read back by id. Until a Build succeeds, the agent calls do nothing or return -1,
 * false or a zero vector.
 */
#include "world/VillagerNavigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Mesh resolution: 15 cm cells keep a 1.6 m street about ten cells wide after the agent's
// radius is taken off both sides.
constexpr float kCell = 0.15f;
// Heights are counted in these steps: the agent's 1.6 m becomes 16 cells and the 0.3 m climb 3
// cells.
constexpr float kCellHeight = 0.1f;
constexpr float kAgentHeight = 1.6f;
constexpr float kClimb = 0.3f;

// Recast objects must go back through their own free functions. One deleter with an overload per
// type lets each early return in Build release whatever was made so far.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Returns false so a caller can write the message and leave in one statement; a null error just
// drops the message.
bool Fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

// The mesh kept in a file: a header naming what it was built from, then Detour's own data.
constexpr char kCacheMagic[8] = {'S', 'R', 'N', 'A', 'V', 'M', 'S', '1'};
// Part of the file's key: changed with any setting of the build below, so an older file is
// built again.
constexpr int kBuildSettings = 1;
// Written and read as raw bytes, so the field order and sizes are the file format. Changing them
// calls for a new magic, or older files would be misread.
struct CacheHeader {
  char magic[8];
  uint64_t key;       // the streets and the build settings
  uint64_t checksum;  // of the data
  uint64_t size;
};

// Passing an earlier result as h continues that hash over more data, which is how FileKey joins
// two blocks. With n zero, h comes back unchanged.
uint64_t Fnv1a(const void* data, std::size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Cell sizes and agent measures are hashed directly, so changing one of them already gives a new
// key. The other Recast settings in Build are covered only by kBuildSettings.
uint64_t FileKey(const std::string& streets, float agentRadius) {
  const float settings[] = {kCell, kCellHeight, kAgentHeight, kClimb, agentRadius, float(kBuildSettings)};
  return Fnv1a(streets.data(), streets.size(), Fnv1a(settings, sizeof settings));
}

// Detour's data from the cache file, or null when it holds none for this key.
unsigned char* ReadCache(const std::string& file, uint64_t key, int* size) {
  std::ifstream in(file, std::ios::binary);
  CacheHeader h{};
  // A missing file fails at this read, just like a short one. The size is tested before it is
  // used, so a damaged header cannot ask for more than 64 MiB.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kCacheMagic, sizeof h.magic) != 0 ||
      h.key != key || h.size == 0 || h.size > (64u << 20))
    return nullptr;
  std::vector<unsigned char> bytes(h.size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
      Fnv1a(bytes.data(), bytes.size()) != h.checksum)
    return nullptr;
  // The mesh later frees this block itself, so it must come from Detour's allocator and not from
  // the vector.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, bytes.data(), bytes.size());
  *size = static_cast<int>(bytes.size());
  return data;
}

// Written beside the old file and renamed over it, so a half-written file is never read.
void WriteCache(const std::string& file, uint64_t key, const unsigned char* data, int size) {
  CacheHeader h{};
  std::memcpy(h.magic, kCacheMagic, sizeof h.magic);
  h.key = key;
  h.checksum = Fnv1a(data, static_cast<std::size_t>(size));
  h.size = static_cast<uint64_t>(size);
  const std::string temp = file + ".new";
  std::error_code ec;
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(data), size);
    // On a failed write only the new file is removed; the older cache stays as it was.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  // With an error code the rename does not throw. A failure costs no more than another build on a
  // later launch, as the mesh in memory does not depend on the file.
  std::filesystem::rename(temp, file, ec);
}

}  // namespace

// Holds the filter for the nearest-point queries made here, keeping Detour's types out of the
// header. The crowd steers with filters of its own, so a change to this one does not reach path
// finding.
struct VillagerNavigation::Mesh {
  dtQueryFilter filter;
};

// Defined here, where Mesh is complete, because the unique_ptr member needs that to destroy it.
VillagerNavigation::VillagerNavigation() = default;
VillagerNavigation::~VillagerNavigation() { Release(); }

// The crowd and the query point into the mesh, so they go first. Clearing the pointers allows
// repeated calls and lets SetUp use this on a half-made state. All agent ids are void afterwards.
void VillagerNavigation::Release() {
  if (crowd_) dtFreeCrowd(crowd_);
  if (query_) dtFreeNavMeshQuery(query_);
  if (nav_) dtFreeNavMesh(nav_);
  crowd_ = nullptr;
  query_ = nullptr;
  nav_ = nullptr;
  active_ = 0;
  mesh_.reset();
}

namespace {

// Navigation data already made, by the streets they were made from.
std::map<std::string, std::vector<unsigned char>>& BuiltMeshes() {
  // Shared by all instances and kept until the program ends. Nothing locks it, so builds must not
  // overlap on different threads.
  static std::map<std::string, std::vector<unsigned char>> built;
  return built;
}

}  // namespace

// The old mesh is released first, so after a failed build there is none at all. Set cacheFile
// before calling, since it is read only here.
bool VillagerNavigation::Build(const std::vector<Strip>& strips, std::string* error) {
  Release();
  fromCache_ = false;
  if (strips.empty()) return Fail(error, "no walkable strips");
  // The same streets give the same mesh, in whatever order they come (the rasterised field is
  // their union): a scene built again in the same run (a relaunch in the balance simulator, the
  // tests) takes the data made the first time.
  std::vector<std::array<float, 5>> sorted;
  sorted.reserve(strips.size());
  // A strip from (0,0) to (10,0) of width 2 becomes {0, 0, 10, 0, 2}, 20 bytes of the key. The key
  // compares exact bytes: the slightest change in a coordinate means a new mesh.
  for (const Strip& s : strips) sorted.push_back({s.a.x, s.a.y, s.b.x, s.b.y, s.width});
  std::sort(sorted.begin(), sorted.end());
  const std::string key(reinterpret_cast<const char*>(sorted.data()), sorted.size() * sizeof(sorted[0]));
  // A later launch finds the mesh kept beside the settings.
  const uint64_t fileKey = FileKey(key, kAgentRadius);
  if (!cacheFile.empty()) {
    int size = 0;
    if (unsigned char* kept = ReadCache(cacheFile, fileKey, &size)) {
      // The copy must come before SetUp, which takes over the block, frees it on failure and lets
      // Detour write its links into it.
      std::vector<unsigned char> copy(kept, kept + size);
      // No error pointer is passed because a refusal here is not final: SetUp has cleaned up and
      // the other routes follow.
      if (SetUp(kept, size, nullptr)) {
        BuiltMeshes()[key] = std::move(copy);
        fromCache_ = true;
        return true;
      }
    }
  }
  if (auto it = BuiltMeshes().find(key); it != BuiltMeshes().end()) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(it->second.size()), DT_ALLOC_PERM));
    if (!data) return Fail(error, "the navigation data could not be made");
    std::copy(it->second.begin(), it->second.end(), data);
    // Reaching this point means the file gave no usable mesh for these streets, so it is written
    // again, before SetUp takes the data.
    if (!cacheFile.empty()) WriteCache(cacheFile, fileKey, data, static_cast<int>(it->second.size()));
    return SetUp(data, static_cast<int>(it->second.size()), error);
  }
  // Every strip as a quad on the ground.
  std::vector<float> verts;
  std::vector<int> tris;
  // The x and z bounds start inside out so the first corner sets both ends. The height range is
  // fixed, as every corner lies at 0.
  float bmin[3] = {1e9f, -1.0f, 1e9f}, bmax[3] = {-1e9f, 2.0f, -1e9f};
  for (const Strip& s : strips) {
    glm::vec2 d = s.b - s.a;
    const float len = glm::length(d);
    // A strip without length has no direction and would divide by zero below; one without width
    // has no area.
    if (len < 1e-4f || s.width <= 0.0f) continue;
    d /= len;
    // Half the width, sideways. For (0,0) to (10,0) with width 2, d is (1,0) and n is (0,1),
    // giving the corners (0,1), (10,1), (10,-1), (0,-1). The second component is world z.
    const glm::vec2 n(-d.y * s.width * 0.5f, d.x * s.width * 0.5f);
    const glm::vec2 c[4] = {s.a + n, s.b + n, s.b - n, s.a - n};
    const int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec2& p : c) {
      verts.insert(verts.end(), {p.x, 0.0f, p.y});
      bmin[0] = std::min(bmin[0], p.x);
      bmin[2] = std::min(bmin[2], p.y);
      bmax[0] = std::max(bmax[0], p.x);
      bmax[2] = std::max(bmax[2], p.y);
    }
    // Wound so the faces look up (Recast reads the winding for the slope).
    const bool up = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x) < 0.0f;
    // For the strip just traced the expression is 10 * -2 - 0 * 10 = -20, so the corners are taken
    // in order.
    if (up)
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  // Reached when every strip was skipped as too short or without width.
  if (tris.empty()) return Fail(error, "no walkable strips");
  // A metre of empty ground on each side keeps the street edges off the border of the grid.
  for (int i : {0, 2}) {
    bmin[i] -= 1.0f;
    bmax[i] += 1.0f;
  }

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = kCell;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  // Recast wants these in cells. Rounding goes to the strict side: height and radius up (16 and 2
  // cells), climb down (3 cells).
  cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(kClimb / kCellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / kCell));
  cfg.maxEdgeLen = static_cast<int>(12.0f / kCell);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: 64 cells are 1.44 m², below which an isolated region is dropped, and 400
  // cells are 9 m², below which a region is merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = kCell * 6.0f;
  cfg.detailSampleMaxError = kCellHeight;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  // Needs the bounds and cell size set above. The 10 by 2 strip with its margin spans 12 by 4 m,
  // which gives 80 by 27 cells.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(error, "the height field could not be made");
  const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
  // Zero means unwalkable; the next call marks only triangles that face up within the slope limit.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return Fail(error, "the streets could not be rasterised");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(error, "the compact height field could not be made");
  // Takes two cells, about 0.3 m, off every edge, so an agent's centre may go right to the rim of
  // the mesh while its body stays on the street.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, "the streets could not be eroded");
  // The regions are grown from the distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(error, "the walkable regions could not be made");
  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return Fail(error, "the street outlines could not be made");
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return Fail(error, "the polygon mesh could not be made");
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return Fail(error, "the detail mesh could not be made");
  // Happens when the erosion leaves nothing, as with a lone street no wider than the agent's 0.6
  // m.
  if (pmesh->npolys == 0) return Fail(error, "the streets are too narrow to walk on");
  // Recast leaves the flags at zero, and Detour's default filter passes only polygons with some
  // flag set. Without this no query would find the mesh.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the cell counts in cfg.
  params.walkableHeight = kAgentHeight;
  params.walkableRadius = kAgentRadius;
  params.walkableClimb = kClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Fail(error, "the navigation data could not be made");
  // Both copies are taken before SetUp, while the data is still ours and unlinked.
  BuiltMeshes()[key].assign(data, data + size);
  if (!cacheFile.empty()) WriteCache(cacheFile, fileKey, data, size);
  return SetUp(data, size, error);
}

// Owns data from the call on, whatever the outcome: the mesh frees it once init succeeds, and the
// failure branch below frees it otherwise.
bool VillagerNavigation::SetUp(unsigned char* data, int size, std::string* error) {
  nav_ = dtAllocNavMesh();
  if (!nav_ || dtStatusFailed(nav_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    Release();
    return Fail(error, "the navigation mesh could not be set up");
  }
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  if (!query_ || dtStatusFailed(query_->init(nav_, 2048)) || !crowd_ ||
      !crowd_->init(kMaxAgents, kAgentRadius * 2.0f, nav_)) {
    // Here the mesh already owns the data, so Release alone frees it; a second dtFree would free
    // it twice.
    Release();
    return Fail(error, "the crowd could not be set up");
  }
  mesh_ = std::make_unique<Mesh>();
  // Avoidance of middling quality: good enough for strollers, cheap for forty of them.
  dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
  // Changes slot 0, the one AddAgent selects through obstacleAvoidanceType. Fewer divisions, rings
  // and refinement passes mean fewer velocities tried per agent.
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 2;
  oa.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &oa);
  return true;
}

// The height of p is ignored, and out is left untouched on failure. The reach sets a search box,
// not a circle, so a caller needing a true distance must measure it, as OnMesh does.
bool VillagerNavigation::NearestOnMesh(const glm::vec3& p, float reach, glm::vec3* out) const {
  if (!query_) return false;
  const float ext[3] = {reach, 2.0f, reach};
  const float at[3] = {p.x, 0.0f, p.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success even when the box holds no polygon, so the reference must be tested
  // too.
  if (dtStatusFailed(query_->findNearestPoly(at, ext, &mesh_->filter, &ref, nearest)) || !ref) return false;
  if (out) *out = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

bool VillagerNavigation::OnMesh(const glm::vec3& p, float tolerance) const {
  glm::vec3 q;
  // Searches half a metre beyond the tolerance, then measures on x and z. With the default 0.05, a
  // point 0.04 m off the mesh passes and one 0.06 m off fails.
  if (!NearestOnMesh(p, std::max(tolerance, 0.01f) + 0.5f, &q)) return false;
  return glm::length(glm::vec2(q.x - p.x, q.z - p.z)) <= tolerance;
}

int VillagerNavigation::AddAgent(const glm::vec3& p, float speed) {
  glm::vec3 at;
  if (!crowd_ || !NearestOnMesh(p, 1.0f, &at)) return -1;
  dtCrowdAgentParams ap{};
  ap.radius = kAgentRadius;
  ap.height = kAgentHeight;
  ap.maxAcceleration = 6.0f;
  ap.maxSpeed = speed;
  // Neighbours count within 3 m, and the path is straightened up to 9 m ahead.
  ap.collisionQueryRange = kAgentRadius * 10.0f;
  ap.pathOptimizationRange = kAgentRadius * 30.0f;
  ap.separationWeight = 1.5f;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  ap.obstacleAvoidanceType = 0;
  const float pos[3] = {at.x, at.y, at.z};
  // Detour returns -1 when all kMaxAgents slots are taken, and then the count stays as it is.
  const int id = crowd_->addAgent(pos, &ap);
  if (id >= 0) ++active_;
  return id;
}

void VillagerNavigation::RemoveAgent(int id) {
  if (!crowd_ || id < 0) return;
  const dtCrowdAgent* a = crowd_->getAgent(id);
  // Keeps a second removal of the same id from lowering the count again. Ids are slots that Detour
  // reuses, so drop an id once it is removed.
  if (!a || !a->active) return;
  crowd_->removeAgent(id);
  --active_;
}

bool VillagerNavigation::SetTarget(int id, const glm::vec3& target) {
  if (!crowd_ || id < 0) return false;
  // The target may lie some metres off the streets, as a building does; the agent heads for the
  // nearest mesh point found.
  const float ext[3] = {6.0f, 2.0f, 6.0f};
  const float at[3] = {target.x, 0.0f, target.z};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(at, ext, &mesh_->filter, &ref, nearest)) || !ref) return false;
  // True means the request was accepted. The path itself is searched during later Update calls.
  return crowd_->requestMoveTarget(id, ref, nearest);
}

void VillagerNavigation::SetSpeed(int id, float speed) {
  if (!crowd_ || id < 0) return;
  const dtCrowdAgent* a = crowd_->getAgent(id);
  if (!a || !a->active) return;
  // Detour replaces the whole parameter set, so the current one is copied and only the speed
  // changed.
  dtCrowdAgentParams ap = a->params;
  ap.maxSpeed = speed;
  crowd_->updateAgentParameters(id, &ap);
}

glm::vec3 VillagerNavigation::Position(int id) const {
  const dtCrowdAgent* a = crowd_ && id >= 0 ? crowd_->getAgent(id) : nullptr;
  // The origin stands in for an id without an agent, so callers cannot tell that from an agent
  // really standing there.
  return a ? glm::vec3(a->npos[0], a->npos[1], a->npos[2]) : glm::vec3(0.0f);
}

glm::vec3 VillagerNavigation::Velocity(int id) const {
  const dtCrowdAgent* a = crowd_ && id >= 0 ? crowd_->getAgent(id) : nullptr;
  return a ? glm::vec3(a->vel[0], a->vel[1], a->vel[2]) : glm::vec3(0.0f);
}

void VillagerNavigation::Update(float dt) {
  if (!crowd_ || dt <= 0.0f) return;
  const auto t0 = std::chrono::steady_clock::now();
  // A long frame is cut to 0.1 s: after a 0.5 s stall an agent at speed 1.5 moves about 0.15 m
  // instead of leaping 0.75 m.
  crowd_->update(std::min(dt, 0.1f), nullptr);
  lastUpdateMicros_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}
