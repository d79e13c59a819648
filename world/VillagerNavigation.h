#pragma once
// Where villagers may walk and how they get there: a navigation mesh built from the streets of
// the map (flat strips, each with its width) and a crowd that steers every walking villager along
// it, keeping to the mesh and out of each other's way. Positions are world positions; the mesh
// lies at height 0.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

class VillagerNavigation {
 public:
  // One walkable strip: its centre line on the ground (x, z) and its width.
  struct Strip {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
    float width = 2.0f;
  };
  static constexpr float kAgentRadius = 0.3f;
  static constexpr int kMaxAgents = 256;

  VillagerNavigation();
  ~VillagerNavigation();
  VillagerNavigation(const VillagerNavigation&) = delete;
  VillagerNavigation& operator=(const VillagerNavigation&) = delete;

  // Builds the mesh over the strips (an earlier mesh and its agents are dropped). With a cache
  // file, a mesh kept there for the same strips is taken instead of building it again, and a
  // new one is kept there; a file that is unreadable, damaged or for other strips is ignored.
  bool Build(const std::vector<Strip>& strips, std::string* error = nullptr);
  bool IsBuilt() const { return crowd_ != nullptr; }
  std::string cacheFile;
  // Whether the last Build took its mesh from the cache file.
  bool fromCache() const { return fromCache_; }

  // The nearest point of the mesh within `reach` of `p` (sideways); false when there is none.
  bool NearestOnMesh(const glm::vec3& p, float reach, glm::vec3* out) const;
  // Whether `p` lies on the mesh (within `tolerance` sideways).
  bool OnMesh(const glm::vec3& p, float tolerance = 0.05f) const;

  // An agent starting at `p` (moved onto the mesh); -1 when the crowd is full or p is off it.
  int AddAgent(const glm::vec3& p, float speed);
  void RemoveAgent(int id);
  // Sends the agent towards `target` (moved onto the mesh); false when it cannot be reached.
  bool SetTarget(int id, const glm::vec3& target);
  void SetSpeed(int id, float speed);
  glm::vec3 Position(int id) const;
  glm::vec3 Velocity(int id) const;
  int ActiveAgents() const { return active_; }
  // How long the last Update took (microseconds of wall time), for the figures.
  double LastUpdateMicros() const { return lastUpdateMicros_; }

  // Steers every agent for dt seconds.
  void Update(float dt);

 private:
  struct Mesh;
  std::unique_ptr<Mesh> mesh_;
  dtNavMesh* nav_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int active_ = 0;
  double lastUpdateMicros_ = 0.0;
  bool fromCache_ = false;
  void Release();
  // The mesh, query and crowd over navigation data (owned from here on).
  bool SetUp(unsigned char* data, int size, std::string* error);
};
