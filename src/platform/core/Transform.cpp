/*
 * Derives world poses by walking up the parent chain on each call; nothing is cached, so a change
 * to a parent shows at once in its children. The setters go the other way and store a world value
 * as a local one, using the parent's pose at that moment.
 */
#include "platform/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.hpp"

namespace skyramp {

glm::mat4 Transform::LocalMatrix() const {
  // Built as translate * rotate * scale, so a point is scaled first, then turned, then moved;
  // another order would let the scale stretch the offset.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
  const Object* parent = owner_.parent();
  if (!parent) return localPosition;
  return glm::vec3(parent->transform().WorldMatrix() * glm::vec4(localPosition, 1.0f));
}

glm::quat Transform::rotation() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation : localRotation;
}

glm::vec3 Transform::lossyScale() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale : localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Object* parent = owner_.parent();
  if (!parent) {
    localPosition = world;
    return;
  }
  // With an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2.
  localPosition = glm::vec3(glm::inverse(parent->transform().WorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetRotation(const glm::quat& world) {
  const Object* parent = owner_.parent();
  localRotation = parent ? glm::inverse(parent->transform().rotation()) * world : world;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

void Transform::RotateLocal(const glm::vec3& eulerDegrees) {
  localRotation = localRotation * glm::quat(glm::radians(eulerDegrees));
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = glm::quat(glm::radians(degrees)); }

}  // namespace skyramp
