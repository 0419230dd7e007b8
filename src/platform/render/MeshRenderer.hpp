#pragma once
// Draws a mesh with a material at its object's transform.
#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace skyramp {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, const Material& mat) : mesh(std::move(m)), material(mat) {}

  MeshPtr mesh;
  Material material;
  bool castShadows = true;

 protected:
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
