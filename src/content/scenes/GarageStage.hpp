#pragma once
// The 3D side of the main-menu scene: a garage floor with a turntable, the
// catalogue's cars on show, the light, and the camera the garage's touch controls move.
namespace skyramp {

class AllVehicles;
class Camera;
class Object;
class Scene;

struct GarageStage {
  Camera* camera = nullptr;
  AllVehicles* cars = nullptr;  // on the turntable object tagged "AllVehicals"
  Object* carsRoot = nullptr;
};

GarageStage BuildGarageStage(Scene& scene);

}  // namespace skyramp
