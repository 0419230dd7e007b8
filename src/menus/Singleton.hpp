#pragma once
// Run-long manager pattern: the first instance registers itself and survives
// scene loads; a later copy destroys its object. `Instance()` never searches
// and never creates.
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"

namespace skyramp {

template <typename T>
class Singleton : public Component {
 public:
  static T* Instance() { return _instance.get(); }
  static void ResetInstanceForTests() { _instance.reset(); }

 protected:
  // Returns false when this copy is a duplicate (its object is being destroyed);
  // a derived Awake returns at once then.
  bool SingletonAwake() {
    if (_instance) {
      if (_instance.get() != static_cast<T*>(this)) Object::Destroy(&gameObject());
      return _instance.get() == static_cast<T*>(this);
    }
    _instance = static_cast<T*>(this);
    Engine::Get().DontDestroyOnLoad(gameObject());
    return true;
  }
  void Awake() override { SingletonAwake(); }

 private:
  static inline Ref<T> _instance;
};

}  // namespace skyramp
