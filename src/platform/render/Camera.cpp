#include "platform/render/Camera.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.hpp"

namespace skyramp {

// Left-handed view space (x right, y up, z forward), so an object's right()
// shows on the right of the screen when the camera looks along forward().
glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspectiveLH(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

}  // namespace skyramp
